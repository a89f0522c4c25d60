/*
 * Fills the strip with the players of the current user's group and keeps the buttons and hints
 * around it in step. LoadPlayers shows what the device holds at once, and OnProfilesLoaded builds
 * the list anew when the servers have answered. Either way ShowCurrentPlayerGroupPlayers puts the
 * IDs in order and starts CreatePlayers, which adds the entries one by one and calls PlayersAdded
 * after each. Only one such routine may run at a time, held in listRoutine, and a chosen player
 * ends the rebuilding.
 */
#include "accounts/ArchivedPlayers.h"
#include "accounts/LatestPlayers.h"
#include "accounts/UserHandler.h"
#include "avatar/PlayerAvatar.h"
#include "avatar/PlayerAvatarSettings.h"
#include "avatar/items/WearableItem.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/Card.h"
#include "economy/cards/CardsMap.h"
#include "economy/cards/WearableItemCard.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "player/Player.h"
#include "player/PlayerGroup.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerDataSaver.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"
#include "sync/PlayerSync.h"
#include "ui/front/selector/PlayerSelector.h"
#include "ui/front/selector/PlayerStrip.h"
#include "ui/front/selector/SelectablePlayer.h"

namespace WendraGame {
namespace {

constexpr size_t MIN_PLAYERS_FOR_SEARCH = 5;

void DressAtRandom(PlayerAvatar& avatar) {
    if (!avatar.initialized) return;
    std::vector<CardInfo> cards = CardsMap::Instance().GetFilteredCardInfoList();
    Random::Shuffle(cards);
    for (const CardInfo& card : cards) {
        if (card.cardCategory != CardCategory::WEARABLE) continue;
        for (const auto& item : CardsMap::Instance().GetCard(card)->GetComponent<WearableItemCard>()->itemDefinitions)
            avatar.WearItem(item->sceneObject, true, true);
    }
}

User& CurrentUser() {
    return *UserHandler::Instance().CurrentUser();
}

/// A player of this device whom no group lists could never be chosen, so the local user takes them in.
void AdoptGrouplessLocalPlayers() {
    const std::vector<int64_t> localIDs = PlayerHandler::GetAllLocalPlayerIDs();
    if (localIDs.empty()) return;
    // Read once, before anyone is added. With players 7, 8 and 9 on the device and 7 and 9 in
    // groups, only 8 is loaded and adopted.
    const std::vector<int64_t> listed = PlayerGroup::GetAllPlayerIDsInGroups();
    PlayerGroup& group = *UserHandler::Instance().GetUser(UserHandler::LOCAL_USER_ID)->CurrentGroup();
    for (const int64_t playerID : localIDs) {
        if (std::ranges::count(listed, playerID) > 0) continue;
        if (const auto player = PlayerHandler::LoadPlayer(playerID)) {
            group.AddPlayer(player);
            Log::Info("Added player {} to local user", playerID);
        } else {
            Log::Warning("Player ID {} was listed by PlayerGroup.GetAllPlayersInGroups but couldn't be loaded",
                         playerID);
        }
    }
    if (group.count() > 0) group.SaveToFile();
}

/// Those chosen lately, the latest first, and then the others, the newest first.
std::vector<int64_t> OrderedPlayerIDs(const std::vector<int64_t>& latestPlayers) {
    std::vector<std::shared_ptr<Player>> players = CurrentUser().CurrentGroup()->iterablePlayers();
    // A player missing from latestPlayers gets its end iterator and so sorts behind those found;
    // the negated ticks put newer ones first. With latest {30, 10} and players 10, 20, 30 and 40,
    // of whom 40 is newer than 20, the order is 30, 10, 40, 20.
    const auto rank = [&](const std::shared_ptr<Player>& player) {
        return std::pair(std::ranges::find(latestPlayers, player->playerID()), -player->createdTimeStamp().ticks);
    };
    std::ranges::stable_sort(players, {}, rank);
    std::vector<int64_t> playerIDs;
    for (const std::shared_ptr<Player>& player : players)
        if (!player->IsArchived()) playerIDs.push_back(player->playerID());
    return playerIDs;
}

}

void PlayerSelector::LoadPlayers() {
    playerManagerButton->SetActive(false);
    cancelPlayerSelectionButton->SetActive(false);
    try {
        // A failure here must not keep the players who do have a group from being shown.
        AdoptGrouplessLocalPlayers();
    } catch (const std::exception& error) {
        Log::Exception(error, "Adopting players who are in no group");
    }
    // Both handlers are added before Begin, so that an early answer is not missed.
    sync->groupsAnswered.Add(this, &PlayerSelector::EnablePlayerGroupSelector);
    sync->profilesLoaded.Add(this, &PlayerSelector::OnProfilesLoaded);
    sync->Begin();
    ShowCurrentPlayerGroupPlayers(true);
    // Offline, an empty list is final and the hint can come at once. Online, it waits for
    // OnProfilesLoaded, since players may still arrive.
    SelectorSync::IsOnline() ? EnablePlayerGroupSelector() : ShowNewPlayerHint();
}

void PlayerSelector::StartUpdatePlayerGroupsFromServer(std::shared_ptr<User> user, int tryCount) {
    sync->StartUpdatePlayerGroupsFromServer(std::move(user), tryCount);
}

void PlayerSelector::OnProfilesLoaded() {
    ShowCurrentPlayerGroupPlayers(false);
    ShowNewPlayerHint();
}

void PlayerSelector::PlayerGroupChanged(int64_t) {
    // The ID is not needed, because OrderedPlayerIDs asks the user for the current group; that
    // must have been switched before this call.
    strip->ShowPlayers(false);
    ShowCurrentPlayerGroupPlayers(true);
}

void PlayerSelector::ShowCurrentPlayerGroupPlayers(bool forcePlayerPositionInList) {
    if (PlayerAlreadySelected()) return;
    // Two routines filling the strip at once would mix their entries.
    listRoutine.Stop();
    ShowPlayerManagerButton();
    ArchivedPlayers::ResetArchivedList();
    // Kept for LoadSelectedPlayer, which records the chosen player on top of this list.
    storedLatestPlayers = LatestPlayers::LoadLatestPlayersFile();
    strip->BeginList(OrderedPlayerIDs(storedLatestPlayers));
    if (!strip->PlayerIDs().empty()) Destroy(newPlayerHint);
    listRoutine = StartRoutine(CreatePlayers(forcePlayerPositionInList));
}

/// One player a frame, so that the first can be chosen while a whole school's are still arriving.
Routine PlayerSelector::CreatePlayers(bool forcePlayerPositionInList) {
    // Hidden while the list fills, since PlayersAdded clears the search term at each arrival.
    searchField->SetActive(false);
    // The canvases have their sizes by then.
    co_await NextFrame();
    co_await NextFrame();
    // Looped over as a copy, because the strip's own list could change while the routine is
    // suspended.
    for (const int64_t playerID : std::vector(strip->PlayerIDs())) {
        const std::shared_ptr<Player> player = CurrentUser().GetPlayer(playerID);
        if (!player) continue;
        strip->AddToPlayersPanel(player, forcePlayerPositionInList);
        PlayersAdded();
        co_await NextFrame();
    }
    // Called once more for an empty list, for which the loop never got this far.
    PlayersAdded();
    searchField->SetActive(ShouldSearchFieldBeActive());
}

void PlayerSelector::PlayersAdded() {
    if (PlayerAlreadySelected()) return;
    strip->UpdateSearchTerm("", false);
    strip->ShowPlayers(true);
    // The view is placed only while the first player arrives, so later ones do not pull it away
    // from where the child has scrolled.
    if (strip->AddedCount() <= 1) strip->SkipTo(1);
    // The size is tested first, so the flag is cleared only once there is an entry to greet.
    if (strip->VisibleEntries().size() > 1 && std::exchange(highlightNewPlayer, false))
        GreetNewPlayer(strip->VisibleEntries()[1]);
}

void PlayerSelector::GreetNewPlayer(Ref<SelectablePlayer> entry) {
    TweenScale(entry->avatarHolder->transform, Vec3(0.001f), 0.2f).Delay(0.2f).From();
    const Ref<SceneObject> confetti = Clone(newPlayerParticles);
    confetti->SetActive(true);
    Destroy(confetti, 5);
    // Counts the listed IDs and not the entries on show: in a group of 20, the first to arrive is
    // not taken for an only player.
    if (strip->PlayerIDs().size() == 1) firstPlayerHint = AddHint(entry->namePlate->sceneObject);
}

bool PlayerSelector::ShouldSearchFieldBeActive() const {
    return strip->PlayerIDs().size() >= MIN_PLAYERS_FOR_SEARCH && loadingStatus() == LoadingStatus::Loaded;
}

int PlayerSelector::UpdateSearchTerm(const std::string& term, bool resetView) {
    return strip->UpdateSearchTerm(term, resetView);
}

void PlayerSelector::ShowPlayerManagerButton() {
    if (playerManagerButton)
        playerManagerButton->SetActive(!PlayerAlreadySelected() && UserHandler::Instance().CurrentUser()->HasPlayer());
}

void PlayerSelector::EnablePlayerGroupSelector() {
    ShowPlayerManagerButton();
    if (playerGroupPanel && !PlayerAlreadySelected() &&
        !GameSettings::uiSettings.hidePlayerGroupDropdownInPlayerSelector)
        playerGroupPanel->SetActive(true);
}

void PlayerSelector::ShowNewPlayerHint() {
    ShowPlayerManagerButton();
    // Called again after each refresh, so the test for an existing hint prevents a second one.
    if (strip->PlayerIDs().empty() && !newPlayerHint) newPlayerHint = AddHint(newPlayerButton);
}

Ref<SceneObject> PlayerSelector::AddHint(Ref<SceneObject> target) {
    return tutorialHintPrefab ? Clone(tutorialHintPrefab, target) : nullptr;
}

void PlayerSelector::CreateCheatPlayer() {
    const int64_t playerID = PlayerHandler::GetUniqueTempPlayerID();
    const auto player = std::make_shared<Player>(playerID);
    player->SetPlayerName(fmt::format("N {}", playerID));
    player->SetExcludedFromAnalysis(true);
    // The arguments are ignored, so the player is given cards and shown whatever the status of the
    // registration.
    const auto registered = [this, player](WendraStatusCode, std::shared_ptr<Player>, int64_t, int64_t) {
        player->SetGender(Random::Range(0, 2) == 0 ? Gender::girl : Gender::boy);
        player->avatarSettings()->SetGender(player->gender());
        const auto inventory = std::make_shared<PlayerInventory>();
        for (const CardInfo& card : CardsMap::Instance().GetFilteredCardInfoList())
            inventory->AddCard(card);
        player->progress()->SetSetting(ProgressID::playerInventory, inventory);
        PlayerDataSaver::Instance().SaveToDisk();
        strip->AddToPlayersPanel(player, false);
        PlayersAdded();
        // Dressing needs the avatar of an entry, so the player has to be in the strip first. The
        // save that follows comes after it for that reason.
        for (const Ref<SelectablePlayer>& entry : strip->VisibleEntries()) {
            if (entry->PlayerData == player && entry->playerAvatar) DressAtRandom(*entry->playerAvatar);
        }
        PlayerDataSaver::Instance().SaveToDisk();
    };
    PlayerSync::RegisterNewPlayer(player, {}, Bind(this, registered));
}

}

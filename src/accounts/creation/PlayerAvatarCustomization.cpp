/*
 * Dresses the avatar in the new player's look, lets the child change it and registers the player.
 * Apply stores the look in newPlayer, CreatePlayer settles the groups and sends the registration,
 * and RegisterPlayerCallback takes the answer. The static nextModule decides where ExitModule
 * leads: back to the form before an answer has come, to the player selector afterwards. On the way
 * to the form newPlayer is kept, because the form refills itself from it.
 */
#include "accounts/creation/PlayerAvatarCustomization.h"
#include "sync/PlayerSync.h"

#include "accounts/LatestPlayers.h"
#include "accounts/UserHandler.h"
#include "accounts/creation/BasePlayerCreationForm.h"
#include "avatar/PlayerAvatar.h"
#include "avatar/customization/ColorChoosers.h"
#include "core/run/Game.h"
#include "core/sound/SoundEngine.h"
#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/Description.h"
#include "net/protocol/StatusText.h"
#include "player/PlayerGroup.h"
#include "player/PlayerHandler.h"
#include "shell/watchers/Watchers.h"
#include "ui/front/selector/PlayerSelector.h"
#include "ui/menus/MenuManager.h"

#include <fmt/ranges.h>

namespace WendraGame {

using playercreation::BasePlayerCreationForm;
using playercreation::NewPlayerAssignGroupsButton;

WENDRA_COMPONENT(PlayerAvatarCustomization);
WENDRA_COMPONENT(ApplyAvatarButton);

void PlayerAvatarCustomization::Describe(Description<PlayerAvatarCustomization>& d) {
    d.Base<GameModule>();
    d.Field("playerAvatar", &PlayerAvatarCustomization::playerAvatar);
    d.Field("colorChoosers", &PlayerAvatarCustomization::colorChoosers);
    d.Field("instructions", &PlayerAvatarCustomization::instructions);
}

void PlayerAvatarCustomization::OnCreate() {
    if (BasePlayerCreationForm::newPlayer) Dress(BasePlayerCreationForm::newPlayer);
    // Woken after Dress, so that the settings are in place by then. Without a form's player it
    // wakes undressed, and OnStart looks for another player.
    playerAvatar->sceneObject->SetActive(true);
}

void PlayerAvatarCustomization::OnStart() {
    // Started by itself, as a developer does, the screen dresses the test player; it registers only a form's player.
    if (!playerAvatar->playerData) {
        if (!PlayerHandler::CurrentPlayer()) PlayerHandler::SetTestPlayer();
        if (const std::shared_ptr<Player> player = PlayerHandler::CurrentPlayer())
            Dress(player);
        else
            Log::Error("No player data!");
    }
    SoundEngine::Instance()->LoadAndPlay(instructions);
}

// The choosers and the figure must be given the same player, or the colours picked would belong to
// someone other than the figure on show.
void PlayerAvatarCustomization::Dress(const std::shared_ptr<Player>& player) {
    colorChoosers->SetPlayer(player);
    playerAvatar->playerData = player;
    playerAvatar->SetPlayerAvatarSettings(player->avatarSettings());
}

void PlayerAvatarCustomization::Apply() {
    // The component stays disabled from the first press until a registration fails.
    if (!Enabled() || !BasePlayerCreationForm::newPlayer) return;
    SetEnabled(false);
    // The look has to be in newPlayer before CreatePlayer, which hands that object to the
    // registration.
    BasePlayerCreationForm::newPlayer->SetAvatarSettings(playerAvatar->playerAvatarSettings());
    CreatePlayer();
}

// Needs a current user with a current group. The default group is not put into the list, and the
// count keeps a group from entering twice: with {4, 9} chosen, current group 9 changes nothing,
// while 7 gives {4, 9, 7}.
void PlayerAvatarCustomization::CreatePlayer() {
    const PlayerGroup& group = *UserHandler::Instance().CurrentUser()->CurrentGroup();
    std::vector<int64_t>& groups = BasePlayerCreationForm::SelectedGroupsForNewPlayer();
    const bool joinsCurrentGroup = NewPlayerAssignGroupsButton::ShouldSelectCurrentGroup && !group.isDefault();
    if (joinsCurrentGroup && std::ranges::count(groups, group.groupID) == 0) groups.push_back(group.groupID);
    if (Game::IsDebugBuild)
        Log::Info("Registering new player with following groups (+ default):{}", fmt::join(groups, " , "));
    PlayerSync::RegisterNewPlayer(BasePlayerCreationForm::newPlayer, groups,
                                  Bind(this, &PlayerAvatarCustomization::RegisterPlayerCallback));
}

void PlayerAvatarCustomization::RegisterPlayerCallback(WendraStatusCode status, std::shared_ptr<Player>, int64_t,
                                                       int64_t newID) {
    // Set before the status is checked, so that a failed registration also leads to the selector
    // and not back to the form.
    nextModule = SceneName::PlayerSelector;
    if (status != WendraStatusCode::OK) return RegistrationFailed(status);

    const bool local = UserHandler::Instance().CurrentUser()->UserID() == UserHandler::LOCAL_USER_ID;
    AnalyticsHelper::CustomEvent("newPlayer", {{"local", local ? "True" : "False"}});
    Log::Info("Player registered: {}", status);
    std::vector<int64_t> latestPlayers = LatestPlayers::LoadLatestPlayersFile();
    // The newest player goes to the front of the list.
    latestPlayers.insert(latestPlayers.begin(), newID);
    LatestPlayers::SaveLatestPlayersFile(latestPlayers);
    PlayerSelector::highlightNewPlayer = true;
    // The list is shared between forms; emptied here, it cannot pass this player's groups to the
    // next one.
    BasePlayerCreationForm::SelectedGroupsForNewPlayer().clear();
    ExitModule();
}

// Enabling the component lets Apply work again, which its check would otherwise prevent. The
// dialog receives ExitModule as its callback, and as nextModule is already the selector, leaving
// that way drops newPlayer and its answers.
void PlayerAvatarCustomization::RegistrationFailed(WendraStatusCode status) {
    Log::Warning("Failed to create player {}", status);
    SetEnabled(true);
    colorChoosers->sceneObject->SetActive(false);
    MenuManager::Instance()->ShowErrorDialog(
        {}, Language::Get("playerCreationFailed", "Servers") + Text::Capitalize(DescribeStatus(status)) + ".",
        Bind(this, &PlayerAvatarCustomization::ExitModule));
}

bool PlayerAvatarCustomization::ExitModule() {
    DisableGUIButtons();
    // No form has named itself as the previous module when the scene was started directly, so the
    // selector is the fallback.
    if (nextModule == SceneName::none) nextModule = SceneName::PlayerSelector;
    if (nextModule == SceneName::PlayerSelector) BasePlayerCreationForm::newPlayer = nullptr;
    Game::Instance()->ActivateModule(nextModule);
    return true;
}

void ApplyAvatarButton::Describe(Description<ApplyAvatarButton>& d) {
    d.Field("module", &ApplyAvatarButton::module);
    d.Operation("OnClick", &ApplyAvatarButton::OnClick);
}

void ApplyAvatarButton::OnStart() {
    // A module assigned in the scene is kept; the search is only for a button without one.
    if (!module) module = GameModule::FindModule<PlayerAvatarCustomization>();
}

}

/*
 * Keeps one entry per player in a horizontal strip, places the entries by hand and shows each
 * according to its distance from the centre. BeginList takes the ids in their order, players are
 * then added one at a time, and UpdateSearchTerm has to follow, since it alone copies entries from
 * allSelectablePlayers to visibleSelectablePlayers. The layout, the scroll indices and the work of
 * each frame run on that second list. Each player added also starts a routine that may render a
 * thumbnail with a camera of its own. ScrollRectAutoScroll does the gliding and tells which index
 * is in the centre.
 */
#include "ui/front/selector/PlayerStrip.h"

#include "avatar/PlayerAvatar.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Description.h"
#include "engine/scene/Layers.h"
#include "engine/text/Label.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "shell/settings/GameSettings.h"
#include "ui/front/selector/ScrollRectAutoScroll.h"
#include "ui/front/selector/SelectablePlayer.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {
namespace {

/// In half screens from the centre: far enough out for the whole of an entry to have left the view.
constexpr float OUT_OF_VIEW = 1.25f;
// Also in half screens: an entry nearer than this is animated and can light the spotlight.
constexpr float CENTRE_ZONE = 0.1f;

/// Breaks the line of `length` units that ends at `last` into equal pieces that are short enough.
void BreakEvenly(std::u16string& text, int last, int length) {
    // A line of 20 units gets no break, one of 21 gets one, and one of 45 gets two, which makes
    // pieces of 15.
    const int breaks = (length - 1) / PlayerStrip::MAX_TEXTLINE_CHARS;
    const int piece = length / (breaks + 1);
    // Each insertion moves the rest along by one, hence the step of `piece + 1`: in a line of 45
    // units the breaks go in 15 and 31 units after its start.
    for (int i = 0; i < breaks; ++i)
        text.insert(last - length + 1 + piece + i * (piece + 1), 1, u'\n');
}

// Finds a change between letters and other characters, as from `p` to `1` in `Group12`. Before a
// unit that separates words already, no space is needed.
bool IsWordBoundary(char16_t unit, char16_t next) {
    return next != u'\n' && next != u' ' && next != u'_' && Text::IsLetter(unit) != Text::IsLetter(next);
}

}

WENDRA_COMPONENT(PlayerStrip);

void PlayerStrip::Describe(Description<PlayerStrip>& d) {
    d.Field("playersScroll", &PlayerStrip::playersScroll);
    d.Field("newPlayerButtonInScroll", &PlayerStrip::newPlayerButtonInScroll);
    d.Field("entryPrefab", &PlayerStrip::entryPrefab);
    d.Field("avatarPrefab", &PlayerStrip::avatarPrefab);
    d.Field("avatarHeight", &PlayerStrip::avatarHeight);
    d.Field("avatarReplacementPrefab", &PlayerStrip::avatarReplacementPrefab);
    d.Field("playersCamera", &PlayerStrip::playersCamera);
    d.Field("thumbNailCamera", &PlayerStrip::thumbNailCamera);
    d.Field("spotlightSprite", &PlayerStrip::spotlightSprite);
    d.Field("minMaxSize", &PlayerStrip::minMaxSize);
}

// Turns underscores into spaces and adds spaces at word boundaries, but only once a piece has 5
// units. `Explorers_Group12345678` becomes `Explorers Group 12345678`: the underscore is the 10th
// unit of its piece, and `Group` has just reached 5 when the digits begin.
std::string PlayerStrip::SplitName(std::string_view name) {
    constexpr int MIN_PIECE = 5;
    std::u16string text = Text::ToUtf16(name);
    int length = 0;
    for (int place = 0; place < std::ssize(text); ++place) {
        const char16_t unit = text[place];
        ++length;
        // This branch also takes the last unit of the text, so `text[place + 1]` below always
        // exists.
        if (unit == u'\n' || place == std::ssize(text) - 1) {
            BreakEvenly(text, place, std::exchange(length, 0));
        } else if (length >= MIN_PIECE && unit == u'_') {
            text[place] = u' ';
            length = 0;
        } else if (length >= MIN_PIECE && unit != u' ' && IsWordBoundary(unit, text[place + 1])) {
            text.insert(place + 1, 1, u' ');
            // Moves on to the first unit of the next word, beyond the new space; the loop's own
            // step then passes that unit too.
            place += 2;
            length = 0;
        }
    }
    return Text::FromUtf16(text);
}

void PlayerStrip::OnCreate() {
    autoScroll = playersScroll->GetComponent<ScrollRectAutoScroll>();
    // The entry for a new player has no PlayerData and stays at index 0. AddPlayer relies on that
    // when it works out places.
    allSelectablePlayers = {newPlayerButtonInScroll};
    playersScroll->viewport->sizeChanged.Add(this, &PlayerStrip::ForceRelayoutPlayers);
    PlayerHandler::PlayerDeletedEvent.Add(this, &PlayerStrip::DeletePlayer);
}

void PlayerStrip::BeginList(std::vector<int64_t> orderedIDs) {
    playerIDs = std::move(orderedIDs);
    addedCount = 0;
    for (const Ref<SelectablePlayer>& entry : allSelectablePlayers)
        if (entry->PlayerData && std::ranges::count(playerIDs, entry->PlayerData->playerID()) == 0)
            DestroyNow(entry->sceneObject);
    // The loop above walks this same list, so the destroyed entries, whose references now equal
    // null, are taken out only afterwards.
    std::erase(allSelectablePlayers, nullptr);
    // The visible list may still hold destroyed entries and has to be rebuilt at once.
    UpdateSearchTerm("", false);
}

Ref<SelectablePlayer> PlayerStrip::FindEntry(int64_t playerID) const {
    for (const Ref<SelectablePlayer>& entry : allSelectablePlayers)
        if (entry->PlayerData && entry->PlayerData->playerID() == playerID) return entry;
    return nullptr;
}

// A null player is ignored. An exception from loading or from making the entry is logged and
// leaves the count as it was, so one bad player does not stop the rest of the list.
void PlayerStrip::AddToPlayersPanel(const std::shared_ptr<Player>& player, bool forcePlayerPositionInList) {
    if (!player) return;
    try {
        player->LoadLocalAvatarSettings();
        if (!player->IsOverviewLoaded()) player->LoadLocalProgressOverview(true);
        AddPlayer(player, forcePlayerPositionInList);
        ++addedCount;
    } catch (const std::exception& error) {
        Log::Error("Could not show player {}: {}", player->playerID(), error.what());
    }
}

void PlayerStrip::AddPlayer(const std::shared_ptr<Player>& player, bool forcePlayerPositionInList) {
    const Ref<SelectablePlayer> reused = FindEntry(player->playerID());
    const Ref<SelectablePlayer> entry = reused ? reused : CreateEntry(player);
    // A reused entry may hold an older object for the same id.
    entry->PlayerData = player;
    // Taken out before the search for namesakes, or a reused entry would find itself; it goes back
    // in at its new place below.
    std::erase(allSelectablePlayers, entry);

    bool hasNamesake = false;
    for (const Ref<SelectablePlayer>& other : allSelectablePlayers) {
        if (!other->PlayerData || other->PlayerData->playerName() != player->playerName()) continue;
        hasNamesake = true;
        // The earlier namesake was named while its name was still unique, so it needs its addition
        // now as well.
        UpdatePlayerName(*other, true);
    }
    UpdatePlayerName(*entry, hasNamesake);

    // The 1 stands for the entry for a new player. The fifth id belongs at place 5, but with only
    // two entries in the list so far it is cut to 2, the end. An id that is not in playerIDs also
    // ends up last.
    auto place = std::ssize(allSelectablePlayers);
    if (reused || forcePlayerPositionInList)
        place = std::min(place, 1 + (std::ranges::find(playerIDs, player->playerID()) - playerIDs.begin()));
    allSelectablePlayers.insert(allSelectablePlayers.begin() + place, entry);
    StartRoutine(UpdateThumbnailRoutine(entry));
}

Ref<SelectablePlayer> PlayerStrip::CreateEntry(const std::shared_ptr<Player>& player) {
    const Ref<SceneObject> holder = playersScroll->content->sceneObject;
    const Ref<SceneObject> avatar = GameObjectExtensions::InstantiateCustom(avatarPrefab, [&](Ref<SceneObject> copy) {
        copy->name = "Avatar";
        copy->GetComponent<PlayerAvatar>()->playerData = player;
        copy->GetComponent<PlayerAvatar>()->SetPlayerAvatarSettings(player->avatarSettings());
    });
    const Ref<SelectablePlayer> entry = Clone(entryPrefab);
    entry->playerAvatar = avatar->GetComponent<PlayerAvatar>();
    avatar->SetParent(entry->avatarHolder, Keep::LocalPose);
    avatar->transform->SetUniformScale(avatarHeight);
    // The avatar is only switched off, not left out, because UpdateThumbnailRoutine still needs it
    // for the picture.
    if (!GameSettings::uiSettings.showAvatarInPlayerSelector) {
        avatar->SetActive(false);
        Clone(avatarReplacementPrefab, entry->avatarHolder)->name = "AvatarReplacement";
    }
    entry->sceneObject->SetParent(holder, Keep::LocalPose);
    // Comes after the avatar and its replacement have been attached, so that they get the strip's
    // layer too.
    GameObjectExtensions::SetLayerRecursively(entry->sceneObject, holder->layer);
    entry->StartIdling();
    return entry;
}

void PlayerStrip::UpdatePlayerName(SelectablePlayer& entry, bool duplicate) {
    const Player& player = *entry.PlayerData;
    std::string text = player.playerName();
    // Namesakes are told apart by their research code or, where that is missing or empty, by their
    // id.
    if (duplicate && GameSettings::uiSettings.showIdInPlayerSelectorIfSameNames) {
        const std::string code = player.ResearchCode().value_or("");
        text += fmt::format(" ({})", code.empty() ? std::to_string(player.playerID()) : code);
    }
    // Set before the placeholder is chosen, so a player without a name leaves the scene object's
    // name empty.
    entry.sceneObject->name = text;
    if (text.empty()) {
        Log::Error("No player name for {} - this is likely because player IDs have been fetched from the server but "
                   "profiles haven't.",
                   player.playerID());
        text = "<UNKNOWN>";
    }
    entry.playerName->text = Text::Length(text) > MAX_TEXTLINE_CHARS ? SplitName(text) : text;
}

// Destroys the entry and then rebuilds the visible list, which still refers to it. This also ends
// a running search and takes the view back to the start.
void PlayerStrip::DeletePlayer(std::shared_ptr<Player> player) {
    const Ref<SelectablePlayer> entry = FindEntry(player->playerID());
    if (!entry) return;
    std::erase(allSelectablePlayers, entry);
    std::erase(playerIDs, player->playerID());
    DestroyNow(entry->sceneObject);
    UpdateSearchTerm("", true);
}

int PlayerStrip::UpdateSearchTerm(const std::string& term, bool resetView) {
    visibleSelectablePlayers.clear();
    for (const Ref<SelectablePlayer>& entry : allSelectablePlayers) {
        // The entry for a new player has no name to match, so it shows only while there is no
        // search term.
        const bool shown =
            term.empty() || (entry->PlayerData && Text::ContainsIgnoreCase(entry->PlayerData->playerName(), term));
        entry->sceneObject->SetActive(shown);
        if (shown) visibleSelectablePlayers.push_back(entry);
    }
    // Has to follow the SetActive calls: the scroller counts the active children when the layout
    // is done.
    ForceRelayoutPlayers();

    // With one entry or none there is nowhere to scroll to, so the view goes back to its start
    // even if no reset was asked for.
    const bool scrolls = visibleSelectablePlayers.size() > 1;
    playersScroll->SetEnabled(scrolls);
    autoScroll->SetEnabled(scrolls);
    if (resetView || !scrolls) autoScroll->SkipToTarget(0);
    return static_cast<int>(visibleSelectablePlayers.size());
}

/// By hand, since a layout group would measure every entry in every frame. Half a view is left at each end, so that
/// the first and the last entry reach the centre.
void PlayerStrip::ForceRelayoutPlayers() {
    const float viewWidth = playersScroll->viewport->Width();
    const float playerElementWidth = entryPrefab->rectTrans->Width();
    float offset = 0;
    for (const Ref<SelectablePlayer>& entry : visibleSelectablePlayers) {
        entry->rectTrans->SetAnchoredPosition({viewWidth / 2 + offset, 0});
        offset += playerElementWidth;
    }
    // Three entries of 200 in a view of 1000 stand at 500, 700 and 900 in a content of 1400. The
    // 400 left to scroll are two steps of one entry each, as GetNormalizedPos expects. Without
    // entries the offset would turn negative, hence the `max`.
    playersScroll->content->SetSize(HORIZONTAL, viewWidth + std::max(offset - playerElementWidth, 0.0f));
    autoScroll->ContentDimensionsChanged();
}

// For an entry that the search has filtered out this is the size of the list, one past the last
// index.
int PlayerStrip::VisibleIndexOf(Ref<SelectablePlayer> entry) const {
    return static_cast<int>(std::ranges::find(visibleSelectablePlayers, entry) - visibleSelectablePlayers.begin());
}

bool PlayerStrip::IsCentred(Ref<SelectablePlayer> entry) const {
    return autoScroll->Stopped() && VisibleIndexOf(entry) == autoScroll->GetCenterIndex();
}

void PlayerStrip::ScrollTo(Ref<SelectablePlayer> entry) {
    autoScroll->ScrollToTarget(VisibleIndexOf(entry));
}

void PlayerStrip::SkipTo(int index) {
    autoScroll->SkipToTarget(index);
}

void PlayerStrip::ShowPlayers(bool shown) {
    playersScroll->content->sceneObject->SetActive(shown);
}

void PlayerStrip::Hide() {
    SetEnabled(false);
    playersScroll->sceneObject->SetActive(false);
    spotlightSprite->SetActive(false);
}

void PlayerStrip::HideAllButSelectedPlayer(Ref<SelectablePlayer> entry, Ref<SceneObject> newParent) {
    // A thumbnail routine still waiting would otherwise take the avatar out of the entry after it
    // has moved to its new parent.
    StopAllRoutines();
    playersScroll->viewport->sizeChanged.RemoveAll(this);
    // Once out of both lists, the entry is no longer scaled, frozen or destroyed by the strip.
    std::erase(allSelectablePlayers, entry);
    std::erase(visibleSelectablePlayers, entry);
    // Has to come before Hide, which switches off the scroll view with all that is still under it.
    entry->sceneObject->SetParent(newParent);
    Hide();
}

void PlayerStrip::OnLateUpdate() {
    // Half the view's width in world units, with x = 0 as the centre. At an orthographic size of 5
    // and an aspect of 1.6 it is 8, so an entry at x = 4 is 0.5 off centre.
    const float halfWidth = playersCamera->orthographicSize * playersCamera->Aspect();
    bool anyCentred = false;
    for (const Ref<SelectablePlayer>& entry : visibleSelectablePlayers) {
        if (!entry->sceneObject->ActiveInHierarchy()) continue;
        const float offCentre = std::abs(entry->transform->Position().x) / halfWidth;
        entry->SetVisible(offCentre < OUT_OF_VIEW);
        // `|=` does not short-circuit, so the entries after a centred one are still scaled.
        if (offCentre < OUT_OF_VIEW) anyCentred |= UpdateAvatarScale(*entry, offCentre);
    }
    spotlightSprite->SetActive(anyCentred && autoScroll->Stopped());
}

bool PlayerStrip::UpdateAvatarScale(SelectablePlayer& entry, float offCentre) {
    entry.EnableAnimation(offCentre < CENTRE_ZONE);
    // With the default sizes an entry has a scale of 1.1 in the centre, 0.9 halfway out and 0.7 at
    // the edge.
    entry.transform->SetUniformScale(Math::SmoothStep(minMaxSize.x, minMaxSize.y, 1 - offCentre));
    entry.SetHappiness(1 - offCentre);
    return offCentre < CENTRE_ZONE;
}

Routine PlayerStrip::UpdateThumbnailRoutine(Ref<SelectablePlayer> entry) {
    // The avatar has dressed itself by then.
    co_await NextFrame();
    co_await NextFrame();
    // The entry may have been destroyed during the two frames.
    if (!entry || !entry->PlayerData->ThumbnailNeedsUpdating()) co_return;

    // The avatar leaves the strip for the picture: there it may be hidden, or in the middle of growing.
    const Ref<SceneObject> avatar = entry->playerAvatar->sceneObject;
    const bool wasActive = avatar->ActiveSelf();
    avatar->SetParent(nullptr, Keep::LocalPose);
    avatar->transform->SetUniformScale(1);
    avatar->SetActive(true);
    GameObjectExtensions::SetLayerRecursively(avatar, Layers::Index("Thumbnail"));
    // The exception is caught here so that the steps below still put the avatar back. Nothing
    // waits for a frame in between, so the strip is not drawn without it.
    try {
        UpdateThumbnail(*entry->PlayerData, *entry->playerAvatar);
    } catch (const std::exception& error) {
        Log::Exception(error, fmt::format("Taking the picture of player {}", entry->PlayerData->playerID()));
    }
    GameObjectExtensions::SetLayerRecursively(avatar, entry->sceneObject->layer);
    avatar->SetActive(wasActive);
    avatar->transform->SetUniformScale(avatarHeight);
    avatar->SetParent(entry->avatarHolder, Keep::LocalPose);
}

void PlayerStrip::UpdateThumbnail(Player& player, const PlayerAvatar& avatar) {
    const Bounds bounds = avatar.GetBounds();
    Camera& camera = *thumbNailCamera;
    // Made for the first picture and then kept, so each later picture is drawn over the one
    // before.
    if (!camera.targetTexture)
        camera.targetTexture = RenderTexture::Create(AVATAR_THUMBNAIL_SIZE, AVATAR_THUMBNAIL_SIZE);
    camera.transform->SetPosition(bounds.center - Vec3(0, 0, 5));
    // The orthographic size is half the height of the view, and the picture is square, so the
    // larger half extent fits the whole avatar in: 0.4 by 0.9 gives 0.9.
    camera.orthographicSize = std::max(bounds.Extents().x, bounds.Extents().y);
    camera.Render();
    player.SaveThumbnail(camera.targetTexture);
}

}

#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Camera;
class Player;
class PlayerAvatar;
class ScrollRectAutoScroll;
class ScrollView;
class SelectablePlayer;

/// The row of players in the selector, with the entry for a new player at its head. It grows and animates the entry in
/// the centre, hides those out of view, and takes the pictures of the avatars that other screens show.
class PlayerStrip : public Component {
public:
    using Entries = std::vector<Ref<SelectablePlayer>>;

    static constexpr int AVATAR_THUMBNAIL_SIZE = 256;
    static constexpr int MAX_TEXTLINE_CHARS = 20;

    static void Describe(Description<PlayerStrip>& d);

    /// Gives a long name places to wrap at, and breaks it where it has none.
    static std::string SplitName(std::string_view name);

    /// Starts on a list of players in that order, who are then added one by one. Those who stay keep their entries.
    void BeginList(std::vector<int64_t> orderedIDs);
    /// Unless its place is forced, a new entry goes last. A player whose entry cannot be made is left out.
    void AddToPlayersPanel(const std::shared_ptr<Player>& player, bool forcePlayerPositionInList);
    const std::vector<int64_t>& PlayerIDs() const { return playerIDs; }
    /// Since the list was begun.
    int AddedCount() const { return addedCount; }
    const Entries& VisibleEntries() const { return visibleSelectablePlayers; }

    /// Shows the players whose names contain the term, or without one every entry. Returns how many that is.
    int UpdateSearchTerm(const std::string& term, bool resetView);
    void ForceRelayoutPlayers();

    /// Whether the strip is at rest on that entry.
    bool IsCentred(Ref<SelectablePlayer> entry) const;
    void ScrollTo(Ref<SelectablePlayer> entry);
    void SkipTo(int index);

    void ShowPlayers(bool shown);
    /// For good.
    void Hide();
    /// The entry stays where it is on the screen, under its new parent.
    void HideAllButSelectedPlayer(Ref<SelectablePlayer> entry, Ref<SceneObject> newParent);

private:
    void OnCreate() override;
    void OnLateUpdate() override;

    Ref<SelectablePlayer> FindEntry(int64_t playerID) const;
    int VisibleIndexOf(Ref<SelectablePlayer> entry) const;
    void AddPlayer(const std::shared_ptr<Player>& player, bool forcePlayerPositionInList);
    Ref<SelectablePlayer> CreateEntry(const std::shared_ptr<Player>& player);
    void UpdatePlayerName(SelectablePlayer& entry, bool duplicate);
    void DeletePlayer(std::shared_ptr<Player> player);
    /// Returns whether the entry is near enough to the centre to count as being there.
    bool UpdateAvatarScale(SelectablePlayer& entry, float offCentre);
    Routine UpdateThumbnailRoutine(Ref<SelectablePlayer> entry);
    void UpdateThumbnail(Player& player, const PlayerAvatar& avatar);

    Ref<ScrollView> playersScroll;
    Ref<SelectablePlayer> newPlayerButtonInScroll;
    Ref<SelectablePlayer> entryPrefab;
    Ref<SceneObject> avatarPrefab;
    /// In canvas units.
    float avatarHeight = 280;
    /// For editions that hide the avatars here.
    Ref<SceneObject> avatarReplacementPrefab;
    Ref<Camera> playersCamera;
    Ref<Camera> thumbNailCamera;
    Ref<SceneObject> spotlightSprite;
    /// An entry's scale at the edge of the screen and in its centre.
    Vec2 minMaxSize{0.7f, 1.1f};

    Ref<ScrollRectAutoScroll> autoScroll;
    std::vector<int64_t> playerIDs;
    int addedCount = 0;
    Entries allSelectablePlayers;
    Entries visibleSelectablePlayers;
};

}

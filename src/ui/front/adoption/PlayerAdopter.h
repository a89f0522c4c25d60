#pragma once

#include "engine/base/Enum.h"
#include "net/protocol/WendraStatusCode.h"
#include "ui/menus/BaseMenu.h"

#include <deque>

namespace WendraGame {

class PlayerManager;

class Button;
class Label;
class Player;
class RawImage;
class Toggle;

/// One player to adopt or to synchronise, with a picture and the day it was made.
class AdoptablePlayerEntry : public Component {
public:
    static void Describe(Description<AdoptablePlayerEntry>& d);

    std::shared_ptr<Player> GetPlayer() const { return player; }
    void SetPlayer(std::shared_ptr<Player> value);
    int64_t PlayerID = 0;

    Ref<RawImage> playerImage;
    Ref<Label> playerName;
    Ref<Label> playerDescription;
    Ref<Toggle> toggle;

private:
    std::shared_ptr<Player> player;
};

/// Offers the players made on this device while nobody was signed in to the adult who now is, and registers the
/// chosen ones under the account, one after another, with their history.
class PlayerAdopter : public BaseMenu {
public:
    WENDRA_NESTED_ENUM(AdoptionPhase, int32_t, AdoptablePlayerSelection, AssignGroups, GroupsAssigned);

    static void Describe(Description<PlayerAdopter>& d);

    /// Once per user, unless the user has no players on the server yet.
    static void OpenPlayerAdopterIfRequired(int currentPlayerCount);
    static bool HasUnregisteredPlayers();

    void OnShowMenu() override;
    void OnHideMenu() override;
    void RegisterSelected();
    void Close() { CloseMenu(); }
    void SelectionChanged(bool selected);

    const std::vector<Ref<AdoptablePlayerEntry>>& Entries() const { return playerEntries; }
    static inline bool PlayersSelectedByDefault = false;

private:
    void Populate();
    void ClearEntries();
    void StartAdoption();
    void RegisterNextQueued();
    void Register(const std::shared_ptr<Player>& player, std::optional<std::string> researchCode);
    void RegisterCallback(WendraStatusCode status, std::shared_ptr<Player> player, int64_t oldID, int64_t newID);
    void PlayerRegistrationDone();

    Ref<SceneObject> adoptablePlayerPrefab;
    Ref<SceneObject> playersHolder;
    Ref<Button> adoptButton;
    Ref<SceneObject> frame;
    std::vector<Ref<AdoptablePlayerEntry>> playerEntries;
    std::deque<Ref<AdoptablePlayerEntry>> selectedEntries;
    bool registered = false;
    std::shared_ptr<std::vector<int64_t>> selectedGroupsForAdoptedPlayers = std::make_shared<std::vector<int64_t>>();
    bool shouldRepopulate = true;
    AdoptionPhase adoptionPhase = AdoptionPhase::AdoptablePlayerSelection;
    bool shouldSelectCurrentGroup = true;
};

/// Shows the adopt button only while adoption can succeed: servers in use, an account signed in and reachable, and a
/// player on this device that the server does not know yet.
class AdoptButtonVisibility : public Component {
public:
    static void Describe(Description<AdoptButtonVisibility>& d);

    static bool AdoptionPossible();
    /// Behind the parental gate: the menu registers children under the adult's account.
    void OpenAdoption();

private:
    void OnEnable() override;

    Ref<SceneObject> adoptButton;
};

/// A support tool for an adult: sends the device's data of chosen players over the server's, or throws the device's
/// copy away so that the next load takes the server's.
class ForceSync : public BaseMenu {
public:
    static constexpr const char* MENU = "ForceSyncDialog";

    static void Describe(Description<ForceSync>& d);

    void ForceUploadSelected();
    void ForceDownloadSelected();
    void Close(bool reload);

    const std::vector<Ref<AdoptablePlayerEntry>>& Entries() const { return playerEntries; }

private:
    void OnEnable() override;
    void ClearEntries();
    bool CanReachServer() const;
    std::vector<std::shared_ptr<Player>> Selected();
    /// In the player manager, which shows the players again once the server's copies are on the device.
    static void FetchDiscarded(Ref<PlayerManager> manager, std::vector<int64_t> playerIDs);

    Ref<SceneObject> adoptablePlayerPrefab;
    Ref<SceneObject> playersHolder;
    std::vector<Ref<AdoptablePlayerEntry>> playerEntries;
    /// The players whose copies the download threw away.
    std::vector<int64_t> discarded;
};

}

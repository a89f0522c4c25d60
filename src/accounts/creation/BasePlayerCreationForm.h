#pragma once

#include "player/NewPlayer.h"
#include "shell/GameModule.h"

#include <memory>

namespace WendraGame {

class Button;
class InputField;
class Label;
class Player;
class Toggle;

namespace playercreation {

/// What every form that starts a new player asks: a name and a gender. The player is in memory only, until the avatar
/// scene registers them.
class BasePlayerCreationForm : public GameModule {
public:
    static void Describe(Description<BasePlayerCreationForm>& d);

    static inline std::shared_ptr<Player>& newPlayer = NewPlayer::player;
    static inline bool& AdjustImmigrantContentLanguage = NewPlayer::adjustContentLanguage;
    static std::vector<int64_t>& SelectedGroupsForNewPlayer() { return NewPlayer::selectedGroups; }

    virtual void CreatePlayerButtonClicked() = 0;
    /// Whenever the name changes.
    void CleanAndValidate();
    virtual void UpdateCreateButton() = 0;
    bool ExitModule() override;

    Ref<InputField> playerNameField;
    Ref<InputField> researchCodeField;
    Ref<Button> createButton;
    Ref<Toggle> excludeFromAnalysisToggle;

protected:
    void OnCreate() override;
    void OnStart() override;
    virtual void InitializeForm(const Player& player);
    /// Writes the answers into `playerData`.
    virtual void UpdatePlayerData() = 0;
    void CreatePlayer();

    Ref<SceneObject> researchCodeGroup;
    Ref<Toggle> boyToggle, girlToggle;
    bool nameOK = false;
    std::shared_ptr<Player> playerData;

private:
    Ref<Label> playerName;
};

/// Chooses the groups that the new player joins.
class NewPlayerAssignGroupsButton : public Component {
public:
    /// Until groups have been chosen, the player joins the one that is on show in the selector.
    static inline bool& ShouldSelectCurrentGroup = NewPlayer::selectCurrentGroup;

    // The button itself is NewPlayerGroupsButton, with the group dialogs of the front screens.
};

}

}

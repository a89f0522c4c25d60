#pragma once

#include "devtools/robots/Robot.h"

#include <string>

namespace WendraGame {

class Button;
class ListLevelSelector;
class StarsLevelSelector;
class PlayerSelector;

/// Chooses the player that the creation form's robot has made, or else starts making one.
class PlayerSelectorRobot : public Robot {
public:
    static inline std::string selectPlayerName;

    /// When a robot's player was made, as a number that sorts; nothing for anyone else's name.
    static std::optional<int64_t> RobotProfileKey(const std::string& playerName);

private:
    void OnEnable() override;
    Routine RunRobot();
    void DeleteOldRobotProfiles(const PlayerSelector& selector, size_t count);
};

/// Opens the desk's book. With no level left it idles there, which does not count as being stuck.
class RobotDeskLevelSelector : public Robot {
private:
    void OnEnable() override;
    Routine RunRobot();
};

/// Walks the stars selector as a child would: into the stream to play next, its chests once it is passed, and into
/// its next level.
class StarsLevelSelectorRobot : public Robot {
public:
    static void Describe(Description<StarsLevelSelectorRobot>& d);

    Ref<StarsLevelSelector> module;

private:
    void OnEnable() override;
    void OnDisable() override;
    Routine RunRobot(double delay);

    RoutineHandle robotRoutine;
};

/// Plays every level of the list in turn: a level of a kind of game chosen least in the run, and of those the least
/// tried. For a level that leaves the game open it picks a game chosen least.
class RobotListLevelSelector : public Robot {
private:
    void OnEnable() override;
    Routine RunRobot();
    static void ChooseLevel(ListLevelSelector& list);
    static void ChooseModule(SceneObject& buttons);
};

/// Accepts the avatar as it is.
class PlayerAvatarCustomizationRobot : public Robot {
public:
    static void Describe(Description<PlayerAvatarCustomizationRobot>& d);

private:
    void OnEnable() override;
    Routine RunRobot();

    Ref<Button> applyButton;
};

namespace playercreation {

class BasePlayerCreationForm;

/// Fills in the form for a player named after the time, who is left out of research.
class NewPlayerFormRobot : public Robot {
public:
    /// A robot's name that no player of the group has, within the form's limit.
    static std::string FreeName();

private:
    void OnEnable() override;
    Routine FillIn();
    /// Why the form does not let the robot go on.
    static std::string Refusal(const BasePlayerCreationForm& form);
};

}

}

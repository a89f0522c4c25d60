#pragma once

#include "data/LevelEnums.h"
#include "engine/scene/Component.h"
#include "shell/RobotBase.h"

#include <map>

namespace WendraGame {

/// The base of everything that plays the game in a child's place. A robot is enabled exactly while the test robot is
/// switched on, and is watched for as long as that.
///
/// A robot starts its routines in OnEnable, after calling this class's; they stop when it is disabled. Each pass of its
/// loop first tries ClickRandomClickable, so that dialogs are served before its own screen.
class Robot : public RobotBase {
public:
    /// Game seconds in one scene after which the robot counts as stuck.
    static constexpr float robotIdleTimeout = 600;

    /// Clicks the first dispatcher or widget on or below the object, as a touch would.
    static void ClickObject(Ref<SceneObject> object);
    /// Clicks one of the TestRobotClickables on show, drawn by weight; false when there is none.
    static bool ClickRandomClickable();

    /// How many levels of the kind of game the robots chose in the run; kinds that share a scene count as one. A
    /// robot that picks a level takes one of a kind chosen least, so that a run meets every kind that it is offered.
    /// A kind that this build cannot play counts as chosen without end.
    static int TimesChosen(IngameModule kind);
    static void NoteChosen(IngameModule kind);
    /// Whether the last level chosen was of a kind chosen before: what was offered held nothing new.
    static bool LastChoiceRepeated() { return lastChoiceRepeated; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::map<std::string, int> chosenKinds;
    static inline bool lastChoiceRepeated = false;
};

/// Marks something that any robot may click.
class TestRobotClickable : public Component {
public:
    static void Describe(Description<TestRobotClickable>& d);

    virtual bool IsClickable() const;
    /// False when there is nothing to click.
    virtual bool Click();

    /// Its weight in the draw; 0 keeps it out.
    float ClickProbability = 1;
    /// For folders below the robots, which reach it by the operation's name.
    void SetClickProbability(float probability) { ClickProbability = probability; }

    /// The enabled marks on active objects of the loaded scenes, in the order of their scenes' trees, as a search of
    /// the whole scenes would find them; without walking every object.
    static std::vector<Ref<TestRobotClickable>> AllEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<TestRobotClickable*> enabledMarks;
};

/// A robot that only clicks what is marked for it.
class ClickingRobot : public Robot {
public:
    static void Describe(Description<ClickingRobot>& d);

    /// Seconds before the first click.
    float delay = 0;

private:
    void OnEnable() override;
    Routine RunRobot();
};

/// Lets a button switch the test robot on and off.
class RobotButton : public Component {
public:
    static void Describe(Description<RobotButton>& d);

    void OnClick();
};

/// Marks the key code of the test player.
class TestPlayerKeycode : public Component {};

}

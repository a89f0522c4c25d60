/*
 * Tests how robots find marked buttons, pick among them and play while switched on. The fixture
 * builds a small scene with a robot that is off at first and four marked buttons, and counts each
 * button's clicks by name in a map that the tests read. The first two tests call the static
 * functions directly and leave the robot off; the last one switches it on and off and follows its
 * watchdog.
 */
#include "devtools/robots/Robot.h"

#include "devtools/robots/Watchdog.h"
#include "engine/canvas/widgets/Button.h"
#include "shell/GameConstants.h"
#include "shell/Tolvani.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <map>

namespace WendraGame {
namespace {

class Robots : public testing::Test {
protected:
    Robots() {
        GameConstants::SelectEdition(GameID::Pimora);
        harness.StartSceneText(R"(
            - template: GUI/UIHolder
            - {name: Camera, tag: MainCamera, Camera: {}}
            - {name: Robot, ClickingRobot: {}}
            - Canvas: {}
              children:
                - {template: widgets/IconButton, name: Rare, TestRobotClickable: {}}
                - {template: widgets/IconButton, name: Common, TestRobotClickable: {ClickProbability: 3}}
                - {template: widgets/IconButton, name: Never, TestRobotClickable: {ClickProbability: 0}}
                - {template: widgets/IconButton, name: Off, Button: {interactable: false}, TestRobotClickable: {}})",
                               "InfoScreen");
        for (const Ref<Button>& button : FindComponents<Button>())
            button->onClick.Add([this, button] { clicks[button->sceneObject->name]++; });
        robot = FindComponent<Robot>();
    }

    Harness harness;
    Ref<Robot> robot;
    std::map<std::string, int> clicks;
};

TEST_F(Robots, ClickWhatIsMarkedByItsWeight) {
    // Rare has the default weight of 1 and Common has 3, so of 1000 clicks about 1000 * 1/4 = 250
    // go to Rare and 750 to Common. The spread of such a draw is about 14, so a margin of 50
    // leaves room for chance.
    for (int i = 0; i < 1000; i++)
        Robot::ClickRandomClickable();
    EXPECT_NEAR(clicks["Rare"], 250, 50);
    EXPECT_NEAR(clicks["Common"], 750, 50);
    EXPECT_EQ(clicks["Never"] + clicks["Off"], 0);
}

TEST_F(Robots, FindTheMarksOnShowInTheOrderOfTheScenesAsTheyAreNow) {
    const auto names = [](const std::vector<Ref<TestRobotClickable>>& marks) {
        std::vector<std::string> named;
        for (const Ref<TestRobotClickable>& mark : marks)
            named.push_back(mark->sceneObject->name);
        return named;
    };
    // What a walk over every object of the loaded scenes finds.
    const auto walked = [&] {
        std::vector<Ref<TestRobotClickable>> marks = FindComponents<TestRobotClickable>();
        std::erase_if(marks, [](const Ref<TestRobotClickable>& mark) { return !mark->Enabled(); });
        return names(marks);
    };
    const Ref<SceneObject> rare = SceneObject::Find("Rare");
    const Ref<SceneObject> common = SceneObject::Find("Common");
    const Ref<SceneObject> off = SceneObject::Find("Off");
    // Never and Off are listed too: a weight of 0 or a button that takes no input matters to the
    // draw, not to this list.
    EXPECT_EQ(names(TestRobotClickable::AllEnabled()), (std::vector<std::string>{"Rare", "Common", "Never", "Off"}));

    // Late hangs below Common, whose own mark is then switched off without hiding its child's.
    // Rare moves to the end and takes Off below it, which gives Late, Never, Rare, Off.
    const Ref<SceneObject> late = SceneObject::Create("Late", common);
    late->AddComponent<TestRobotClickable>();
    rare->SetAsLastSibling();
    off->SetParent(rare);
    common->GetComponent<TestRobotClickable>()->SetEnabled(false);
    EXPECT_EQ(names(TestRobotClickable::AllEnabled()), walked());
    EXPECT_EQ(walked(), (std::vector<std::string>{"Late", "Never", "Rare", "Off"}));

    // Switching Rare's object off hides Off below it as well. Late may be first among its
    // siblings, but its parent Common still comes before it.
    rare->SetActive(false);
    common->GetComponent<TestRobotClickable>()->SetEnabled(true);
    late->SetAsFirstSibling();
    DestroyNow(SceneObject::Find("Never"));
    EXPECT_EQ(names(TestRobotClickable::AllEnabled()), walked());
    EXPECT_EQ(walked(), (std::vector<std::string>{"Common", "Late"}));
}

TEST_F(Robots, OneThatIsSwitchedOnLaterPlaysAndIsWatchedUntilItIsSwitchedOff) {
    harness.Run(1);
    EXPECT_TRUE(clicks.empty());

    robot->SetEnabled(true);
    const Ref<Watchdog> watchdog = robot->GetComponent<Watchdog>();
    EXPECT_EQ(watchdog->timeoutValue, 600);
    int timeouts = 0;
    // The default of 600 would never run out here. With 2, a run of 5 has room for two timeouts,
    // at 2 and 4, and the robot's clicks do not put them off.
    watchdog->timeoutValue = 2;
    watchdog->WatchdogTimeoutListeners.Add([&] { timeouts++; });
    harness.Run(5);
    EXPECT_FALSE(clicks.empty());
    EXPECT_EQ(timeouts, 2);

    robot->SetEnabled(false);
    // Only the clicks are cleared; the timeouts keep their count, so an unchanged 2 shows that the
    // watchdog stopped with the robot.
    clicks.clear();
    harness.Run(5);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(timeouts, 2);
}

}
}

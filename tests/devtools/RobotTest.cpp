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
    for (int i = 0; i < 1000; i++)
        Robot::ClickRandomClickable();
    EXPECT_NEAR(clicks["Rare"], 250, 50);
    EXPECT_NEAR(clicks["Common"], 750, 50);
    EXPECT_EQ(clicks["Never"] + clicks["Off"], 0);
}

TEST_F(Robots, OneThatIsSwitchedOnLaterPlaysAndIsWatchedUntilItIsSwitchedOff) {
    harness.Run(1);
    EXPECT_TRUE(clicks.empty());

    robot->SetEnabled(true);
    const Ref<Watchdog> watchdog = robot->GetComponent<Watchdog>();
    EXPECT_EQ(watchdog->timeoutValue, 600);
    int timeouts = 0;
    watchdog->timeoutValue = 2;
    watchdog->WatchdogTimeoutListeners.Add([&] { timeouts++; });
    harness.Run(5);
    EXPECT_FALSE(clicks.empty());
    EXPECT_EQ(timeouts, 2);

    robot->SetEnabled(false);
    clicks.clear();
    harness.Run(5);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(timeouts, 2);
}

}
}

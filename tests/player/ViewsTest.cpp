/*
 * Starts small scenes written as text and reads back what the player views show in them. The clock
 * test sets limits and play times first, starts the scene, and then lets further play time change
 * it. The alert test starts the scene first and hands the alert to the component found in it.
 */
#include "adaptation/dimension/DimensionSettings.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Transform.h"
#include "engine/text/Label.h"
#include "player/SessionPlayTimes.h"
#include "shell/settings/GameSettings.h"
#include "support/game/PlayerFixture.h"
#include "ui/playerviews/AlertViews.h"
#include "ui/playerviews/SessionClock.h"

namespace WendraGame {
namespace {

class ViewsTest : public PlayerFixture {
protected:
    std::string TextOf(std::string_view path) const { return harness.Find(path)->GetComponent<Label>()->text; }
};

// Rounds and Extras start inactive, so a test can find them only after the clock has switched them
// on. The two events act on the same object, one showing Extras and the other hiding it.
constexpr const char* CLOCK_SCENE = R"(
- name: UI
  Canvas: {}
  children:
    - name: Clock
      RectTransform: {size: [200, 200]}
      Image: {}
      SessionClock:
        clockHand: Hand
        fillImage: Fill
        invertedFills: [Rest]
        tooltip: Tooltip
        sessionTimeText: Session
        totalTimeText: Total
        timesReachedText: Rounds
        sessionFullEvent: [{target: Extras, call: SetActive, with: true}]
        extrasLockedEvent: [{target: Extras, call: SetActive, with: false}]
      children:
        - {name: Hand, RectTransform: {}}
        - {name: Fill, Image: {}}
        - {name: Rest, Image: {}}
        - {name: Tooltip, active: false}
        - {name: Session, CanvasLabel: {}}
        - {name: Total, CanvasLabel: {}}
        - {name: Rounds, active: false, CanvasLabel: {}}
        - {name: Extras, active: false}
)";

// Session time is 750 s against a level time of 600 s: one full round, shown as x1, and 150 s of
// the next, a quarter. A quarter turn clockwise puts the hand at 270 degrees, and the inverted
// fill shows the remaining 0.75.
TEST_F(ViewsTest, TheSessionClockShowsThePlayedTimeAndFollowsTheLock) {
    // The limits are in seconds, while the play times added below are in milliseconds.
    GameSettings::generalSettings.SessionLevelTimeSeconds = 600;
    GameSettings::researchSettings.limitExtraActivitySeconds = 60;
    GameSettings::dimensionSettings->isActive = true;
    SessionPlayTimes& times = *PlayerHandler::CurrentPlayerSessionTimes();
    times.IncreaseSessionLevelPlayTime(750'000);
    analysisData().IncreaseLevelTime(3'660'000);
    harness.StartSceneText(CLOCK_SCENE);

    EXPECT_EQ(TextOf("Session"), "12m 30s");
    EXPECT_EQ(TextOf("Total"), "1h 1m 0s");
    EXPECT_EQ(TextOf("Rounds"), "x1");
    EXPECT_NEAR(harness.Find("Hand")->transform->LocalEulerAngles().z, 270, 0.01);
    EXPECT_EQ(harness.Find("Rest")->GetComponent<Image>()->fillAmount, 0.75f);
    // Exactly 3600 seconds still reads as minutes, whereas the total of 3660 seconds above is
    // shown with hours.
    EXPECT_EQ(SessionClock::GetTimeString(3600), "60m 0s");

    // Visible because the 600 seconds of the session are full.
    EXPECT_TRUE(harness.Find("Extras"));
    // 61 seconds exceed the limit of 60, which fires the locking event. Find throws for an object
    // that is hidden.
    times.IncreaseExtraActivityTime(61'000);
    EXPECT_ANY_THROW(harness.Find("Extras")) << "locking hides them";
}

TEST_F(ViewsTest, ConfusedLettersGetABallEach) {
    harness.StartSceneText(R"(
- name: Alert
  Canvas: {}
  LetterMistakeAlertBehaviour: {mistakesArea: Area}
  children:
    - name: Area
      children:
        - name: Pair
          Image: {}
          LetterMistakePair: {ballImage: Pair, letterText: Letters, percentageText: Share}
          children: [{name: Letters, CanvasLabel: {}}, {name: Share, CanvasLabel: {}}]
)");
    // The scene holds a single ball for two mistakes, so a second one has to be made, and no
    // unfilled one may show. The share of 0.06 gives a white ball with 6 %, the share of 1 a red
    // one with 100 %.
    LetterMistakesAlert alert;
    alert.Mistakes = {{"b", "d", 0.06f}, {"m", "n", 1}};
    harness.Find("Alert")->GetComponent<CustomAlertBehaviour>()->PopulateWithAlert(alert);
    harness.Step();

    std::string shown;
    for (const auto& pair : harness.Find("Area")->GetComponentsInChildren<LetterMistakePair>())
        shown += fmt::format("{} {} {}; ", pair->letterText->text, pair->percentageText->text, pair->ballImage->color);
    EXPECT_EQ(shown, "b,d 6 % #FFFFFFFF; m,n 100 % #FF0000FF; ");
}

}
}

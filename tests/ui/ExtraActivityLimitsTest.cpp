/*
 * Checks the two limits on activities outside levels: a ration earned per level, and an allowance
 * of seconds for a session. The first is asked directly with made-up play times and budgets. The
 * second runs in the real shop, where a countdown appears, stands still during a pause and finally
 * closes the module.
 */
#include "ui/limits/ExtraActivityLimits.h"
#include "core/run/Game.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/CanvasLabel.h"
#include "player/PlayerHandler.h"
#include "player/SessionPlayTimes.h"
#include "player/records/PlayerProgress.h"
#include "player/records/ProgressOverview.h"
#include "shell/GameModule.h"
#include "shell/settings/GameSettings.h"
#include "support/game/GameFixture.h"

namespace WendraGame {
namespace {

class ExtraActivities : public GameFixture {
protected:
    // Takes seconds but stores both times in milliseconds. Level time is a part of play time, so
    // 2000 and 1200 mean that 800 s, or 40 %, were spent outside levels.
    void Played(double playSeconds, double levelSeconds, float budget) {
        player().progressOverview()->SetTotalPlayTime(static_cast<int64_t>(playSeconds * 1000));
        player().progressOverview()->SetTotalLevelTime(static_cast<int64_t>(levelSeconds * 1000));
        progress().SetSetting(ProgressID::extraActivityTimeRemaining, budget);
    }
};

TEST_F(ExtraActivities, TheRationRefusesOnlyWhenUsedUpAndWhenTheChildHasPlayedLongAndMostlyOutsideLevels) {
    GameSettings::generalSettings.limitExtraActivitySecondsPerLevel = 120;
    GameSettings::generalSettings.strictLimitExtraActivities = false;
    struct Case {
        double play, level;
        float budget;
        bool refused;
    };
    const Case cases[] = {
        {1000, 0, 0, false},    // not long enough played
        {2000, 1400, 0, false}, // 30 % outside levels
        {2000, 1200, 0, true},  // 40 % outside levels
        {2000, 1200, 0.01f, false},
    };
    // The last case differs from the one before it only in its budget: even 0.01 left is enough to
    // be let in.
    for (const Case& c : cases) {
        Played(c.play, c.level, c.budget);
        EXPECT_EQ(LimitExtraActivitiesHandler::QueryRestriction(), c.refused) << c.play << " " << c.level;
    }
    GameSettings::generalSettings.strictLimitExtraActivities = true;
    // All 10 s were spent in levels, which would be harmless under the mild rule; here the empty
    // budget alone decides.
    Played(10, 10, 0);
    EXPECT_TRUE(LimitExtraActivitiesHandler::QueryRestriction()) << "the strict ration applies from the start";
    // A ration of 0 switches the limit off, even with the strict rule on and the budget still
    // empty.
    GameSettings::generalSettings.limitExtraActivitySecondsPerLevel = 0;
    EXPECT_FALSE(LimitExtraActivitiesHandler::QueryRestriction());
}

TEST_F(ExtraActivities, TheSessionsLastSecondsOfExtrasCountDownOnTheShopAndCloseIt) {
    GameSettings::researchSettings.limitExtraActivitySeconds = 120;
    // Given in milliseconds: 100 of the 120 s are used, so 20 s remain.
    PlayerHandler::CurrentPlayerSessionTimes()->IncreaseExtraActivityTime(100'000);
    Game::Instance()->ActivateModule(SceneName::ShopScreen, true);
    WaitUntil([] { return static_cast<bool>(GameModule::FindModule()); }, "the shop");
    const Ref<RestrictedModule> limit = FindComponents<RestrictedModule>().front();
    harness.Run(1.5);
    ASSERT_TRUE(limit->canvasObj->ActiveSelf()) << "the countdown shows at once: 100 of 120 s were spent";
    // After 1.5 of the remaining 20 s, 18.5 are left, shown as 18.
    EXPECT_TRUE(Text::Contains(limit->text->text, "18")) << limit->text->text;
    harness.SaveScreenshot("ShopClosingCountdown");
    Game::SetPaused(true, PauseCause::manual);
    // Longer than what remains, so the shop would have closed if paused time counted.
    harness.Run(25);
    Game::SetPaused(false, PauseCause::manual);
    EXPECT_TRUE(limit) << "paused time is not counted";
    WaitUntil([&] { return !limit; }, "the shop to close", 30);
    // The 20 s counted here used up the allowance, which locks the extras for the rest of the session.
    EXPECT_FALSE(PlayerHandler::CurrentPlayerSessionTimes()->extrasAvailable());
}

}
}

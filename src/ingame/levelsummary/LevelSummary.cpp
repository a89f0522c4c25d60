/*
 * Shows a level's result as stars, a verdict, coins and a percentage, and removes itself after a
 * while. OnCreate adapts the look to the edition before anything is shown. ShowSummaryRoutine then
 * starts all the parts at once and waits in StayAWhile, which ends by destroying the scene object.
 */
#include "ingame/levelsummary/LevelSummary.h"

#include "content/GameLevel.h"
#include "core/LaunchConfig.h"
#include "core/text/Language.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "ingame/levelsummary/StarsAnim.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

WENDRA_COMPONENT(LevelSummary);

namespace {

constexpr float LEAST_SECONDS = 4;
constexpr float SECONDS_AFTER_SPEECH = 1.5f;

// The first test is a range over the enum's order, so an edition inserted between its two ends
// loses its verdict as well.
bool HidesVerdict(GameID edition) {
    using enum GameID;
    return (edition >= Tolvani_englanti && edition <= WendraLearn_SwissGerman_TNorm) ||
           edition == WendraLearn_EN_US_Rime || edition == VisperaNewGame || edition == WendraLearn_SwissGerman;
}

bool HasOwnBackground(GameID edition) {
    using enum GameID;
    return edition == MorvelA || edition == MorvelB || edition == MorvelC || edition == MorvelD;
}

}

void LevelSummary::Describe(Description<LevelSummary>& d) {
    d.Field("coinsText", &LevelSummary::coinsText);
    d.Field("passedText", &LevelSummary::passedText);
    d.Field("percentageText", &LevelSummary::percentageText);
    d.Field("failReason", &LevelSummary::failReason);
    d.Field("starsAnim", &LevelSummary::starsAnim);
    d.Field("starsHolder", &LevelSummary::starsHolder);
    d.Field("coinsHolder", &LevelSummary::coinsHolder);
    d.Field("percentageGradient", &LevelSummary::percentageGradient);
    d.Field("showPassedText", &LevelSummary::showPassedText);
    d.Field("bgImage", &LevelSummary::bgImage);
    d.Field("replacementBackground", &LevelSummary::replacementBackground);
}

void LevelSummary::OnCreate() {
    const GameID edition = LaunchConfig::Instance().gameID;
    if (HidesVerdict(edition)) showPassedText = false;
    // An edition without a replacement picture in the scene keeps the usual one. The color is
    // reset to white so that no tint remains on the new picture.
    if (HasOwnBackground(edition) && replacementBackground) {
        bgImage->sprite = replacementBackground;
        bgImage->color = Color::WHITE;
    }
}

Routine LevelSummary::ShowSummaryRoutine(std::shared_ptr<GameLevel> currentLevel,
                                         std::shared_ptr<LevelResultStats> resultStats) {
    const auto [stars, maxStars] = StarsOf(currentLevel.get(), *resultStats);
    // Hiding the percentage hides the stars too, since they would tell much the same.
    if (!GameSettings::rewardSettings.hideLevelSummaryPercent) {
        starsHolder->SetActive(true);
        StartRoutine(starsAnim->GiveStars(stars, maxStars));
    }
    ShowVerdict(currentLevel.get(), resultStats->levelPassed, stars);
    // CountCoins starts the counting here, within the argument; its length plus a quarter of a
    // second goes to the feedback.
    PlayGenericFeedback(*resultStats, stars, maxStars, CountCoins(resultStats->rewardCoins) + 0.25f);
    ShowDetails(*resultStats);
    co_await StartRoutine(StayAWhile());
}

// Stays for at least four seconds in all, and at least 1.5 after the speech. Speech of 1 second
// leaves 3 more; speech of 3.5 seconds would leave 0.5, so 1.5 is used. The feedback must have
// been started before, or the loop ends at once.
Routine LevelSummary::StayAWhile() {
    float secondsLeft = LEAST_SECONDS;
    while (feedbackSoundIsPlaying) {
        co_await NextFrame();
        secondsLeft -= Time::unscaledDeltaTime;
    }
    co_await Seconds(std::max(SECONDS_AFTER_SPEECH, secondsLeft));
    Destroy(sceneObject);
}

void LevelSummary::ShowVerdict(const GameLevel* level, bool passed, int stars) {
    passedText->sceneObject->SetActive(showPassedText);
    if (!showPassedText) return;

    // Only a practice level can be failed; a test or a demonstration is just played.
    const bool failed = !passed && level && level->analysisSettings().levelIntention == LevelIntention::LEVEL;
    // Stars come before the passed flag: one star is enough for the text of a passed level.
    // Without a star, a level that is missing or is no practice level gets the milder text.
    passedText->text = Language::Get(stars >= 1 ? "level_passed" : failed ? "level_failed" : "level_playedBadly");
    passedText->GetComponent<AnimationPlayer>()->Play();
}

// Returns how long the counting takes, 0 when there is nothing to count and the text stays at 0.
float LevelSummary::CountCoins(int coins) {
    coinsText->text = "0";
    coinsHolder->SetActive(true);
    coinsHolder->GetComponentInChildren<AnimationPlayer>()->Play();
    if (coins < 1) return 0;

    // Each coin takes 0.05 seconds, up to 1.5: 10 coins take half a second, and 30 or more take
    // the full time.
    const float seconds = std::min(1.5f, static_cast<float>(coins) * 0.05f);
    TweenNumber(coinsText, 0, static_cast<float>(coins), seconds,
                [this](float counted) { coinsText->text = std::to_string(static_cast<int>(counted)); });
    return seconds;
}

void LevelSummary::ShowDetails(const LevelResultStats& resultStats) {
    const RewardSettings& settings = GameSettings::rewardSettings;
    percentageText->sceneObject->SetActive(!settings.hideLevelSummaryPercent);
    percentageText->text = PercentText(resultStats);
    // The gradient covers only the upper half: 50 percent is its start, 75 its middle and 100 its
    // end.
    percentageText->color = percentageGradient.Evaluate(Math::InverseLerp(50, 100, PercentCorrect(resultStats)));

    // The reason's object is switched off when there is none to give, not just left blank.
    failReason->sceneObject->SetActive(!settings.hideLevelSummaryDetails && !resultStats.failReason.empty());
    failReason->text = resultStats.failReason;
}

}

// The game's reaction to an answer, and the effects on answer objects.
#include "avatar/PlayerAvatar.h"
#include "avatar/face/AvatarExpressions.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Guarded.h"
#include "ingame/LevelResultStats.h"
#include "ingame/items/effects/AnswerParticles.h"
#include "ingame/items/effects/ItemFadeOut.h"
#include "ingame/items/objects/DelayedTrialItemResetter.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/scorebar/CoinCollector.h"
#include "ingame/scorebar/ScoreBarSystem.h"
#include "ingame/timing/TrialTimeCounter.h"
#include "player/logs/MiniLogger.h"
#include "shell/Tolvani.h"
#include "ui/objects/GameObjectExtensions.h"

#include <algorithm>

namespace WendraGame {
namespace {

/// Above this speed-click score the level grows by a few trials, up to a limit.
constexpr float EXTRA_TRIALS_SCORE = 1.2f;
constexpr int EXTRA_TRIALS_AT_A_TIME = 2;
constexpr int MAX_EXTRA_TRIALS = 16;
constexpr size_t TRIALS_NEEDED_FOR_MEDIAN = 4;

bool PaysByTheAnswer(RewardType reward) {
    return reward == RewardType::Coins || reward == RewardType::StickerBook;
}

void PlayEffect(const AudioClipPtr& clip) {
    if (clip) SoundEngine::Instance()->Play(clip);
}

}

void BaseTrialGame::SetTrialResult(TrialResult value) {
    resultBefore = std::exchange(result, value);
}

void BaseTrialGame::UpdateTrialResult(bool answerWasCorrect) {
    if (!answerWasCorrect)
        SetTrialResult(TrialResult::Wrong);
    else
        SetTrialResult(result == TrialResult::Undetermined ? TrialResult::CorrectOnFirst : result);
}

void BaseTrialGame::CorrectClicked(Ref<SceneObject> item, int coinCount, const Reaction& reaction) {
    ++correctAnswerClickedTimesOnTrial;
    const bool firstAnswer = resultBefore == TrialResult::Undetermined;
    const bool multipleChoice = activeTrial->isMultipleChoice;
    if (firstAnswer && activeTrial->items.size() > 1) DetermineSpeedClicking(true);
    GiveCoinsForCoinsReward(coinCount);

    if (!trialBehaviour->feedback.HasCorrectTrialFeedback()) {
        PlayEffect(levelSounds.itemClickedSound);
        if (!multipleChoice) TellScoreBar(&ScoreBarSystem::UndeterminedTrial);
        return;
    }

    const bool flawless = resultBefore != TrialResult::Wrong && levelSounds.correctOnFirstSound;
    PlayEffect(flawless ? levelSounds.correctOnFirstSound : levelSounds.correctItemSound);
    if (reaction.highlight) HighlightPoint(item, true, false, reaction.highlightOffset);
    TellScoreBar([&](ScoreBarSystem& bar) { bar.CorrectClick(resultBefore, result, multipleChoice); });
    if (coinCollector && firstAnswer) coinCollector->CorrectClick();
    if (reaction.changeExpression) ShowExpression(true);
}

void BaseTrialGame::WrongClicked(Ref<SceneObject> item, const Reaction& reaction) {
    ++wrongAnswerClickedTimesOnTrial;
    RecordItemMistake();

    if (!trialBehaviour->feedback.HasWrongTrialFeedback()) {
        PlayEffect(levelSounds.itemClickedSound);
        TellScoreBar(&ScoreBarSystem::UndeterminedTrial);
        return;
    }

    const bool speedClicked = CheckWrongAnswerSpeed();
    if (reaction.highlight) HighlightPoint(item, false, true, reaction.highlightOffset);
    if (levelSounds.wrongItemSound) SoundEngine::Instance()->Play(levelSounds.wrongItemSound);
    TellScoreBar([&](ScoreBarSystem& bar) { bar.WrongClick(resultBefore, result, activeTrial->isMultipleChoice); });
    if (coinCollector && speedClicked) coinCollector->WrongClick();
    if (reaction.changeExpression) ShowExpression(false);
}

void BaseTrialGame::TellScoreBar(const std::function<void(ScoreBarSystem&)>& tell) {
    if (scoreBar && IsCountedTrial()) Guarded(this, "the score bar's update", [&] { tell(*scoreBar); });
}

float BaseTrialGame::DetermineSpeedClicking(bool trialCorrect) {
    if (!minilogger || Tolvani::TolvaniInstance()->testRobotActive()) return 0;

    SpeedClickDetector::Answer answer{.correct = trialCorrect,
                                      .selectableTime =
                                          static_cast<float>(trialTimeCounter->trialSelectableTime().TotalSeconds()),
                                      .correctTrials = correctTrialsInLevel,
                                      .wrongTrials = wrongTrialsInLevel};
    if (minilogger->miniLog.GetMiniLog()->trials.size() >= TRIALS_NEEDED_FOR_MEDIAN)
        answer.medianAnswerTime = minilogger->miniLog.GetMedianAnswerTime();

    const float score = speedClicks.Score(answer);
    if (score > SpeedClickDetector::LIMIT) {
        Log::Warning("Speedclicking");
        LogLevelEvent(GameLogEventType::ClickThrough, {{"probability", score}});
    }
    return score;
}

bool BaseTrialGame::CheckWrongAnswerSpeed() {
    const float score = DetermineSpeedClicking(false);
    if (score <= SpeedClickDetector::LIMIT) return false;

    ++resultStats->speedClickedCount;
    if (score > EXTRA_TRIALS_SCORE && extraTrialsForSpeedClickersGiven < MAX_EXTRA_TRIALS) {
        trialCountBehaviour->GiveExtraTrial(EXTRA_TRIALS_AT_A_TIME);
        extraTrialsForSpeedClickersGiven += EXTRA_TRIALS_AT_A_TIME;
    }
    return true;
}

void BaseTrialGame::GiveCoinsForCoinsReward(int coinCount) {
    const bool pays =
        PaysByTheAnswer(adaptation->GetRewardType()) || PaysByTheAnswer(adaptation->FailedLevelRewardType());
    if (pays && resultBefore == TrialResult::Undetermined) coinsGiven += coinCount;
}

void BaseTrialGame::RecordItemMistake() {
    if (!activeTrial) return Log::Error("activeTrial is null");
    const bool onlyCorrectCount = levelSettings().adaptationSettings.CountOnlyCorrectTrialsForLevelEnding;
    if (activeTrial->practiceTrial && (activeTrial->tryCount < 2 || onlyCorrectCount)) return;
    if (resultBefore == TrialResult::Wrong) return;
    if (activeTrial->isMultipleChoice && !activeTrial->IdenticalTargetTexts()) return;

    if (const TrialItemPtr target = activeTrial->firstTarget())
        ++itemMistakes[target->loggingName()];
    else
        Log::Warning("No target in trial, can't record mistake!");
}

Ref<PlayerAvatar> BaseTrialGame::playerAvatar() {
    if (std::exchange(lookedForPlayer, true)) return currentPlayerAvatar;
    if (const Ref<SceneObject> tagged = SceneObject::FindWithTag("Player")) {
        currentPlayerAvatar = tagged->GetComponent<PlayerAvatar>();
        if (!currentPlayerAvatar)
            Log::Error("Found avatar with Player tag, but it didn't have the PlayerAvatar component. Only the player "
                       "avatar should be tagged Player.");
    }
    return currentPlayerAvatar;
}

Ref<BaseAvatarExpressions> BaseTrialGame::PlayerAvatarExpressions() {
    if (playerAvatarExpressions || !playerAvatar()) return playerAvatarExpressions;
    playerAvatarExpressions = playerAvatar()->GetComponentInChildren<BaseAvatarExpressions>();
    if (!playerAvatarExpressions)
        Log::Error("Player avatar should have AvatarExpressions / NewAvatarExpressions - component!");
    return playerAvatarExpressions;
}

void BaseTrialGame::ShowExpression(bool happy) {
    constexpr float SECONDS = 1.5f;
    const Ref<BaseAvatarExpressions> face = PlayerAvatarExpressions();
    if (!face) return;
    if (happy)
        face->SetRandomHappyExpression(SECONDS);
    else
        face->SetRandomSadExpression(SECONDS);
}

void BaseTrialGame::HighlightPoint(Ref<SceneObject> item, bool particleSpray, bool red, Vec3 positionOffset) {
    if (particleSpray && item)
        CreateHighlightParticles(item, positionOffset + (highlightPool ? highlightPool->globalOffset : Vec3(0)));
    if (highlightPool)
        highlightPool->Highlight(item ? item->transform : nullptr, positionOffset,
                                 red ? HighlightType::WRONG : HighlightType::CORRECT);
}

void BaseTrialGame::CreateHighlightParticles(Ref<SceneObject> item, Vec3 positionOffset) {
    constexpr float RADIUS_PER_WIDTH = 0.51f;
    constexpr Vec3 IN_FRONT{0, 0, -0.2f};

    const Ref<BaseTrialObject> object = item->GetComponentInParent<BaseTrialObject>();
    const float radius = object && object->particleRadiusOverride > 0
                             ? object->particleRadiusOverride
                             : RADIUS_PER_WIDTH * GameObjectExtensions::GetBounds(item, true, false).size.x;
    itemParticles->sceneObject->SetActive(true);
    itemParticles->SetEnabled(true);
    itemParticles->EmitParticles(item->transform->Position() + positionOffset + IN_FRONT, radius);
}

void BaseTrialGame::FadeItem(Ref<SceneObject> item, bool destroy, float time, float wait) {
    GameObjectExtensions::SetClickable(item, false);
    if (const Ref<ItemFadeOut> fader = item->GetComponent<ItemFadeOut>()) fader->Fade(time, destroy, wait, true);
}

void BaseTrialGame::FadeAndResetTrialItem(Ref<SceneObject> item, bool destroy, float fadeTime, float waitTime) {
    constexpr float MARGIN = 0.2f;
    FadeItem(item, destroy, fadeTime, waitTime);
    ResetTrialItemAfterDelay(item, fadeTime + waitTime + MARGIN);
}

void BaseTrialGame::ResetTrialItemAfterDelay(Ref<SceneObject> item, float delay) {
    DelayedTrialItemResetter::AddDelayedResetToTarget(item, trialItemFactory, delay);
}

Routine BaseTrialGame::HideTrialItemsAfterDelay(bool showCorrect, float delay) {
    const bool toldWrong = result != TrialResult::CorrectOnFirst && trialBehaviour->feedback.HasWrongTrialFeedback();
    const float removeTime = toldWrong ? 2 * delay : delay;

    TrialObjects shown = ShownTrialObjects();
    std::ranges::reverse(shown);
    for (const Ref<BaseTrialObject>& object : shown) {
        if (object->Item() && object->Item()->itemType == ItemType::POSTVIEW) continue;
        const float wait = showCorrect && object->IsTarget() ? removeTime : 0;
        FadeAndResetTrialItem(object->sceneObject, false, BaseItemBehaviour::ITEM_FADE_TIME, wait);
    }
    co_await Seconds(removeTime);
}

TrialObjects BaseTrialGame::ShownTrialObjects() const {
    TrialObjects shown = trialItemFactory ? trialItemFactory->activeTrialObjects : TrialObjects();
    std::erase_if(shown, [](Ref<BaseTrialObject> object) { return !object || !object->sceneObject->ActiveSelf(); });
    return shown;
}

}

// The game's reaction to an answer, and the effects on answer objects.
#include "adaptation/AdaptationBase.h"
#include "avatar/PlayerAvatar.h"
#include "avatar/face/AvatarExpressions.h"
#include "content/params/ModuleParams.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Guarded.h"
#include "ingame/LevelResultStats.h"
#include "ingame/items/effects/AnswerParticles.h"
#include "ingame/items/effects/ItemFadeOut.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/objects/DelayedTrialItemResetter.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/logging/MiniLogger.h"
#include "ingame/scorebar/CoinCollector.h"
#include "ingame/scorebar/ScoreBarSystem.h"
#include "ingame/timing/TrialTimeCounter.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ingame/trial/TrialCountBehaviour.h"
#include "shell/Tolvani.h"
#include "ui/objects/GameObjectExtensions.h"

#include <algorithm>

namespace WendraGame {
namespace {

// Reacts to each answer: counts it, then turns the result into sounds, score bar updates,
// highlights, coins and a face on the avatar, and later fades the answer objects away.
// CorrectClicked and WrongClicked are the ways in. Both tell the judge first, because later steps
// compare the trial's result before and after this answer. If the trial gives no feedback of the
// matching kind, both stop early with the plain click sound. Answers are also scored for speed
// clicking, and a wrong one given too fast can make the level longer.
constexpr size_t TRIALS_NEEDED_FOR_MEDIAN = 4;

void PlayEffect(const AudioClipPtr& clip) {
    if (clip) SoundEngine::Instance()->Play(clip);
}

}

// Coins and the speed check come before the feedback test, so a trial that withholds feedback
// still pays out and is still checked.
void BaseTrialGame::CorrectClicked(Ref<SceneObject> item, int coinCount, const Reaction& reaction) {
    judge.CountAnswer(true);
    const TrialResult resultBefore = judge.trialResultBefore();
    const bool firstAnswer = resultBefore == TrialResult::Undetermined;
    const bool multipleChoice = trial->isMultipleChoice;
    // With a single item there is nothing to choose between, so a quick answer says nothing about
    // guessing. The returned score is not needed here; a high one is logged along the way.
    if (firstAnswer && trial->items.size() > 1) DetermineSpeedClicking(true);
    GiveCoinsForCoinsReward(coinCount);

    if (!trialStateMachine->feedback.HasCorrectTrialFeedback()) {
        PlayEffect(sounds.itemClickedSound);
        if (!multipleChoice) TellScoreBar(&ScoreBarSystem::UndeterminedTrial);
        return;
    }

    // The ordinary correct sound is used in two cases: after an earlier wrong answer in this
    // trial, and when no first-time sound is set.
    const bool flawless = resultBefore != TrialResult::Wrong && sounds.correctOnFirstSound;
    PlayEffect(flawless ? sounds.correctOnFirstSound : sounds.correctItemSound);
    if (reaction.highlight) HighlightPoint(item, true, false, reaction.highlightOffset);
    TellScoreBar([&](ScoreBarSystem& bar) { bar.CorrectClick(resultBefore, judge.trialResult(), multipleChoice); });
    if (coinCounter && firstAnswer) coinCounter->CorrectClick();
    if (reaction.changeExpression) ShowExpression(true);
}

// The mistake is recorded even when the trial withholds feedback, but the speed check is not
// reached then, so such an answer brings no extra trials.
void BaseTrialGame::WrongClicked(Ref<SceneObject> item, const Reaction& reaction) {
    judge.CountAnswer(false);
    RecordItemMistake();

    if (!trialStateMachine->feedback.HasWrongTrialFeedback()) {
        PlayEffect(sounds.itemClickedSound);
        TellScoreBar(&ScoreBarSystem::UndeterminedTrial);
        return;
    }

    const bool speedClicked = CheckWrongAnswerSpeed();
    if (reaction.highlight) HighlightPoint(item, false, true, reaction.highlightOffset);
    if (sounds.wrongItemSound) SoundEngine::Instance()->Play(sounds.wrongItemSound);
    TellScoreBar([&](ScoreBarSystem& bar) {
        bar.WrongClick(judge.trialResultBefore(), judge.trialResult(), trial->isMultipleChoice);
    });
    // The coin counter hears of a wrong answer only when it was a speed click; an honest mistake
    // leaves it alone.
    if (coinCounter && speedClicked) coinCounter->WrongClick();
    if (reaction.changeExpression) ShowExpression(false);
}

// Accepts a lambda or a plain member function such as UndeterminedTrial, since std::function can
// call both on the bar. The lambdas here capture locals by reference, so the function must not be
// kept for later.
void BaseTrialGame::TellScoreBar(const std::function<void(ScoreBarSystem&)>& tell) {
    if (levelScoreBar && IsCountedTrial()) Guarded(this, "the score bar's update", [&] { tell(*levelScoreBar); });
}

// Returns 0 when there is no logger, when the test robot is playing and when scoring throws, so
// callers can use the result without further checks.
float BaseTrialGame::DetermineSpeedClicking(bool trialCorrect) {
    if (!miniLogger || Tolvani::TolvaniInstance()->testRobotActive()) return 0;
    // The score only adds trials and takes coins: a fault in it must not cost the child the answer.
    try {
        return SpeedClickScore(trialCorrect);
    } catch (const std::exception& exception) {
        Log::Warning("Exception in speed clicking detection!");
        Log::Exception(exception, "DetermineSpeedClicking");
        return 0;
    }
}

float BaseTrialGame::SpeedClickScore(bool trialCorrect) {

    SpeedClickDetector::Answer answer{.correct = trialCorrect,
                                      .selectableTime =
                                          static_cast<float>(trialTimes->trialSelectableTime().TotalSeconds()),
                                      .correctTrials = judge.correctTrialsInLevel(),
                                      .wrongTrials = judge.wrongTrialsInLevel()};
    // The median is filled in only once four trials are logged. With three, the field keeps its
    // default and the score has to do without it.
    if (miniLogger->miniLog.GetMiniLog()->trials.size() >= TRIALS_NEEDED_FOR_MEDIAN)
        answer.medianAnswerTime = miniLogger->miniLog.GetMedianAnswerTime();

    const float score = judge.speedClicks().Score(answer);
    // The limit itself still passes: only a score above it is logged, and CheckWrongAnswerSpeed
    // draws the line at the same place.
    if (score > SpeedClickDetector::LIMIT) {
        Log::Warning("Speedclicking");
        LogLevelEvent(GameLogEventType::ClickThrough, {{"probability", score}});
    }
    return score;
}

// Returns true if the wrong answer was a speed click. In that case it also raises the count in the
// result stats and adds as many trials as the judge sets for this score, if any.
bool BaseTrialGame::CheckWrongAnswerSpeed() {
    const float score = DetermineSpeedClicking(false);
    if (score <= SpeedClickDetector::LIMIT) return false;

    ++judge.resultStats()->speedClickedCount;
    if (const int extraTrials = judge.ExtraTrialsForSpeedClicking(score); extraTrials > 0)
        countBehaviour->GiveExtraTrial(extraTrials);
    return true;
}

void BaseTrialGame::RecordItemMistake() {
    if (!trial) return Log::Error("activeTrial is null");
    const bool onlyCorrectCount = levelSettings().adaptationSettings.CountOnlyCorrectTrialsForLevelEnding;
    // A practice trial's mistake counts only from the second try on, and not at all where only
    // correct trials count towards the level's end.
    if (trial->practiceTrial && (trial->tryCount < 2 || onlyCorrectCount)) return;
    // Once the trial was already wrong, further wrong clicks add nothing, so one trial yields at
    // most one recorded mistake.
    if (judge.trialResultBefore() == TrialResult::Wrong) return;
    // With several targets the mistake can be pinned on the first one only if they all share the
    // same text.
    if (trial->isMultipleChoice && !trial->IdenticalTargetTexts()) return;

    if (const TrialItemPtr target = trial->firstTarget())
        judge.CountMistake(target->loggingName());
    else
        Log::Warning("No target in trial, can't record mistake!");
}

Ref<PlayerAvatar> BaseTrialGame::playerAvatar() {
    // The search by tag runs once, whatever it finds. A player avatar that appears after the first
    // call is not picked up, and later calls return the stored result, which may be null.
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
    // Unlike the avatar, a missing face component is searched for again on each call, and the
    // error is logged each time.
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

// The spray needs an item to start from, while the highlight also accepts none and is then given a
// null transform. The global offset is added here for the particles only.
void BaseTrialGame::HighlightPoint(Ref<SceneObject> item, bool particleSpray, bool red, Vec3 positionOffset) {
    if (particleSpray && item)
        CreateHighlightParticles(item, positionOffset + (highlights ? highlights->globalOffset : Vec3(0)));
    if (highlights)
        highlights->Highlight(item ? item->transform : nullptr, positionOffset,
                              red ? HighlightType::WRONG : HighlightType::CORRECT);
}

void BaseTrialGame::CreateHighlightParticles(Ref<SceneObject> item, Vec3 positionOffset) {
    constexpr float RADIUS_PER_WIDTH = 0.51f;
    constexpr Vec3 IN_FRONT{0, 0, -0.2f};

    const Ref<BaseTrialObject> object = item->GetComponentInParent<BaseTrialObject>();
    // Only an override above 0 counts; otherwise the radius follows the item's width. An item 2
    // units wide gives 0.51 * 2 = 1.02, just outside its edge.
    const float radius = object && object->particleRadiusOverride > 0
                             ? object->particleRadiusOverride
                             : RADIUS_PER_WIDTH * GameObjectExtensions::GetBounds(item, true, false).size.x;
    itemParticles->sceneObject->SetActive(true);
    itemParticles->SetEnabled(true);
    itemParticles->EmitParticles(item->transform->Position() + positionOffset + IN_FRONT, radius);
}

// Clicks are switched off at once, even if the fade itself waits, so an item on its way out can't
// be answered. An item without an ItemFadeOut stays visible.
void BaseTrialGame::FadeItem(Ref<SceneObject> item, bool destroy, float time, float wait) {
    GameObjectExtensions::SetClickable(item, false);
    if (const Ref<ItemFadeOut> fader = item->GetComponent<ItemFadeOut>()) fader->Fade(time, destroy, wait, true);
}

// The reset is timed to fall after the fade. With a wait of 1 and a fade of 0.5 it comes after 1 +
// 0.5 + 0.2 = 1.7 seconds; an earlier one would hit an item still fading.
void BaseTrialGame::FadeAndResetTrialItem(Ref<SceneObject> item, bool destroy, float fadeTime, float waitTime) {
    constexpr float MARGIN = 0.2f;
    FadeItem(item, destroy, fadeTime, waitTime);
    ResetTrialItemAfterDelay(item, fadeTime + waitTime + MARGIN);
}

void BaseTrialGame::ResetTrialItemAfterDelay(Ref<SceneObject> item, float delay) {
    DelayedTrialItemResetter::AddDelayedResetToTarget(item, itemFactory, delay);
}

Routine BaseTrialGame::HideTrialItemsAfterDelay(bool showCorrect, float delay) {
    const bool toldWrong =
        judge.trialResult() != TrialResult::CorrectOnFirst && trialStateMachine->feedback.HasWrongTrialFeedback();
    // After a wrong answer that the player was told about, the correct items stay twice as long: a
    // delay of 2 becomes 4 seconds.
    const float removeTime = toldWrong ? 2 * delay : delay;

    TrialObjects shown = ShownTrialObjects();
    std::ranges::reverse(shown);
    for (const Ref<BaseTrialObject>& object : shown) {
        if (object->Item() && object->Item()->itemType == ItemType::POSTVIEW) continue;
        // Only targets wait, and only if the correct answer is to be shown; the rest start fading
        // at once. The routine ends when the targets begin to fade, not when they are gone.
        const float wait = showCorrect && object->IsTarget() ? removeTime : 0;
        FadeAndResetTrialItem(object->sceneObject, false, BaseItemBehaviour::ITEM_FADE_TIME, wait);
    }
    co_await Seconds(removeTime);
}

// Filters its own copy of the factory's list, so callers may reorder it freely. Destroyed and
// inactive objects are left out, and without a factory the list is empty.
TrialObjects BaseTrialGame::ShownTrialObjects() const {
    TrialObjects shown = itemFactory ? itemFactory->activeTrialObjects : TrialObjects();
    std::erase_if(shown, [](Ref<BaseTrialObject> object) { return !object || !object->sceneObject->ActiveSelf(); });
    return shown;
}

}

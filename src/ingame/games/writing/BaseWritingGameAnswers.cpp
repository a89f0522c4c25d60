// Judging the formed word, and what follows a right or a wrong one.
#include "adaptation/AdaptationBase.h"
#include "adaptation/Trial.h"
#include "engine/base/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/physics/Joint2D.h"
#include "engine/routine/Time.h"
#include "ingame/games/writing/BaseWritingGame.h"
#include "ingame/games/writing/WordFormingBehaviours.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ingame/wisp/Wisp.h"

namespace WendraGame {
namespace {

// How long a wrong word stays in the slots before its blocks go home, and the pause before the
// spoken feedback on it.
constexpr float WRONG_WORD_SHOWN_SECONDS = 1;
// Handed to the blocks that are sent home and also added to the wait in `WrongAnswerEvent`. With
// `RETRY_DELAY` the child can act again 0.5 + 0.5 = 1 second after the blocks are sent off.
constexpr float RETURN_DELAY = 0.5f;
constexpr float RETRY_DELAY = 0.5f;

}

// Joins the texts in reading order. With three slots read from right to left, slots 2, 1 and 0 are
// visited in turn. An empty slot adds nothing, so c, a gap and t give "ct".
std::string BaseWritingGame::GetAnswer() const {
    std::string word;
    for (size_t index = 0; index < answer.size(); ++index)
        if (const Block block = answer[ReadingIndex(index)]) word += block->partText;
    return word;
}

bool BaseWritingGame::IsAnswerCorrect() const {
    return Text::EqualsIgnoreCase(GetAnswer(), TargetWord());
}

// The exchange turns interaction off and tells whether it was on, so a second press cannot judge
// the same word again.
void BaseWritingGame::ApplyButtonPressed() {
    SetApplyButtonPressable(false);
    if (std::exchange(AllowInteraction, false)) CheckAnswer(true);
}

// Judges once and hands the same verdict to the report and to the feedback. Locking comes before
// the branch because the wrong path later unlocks just the blocks that must leave.
void BaseWritingGame::CheckAnswer(bool logAnswer) {
    if (!activeTrial()) return;
    const bool correct = IsAnswerCorrect();
    ReportAnswer(correct, logAnswer);
    LockAnswer();
    if (correct)
        AcceptAnswer();
    else
        RejectAnswer();
}

// The adaptation hears of each judged word, the item behaviour only when `logAnswer` is set. The
// logged names run by slot from left to right, whatever the reading direction, with "-" for an
// empty slot: c, a gap and t become "c|-|t".
void BaseWritingGame::ReportAnswer(bool correct, bool logAnswer) {
    const std::string word = GetAnswer();
    adaptation()->PlayerSelectedAnswer({.selectedItem = word,
                                        .correct = correct,
                                        .correctAnswersVisible = {word},
                                        .wrongAnswersVisible = std::vector(answerSlots.size(), word),
                                        .reactionTime = static_cast<float>(Time::realTime - trialStartTime),
                                        .hinted = static_cast<bool>(FindComponent<Wisp>())});
    UpdateTrialResult(correct);
    if (!logAnswer) return;

    std::vector<std::string> names;
    for (const Block& block : answer)
        names.push_back(block ? block->Item()->loggingName() : "-");
    itemBehaviour().As<WordFormingItemBehaviour>()->WordFormed(Text::Join("|", names), correct);
}

// A disabled slot takes no clicks, so its block cannot be freed. `ReturnToItsSlot` also sets the
// apply button, which stays unpressable as long as `AllowInteraction` is already off here.
void BaseWritingGame::LockAnswer() {
    for (size_t slot = 0; slot < answer.size(); ++slot) {
        answerSlots[slot]->SetEnabled(false);
        if (!answer[slot]) continue;
        ReturnToItsSlot(answer[slot]); // it may be in the child's hand
        answer[slot]->Lock();
    }
}

void BaseWritingGame::AcceptAnswer() {
    // A block that came home meanwhile has cleared `lastChosenObject`; the word is rewarded all the same.
    const Block last = lastChosenObject ? lastChosenObject : answer.back();
    // The block may still be on its way, so the highlight is shifted by what is left of the path:
    // a block at (1, 0) with its anchor at (3, 1) gives (2, 1).
    const Vec2 wayToSlot = last->joint2D->connectedAnchor - Vec2(last->transform->Position());
    CorrectClicked(last->sceneObject, 1, {.highlightOffset = Vec3(wayToSlot, 0)});
    lastChosenObjects.clear();
    lastChosenObject = nullptr;

    // These sounds also set the length of the end animation, which waits a fixed time only when
    // there is no `correctInstruction`.
    if (correctInstruction) {
        trialSoundEngine()->LoadAndQueueSound(correctInstruction, {.waitSecondsBeforePlaying = 0.5});
        trialSoundEngine()->LoadAndQueueSounds(activeTrial()->GetInstructions());
    }
    applyButton->sceneObject->SetActive(false);
    // Unlike in `EndTrialUnsolved`, `answer` stays filled, because the end animation takes the
    // formed blocks from it.
    trialBehaviour()->EndTrial();
}

// Without a retry the routine shows its feedback and ends the trial itself. The other two branches
// send the wrong blocks home and let the child go on.
void BaseWritingGame::RejectAnswer() {
    WrongClicked(slotHolder, {.highlight = false});
    if (!trialBehaviour()->feedback.AllowClickingAfterWrong())
        StartRoutine(HandleWrongFeedbackAndEndTrial(1));
    else if (playWrongWordSound)
        SpeakWrongWord();
    else
        StartRoutine(WrongAnswerEvent(WRONG_WORD_SHOWN_SECONDS, true, RETRY_DELAY));
}

void BaseWritingGame::SpeakWrongWord() {
    BaseSoundEngine& speech = *trialSoundEngine();
    double wait = WRONG_WORD_SHOWN_SECONDS;
    // A missing sound is skipped and leaves `wait` alone. The first sound that is really queued
    // takes the one second pause, and those after it get 0.
    const auto say = [&](const std::optional<RandomSound>& sound, SoundListener played = {}) {
        if (sound)
            speech.LoadAndQueueSound(sound,
                                     {.playedListener = played, .waitSecondsBeforePlaying = std::exchange(wait, 0)});
    };

    // When the formed word has a sound, its listener starts the return of the blocks, so they stay
    // in place until then. Without one they leave after a fixed second.
    if (const auto written = TrialItem::FindItemSound(GetAnswer(), levelSettings().trialSettings.soundFolder)) {
        say(wrongSoundInstructionPart1);
        say(written, [this] { StartRoutine(WrongAnswerEvent(0, true, RETRY_DELAY)); });
        say(wrongSoundInstructionPart2);
    } else {
        StartRoutine(WrongAnswerEvent(WRONG_WORD_SHOWN_SECONDS, true, RETRY_DELAY));
        say(wrongSoundCannotPlayWord);
    }
    speech.LoadAndQueueSounds(activeTrial()->GetInstructions(), {.waitSecondsBeforePlaying = wait});
}

// The trial number is taken before the first wait and compared after each one, so a routine left
// over from an ended trial does not touch the next. On a retry the word shows for 1 second, and
// the child can act 1 second after that.
Routine BaseWritingGame::WrongAnswerEvent(float waitTime, bool allowInteraction, float delayBeforeInteractive) {
    const int trial = trialNumber();
    co_await Seconds(waitTime);
    if (!IsAnswering(trial)) co_return;
    SendWrongPartsHome();
    co_await AllowInteractionAfterDelay(allowInteraction, delayBeforeInteractive + RETURN_DELAY);
    if (IsAnswering(trial)) HandleAnswerChanging();
}

Routine BaseWritingGame::AllowInteractionAfterDelay(bool allow, float delay) {
    const int trial = trialNumber();
    if (delay > 0) co_await Seconds(delay);
    if (IsAnswering(trial)) AllowInteraction = allow;
}

// An active trial alone is not enough, since a new one may have begun during the wait; the number
// must match too.
bool BaseWritingGame::IsAnswering(int trial) const {
    return activeTrial() && trial == trialNumber() && !levelEnded() &&
           trialBehaviour()->trialState() == TrialState::Active;
}

void BaseWritingGame::SendWrongPartsHome() {
    // Read once before the loop, so that blocks leaving their slots cannot change it midway.
    const bool everyBlockPlaced = choiceObjects.empty();
    for (size_t slot = 0; slot < answer.size(); ++slot) {
        const Block block = answer[slot];
        if (!block || block->Item()->itemType == ItemType::PREVIEW) continue;
        // With no block left among the choices, each one gets a home at the x of the slot it
        // stands in.
        if (everyBlockPlaced) block->home.x = answerSlots[slot]->transform->Position().x;

        const TrialItemPtr part = PartForSlot(slot);
        // Texts are compared, not items, so either of two equal letters counts as right in either
        // place. When no order of the parts is known, `part` is null and the block goes home.
        if (lockCorrectWordParts && part && Text::EqualsIgnoreCase(part->PlainText(), block->partText)) {
            // A block that stays as right is forgotten as a recent choice, or backspace would take
            // it out again.
            std::erase(lastChosenObjects, block);
            if (lastChosenObject == block) lastChosenObject = nullptr;
        } else {
            block->Unlock();
            block->RevertToHomeSlot(RETURN_DELAY);
        }
    }
}

// For `EndShowCorrect` with a delay of 1, the wrong word shows for 1 second, and the right parts
// move in 1 + 0.5 seconds after the wrong ones left.
Routine BaseWritingGame::HandleWrongFeedbackAndEndTrial(float delay) {
    const int trial = trialNumber();
    trialBehaviour()->SetTrialItemsClickable(false);
    if (trialBehaviour()->feedback.wrong == TrialWrongFeedback::EndShowCorrect) {
        co_await WrongAnswerEvent(WRONG_WORD_SHOWN_SECONDS, false, delay);
        if (IsAnswering(trial)) co_await ShowCorrectParts();
    }

    if (IsAnswering(trial) && trialBehaviour()->feedback.repeatSoundAfterWrong && activeTrial()->HasInstructions()) {
        // The callback shares ownership of the flag, so it may still run after this routine is
        // gone. The wait also ends when the sound engine falls silent, even if the callback never
        // came.
        const auto heard = std::make_shared<bool>(false);
        PlayTrialInstruction(0.5f, [heard] { *heard = true; });
        co_await While([&] { return !*heard && trialSoundEngine()->IsPlaying(); });
    }
    if (IsAnswering(trial)) EndTrialUnsolved(TrialResult::Wrong);
}

// Fills just the empty slots, and passes both flags as false so that the game's own moves are
// neither judged nor logged. The size is read again after each wait, so clearing `answer`
// meanwhile ends the loop.
Routine BaseWritingGame::ShowCorrectParts() {
    for (size_t slot = 0; slot < answer.size(); ++slot) {
        const Block block = answer[slot] ? nullptr : FindBlock(PartForSlot(slot));
        if (!block) continue;
        MoveToAnswerSlot(block, static_cast<int>(slot), false, false);
        co_await Seconds(0.1f);
    }
}

void BaseWritingGame::CancelTrial() {
    EndTrialUnsolved(TrialResult::Canceled);
}

// Locking must come before the clearing, because `LockAnswer` walks through `answer`. With
// `answer` empty, the end animation finds no word to line up.
void BaseWritingGame::EndTrialUnsolved(TrialResult outcome) {
    AllowInteraction = false;
    LockAnswer();
    if (iconHolder) Destroy(iconHolder);
    answer.clear();
    choiceObjects.clear();
    lastChosenObjects.clear();
    lastChosenObject = nullptr;
    SetTrialResult(outcome);
    trialBehaviour()->EndTrial();
}

// The first try of a practice trial does not count. After that, a trial whose earlier result is
// already wrong is not counted again.
void BaseWritingGame::RecordItemMistake() {
    if (activeTrial()->practiceTrial && activeTrial()->tryCount < 2) return;
    if (trialResultBefore() != TrialResult::Wrong) CountItemMistake(activeTrial()->firstTarget()->loggingName());
}

}

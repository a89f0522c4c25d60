#pragma once

#include "core/sound/RandomSound.h"
#include "ingame/games/phonologytest/PhonologyTestParams.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {

class BaseTrialObject;
class SpriteItemFactory;
class SpriteTrialObject;

using Sounds = std::vector<RandomSound>;

/// A listening test on sounds: a row of pictures or texts is heard one after another, with a model sound before or
/// after them, and the child taps the one asked for, such as the word that begins like the model. Lines of a group
/// whose text is "model", "feedbackCorrect", "feedbackWrong" or "tutorial" are no answers: their sounds are the
/// model, what is said after a right or a wrong answer, and a hint said after either.
class PhonologyTest : public BaseTrialGame {
public:
    using ModuleParams = PhonologyTestParams;

    static constexpr int MAX_COLUMN_COUNT = 5;

    static void Describe(Description<PhonologyTest>& d);

    std::optional<TrialItems> GenerateTrial() override;
    /// Plays the whole row again, unless it is still playing.
    void PlayTrialInstruction(float delay = 0, SoundListener soundListener = {}, bool automaticRepeat = false) override;

    bool HighlightItemDuringInstruction() const { return highlightItemDuringInstruction; }
    bool HasModel() const { return hasModel; }
    bool StopHourglassDuringInstruction() const { return stopHourglassDuringInstruction; }
    bool PlayModelSoundFirst() const { return playModelSoundFirst; }

    /// Queues the sounds on the trial's sound engine, and ends when the last has played.
    Routine PlaySounds(Sounds sounds);
    Routine PlayModelSound() { return PlaySounds(modelSounds); }
    /// The feedback sounds after an answer, then the hint; the next trial waits for them.
    Routine PlayTrialEnd(bool correct);

    /// The item's preset sounds, looked up; none when it names none.
    static std::optional<Sounds> InitializeTrialSounds(TrialItem& item);

    /// Shown while feedback is said; may be empty.
    Ref<SceneObject> audioIndicator;

protected:
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
    /// Lays the answers out in one line of at most MAX_COLUMN_COUNT.
    virtual TrialObjects CreateTrialObjects(SpriteItemFactory& factory);

private:
    void StartGame() override;
    void TakeOutSpecialItems();
    void FitImages(const TrialObjects& objects) const;
    Routine PlaySoundsWithIndicator(Sounds sounds);
    Routine TrialInstructionRoutine(float delay, SoundListener soundListener);
    Routine AfterTheInstructionPlaying(SoundListener soundListener);

    Sounds feedbackCorrectSounds;
    Sounds feedbackWrongSounds;
    Sounds tutorialSounds;
    Sounds modelSounds;
    bool hasModel = false;
    bool highlightReplayedStimuli = false;
    bool highlightItemDuringInstruction = true;
    bool stopHourglassDuringInstruction = false;
    bool playModelSoundFirst = false;
    bool fitImages = false;
    RoutineHandle instructionRoutine;
};

/// The same test with its own scene and test level.
class PhonologyTestLarge : public PhonologyTest {
protected:
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
};

/// Plays a trial's sounds as it starts, and again at a replay, before the answers take taps: the target's sound alone,
/// or with a model each answer lit up in turn while it sounds.
class PhonologyTestTrialBehaviour : public BaseTrialBehaviour {
public:
    static void Describe(Description<PhonologyTestTrialBehaviour>& d);

    Routine PlayTrial();
    Routine PlayItem(Ref<SpriteTrialObject> trialObject);
    void SetItemsEnabled(bool enabled);
    bool InstructionPlaying() const { return instructionPlaying; }

protected:
    void OnCreate() override;
    Routine StartTrialRoutine(float startDelay) override;
    void SetTrialItemsClickableAfterTrialActive() override {}
    Routine PlayTrialEndAnimationRoutine() override;

private:
    std::vector<Ref<SpriteTrialObject>> ShownItems() const;

    Ref<PhonologyTest> module;
    bool instructionPlaying = false;
};

/// Says the feedback and the hint after each answer.
class PhonologyTestItemBehaviour : public BaseItemBehaviour {
public:
    static void Describe(Description<PhonologyTestItemBehaviour>& d);

protected:
    void CorrectItemClicked(Ref<SceneObject> gameItem) override;
    void WrongItemClicked(Ref<SceneObject> gameItem) override;

private:
    void OnCreate() override;

    Ref<PhonologyTest> module;
};

}

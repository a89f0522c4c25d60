#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/base/Color.h"
#include "ingame/items/objects/UITrialObject.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {

class AuditoryDetectionAdaptation;
class Button;
class ItemFadeOut;

/// One of the two answers: a button that lights up, with a sound icon beside it, while its sound plays.
class AuditoryDetectionTrialObject : public UITrialObject {
public:
    static void Describe(Description<AuditoryDetectionTrialObject>& d);

    /// Plays the clip on the engine, or the item's own sounds when there is none, and ends when they have played.
    Routine PlayInstruction(Ref<BaseSoundEngine> engine, AudioClipPtr clip);
    bool IsPlayingInstruction() const { return playingInstruction; }
    bool IsFading() const;
    void ResetTrialObject() override;
    /// The colour of the button's face.
    Color ButtonColor() const;

    bool playingInstruction = false;
    Ref<SceneObject> audioIcon;
    Ref<Button> button;
    Ref<ItemFadeOut> fader;
    Color activeColor{0, 1, 0, 1};

protected:
    void OnCreate() override;
    void Activate() override;
    void Deactivate() override;

private:
    void SetButtonColor(Color color);
};

/// The two-interval listening test: in each trial the first button lights up while its sound plays, then the second.
/// One of the sounds carried a faint beep, and the child taps the button that did. The buttons take no taps until both
/// sounds have ended; the trial ends at the first tap.
class AuditoryDetection : public BaseTrialGame {
public:
    static constexpr int ITEM_COUNT = 2;

    static void Describe(Description<AuditoryDetection>& d);

    std::optional<TrialItems> GenerateTrial() override;
    void ReplayStimuliInternal() override;
    Routine HideTrialItemsAfterDelay(bool showCorrect, float delay) override;
    /// The level's adaptation, when it is the listening test's own.
    AuditoryDetectionAdaptation* Detection() const;

    /// The first plays first.
    Ref<AuditoryDetectionTrialObject> item1;
    Ref<AuditoryDetectionTrialObject> item2;

private:
    void StartGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
    void ButtonClicked(Ref<AuditoryDetectionTrialObject> button);
    void BindButton(const Ref<AuditoryDetectionTrialObject>& button, const TrialItemPtr& item);
};

/// Plays the two sounds of each trial in turn before the buttons take taps.
class AuditoryDetectionTrialBehaviour : public BaseTrialBehaviour {
public:
    static void Describe(Description<AuditoryDetectionTrialBehaviour>& d);

    Ref<BaseTrialObject> GetTargetAnswerObject(bool target, bool testClickability = true) override;
    /// Both sounds in order, the buttons not clickable meanwhile.
    Routine PlayTrial();
    /// PlayTrial once more, for the replay button.
    void ReplayTrial();

    /// Played in place of the items' sounds when the adaptation asks for test sounds: the first for the target.
    AudioClipPtr correctInstructionTestSound;
    AudioClipPtr wrongInstructionTestSound;

protected:
    void OnCreate() override;
    Routine StartTrialRoutine(float startDelay) override;
    /// PlayTrial makes them clickable once both sounds have been heard.
    void SetTrialItemsClickableAfterTrialActive() override {}

private:
    void SetButtonsClickable(bool clickable);
    AudioClipPtr ClipFor(const AuditoryDetectionTrialObject& button, bool testSounds) const;
    void LogAdditionalTrialInfo();

    Ref<AuditoryDetection> game;
};

/// Lets the adaptation learn from each answer, and logs what it has learned.
class AuditoryDetectionItemBehaviour : public BaseItemBehaviour {
public:
    static void Describe(Description<AuditoryDetectionItemBehaviour>& d);

protected:
    void CorrectItemClicked(Ref<SceneObject> gameItem) override;
    void WrongItemClicked(Ref<SceneObject> gameItem) override;
    void GetVisibleAnswers(std::vector<std::string>& correctItems, std::vector<std::string>& wrongItems) override;

private:
    void LogTrialResultParams();
};

}

#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/input/PointerEvent.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "ingame/games/segmentation/SegmentationTaskParams.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/TextClickingTrialBehaviour.h"

namespace WendraGame {

class Button;
class Label;
class ParticleSystem;
class RectTransform;
class SentenceItemBehaviour;
class SegmentationTask;
struct TextLayout;

/// A pin that the child puts into a gap between two letters of the sentence: dragged onto the text, or sent there by
/// a tap on the gap. Tapped in its gap, it flies back to the tray.
class Pin : public Component, public ClickHandler, public DragHandler {
public:
    static void Describe(Description<Pin>& d);

    /// Flies back to its place in the tray with a full turn, taking no input on the way.
    void BackToContainer();
    /// Glides to a gap, taking no input on the way.
    void AnimateIntoPlace(Vec3 target);
    /// Input on and off, as the flights and the restored pins need it.
    void SetTakesInput(bool value);
    bool TakesInput() const { return takesInput; }
    /// Out of the tray, at its full size.
    void LeaveTray();

    void OnPointerClick(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

    Ref<SegmentationTask> segmentationModule;
    bool dragged = false;
    /// The gap it was last put into; -1 before that.
    int pinIndex = -1;
    /// Its place in the tray, in the world.
    Vec3 containerPosition{0};
    /// Whether it sits in a gap.
    bool positioned = false;
    Tween placementTween;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void StopFlights();

    bool takesInput = true;
    Tween turnTween;
    Tween scaleTween;
};

/// Takes the taps on the sentence, which put the leftmost pin of the tray into the gap tapped.
class WordClickListener : public Component, public ClickHandler, public DragHandler {
public:
    static void Describe(Description<WordClickListener>& d);

    void OnPointerClick(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override { dragging = true; }
    void OnEndDrag(PointerEvent& event) override { dragging = false; }

    Ref<SegmentationTask> segmentationModule;
    bool dragging = false;
};

/// A sentence is shown with its words run together, and the child gets as many pins as it has gaps between words.
/// The child puts the pins between letters and presses the tick: right pins burst green and stay, wrong ones burst
/// red and fly back to the tray, and after a right answer the spaces open up. A practice trial shows the spaces. The
/// level's instructions are heard over the first sentence to cut, which takes no pin until they end.
class SegmentationTask : public BaseTrialGame, public ITextClickingModule {
public:
    using ModuleParams = SegmentationTaskParams;

    /// A right pin of a wrong answer, kept to be put back when the same sentence comes next.
    struct PinPos {
        Vec3 pos{0};
        int index = -1;
    };

    struct FoundGap {
        int newPinIndex = -1;
        Vec3 pinPosition{0};
    };

    static void Describe(Description<SegmentationTask>& d);

    std::optional<TrialItems> GenerateTrial() override;
    Routine HideTrialItemsAfterDelay(bool showCorrect, float delay) override;

    /// The tick: judges the pins.
    void ApplyPins();
    /// The arrow after a trial: lets the next one come.
    void ContinueFinishingTrial();

    /// The gap nearest to the left of a world point inside a line, unless another pin than the one in `currentIndex`
    /// holds it.
    std::optional<FoundGap> HandlePinPosition(Vec3 worldPoint, int currentIndex);
    /// The sentence as the pins cut it; the pins must be sorted.
    std::string GetFormedSentence();
    int CountPinsNeeded(Label& text);
    bool IndexReserved(int currentIndex, int newIndex) const;
    void AddUsedPin(Ref<Pin> pin);
    void RemoveUsedPin(Ref<Pin> pin);
    /// A pin put into a gap by a tap on the text.
    void PlacePinByTap(Vec2 screenPoint);
    bool AllowAdjustPins() const { return allowAdjustPins; }
    void SetAllowAdjustPins(bool value);
    /// A pin's place in the world, from a point of the screen.
    Vec3 ScreenToWorld(Vec2 screenPoint) const;
    void PlayPinSound(bool placed) const;
    /// Opens the spaces of the sentence: gradually, or at once with a puff of smoke at every letter.
    void ShowSmokePuffs();

    std::optional<RobotClick> GetRobotClickPosition() override;
    Ref<WispTarget> GetWispTarget() override;

    const std::vector<Ref<Pin>>& UsedPins() const { return pins; }
    /// The pins still in the tray, in their order there.
    std::vector<Ref<Pin>> TrayPins() const;
    int availablePins() const { return pinsHandedOut; }
    const std::string& originalStr() const { return sentence; }

    // Set in the scene.
    Ref<Label> trialText;
    Ref<WordClickListener> wordClickListener;
    Ref<Button> applyButton;
    Ref<Button> continueFinishingButton;
    Ref<ParticleSystem> smokeParticles;
    Ref<RectTransform> pinContainer;
    Ref<RectTransform> usedPinsContainer;
    Ref<SceneObject> pinTemplate;
    Ref<SceneObject> levelCanvas;
    AudioClipPtr pinPlacedSound;
    AudioClipPtr pinReturnedSound;
    bool showSpaceAnimation = true;
    float fontSizeMul = 1;

private:
    void SetUpGame() override;
    void StartGame() override;
    void BackgroundSceneLoaded() override;
    void UpdateGame() override;
    void TearDownGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
    std::string GetTrialInfoString() override;

    const TextLayout& Layout() const;
    Vec3 LocalToWorld(Vec2 local) const;
    Vec2 WorldToScreen(Vec3 world) const;
    void DestroyUsedPins();
    void CreatePins(int count);
    void FitTrayToCushion();
    void RestoreCorrectPins();
    void MeasureRunTogetherSpacing();
    Routine ShowSpacesAnimRoutine();
    void SmokePuff(Vec3 worldPoint);
    void Highlight(Vec3 worldPoint, bool correct);
    void ShowContinue();
    /// Over the first sentence to cut: the instructions name what the child sees, and no pin moves until they end.
    void SpeakInstructionsOverTrial();
    void OnTrialEnding();
    Ref<SentenceItemBehaviour> Answers() const;

    std::vector<Ref<Pin>> pins;
    std::vector<PinPos> lastTrialCorrectPinPositions;
    /// The sentence whose right pins those are.
    std::string lastTrialSentence;
    std::string sentence;
    int pinsHandedOut = 0;
    bool allowAdjustPins = false;
    bool instructionsPending = false;
    float runTogetherSpacing = 0;
    float baseFontSize = 0;
    float baseFontSizeMin = 0;
    float baseFontSizeMax = 0;
    Ref<SceneObject> wispTarget;
    RoutineHandle spacesRoutine;
};

/// Ends a trial of the segmentation task: after a right answer the spaces open up, and in every case the display
/// waits for the arrow.
class SegmentationTrialBehaviour : public TextClickingTrialBehaviour {
protected:
    Routine PlayTrialEndAnimationRoutine() override;
};

}

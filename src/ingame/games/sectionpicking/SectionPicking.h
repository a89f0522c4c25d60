#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/base/Color.h"
#include "engine/input/PointerEvent.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Event.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/TextClickingTrialBehaviour.h"

namespace WendraGame {

class Button;
class Label;
class ParticleSystem;
class SentenceItemBehaviour;

/// Takes the clicks on the sentence and passes on where on the screen they were; enabled while the child may pick.
class SectionPickHandler : public Component, public ClickHandler {
public:
    static void Describe(Description<SectionPickHandler>& d);

    void OnPointerClick(PointerEvent& event) override;

    Event<Vec2> clickEvent;
};

/// The child reads a sentence and picks the words that the instruction asks for, such as the one that does not
/// belong: a picked word turns grey and is crossed out, and a second tap takes it back. The tick judges the picks. A
/// right answer bursts green over them, blows the crosses away and shows the sentence without them; a wrong one
/// bursts green over the right picks and red over the others, and clears them for another try.
///
/// In the content a word to pick carries "*", as in "Mark the third* word!". The parts of a sentence between
/// single spaces are its words, in the order in which the text is laid out.
class SectionPicking : public BaseTrialGame, public ITextClickingModule {
public:
    static void Describe(Description<SectionPicking>& d);

    std::optional<TrialItems> GenerateTrial() override;
    Routine HideTrialItemsAfterDelay(bool showCorrect, float delay) override;

    /// Toggles the word nearest to a point of the screen.
    void OnClick(Vec2 screenPoint);
    /// The tick: judges the picks.
    void ApplySentence();
    /// The arrow after a trial: lets the next one come.
    void ContinueFinishingTrial();

    void SetWordColor(int wordIndex, Color color);
    Vec3 GetWordWorldCenter(int wordIndex) const;
    Vec2 WorldToScreen(Vec3 world) const;

    std::optional<RobotClick> GetRobotClickPosition() override;
    Ref<WispTarget> GetWispTarget() override;

    const std::vector<int>& SelectedIndices() const { return selectedIndices; }
    const std::vector<int>& CorrectIndices() const { return correctIndices; }
    const std::string& ModelText() const { return modelText; }
    size_t CrossCount() const { return crossImages.size(); }

    /// The sentence as it reads once the marked parts are dropped: each leaves only a mark that ends it, attached to
    /// the word before. With `capitalize`, the sentence begins with a capital.
    static std::string WithoutMarkedParts(std::string_view modelText, bool capitalize);

    // Set in the scene.
    Ref<Label> trialText;
    Ref<SectionPickHandler> sectionPickHandler;
    Ref<Button> applyButton;
    Ref<Button> continueFinishingButton;
    Ref<ParticleSystem> smoke;
    Ref<SceneObject> crossTemplate;
    Ref<SceneObject> levelCanvas;
    AudioClipPtr pickSound;
    Color selectedColor{0.5f, 0.5f, 0.5f, 1};

private:
    struct CrossImage {
        int word = -1;
        Ref<SceneObject> image;
    };

    void SetUpGame() override;
    void TearDownGame() override;
    void BackgroundSceneLoaded() override;
    void RecordItemMistake() override;
    std::string GetTrialInfoString() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

    bool IsPicked(int wordIndex) const;
    bool IsMarked(int wordIndex) const;
    /// The word's box in the text's own space: from its first letter to its last, and across its line's height.
    Rect WordBox(int wordIndex) const;
    Ref<SceneObject> TakeCross();
    void ReleaseCross(const Ref<SceneObject>& cross);
    void PutCrossOn(int wordIndex);
    void RemoveCross(int wordIndex);
    void ClearPicks();
    void Highlight(Vec3 worldPoint, bool correct);
    void SmokeAt(Vec3 worldPoint, float size);
    /// Over the first sentence: the instructions ask for a word of it, and no word is picked until they end.
    void SpeakInstructionsOverTrial();
    void OnTrialEnding();
    Ref<SentenceItemBehaviour> Answers() const;

    std::vector<int> selectedIndices;
    bool instructionsPending = false;
    std::vector<CrossImage> crossImages;
    std::vector<int> correctIndices;
    std::vector<Ref<SceneObject>> crossPool;
    Color defaultColor;
    std::string modelText;
    Ref<SceneObject> wispTarget;
};

}

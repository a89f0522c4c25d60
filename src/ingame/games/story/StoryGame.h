#pragma once

#include "content/params/ModuleParams.h"
#include "engine/base/Color.h"
#include "engine/input/PointerEvent.h"
#include "ingame/level/BaseTrialGame.h"

namespace WendraGame {

class Image;
class Label;
class RectTransform;

/// Reads a story aloud, a sentence a trial: the sentence's words stand in a row under its picture, and a highlight
/// moves from word to word as each is spoken. Once the sentence has been read, a tapped word is spoken again, the
/// replay button reads the sentence again, and the skip button goes on to the next one. Nothing is right or wrong.
class StoryGame : public BaseTrialGame {
public:
    using ModuleParams = StoryGameParams;

    /// One word of the sentence, or its picture, which shows no text.
    struct StoryItemHolder {
        TrialItemPtr item;
        Ref<Label> text;
        /// The word as it shows when it is not highlighted.
        std::string shownText;
    };

    static void Describe(Description<StoryGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    void SkipTrial() override;
    /// The word in its colour, its syllables apart by black middle dots; each call takes the next colour.
    std::string ColorHyphenate(const std::string& text);
    /// A tap on a word: refused while the sentence is being read.
    void WordPressed(int holder);
    /// The time, or a tenth of it for a test robot.
    float GetWait(float seconds) const;

    // Set in the scene.
    Ref<SceneObject> wordTemplate;
    Ref<RectTransform> itemTextPanel;
    Ref<RectTransform> highlightPanel;
    Ref<Image> image;
    Ref<SceneObject> skipButton;
    std::vector<Color> wordColors;

    std::vector<StoryItemHolder> textItems;
    /// Counts up over the whole level.
    int colorIndex = 0;
    bool canSkip = false;
    float fontSize = 70;
    bool highlightItems = true;
    bool wordWrapItems = false;

protected:
    void StartGame() override;
    void UpdateGame() override;
    void ReplayStimuliInternal() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
    /// A level that ends mid-sentence, by its clock or a quit, reads no further.
    Routine PlayEndingAnimationRoutine() override;

private:
    Routine PlaySoundsRoutine();
    Routine HighlightAndPlayText(bool refuse, int holder);
    void AddWord(StoryItemHolder& holder, float& totalWidth, bool last);
    void FitRow(float totalWidth);
    void ShowPicture(const std::string& name);
    void ClearRow();

    RoutineHandle reading;
    float wordSpacing = 0;
    /// Only the latest playback clears the highlight.
    int clickCount = 0;
};

/// Makes a word of the story's row answer a press.
class StoryItemObject : public Component, public PressHandler {
public:
    void Setup(int holderIndex, Ref<StoryGame> game);
    void OnPointerDown(PointerEvent& event) override;

    Ref<StoryGame> storygame;
    int holder = -1;
};

}

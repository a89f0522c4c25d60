#pragma once

#include "engine/base/Color.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "ingame/items/objects/UITrialObject.h"

#include <functional>

namespace WendraGame {

class Button;
class FlowLayoutGroup;
class Image;
class SentencePanel;
class WordPosition;
struct Sprite;

/// One word of a sentence-forming trial. It sits either in the word bank or in one position of the sentence row.
class SentenceTrialObject : public UITrialObject {
public:
    static void Describe(Description<SentenceTrialObject>& d);

    Ref<class DraggableText> draggable;
};

/// The word's button: a tap moves the word into the first free position of the row, or back to the bank.
class DraggableText : public Component {
public:
    static void Describe(Description<DraggableText>& d);

    bool InPlace() const { return inPlace; }
    /// In the row only the word shows; in the bank its card does too.
    void SetInPlace(bool value);
    const Ref<WordPosition>& Holder() const { return holder; }
    /// None sends the button back to the bank.
    void SetHolder(Ref<WordPosition> value);
    void ResetPos();
    /// Bound to the button.
    void Clicked();

    Ref<SceneObject> itemsHolder;
    Ref<SentencePanel> sentencePanelScript;
    Ref<SentenceTrialObject> trialObject;
    Ref<Button> button;
    std::shared_ptr<Sprite> normalSprite;
    std::shared_ptr<Sprite> placedSprite;

private:
    bool inPlace = false;
    Ref<WordPosition> holder;
};

WENDRA_ENUM(WordPositionStatus, int32_t, Free, Used, Predetermined);

/// A place in the sentence row for one word, empty, taken by the child or holding a word given in advance.
class WordPosition : public Component {
public:
    static void Describe(Description<WordPosition>& d);

    const Ref<SentenceTrialObject>& CurrentText() const { return currentText; }
    /// A word already there goes back to the bank first.
    void SetCurrentText(Ref<SentenceTrialObject> word);

    WordPositionStatus status = WordPositionStatus::Free;
    /// Shown while the position is empty.
    Ref<Image> tempHolderImage;
    bool showImage = true;

protected:
    void OnCreate() override;

private:
    Ref<SentenceTrialObject> currentText;
};

/// The sentence row in the thought cloud, its positions, the bubbles that rise to it, and the marking of wrong words.
class SentencePanel : public Component {
public:
    static void Describe(Description<SentencePanel>& d);

    /// In or out of the row.
    void ToggleObject(Ref<SentenceTrialObject> word);
    Ref<WordPosition> GetFirstFreePos() const;
    int GetFirstFreePosIndex() const;
    bool SentenceReady() const;
    /// The placed words' texts in row order, joined by "|", "" for an empty position.
    std::string GetCurrentSentence(bool& allTargets) const;
    std::string GetCurrentLoggingSentence() const;
    /// Rebuilds `wordHolders` from the row.
    void SetupWordHolders();

    void ShowThoughtBubbles(std::function<void()> onComplete);
    void HideSpeechBubbles();
    /// Marks the words that stand in the wrong place for a second, then sends them back to the bank.
    Routine RemoveIncorrect(std::string modelSentence, std::function<void()> onComplete);
    /// Tints the row with the colour, which fades back to white in half a second, then sends every word back.
    Routine RemoveAll(Color highlight, std::function<void()> onComplete);

    std::vector<Ref<WordPosition>> wordHolders;
    std::vector<Ref<SceneObject>> thoughtBubbles;
    Ref<FlowLayoutGroup> sentenceLayout;
    Ref<SceneObject> itemsHolder;
    Ref<Image> layoutImage;
    Color wrongColor{1, 0, 0, 1};
    bool rightToLeft = false;
    bool freestyle = false;
    Event<> sentenceUpdatedEvent;

protected:
    void OnStart() override;

private:
    std::vector<Ref<SentenceTrialObject>> RowWords() const;
    void Shake(Ref<SceneObject> word);
};

}

#pragma once

#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {

class BaseWritingGame;
class SpriteRenderer;
class WordFormingItem;
struct Sprite;

/// A click on a block is no answer: only the whole word is.
class WordFormingItemBehaviour : public BaseItemBehaviour {
public:
    void ItemClicked(const BaseEvent& e) override;
    /// `slotString` has the logging names of the placed blocks, joined by "|".
    void WordFormed(const std::string& slotString, bool correct);
};

/// Ends a writing trial by drawing the blocks together into a word, and compares it with the trial's instruction word.
class WordFormingTrialBehaviour : public BaseTrialBehaviour {
public:
    static void Describe(Description<WordFormingTrialBehaviour>& d);

    Ref<BaseTrialObject> GetTargetAnswerObject(bool target, bool testClickability = true) override;

protected:
    Routine PlayTrialEndAnimationRoutine() override;

private:
    using Blocks = std::vector<Ref<WordFormingItem>>;

    BaseWritingGame& WritingGame() const;
    Blocks TakeFormedPieces();
    Routine MoveLetters(Blocks answer, float targetY);
    Routine CreateInstruction(TrialItemPtr trialItem, Blocks formed);
    Blocks SpellOut(const TrialItem& item, Ref<WordFormingItem> original, Ref<SceneObject> holder);
    /// Puts the spelled word and its picture together on a plain card, below the sign of the formed word.
    void SetOnCard(Ref<SceneObject> holder, const Blocks& letters, Ref<SpriteRenderer> picture);
    /// Highlights the blocks while the item is spoken, or without an item the trial's own word.
    Routine Speak(Blocks blocks, TrialItemPtr item, float pauseAfter);
    static void HighlightObjects(const Blocks& blocks, bool highlight);

    /// The back of the pieces of a finished word.
    std::shared_ptr<Sprite> whiteBackSprite;
    /// The card behind the spelled word; optional.
    Ref<SpriteRenderer> instructionFace;
    bool running = false;
};

}

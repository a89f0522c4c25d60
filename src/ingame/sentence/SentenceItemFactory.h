#pragma once

#include "engine/base/Color.h"
#include "ingame/items/factories/UIItemFactory.h"

namespace WendraGame {

class SentencePanel;
class SentenceTrialObject;
class WordPosition;

/// Makes the word buttons in the bank and the positions of the row, and keeps the positions for the next trials.
class SentenceItemFactory : public UIItemFactory {
public:
    static void Describe(Description<SentenceItemFactory>& d);

    /// Only words to place and distractors make a word; a word to place adds a position as well.
    Ref<BaseTrialObject> CreateItem(TrialItemPtr item) override;
    void AddWordHolder();
    /// A word given in advance, which cannot be tapped, into the position of that index.
    void AddPreviewItem(TrialItemPtr item, int positionIndex);
    /// Empties every position and puts it away.
    void ResetWordHolders();
    void SetItemsHoldersEnabled(bool value);

    Ref<SentencePanel> sentencePanel;
    Ref<WordPosition> wordHolderTemplate;
    Ref<SceneObject> wordHoldersPool;
    Color previewTextColor{0.48f, 0.37f, 0.65f, 1};
    /// Of the words the child places.
    Color textColor{0.17f, 0.16f, 0.3f, 1};
    /// Added to a word's width to give its card's width.
    float cardPadding = 48;
    std::vector<Ref<WordPosition>> wordHolders;

private:
    Ref<SentenceTrialObject> MakeWord(const TrialItemPtr& item, bool tappable);
};

}

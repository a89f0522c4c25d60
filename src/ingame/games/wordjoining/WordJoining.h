#pragma once

#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {

class Button;
class CanvasGroup;
class Image;
class RectTransform;
class WordJoining;

/// One word of the board. Its dot on the side that faces the other column is where a joining thread starts or ends.
class WordJoiningItem : public Component {
public:
    static void Describe(Description<WordJoiningItem>& d);

    /// Bound to its button.
    void Clicked();
    /// The dot that shows.
    Ref<RectTransform> VisibleDot() const;

    TrialItemPtr item;
    /// The partner's item.
    TrialItemPtr pair;
    Ref<WordJoining> game;
    Ref<Image> textBackground;
    Ref<SceneObject> leftDot;
    Ref<SceneObject> rightDot;
    Ref<Button> button;
    /// The thread to the partner, drawn once the pair is joined.
    Ref<Image> line;
};

/// Two columns of words, each word with one partner in the other column, a word of the same or a related meaning.
/// The child taps a word and then its partner: a thread joins them and they turn green; a wrong pair flashes. Each
/// trial ends with one joined pair, and the board stays for the whole level.
class WordJoining : public BaseTrialGame {
public:
    static void Describe(Description<WordJoining>& d);

    std::optional<TrialItems> GenerateTrial() override;
    /// A tap on a word: the first of a pair waits for the second.
    void PairClicked(WordJoiningItem& clicked);
    void CreateLine(WordJoiningItem& first, WordJoiningItem& second);

    Ref<SceneObject> leftItems;
    Ref<SceneObject> rightItems;
    Ref<CanvasGroup> itemsCanvas;
    /// The word tapped first in the pair being made.
    Ref<WordJoiningItem> PairClickFirst;
    Color selectedColor = Color::FromHex(0x65E6FF);
    Color joinedColor = Color::FromHex(0xA7FF9C);
    Color wrongColor{1, 0, 0, 1};
    Color idleColor{1, 1, 1, 1};
    /// The thickness of a joining thread, in canvas units.
    float lineWidth = 8;

protected:
    void SetUpGame() override;
    void RecordItemMistake() override {}
    Routine HideTrialItemsAfterDelay(bool showCorrect, float delay) override;
    Routine PlayEndingAnimationRoutine() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

private:
    void Matched(WordJoiningItem& first, WordJoiningItem& second);
    void Mismatched(WordJoiningItem& first, WordJoiningItem& second);
    Routine EnableItems(float waitTime);
    Routine PlayLevelInstructionsDelayed(float delay);
    void LevelTimedOut();
    std::vector<Ref<WordJoiningItem>> Words() const;
};

/// A trial ends with its pair joined; nothing moves between trials.
class WordJoiningTrialBehaviour : public BaseTrialBehaviour {
public:
    static void Describe(Description<WordJoiningTrialBehaviour>& d);

    /// The partner of the word waiting, or else a word of a pair not joined yet; the other column's first free word
    /// for a wrong answer.
    Ref<BaseTrialObject> GetTargetAnswerObject(bool target, bool testClickability = true) override;

protected:
    Routine PlayTrialEndAnimationRoutine() override { co_await NextFrame(); }
};

}

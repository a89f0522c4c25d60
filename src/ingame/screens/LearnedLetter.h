#pragma once

#include "adaptation/TrialItem.h"
#include "engine/base/Color.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Image;
class Label;
class LearnedLettersScreen;

/// One tile of the learned-letters screen. It eases towards the size and colour that it is given.
class LearnedLetter : public Component {
public:
    static void Describe(Description<LearnedLetter>& d);

    /// The letter's sound is looked for in the second folder when the first has none.
    void init(const std::string& letter, const std::string& soundFolder, const std::string& fallbackSoundFolder,
              Ref<LearnedLettersScreen> screen);
    const std::string& Letter() const { return item->name; }

    /// The tile's button.
    void PlaySound();
    void Highlight();
    void ReturnToNormal();
    /// Tints the tile by how much its letter is confused with the highlighted one, from 0 to 1.
    void SetDistractorMode(float strength);
    void ResumeDistractor();
    void MarkAsKnown(bool known);
    /// The warning sign grows with the amount, from 0 to 1.
    void MarkAsProblematic(float amount);
    void ShowPotion();

    /// Its scale when it is not highlighted.
    Vec3 originalScale{1};

private:
    void OnUpdate() override;

    Ref<Label> label;
    Ref<Image> background;
    Ref<Image> knownHighlight;
    Ref<SceneObject> warningSign;
    Ref<SceneObject> potion;
    /// Of the easing, in parts a second.
    float ChangeSpeed = 4;

    TrialItemPtr item;
    Ref<LearnedLettersScreen> module;
    float targetScale = 1;
    float currentScale = 1;
    Color targetColor;
    /// The colour that it returns to.
    Color highlightedColor;
    float highlightAlpha = 1;
};

}

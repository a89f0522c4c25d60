#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <optional>

namespace WendraGame {

class Label;
class Image;

/// One word the child may form from the letters: shown with only some of its letters until it is found, then whole.
class HintWord : public Component {
public:
    static void Describe(Description<HintWord>& d);

    /// Flashes the word's card in the colour, which fades back, and bounces it.
    void AnimateBlink(Color color);
    void StopTweens();
    /// Writes the word or its masked form on the card, which grows to fit it.
    void Show(const std::string& shown);

    /// The word's card.
    Ref<Image> image;
    Ref<Label> text;
    bool isKnown = false;
    /// Room beside the word on its card, in canvas units.
    float cardPadding = 44;

protected:
    void OnDestroy() override { StopTweens(); }

private:
    Tween blinkTween;
    Tween animTween;
    /// The card's colour before its first blink.
    std::optional<Color> origColor;
};

}

/*
 * Drives one hint card: it writes the word, widens the card to fit, and plays a colour and scale
 * blink that can be started again midway.
 */
#include "ingame/games/freestyleforming/HintWord.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"

namespace WendraGame {

namespace {

constexpr float BLINK_SECONDS = 0.5f;
constexpr float BLINK_SCALE = 1.2f;

}

WENDRA_COMPONENT(HintWord);

void HintWord::Describe(Description<HintWord>& d) {
    d.Field("image", &HintWord::image);
    d.Field("text", &HintWord::text);
    d.Field("cardPadding", &HintWord::cardPadding);
}

void HintWord::AnimateBlink(Color color) {
    StopTweens();
    if (!image) return;
    // A blink cut short leaves the image partly tinted. The colour saved at the first blink is put
    // back so that the new tween ends on it and not on the leftover tint.
    if (origColor)
        image->color = *origColor;
    else
        origColor = image->color;
    blinkTween = TweenColor(image, color, BLINK_SECONDS).From();
    sceneObject->transform->SetLocalScale(Vec3(1));
    animTween = TweenScale(sceneObject->transform, Vec3(BLINK_SCALE), BLINK_SECONDS).From().Ease(Ease::BackInOut);
}

void HintWord::StopTweens() {
    if (blinkTween.id > 0) blinkTween.Stop();
    if (animTween.id > 0) animTween.Stop();
    blinkTween = {};
    animTween = {};
}

void HintWord::Show(const std::string& shown) {
    if (!text) return;
    text->text = shown;
    if (const Ref<LayoutElement> size = GetComponent<LayoutElement>())
        size->preferredWidth = text->Measure(HORIZONTAL).preferred + cardPadding;
}

}

/*
 * Picks a skin colour from a horizontal strip of pixels and stores it in the avatar's settings. A
 * press or drag becomes a fraction of the strip's width, which places the pointer and samples the
 * colour, and the result goes up to the chooser. In the other direction, the chooser gives the
 * slider the saved colour at the start, and the pointer is placed by searching the strip for it.
 */
#include "avatar/customization/SkinColorChooser.h"

#include "avatar/PlayerAvatar.h"
#include "avatar/PlayerAvatarSettings.h"
#include "core/sound/SoundEngine.h"
#include "core/util/ColorExtensions.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(ColorSlider);
WENDRA_COMPONENT(SkinColorChooser);

void ColorSlider::Describe(Description<ColorSlider>& d) {
    d.Field("image", &ColorSlider::image);
    d.Field("pixelMargin", &ColorSlider::pixelMargin);
    d.Field("color", &ColorSlider::color);
}

Routine ColorSlider::Initialize() {
    const Picture strip = image->sprite->texture->ReadPixels();
    // A picture 208 wide with a margin of 4 leaves 200 pixels, starting at x = 4.
    row = strip.Cropped(pixelMargin, strip.height / 2, strip.width - 2 * pixelMargin, 1);
    // Black stands for no colour set yet, so any other colour that the chooser has already given
    // is kept.
    if (color == Color::BLACK) color = Sample(0);
    // The strip has its final width by then.
    co_await EndOfFrame();
    SetPointerPositionToColor();
}

void ColorSlider::SetColor(Color value) {
    color = value;
    SetPointerPositionToColor();
}

void ColorSlider::OnPointerDown(PointerEvent& event) {
    SoundEngine::Instance()->PlayClickEffect();
    OnDrag(event);
}

void ColorSlider::OnDrag(PointerEvent& event) {
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    // Measured from the left edge, wherever the pivot is: on a strip 200 wide whose rect starts at
    // -100, a local x of 50 gives 0.75. Past the ends the result leaves the range 0 to 1, and
    // PickColor clamps it.
    PickColor((rect->ScreenToLocal(event.position).x - rect->LocalRect().x) / rect->Width());
}

void ColorSlider::PickColor(float percentage) {
    UpdatePointerPosition(Math::Clamp01(percentage));
    color = Sample(Math::Clamp01(percentage));
    GetComponentInParent<SkinColorChooser>()->SetColor(color);
}

Color ColorSlider::Sample(float percentage) const {
    // A whole pixel, so that the pointer finds the saved colour again.
    return row.At(Math::RoundToInt(percentage * (row.width - 1)), 0);
}

void ColorSlider::UpdatePointerPosition(float percentage) {
    const Ref<RectTransform> pointer = sceneObject->Child(0)->GetComponent<RectTransform>();
    pointer->SetAnchoredPosition({GetComponent<RectTransform>()->Width() * percentage, pointer->AnchoredPosition().y});
}

void ColorSlider::SetPointerPositionToColor() {
    using ColorExtensions::ColorToARGBUInt;
    // The first match counts. While the row is empty or lacks the colour, the pointer stays put;
    // Initialize tries again once it has read the row.
    const auto match =
        std::ranges::find(row.pixels, ColorToARGBUInt(color), [](Color pixel) { return ColorToARGBUInt(pixel); });
    if (match != row.pixels.end()) UpdatePointerPosition(static_cast<float>(match - row.pixels.begin()) / row.width);
}

void SkinColorChooser::Describe(Description<SkinColorChooser>& d) {
    d.Field("avatar", &SkinColorChooser::avatar);
    d.Field("skinColorSlider", &SkinColorChooser::skinColorSlider);
}

void SkinColorChooser::OnStart() {
    if (!skinColorSlider) skinColorSlider = GetComponentInChildren<ColorSlider>();
    // Setting the slider does not write back to the avatar; only PickColor does that.
    if (avatar && avatar->playerAvatarSettings())
        skinColorSlider->SetColor(avatar->playerAvatarSettings()->SkinColor());
}

void SkinColorChooser::SetColor(Color color) {
    if (avatar && avatar->playerAvatarSettings()) avatar->playerAvatarSettings()->SetSkinColor(color);
}

}

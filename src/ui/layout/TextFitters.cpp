/*
 * Measures text and then adapts the font or the layout to it. OneLineTextScaler refits only when
 * its area or the text's bounds have moved away from the last fit, while the two layout fitters
 * write their preferred sizes anew every frame. FontChange measures nothing: each call applies one
 * entry of its list and moves on to the next.
 */
#include "ui/layout/TextFitters.h"

#include "engine/scene/Description.h"
#include "engine/text/WorldLabel.h"

namespace WendraGame {
namespace {

bool Differ(Vec2 a, Vec2 b) {
    // Tiny differences in measured bounds must not start a new fit every frame.
    constexpr float TOLERANCE = 0.01f;
    return std::abs(a.x - b.x) > TOLERANCE || std::abs(a.y - b.y) > TOLERANCE;
}

}

WENDRA_COMPONENT(OneLineTextScaler);

void OneLineTextScaler::Describe(Description<OneLineTextScaler>& d) {
    d.Field("textAreaSize", &OneLineTextScaler::textAreaSize);
    d.Field("scaleFactor", &OneLineTextScaler::scaleFactor);
}

void OneLineTextScaler::OnCreate() {
    label = GetComponent<WorldLabel>();
    // The upper limit for every later fit, which starts here and only goes down.
    initialCharSize = label->fontSize;
}

void OneLineTextScaler::OnLateUpdate() {
    if (Differ(textAreaSize, lastTextArea) || Differ(TextSize(), lastBounds)) ScaleToFit();
}

Vec2 OneLineTextScaler::GetArea() const {
    // A mirrored object has a negative scale; without the absolute value no text would fit its
    // area.
    return textAreaSize * glm::abs(Vec2(transform->WorldScale()));
}

Vec2 OneLineTextScaler::TextSize() const {
    return label->WorldTextBounds().size;
}

bool OneLineTextScaler::Fits() {
    // Also records the measurement, which ScaleToFit uses for its guess and OnLateUpdate compares
    // with.
    lastBounds = TextSize();
    const Vec2 area = GetArea();
    return lastBounds.x <= area.x && lastBounds.y <= area.y;
}

void OneLineTextScaler::ScaleToFit() {
    constexpr int MAX_STEPS = 100;
    lastTextArea = textAreaSize;
    // Starts from full size again, so that text which has become shorter can grow back.
    label->fontSize = initialCharSize;
    if (Fits()) return;

    // A first guess from the diagonals leaves only a few steps to take.
    const float ratio = Math::SqrMagnitude(GetArea()) / Math::SqrMagnitude(lastBounds);
    // The ratio is of squared lengths. An area with half the text's diagonal gives 0.25, and 0.25
    // to the power 0.6 is about 0.44, so a size of 20 becomes about 8.7. The cap at 1 matters when
    // only one side is too long and the ratio exceeds 1.
    label->fontSize = initialCharSize * std::min(1.0f, std::pow(ratio, 0.6f));
    // A factor of 1 or more would never shrink the text.
    const float shrink = std::min(scaleFactor, 0.99f);
    for (int step = 0; step < MAX_STEPS && !Fits() && shrink * label->fontSize > 0; ++step)
        label->fontSize *= shrink;
}

WENDRA_COMPONENT(TextRectFitter);

void TextRectFitter::Describe(Description<TextRectFitter>& d) {
    d.Requires<LayoutElement>();
    d.Field("preferredWidth", &TextRectFitter::preferredWidth);
    d.Field("maxHeight", &TextRectFitter::maxHeight);
    d.Field("compact", &TextRectFitter::compact);
}

void TextRectFitter::UpdateLayoutSize() {
    constexpr float ROOMY_HEIGHT = 100;
    Label& label = *GetComponent<Label>();
    LayoutElement& element = *sceneObject->GetOrAddComponent<LayoutElement>();
    // The width is settled first because the height depends on where the text wraps at that width.
    element.preferredWidth = std::min(preferredWidth, label.PreferredWidth());
    float height = label.PreferredSize(element.preferredWidth).y;
    if (!compact) height = std::max(height, ROOMY_HEIGHT);
    // The limit comes last and can undercut the roomy height: a maxHeight of 60 gives at most 60
    // even when not compact.
    element.preferredHeight = maxHeight > 0 ? std::min(height, maxHeight) : height;
}

WENDRA_COMPONENT(TextHeightFitter);

void TextHeightFitter::Describe(Description<TextHeightFitter>& d) {
    d.Field("tmp", &TextHeightFitter::tmp);
    d.Field("layoutElement", &TextHeightFitter::layoutElement);
    d.Field("maxHeight", &TextHeightFitter::maxHeight);
}

void TextHeightFitter::UpdateLayoutSize() {
    constexpr float SLACK = 2;
    const float height = std::min(maxHeight, tmp->PreferredHeight() + SLACK);
    // The element's minimum beats maxHeight. With a minimum of 40, a text 30 high asks for 32 and
    // gets 40.
    layoutElement->preferredHeight = std::max(layoutElement->minHeight, height);
}

WENDRA_COMPONENT(FontChange);

void FontChange::RichTextHolder::Describe(Description<RichTextHolder>& d) {
    d.Field("font", &RichTextHolder::font);
    d.Field("material", &RichTextHolder::material);
}

void FontChange::Describe(Description<FontChange>& d) {
    d.Field("texts", &FontChange::texts);
    d.Field("fonts", &FontChange::fonts);
    d.Operation("ChangeFont", &FontChange::ChangeFont);
}

void FontChange::ChangeFont() {
    // Throws on an empty list, before the remainder below could divide by zero.
    const RichTextHolder& next = fonts.at(index);
    for (const Ref<WorldLabel>& label : texts) {
        label->SetFont(next.font);
        label->renderer->SetSharedMaterial(next.material);
    }
    index = (index + 1) % fonts.size();
}

}

/*
 * Measures labels and sets font sizes, so that a group of texts shares one size.
 * NormalizeRichTextSize finds the widest text at minimum size, lets the label's auto sizing fit
 * that one, and gives the result to the whole group. The other functions answer questions of size:
 * how large a font must be on this screen to be readable, and how wide the widest text is.
 */
#include "ingame/items/ItemTextResizer.h"

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/Canvas.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Description.h"

#include <algorithm>

namespace WendraGame {
namespace {

// "blue bird" has 9 characters and a space, so it wraps. "red fox" is too short, and
// "hippopotamus" has no space to break at.
bool NeedsWrapping(const Ref<Label>& label) {
    constexpr int SHORTEST_WRAPPED = 9;
    return Text::Length(label->text) >= SHORTEST_WRAPPED && Text::Contains(label->text, " ");
}

float FittedSize(Label& label) {
    label.autoSize = true;
    // The layout has to run while auto sizing is on, as this is what computes the size. Switching
    // it off afterwards keeps the label open to a size set by hand.
    label.ForceLayout();
    label.autoSize = false;
    return label.fontSize;
}

}

void ItemTextResizer::NormalizeRichTextSize(const std::vector<Ref<Label>>& texts, bool applyWeight) {
    if (texts.empty()) return;
    // One text that needs wrapping turns it on for the whole group, so all are laid out by the
    // same rule.
    const bool wrap = std::ranges::any_of(texts, NeedsWrapping);

    Ref<Label> widest;
    float greatestWidth = 0;
    int maxLetters = 0;
    for (const Ref<Label>& label : texts) {
        label->wordWrapping = wrap;
        label->autoSize = false;
        // Widths are compared at each label's minimum size, not at whatever size an earlier fit
        // left behind.
        label->fontSize = label->fontSizeMin;
        maxLetters = std::max(maxLetters, static_cast<int>(label->GetLayout().characters.size()));
        if (const float width = label->PreferredWidth(); width > greatestWidth) {
            greatestWidth = width;
            widest = label;
        }
    }
    // Happens when no text has any width, for instance if all are empty. The labels then stay at
    // their minimum size.
    if (!widest) return Log::Error("Didn't find largest text!");

    // A fitted size of 40 with at most 3 letters becomes 40 * 0.8 = 32 for every label.
    const float size = FittedSize(*widest) * (applyWeight ? GetFontWeight(maxLetters) : 1);
    for (const Ref<Label>& label : texts)
        label->fontSize = size;
}

float ItemTextResizer::GetFontWeight(int maxLetters) {
    if (maxLetters <= 1) return 1;
    // The weight does not fall steadily: 2 letters give 0.9, 3 or 4 give 0.8, and 5 or more give
    // 0.9 again.
    return maxLetters == 3 || maxLetters == 4 ? 0.8f : 0.9f;
}

float ItemTextResizer::ReadableFontSize(const Label& label) {
    constexpr float CAPITAL_HEIGHT = 0.71f;
    // On a canvas by its units, so that a card that pops in as it is dealt is measured at its size at rest.
    float pixelsPerUnit = 0;
    if (const Ref<Canvas> canvas = label.GetComponentInParent<Canvas>()) {
        pixelsPerUnit = canvas->ScaleFactor();
    } else {
        const Camera& camera = *Camera::Main();
        const Vec3 origin = label.transform->TransformPoint(Vec3(0));
        // Projects a step of one local unit upwards, so the label's scale and its distance from
        // the camera both count.
        pixelsPerUnit = glm::distance(camera.WorldToScreenPoint(origin),
                                      camera.WorldToScreenPoint(label.transform->TransformPoint(Vec3(0, 1, 0))));
    }
    // On a screen 1000 pixels high the capitals should take 62 pixels, so the font needs 62 /
    // 0.71, about 87 pixels. At 2 pixels per unit that is a size of about 43.7.
    return READABLE_CAPITAL_SHARE * static_cast<float>(Screen::Height()) / CAPITAL_HEIGHT / pixelsPerUnit;
}

float ItemTextResizer::WidestText(const std::vector<Ref<Label>>& texts) {
    float widest = 0;
    for (const Ref<Label>& label : texts) {
        // Both settings are switched off for the measurement and put back after it, so the labels
        // end up as they were. An empty list gives 0.
        const bool autoSize = std::exchange(label->autoSize, false);
        const bool wrapping = std::exchange(label->wordWrapping, false);
        widest = std::max(widest, label->PreferredWidth());
        label->autoSize = autoSize;
        label->wordWrapping = wrapping;
    }
    return widest;
}

WENDRA_COMPONENT(RichTextResize);

void RichTextResize::Describe(Description<RichTextResize>& d) {
    d.Operation("Resize", &RichTextResize::Resize);
}

void RichTextResize::Resize() {
    const std::vector<Ref<Label>> labels = FindComponents<Label>();
    Log::Info("{} objects", labels.size());
    const Stopwatch watch = Stopwatch::StartNew();
    ItemTextResizer::NormalizeRichTextSize(labels, true);
    Log::Info("Resize took {:.2f} ms", watch.Elapsed().TotalMilliseconds());
}

}

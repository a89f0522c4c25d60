/*
 * Registers the two components that change what an object asks for, and merges an element's
 * overrides into a measured size.
 */
#include "engine/canvas/layout/LayoutElement.h"

#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(LayoutElement);

void LayoutElement::Describe(Description<LayoutElement>& d) {
    d.Requires<RectTransform>();
    d.Field("minWidth", &LayoutElement::minWidth);
    d.Field("minHeight", &LayoutElement::minHeight);
    d.Field("preferredWidth", &LayoutElement::preferredWidth);
    d.Field("preferredHeight", &LayoutElement::preferredHeight);
    d.Field("flexibleWidth", &LayoutElement::flexibleWidth);
    d.Field("flexibleHeight", &LayoutElement::flexibleHeight);
    d.Field("ignoreLayout", &LayoutElement::ignoreLayout);
}

// Measured {50, 120, 0} with a preferredWidth of 30 becomes min 30, preferred 30; with a minWidth
// of 40 as well, both become 40.
LayoutSize LayoutElement::AppliedTo(LayoutSize size, Axis axis) const {
    const LayoutSize own = axis == HORIZONTAL ? LayoutSize{minWidth, preferredWidth, flexibleWidth}
                                              : LayoutSize{minHeight, preferredHeight, flexibleHeight};
    if (own.preferred >= 0) {
        size.preferred = own.preferred;
        // Without this, a content minimum above the overriding preferred size would push that size
        // back up in the last step.
        size.min = std::min(size.min, own.preferred);
    }
    if (own.min >= 0) size.min = own.min;
    if (own.flexible >= 0) size.flexible = own.flexible;
    // The minimum wins over a smaller preferred size, so callers can rely on min <= preferred.
    size.preferred = std::max(size.preferred, size.min);
    return size;
}

WENDRA_COMPONENT(ContentSizeFitter);

void ContentSizeFitter::Describe(Description<ContentSizeFitter>& d) {
    d.Requires<RectTransform>();
    d.Field("fitWidth", &ContentSizeFitter::fitWidth);
    d.Field("fitHeight", &ContentSizeFitter::fitHeight);
}

}

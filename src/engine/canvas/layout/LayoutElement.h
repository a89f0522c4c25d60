#pragma once

#include "engine/canvas/RectTransform.h"

namespace WendraGame {

/// What an object asks of a layout along one axis: the least it can do with, what it would like, and its share of
/// the room that is left over.
struct LayoutSize {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
};

/// A component whose content has a size of its own. Heights are asked for once widths are set.
class LayoutContent {
public:
    virtual ~LayoutContent() = default;
    virtual LayoutSize Measure(Axis axis) = 0;
};

/// Overrides what its object asks of a layout. A negative value overrides nothing.
class LayoutElement final : public Component {
public:
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
    /// The parent's layout group leaves this object alone.
    bool ignoreLayout = false;

    static void Describe(Description<LayoutElement>& d);

    LayoutSize AppliedTo(LayoutSize size, Axis axis) const;
};

/// Gives its rectangle the preferred size of its content: its label, image, layout group or layout element.
class ContentSizeFitter final : public Component {
public:
    bool fitWidth = false;
    bool fitHeight = false;

    static void Describe(Description<ContentSizeFitter>& d);

    bool Fits(Axis axis) const { return Enabled() && (axis == HORIZONTAL ? fitWidth : fitHeight); }
};

}

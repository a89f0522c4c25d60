/*
 * Collects the fitters and groups below an object, then settles one axis completely before
 * starting the other. Within an axis, groups are surveyed from the deepest up, so a parent reads
 * needs its children have already worked out. Sizes are then applied from the top down, so a group
 * divides a rectangle that has its final length. The node list lasts for one pass, while measured
 * needs and applied slots stay in the groups.
 */
#include "engine/canvas/layout/Layout.h"

#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/scene/SceneObject.h"

#include <ranges>

namespace WendraGame::Layout {
namespace {

/// An object that sizes itself or places its children.
struct Node {
    Ref<RectTransform> rect;
    Ref<ContentSizeFitter> fitter;
    Ref<LayoutGroup> group;
};

/// Parents before children.
void Collect(const SceneObject& object, std::vector<Node>& nodes) {
    const Ref<ContentSizeFitter> fitter = object.GetComponent<ContentSizeFitter>();
    // A childless group has nothing to place, so it is looked up only where a fitter takes its
    // size from it.
    Ref<LayoutGroup> group = object.ChildCount() > 0 || fitter ? object.GetComponent<LayoutGroup>() : nullptr;
    if (group && !group->Enabled()) group = {};
    if (fitter || group) nodes.push_back({object.GetComponent<RectTransform>(), fitter, group});
    for (const auto& child : object.ChildList())
        if (child->ActiveSelf()) Collect(*child, nodes);
}

/// Widths are settled first, since the height of text and of wrapping groups depends on them.
void Run(const SceneObject& root, bool always) {
    std::vector<Node> nodes;
    Collect(root, nodes);
    for (const Axis axis : {HORIZONTAL, VERTICAL}) {
        for (const Node& node : nodes | std::views::reverse)
            if (node.group) node.group->Survey(axis);
        for (const Node& node : nodes) {
            // The fitter goes before the group on the same object, because Arrange divides the
            // length set here.
            if (node.fitter && node.fitter->Fits(axis)) node.rect->LayOut(axis, SizeOf(*node.rect, axis).preferred);
            if (node.group) node.group->Arrange(axis, always);
        }
    }
}

/// A group speaks for its object; an image beside it is only its background.
LayoutSize ContentSize(const SceneObject& object, Axis axis) {
    LayoutSize largest;
    for (const auto& component : object.ComponentList()) {
        auto* content = component->Enabled() ? dynamic_cast<LayoutContent*>(component.get()) : nullptr;
        if (!content) continue;
        const LayoutSize size = content->Measure(axis);
        if (dynamic_cast<LayoutGroup*>(component.get())) return size;
        // The largest preferred size brings its own min and flexible with it; on a tie the earlier
        // component stays.
        if (size.preferred > largest.preferred) largest = size;
    }
    return largest;
}

}

void Rebuild(Ref<SceneObject> root) {
    Run(*root, true);
}

void Update(SceneObject& root) {
    Run(root, false);
}

LayoutSize SizeOf(const RectTransform& rect, Axis axis) {
    const Ref<ContentSizeFitter> fitter = rect.GetComponent<ContentSizeFitter>();
    const bool fitted = fitter && fitter->Fits(axis);
    // A fitted axis ignores the rectangle's own size, which is the result of an earlier fit and
    // would otherwise keep it from ever shrinking.
    const float own = fitted ? 0 : rect.OwnSize()[axis];
    LayoutSize size = own > 0 ? LayoutSize{own, own} : ContentSize(*rect.sceneObject, axis);
    const Ref<LayoutElement> element = rect.GetComponent<LayoutElement>();
    if (element && element->Enabled()) size = element->AppliedTo(size, axis);
    // A fitted size has min equal to preferred and no flexible share, so a parent group does not
    // squeeze it.
    return fitted ? LayoutSize{size.preferred, size.preferred} : size;
}

}

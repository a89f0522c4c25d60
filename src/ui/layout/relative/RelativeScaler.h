#pragma once

#include "engine/base/Enum.h"
#include "ui/layout/relative/RelativeTransformer.h"

namespace WendraGame {

/// Whether the proportions are kept, and then which side decides the scale.
WENDRA_ENUM(AspectScaling, int32_t, NO, FROM_VERTICAL, FROM_HORIZONTAL);

/// Scales its object, which must not be rotated, to fractions of the reference box.
class RelativeScaler : public RelativeTransformerBase {
public:
    static void Describe(Description<RelativeScaler>& d);

    Vec2 Size() const { return relativeSize; }
    void SetSize(Vec2 value) { ApplyPropertyValue(relativeSize, value); }
    AspectScaling Aspect() const { return aspectScaling; }
    void SetAspect(AspectScaling value) { ApplyPropertyValue(aspectScaling, value); }

    /// What the present scale must be multiplied by, axis by axis.
    Vec3 GetRelativeScale(const Bounds& own, const Bounds& reference) const;

    void OrderedUpdate() override;

private:
    Vec2 relativeSize{1};
    AspectScaling aspectScaling = AspectScaling::NO;
};

/// An invisible box, in fractions of its reference object's, that others can be laid out against.
class RelativeSpacer : public RelativeScaler {
public:
    void OrderedUpdate() override {}
};

/// Measures the spacer on its object.
class SpacerBoundsReader : public BoundsReader {
public:
    Bounds GetBounds() override;
};

}

/*
 * Turns fractions of a reference box into the scale of an object, or into the box of a spacer. A
 * step measures both boxes and multiplies the present scale by the factor still missing, so a
 * later pass finds that factor near 1 and stops. A spacer is not scaled; its reader works out the
 * box from the same fractions on demand.
 */
#include "ui/layout/relative/RelativeScaler.h"

#include "engine/base/Log.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(RelativeScaler);

void RelativeScaler::Describe(Description<RelativeScaler>& d) {
    d.Base<RelativeTransformerBase>();
    d.Field("size", &RelativeScaler::relativeSize, &RelativeScaler::PropertyChanged);
    d.Field("aspect", &RelativeScaler::aspectScaling);
}

// With a reference of 800 by 600, fractions of 0.5 and 1, and an own box of 200 by 300, the factor
// is (2, 2). A fraction of 0 gives a factor of 1, which leaves the scale alone.
Vec3 RelativeScaler::GetRelativeScale(const Bounds& own, const Bounds& reference) const {
    if (relativeSize.x == 0 || relativeSize.y == 0) return Math::ONE;
    return {Vec2(reference.size) * relativeSize / Vec2(own.size), 1};
}

void RelativeScaler::OrderedUpdate() {
    constexpr float TOLERANCE = 0.01f;
    const Bounds reference = ParentBounds();
    const Bounds own = OwnBounds();
    // An empty own box would divide by zero, and a scale of zero could not be multiplied back up.
    if (reference.size.x == 0 || reference.size.y == 0 || own.size.x == 0 || own.size.y == 0) {
        transform->SetLocalScale(Math::ONE);
        return;
    }
    if (!Math::Approximately(transform->EulerAngles(), Math::ZERO)) {
        Log::Warning("Unable to scale a rotated item {}", sceneObject->name);
        transform->SetLocalScale(Math::ONE);
        return;
    }

    const Vec3 factor = GetRelativeScale(own, reference);
    // The side that does not decide is ignored, as its factor may stay off 1 for good.
    const bool widthIsOff = aspectScaling != AspectScaling::FROM_VERTICAL && std::abs(factor.x - 1) > TOLERANCE;
    const bool heightIsOff = aspectScaling != AspectScaling::FROM_HORIZONTAL && std::abs(factor.y - 1) > TOLERANCE;
    if (!widthIsOff && !heightIsOff) return;

    const Vec3 scale = transform->LocalScale() * factor;
    if (aspectScaling == AspectScaling::NO)
        transform->SetLocalScale(scale);
    else
        transform->SetUniformScale(aspectScaling == AspectScaling::FROM_VERTICAL ? scale.y : scale.x);
    OwnBoundsReader().Invalidate();
}

WENDRA_COMPONENT(RelativeSpacer);
WENDRA_COMPONENT(SpacerBoundsReader);

Bounds SpacerBoundsReader::GetBounds() {
    RelativeSpacer& spacer = *GetComponent<RelativeSpacer>();
    Bounds box{.center = transform->Position()};
    if (!spacer.RelativeTo() || spacer.Size().x <= 0 || spacer.Size().y <= 0) return box;

    const Vec2 size = Vec2(spacer.ParentBounds().size) * spacer.Size();
    // From 400 by 300, FROM_VERTICAL makes a box of 300 by 300.
    box.size.x = spacer.Aspect() == AspectScaling::FROM_VERTICAL ? size.y : size.x;
    box.size.y = spacer.Aspect() == AspectScaling::FROM_HORIZONTAL ? size.x : size.y;
    return box;
}

}

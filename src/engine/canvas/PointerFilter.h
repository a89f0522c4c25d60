#pragma once

#include "engine/base/Math.h"

namespace WendraGame {

/// A component that derives from this decides where its object, and everything under it, can be hit on a canvas.
class PointerFilter {
public:
    virtual ~PointerFilter() = default;
    virtual bool AcceptsPointer(Vec2 screenPoint) = 0;
};

}

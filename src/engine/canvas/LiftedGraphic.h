#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

/// Draws the graphic on its object once the rest of the nearest canvas group above it is drawn: after the graphics
/// of lower levels, and in order among those of its own. A picture that lies on plain shapes, and under nothing that
/// the group draws after it, is lifted so that the shapes join in one draw. Without a group above, or in a mask, the
/// graphic is drawn in its place.
class LiftedGraphic final : public Component {
public:
    int level = 1;

    static void Describe(Description<LiftedGraphic>& d);
};

}

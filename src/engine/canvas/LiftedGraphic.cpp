/*
 * Registers the component with its one data field, level, and requires a rectangle on its object.
 */
#include "engine/canvas/LiftedGraphic.h"

#include "engine/canvas/RectTransform.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(LiftedGraphic);

void LiftedGraphic::Describe(Description<LiftedGraphic>& d) {
    d.Requires<RectTransform>();
    d.Field("level", &LiftedGraphic::level);
}

}

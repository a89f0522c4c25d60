/*
 * Registers the mask component, makes it require a rectangle, and exposes its two switches to
 * data.
 */
#include "engine/canvas/Mask.h"

#include "engine/canvas/RectTransform.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(Mask);

void Mask::Describe(Description<Mask>& d) {
    d.Requires<RectTransform>();
    d.Field("useGraphic", &Mask::useGraphic);
    d.Field("showGraphic", &Mask::showGraphic);
}

}

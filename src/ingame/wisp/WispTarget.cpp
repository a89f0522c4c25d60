/*
 * Describes the radius range and offset that Wisp reads on taking this target; later changes wait
 * for its next search.
 */
#include "ingame/wisp/WispTarget.h"

#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(WispTarget);

void WispTarget::Describe(Description<WispTarget>& d) {
    d.Field("wispHoverMinDistance", &WispTarget::wispHoverMinDistance);
    d.Field("wispHoverMaxDistance", &WispTarget::wispHoverMaxDistance);
    d.Field("positionOffset", &WispTarget::positionOffset);
}

}

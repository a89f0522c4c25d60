#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

/// Hides what its descendants draw outside its rectangle, and keeps the pointer from them there.
class Mask final : public Component {
public:
    /// Cuts to the shape of the graphic on the same object instead.
    bool useGraphic = false;
    /// Whether that graphic is drawn too.
    bool showGraphic = true;

    static void Describe(Description<Mask>& d);
};

}

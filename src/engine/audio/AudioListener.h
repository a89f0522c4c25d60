#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace WendraGame {

/// The ears that positional sources are heard by, usually on the camera. Of several, the one enabled last counts.
class AudioListener : public Component {
public:
    /// A point of the world as the listener has it: x to the right, z ahead. With no listener, the point itself.
    static Vec3 Locate(Vec3 point);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}

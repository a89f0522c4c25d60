#pragma once

#include "engine/scene/Transform.h"

namespace WendraGame {

/// Makes its object breathe while it is enabled, and puts the scale back afterwards.
class PulseAnimation : public Component {
public:
    static void Describe(Description<PulseAnimation>& d);

    /// Half pulses in a second.
    float animSpeed = 4;
    float maxExtraScale = 0.05f;
    /// Keeps in step with every other synced pulse.
    bool synced = false;

private:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

    Vec3 defaultScale{1};
    float timer = 0;
};

}

#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Button;

/// The instructor of the editions that have the pelican. Its beak follows the loudness of what is said, and a tap on
/// it, or Space, skips the line.
class PelicanHead : public Component {
public:
    static void Describe(Description<PelicanHead>& d);

    void HandleAmplitudeChanged(float previous, float current);
    void SkipCurrentSound();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    Ref<Transform> jaw;
    /// The loudness that opens the beak fully, and how many degrees that is.
    float amplitudePeakClamp = 100;
    float maxJawRotation = 15;

    Ref<Button> button;
    Vec3 initialRotation{0};
};

}

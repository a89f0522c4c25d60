#pragma once

#include "engine/scene/Component.h"

#include <optional>

namespace WendraGame {

/// Measures the frame rate over short intervals of game time, for the frame-rate overlay. The rate is in real time
/// whatever the time scale, since each frame counts the time scale over its game time.
class FPSScript : public Component {
public:
    static void Describe(Description<FPSScript>& d);

    /// Seconds of game time in one measurement.
    float updateInterval = 0.5f;

    float Fps = 0;
    /// `Fps` with one decimal; nothing until the first interval has ended.
    std::optional<std::string> FpsStr;
    /// Set when a new reading is ready; the reader clears it.
    bool Updated = false;

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    float accum = 0;
    int frames = 0;
    float timeleft = 0;
};

}

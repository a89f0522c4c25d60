/*
 * Averages the frame rate over each interval and publishes it as a number and as text, then starts
 * the next interval from zero.
 */
#include "devtools/overlays/FPSScript.h"

#include "engine/base/Format.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(FPSScript);

void FPSScript::Describe(Description<FPSScript>& d) {
    d.Field("updateInterval", &FPSScript::updateInterval);
}

void FPSScript::OnEnable() {
    // Lets the reader refresh at once, even before the first interval has ended.
    Updated = true;
    accum = 0;
    frames = 0;
    timeleft = updateInterval;
}

void FPSScript::OnUpdate() {
    const auto delta = static_cast<float>(Time::deltaTime);
    // A paused frame tells nothing of the rate.
    if (delta <= 0) return;
    timeleft -= delta;
    // At time scale 2, a real frame of 0.02 seconds has a delta of 0.04, and 2 / 0.04 gives the
    // real rate of 50. The sum is divided by the frame count later, so the reading is the mean of
    // the frames' rates.
    accum += Time::timeScale / delta;
    ++frames;
    if (timeleft > 0) return;
    Fps = accum / static_cast<float>(frames);
    FpsStr = Format::Number(Fps, "0.0");
    Updated = true;
    accum = 0;
    frames = 0;
    timeleft = updateInterval;
}

}

#include "shell/watchers/QualityMonitor.h"

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/render/Quality.h"
#include "engine/routine/Time.h"

#include <numeric>

namespace WendraGame {

float QualityMonitor::ComputeAverageFPS() const {
    const int count = SampleCount();
    return count == 0 ? 0 : std::accumulate(samples.begin(), samples.begin() + count, 0.0f) / count;
}

void QualityMonitor::ResetSampling() {
    currentSample = 0;
    WarmUp();
}

void QualityMonitor::WarmUp() {
    interval = {};
    warmingUp = 2;
}

void QualityMonitor::OnEnable() {
    ResetSampling();
    Scenes::sceneLoaded.Add(this, &QualityMonitor::OnSceneLoaded);
}

void QualityMonitor::OnDisable() {
    Scenes::sceneLoaded.Remove(this, &QualityMonitor::OnSceneLoaded);
}

void QualityMonitor::OnUpdate() {
    if (Time::unscaledDeltaTime <= 0) return;
    // A frame that stands for frames the window left out at rest counts as that many, each its share of the time:
    // they were left out because nothing would have changed, not because the game ran slowly.
    const int frames = 1 + Engine::FramesLeftOut();
    interval.timeleft -= Time::unscaledDeltaTime;
    interval.accum += static_cast<float>(frames * frames) / Time::unscaledDeltaTime;
    interval.frames += frames;
    if (interval.timeleft > 0) return;

    if (warmingUp > 0)
        --warmingUp;
    else
        samples[currentSample++ % samples.size()] = interval.accum / interval.frames;
    interval = {};
}

void QualityMonitor::OnSceneLoaded(Ref<Scene>, LoadMode mode) {
    if (mode != LoadMode::Alone) return;
    if (AutomaticallyReduceQualityLevel && SampleCount() > 2) {
        const float mean = ComputeAverageFPS();
        Log::Info(" ** AVERAGE FPS was: {} for {} samples. Current quality: {}", mean, SampleCount(),
                  Quality::Current().name);
        if (mean < TARGET_MIN_FPS && Quality::Level() > 0) {
            Quality::SetLevel(Quality::Level() - 1);
            Log::Info(" ** REDUCED QUALITY LEVEL to {}", Quality::Current().name);
        }
    }
    WarmUp();
}

}

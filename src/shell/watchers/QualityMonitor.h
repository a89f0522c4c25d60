#pragma once

#include "engine/scene/Scenes.h"

#include <array>

namespace WendraGame {

/// Measures the frame rate and, when allowed, lowers the graphics quality between scenes if the game ran slowly.
class QualityMonitor : public Component {
public:
    static constexpr float TARGET_MIN_FPS = 30;
    static constexpr float UPDATE_INTERVAL = 1;

    /// Empty before start-up.
    static Ref<QualityMonitor> Instance() { return instance; }
    static bool HasInstance() { return static_cast<bool>(instance); }

    /// Over the last ten seconds or fewer; 0 before the first sample.
    float ComputeAverageFPS() const;
    void ResetSampling();

    bool AutomaticallyReduceQualityLevel = false;

private:
    struct Interval {
        float accum = 0;
        int frames = 0;
        float timeleft = UPDATE_INTERVAL;
    };

    void OnCreate() override { instance = this; }
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnSceneLoaded(Ref<Scene> scene, LoadMode mode);
    void WarmUp();
    int SampleCount() const { return std::min<int>(currentSample, samples.size()); }

    static inline Ref<QualityMonitor> instance;

    std::array<float, 10> samples{};
    int currentSample = 0;
    Interval interval;
    /// Intervals still to drop, since a scene's first frames are slow.
    int warmingUp = 0;
};

}

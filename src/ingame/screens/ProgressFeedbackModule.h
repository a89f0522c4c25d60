#pragma once

#include "ingame/screens/QueuedScreen.h"

#include <functional>

namespace WendraGame {

class AudioSource;
class ParticleSystem;
class Slider;

/// Stores the progress points that have been announced since it was last shown, and pours them into their bars.
class ProgressFeedbackModule : public QueuedScreen {
public:
    static void Describe(Description<ProgressFeedbackModule>& d);
    /// Shows the map's banner of a finished quest; set by the map, which lies above this screen.
    static std::function<void()>& OpenCompletionBanner() {
        static std::function<void()> hook;
        return hook;
    }

    /// Announces one point of a kind of ProgressCounters.
    static void AddProgress(int progressType);
    /// By kind, the points that are waiting.
    static inline std::vector<int> increaseToTypes;

    /// For developers: fills that bar and starts the screen again.
    void FillBar(int progressType);

private:
    void OnStart() override;
    /// Returns whether the last bar was filled by them.
    bool StorePoints(const std::vector<int>& points);
    Routine GrowBars(std::vector<int> points, bool progressThrough);
    Routine GrowByOne(Ref<Slider> bar);
    /// Shows how many points are still to come, and decorates a full bar.
    static void SetNumber(Slider& bar, int number);

    /// By kind. Each has the descendants "Number", "Background", "barfullparticles" and "feather".
    std::vector<Ref<Slider>> bars;
    /// As a bar begins to grow, and as it gains the point.
    Ref<AudioSource> sound1;
    Ref<AudioSource> sound2;
    Ref<AudioSource> barFullFanfare;
    Ref<ParticleSystem> particles;
};

}

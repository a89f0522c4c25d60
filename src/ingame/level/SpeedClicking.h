#pragma once

#include <optional>
#include <vector>

namespace WendraGame {

/// Notices a child who clicks without listening: wrong answers that come at once, and clicks between the trials.
class SpeedClickDetector {
public:
    /// A score above this is speed clicking.
    static constexpr float LIMIT = 1;

    struct Answer {
        bool correct = false;
        /// Seconds for which the items have been clickable.
        float selectableTime = 0;
        /// The level's counted trials so far.
        int correctTrials = 0;
        int wrongTrials = 0;
        /// Absent until the level has enough trials to tell.
        std::optional<float> medianAnswerTime;
    };

    void ClickedOutsideTrial();
    /// Forgets those clicks as they grow old.
    void Update(float deltaTime);
    /// Judges the answer together with the latest ones before it.
    float Score(const Answer& answer);

private:
    float Suspicion(const Answer& answer) const;

    /// For each click, the seconds for which it still counts.
    std::vector<float> clickedOutsideTrialCount;
    std::vector<float> speedClickingCollector;
};

}

/*
 * Rates how likely it is that a child clicks without listening. Clicks outside a trial are held
 * with a countdown that Update runs down, and Score adds them to the signs in the answer itself,
 * then averages over the latest answers.
 */
#include "ingame/level/SpeedClicking.h"

#include <algorithm>
#include <numeric>

namespace WendraGame {
namespace {

constexpr float CLICK_MEMORY_SECONDS = 10;
constexpr int INNOCENT_CLICKS = 7;
constexpr ptrdiff_t ANSWERS_AVERAGED = 7;
/// The mean suspicion that makes a score of 1.
constexpr float FULL_SUSPICION = 0.55f;

}

void SpeedClickDetector::ClickedOutsideTrial() {
    clickedOutsideTrialCount.push_back(CLICK_MEMORY_SECONDS);
}

void SpeedClickDetector::Update(float deltaTime) {
    for (float& secondsLeft : clickedOutsideTrialCount)
        secondsLeft -= deltaTime;
    std::erase_if(clickedOutsideTrialCount, [](float secondsLeft) { return secondsLeft < 0; });
}

// One wrong answer after 0.5 seconds with ten stray clicks gives 1.5 + 0.15 = 1.65, and as the
// first answer a score of 3.
float SpeedClickDetector::Score(const Answer& answer) {
    speedClickingCollector.push_back(Suspicion(answer));
    const ptrdiff_t count = std::min(ANSWERS_AVERAGED, std::ssize(speedClickingCollector));
    const float sum = std::accumulate(speedClickingCollector.end() - count, speedClickingCollector.end(), 0.0f);
    return sum / static_cast<float>(count) / FULL_SUSPICION;
}

float SpeedClickDetector::Suspicion(const Answer& answer) const {
    // A child who is mostly right may be as fast as they like.
    const float wrongShare = (answer.wrongTrials + 1.0f) / (answer.wrongTrials + answer.correctTrials + 1.0f);
    // Negative up to six clicks, which the check below ignores.
    const int strayClicks = static_cast<int>(clickedOutsideTrialCount.size()) - INNOCENT_CLICKS;

    float suspicion = 0;
    if (wrongShare > 0.25f && !answer.correct) suspicion += std::max(0.0f, 2 - answer.selectableTime);
    if (wrongShare > 0.25f && strayClicks > 0) suspicion += strayClicks * 0.05f;
    // Without any mistake, this test stops at four right trials and the two above at three.
    if (wrongShare > 0.2f && answer.selectableTime < 2.3f && answer.medianAnswerTime)
        suspicion += std::max(0.0f, (1.5f - *answer.medianAnswerTime) * 0.5f);
    return suspicion;
}

}

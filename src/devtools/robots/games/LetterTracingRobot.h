#pragma once

#include "devtools/robots/TestRobot.h"

namespace WendraGame {

class LetterTracingGame;
class TraceableObject;

/// Traces the tracing game's target letter point by point, tapping its first untraced marker, and now and then taps
/// the other letter instead.
class LetterTracingRobot : public TestRobot {
public:
    /// The chance of each tap going to the other letter.
    static constexpr float WRONG_TAP_CHANCE = 0.025f;

protected:
    void OnStart() override;
    Routine TryToFindTargetAnswer() override;

private:
    void TapOnce(LetterTracingGame& game);
    static void TapAt(TraceableObject& letter, Vec3 worldPoint);

    Ref<LetterTracingGame> tracingGame;
};

}

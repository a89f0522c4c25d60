#pragma once

#include "adaptation/AdaptationBase.h"

#include <functional>

namespace WendraGame {

/// Plays an adaptation's trials the way a game reports them, with no game on screen.
class SimulatedChild {
public:
    /// Which item of a trial the child touches.
    using Habit = std::function<TrialItemPtr(const Trial&)>;

    static TrialItemPtr AlwaysRight(const Trial& trial);
    /// Right only when there is nothing else to touch.
    static TrialItemPtr AlwaysWrong(const Trial& trial);
    static Habit RightWithChance(float chance);
    /// Takes either of the two for the other whenever both are shown.
    static Habit Confusing(std::string one, std::string other);

    explicit SimulatedChild(Habit habit = AlwaysRight) : habit(std::move(habit)) {}

    /// Answers the trial that the adaptation has just handed out, and finishes it.
    void Answer(AdaptationBase& adaptation) const;
    /// Takes the next trial and answers it. Null when there is none.
    TrialPtr PlayTrial(AdaptationBase& adaptation) const;
    /// Plays until the trials run out, or `most` of them.
    std::vector<TrialPtr> Play(AdaptationBase& adaptation, int most = 1000) const;

private:
    Habit habit;
};

}

/*
 * Turns a habit, which picks an item from a trial, into the reports that an adaptation gets from a
 * game. Play repeats PlayTrial until its limit or until no trial comes, and PlayTrial fetches a
 * trial and hands over to Answer. Answer reads the adaptation's activeTrial, so it has to come
 * after GetNextTrial.
 */
#include "support/game/SimulatedChild.h"

#include <set>

namespace WendraGame {

TrialItemPtr SimulatedChild::AlwaysRight(const Trial& trial) {
    return trial.firstTarget();
}

TrialItemPtr SimulatedChild::AlwaysWrong(const Trial& trial) {
    const TrialItems distractors = trial.GetDistractors();
    return distractors.empty() ? trial.firstTarget() : Random::Pick(distractors);
}

SimulatedChild::Habit SimulatedChild::RightWithChance(float chance) {
    return [chance](const Trial& trial) { return Random::Chance(chance) ? AlwaysRight(trial) : AlwaysWrong(trial); };
}

SimulatedChild::Habit SimulatedChild::Confusing(std::string one, std::string other) {
    // The names are kept as a set, which has no order: for "b" and "d", a target "d" beside a
    // distractor "b" matches as well as the reverse. Any other trial is answered right.
    return [pair = std::set{one, other}](const Trial& trial) {
        for (const auto& distractor : trial.GetDistractors()) {
            if (std::set{trial.firstTarget()->name, distractor->name} == pair) return distractor;
        }
        return trial.firstTarget();
    };
}

void SimulatedChild::Answer(AdaptationBase& adaptation) const {
    const Trial& trial = *adaptation.activeTrial;
    const TrialItemPtr touched = habit(trial);

    // A trial without a target, such as a page to read, cannot be failed.
    PlayerAnswer answer{.correct = !touched || touched->IsTarget(), .reactionTime = 2};
    if (touched) answer.selectedItem = touched->loggingName();
    for (const auto& item : trial.items)
        (item->IsTarget() ? answer.correctAnswersVisible : answer.wrongAnswersVisible).push_back(item->loggingName());
    adaptation.PlayerSelectedAnswer(answer);
    adaptation.TrialFinished(answer.correct ? TrialResult::CorrectOnFirst : TrialResult::Wrong, 1);
}

TrialPtr SimulatedChild::PlayTrial(AdaptationBase& adaptation) const {
    TrialPtr trial = adaptation.GetNextTrial();
    if (trial) Answer(adaptation);
    return trial;
}

std::vector<TrialPtr> SimulatedChild::Play(AdaptationBase& adaptation, int most) const {
    std::vector<TrialPtr> trials;
    // The count is tested before a trial is fetched, so a limit of zero takes none from the
    // adaptation.
    while (std::ssize(trials) < most) {
        const TrialPtr trial = PlayTrial(adaptation);
        if (!trial) break;
        trials.push_back(trial);
    }
    return trials;
}

}

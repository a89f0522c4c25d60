/*
 * Feeds a short log of one level from the events of the running trial game. Initialize must come
 * first and needs such a game to be present, because the listeners read their values from the
 * module it finds.
 */
#include "ingame/logging/MiniLogger.h"

#include "adaptation/TrialItem.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/timing/TrialTimeCounter.h"
#include "player/ModuleTime.h"

namespace WendraGame {

void MiniLogger::Initialize(int64_t startTimeStampUnix) {
    module = GameModule::FindModule<BaseTrialGame>();
    miniLog.StartLog(module->currentLevel()->FullName(), startTimeStampUnix);
    module->LevelEndedEvent().AddUnique(this, &MiniLogger::LevelEnded);
    module->trialEvents().TrialActiveEvent.AddUnique(this, &MiniLogger::TrialActive);
    module->trialEvents().TrialFinishedEvent.AddUnique(this, &MiniLogger::TrialFinished);
    module->itemEvents().TrialSelectedEvent.AddUnique(this, &MiniLogger::ItemSelectedListener);
}

void MiniLogger::TrialActive() {
    std::vector<std::string> targets;
    // Only the targets are noted, so a trial without one starts with an empty list.
    for (const auto& item : module->activeTrialItems())
        if (item->IsTarget()) targets.push_back(item->loggingName());
    miniLog.StartTrial(targets);
}

void MiniLogger::ItemSelectedListener(const std::string& itemLoggingName, bool) {
    // The event's own flag is passed over; the results come from the module.
    miniLog.PlayerSelectedAnswer(itemLoggingName, module->trialResult(), module->trialResultBefore());
}

void MiniLogger::TrialFinished() {
    // The times are read only now, when the trial is over.
    const TrialTimeCounter& times = module->trialTimeCounter();
    miniLog.TrialFinished(times.trialTime(), times.trialSelectableTime(), times.pauseTime());
}

void MiniLogger::LevelEnded() {
    // The level's length comes from the module's clock, not from the sum of its trials.
    miniLog.EndLevel(static_cast<float>(ModuleTime::instance()->elapsedModuleTime().TotalSeconds()));
}

}

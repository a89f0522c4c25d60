/*
 * Feeds a level's record from the events of the running game. Initialize finds the game module,
 * starts the record and subscribes to the events; the listeners then read the module's state at
 * the moment of the event and pass it on. Initialize has to come first, as the listeners use the
 * module it finds.
 */
#include "player/logs/MiniLogger.h"

#include "ingame/level/BaseTrialGame.h"
#include "ingame/timing/TrialTimeCounter.h"
#include "shell/ModuleTime.h"

namespace WendraGame {

void MiniLogger::Initialize(int64_t startTimeStampUnix) {
    module = GameModule::FindModule<BaseTrialGame>();
    // The record is started before the subscriptions, so that the first event finds it ready.
    miniLog.StartLog(*module->currentLevel(), startTimeStampUnix);
    module->LevelEndedEvent().AddUnique(this, &MiniLogger::LevelEnded);
    module->trialEvents().TrialActiveEvent.AddUnique(this, &MiniLogger::TrialActive);
    module->trialEvents().TrialFinishedEvent.AddUnique(this, &MiniLogger::TrialFinished);
    module->itemEvents().TrialSelectedEvent.AddUnique(this, &MiniLogger::ItemSelectedListener);
}

void MiniLogger::TrialActive() {
    miniLog.StartTrial(module->activeTrialItems());
}

void MiniLogger::ItemSelectedListener(const std::string& itemLoggingName, bool) {
    miniLog.PlayerSelectedAnswer(itemLoggingName, module->trialResult(), module->trialResultBefore());
}

void MiniLogger::TrialFinished() {
    const TrialTimeCounter& times = module->trialTimeCounter();
    miniLog.TrialFinished(times.trialTime(), times.trialSelectableTime(), times.pauseTime());
}

void MiniLogger::LevelEnded() {
    miniLog.EndLevel(static_cast<float>(ModuleTime::instance()->elapsedModuleTime().TotalSeconds()));
}

}

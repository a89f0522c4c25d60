/*
 * Times each scene with stopwatches and books the result when the scene ends. Scene and pause
 * events from Game drive it: a start resets the watches, a pause switches between them, and an end
 * flushes the module time into the session and the player's analysis data. One instance is kept
 * for the whole program and must be created before instance() gives anything.
 */
#include "player/ModuleTime.h"

#include "core/run/ErrorLog.h"
#include "core/util/DateTimeExtensions.h"
#include "engine/scene/Scenes.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/SessionPlayTimes.h"
#include "player/records/AnalysisData.h"
#include "shell/GameModule.h"

namespace WendraGame {
namespace {

std::unique_ptr<ModuleTime> theInstance;

}

void ModuleTime::CreateInstance() {
    if (theInstance) return;
    theInstance = std::make_unique<ModuleTime>();
    if (const Ref<Game> game = Game::Instance()) {
        game->SceneStartedEvent.AddUnique(theInstance.get(), &ModuleTime::StartModule);
        game->SceneEndedEvent.AddUnique(theInstance.get(), &ModuleTime::EndModule);
        game->PauseEvent.AddUnique(theInstance.get(), &ModuleTime::PauseListener);
    }
    // The running scene is started by hand, because the subscription above only brings later
    // events.
    theInstance->StartModule(Scenes::Active()->name);
}

Ref<ModuleTime> ModuleTime::instance() {
    return theInstance.get();
}

void ModuleTime::StartModule(const std::string& module) {
    currentModule = module;
    currentModuleStartTimeUnix = DateTimeExtensions::UnixTimeStampMilliSeconds(DateTime::UtcNow());
    // Held until the scene ends, so that the time goes to the player who began it even if another
    // is current by then.
    currentPlayer = PlayerHandler::CurrentPlayer();
    // Both watches start the scene at zero, and just one of them runs: the pause watch if the game
    // is already paused, otherwise the module watch.
    pauseWatch.Reset();
    moduleWatch.Reset();
    (Game::Paused() ? pauseWatch : moduleWatch).Start();
}

void ModuleTime::PauseListener(bool value, PauseCause) {
    if (value) {
        moduleWatch.Stop();
        pauseWatch.Start();
        // Restarts for each pause, while pauseWatch adds them up: after pauses of 10 and 5 seconds
        // in a scene, pauseWatch shows 15 and this one 5. StartModule leaves it alone, so it
        // outlasts a change of scene.
        latestPauseWatch.Restart();
    } else {
        latestPauseWatch.Stop();
        pauseWatch.Stop();
        moduleWatch.Start();
    }
}

void ModuleTime::EndModule() {
    // Both watches stop before the flush, which reads the elapsed time more than once and must get
    // the same value each time.
    moduleWatch.Stop();
    pauseWatch.Stop();
    if (currentPlayer && moduleWatch.Elapsed().ticks > 0) FlushModuleTime();
    // Lets go of the player and keeps a second end event from booking the same time again.
    currentPlayer = nullptr;
}

void ModuleTime::FlushModuleTime() {
    const int64_t timeMS = moduleWatch.Elapsed().ticks / TimeSpan::TICKS_PER_MILLISECOND;
    ErrorLog::LogWithoutConsole(fmt::format("Module time for player {} in module {} is {:.3f} -> {}",
                                            currentPlayer->playerID(), currentModule,
                                            moduleWatch.Elapsed().TotalSeconds(), timeMS));
    // The player may have left during the scene, and the session with them.
    if (const auto& session = PlayerHandler::CurrentPlayerSessionTimes()) {
        // Level time is counted in addition to session time, not instead of it: 90,000 ms in a
        // level raise both totals by 90,000.
        if (const Ref<GameModule> module = GameModule::FindModule(); module && module->PlaysLevel())
            session->IncreaseSessionLevelPlayTime(timeMS);
        session->IncreaseSessionPlayTime(timeMS);
        ErrorLog::LogWithoutConsole("Session play time: " +
                                    TimeUnits::MSToMinSecStr(session->sessionTotalPlayTimeMS()));
    }
    if (const auto& analysis = currentPlayer->analysisData()) {
        analysis->IncreaseModuleTime(currentModule, timeMS);
        ErrorLog::LogWithoutConsole(fmt::format("Total play time: {}", analysis->TotalGameTimeSeconds()));
        // The adult's card reads the overview, which would otherwise miss every scene that ended after a level's
        // end or a selector's exit: a child who leaves through the pause menu would show no time played.
        currentPlayer->UpdateProgressOverviewTimes();
    }
}

}

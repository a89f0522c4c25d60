#include "ingame/timing/TrialTimeCounter.h"

#include "core/run/Game.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {
namespace {

void Run(Stopwatch& watch, bool running) {
    if (running)
        watch.Start();
    else
        watch.Stop();
}

}

TrialTimeCounter::TrialTimeCounter() {
    const Ref<BaseTrialGame> game = GameModule::FindModule<BaseTrialGame>();
    if (!game)
        throw InvalidOperationException(
            "TrialTimeCounter could not find BaseTrialGame, make sure <b>GameController</b>-tagged module exists!");
    TrialEvents& events = game->trialBehaviour()->trialEvents;
    events.TrialStartingEvent.AddUnique(this, &TrialTimeCounter::TrialStarting);
    events.TrialFinishedEvent.AddUnique(this, &TrialTimeCounter::TrialFinished);
    events.ItemsClickableEvent.AddUnique(this, &TrialTimeCounter::TrialItemsClickable);
    Game::Instance()->PauseEvent.AddUnique(this, &TrialTimeCounter::PauseEvent);
}

void TrialTimeCounter::TrialStarting() {
    calculatingTrialTime = true;
    trialTimeWatch.Reset();
    trialSelectableTimeWatch.Reset();
    pauseWatch.Reset();
    RunWatches();
}

void TrialTimeCounter::TrialItemsClickable(bool value) {
    calculatingActiveTime = value;
    RunWatches();
}

void TrialTimeCounter::TrialFinished() {
    calculatingTrialTime = calculatingActiveTime = false;
    RunWatches();
}

void TrialTimeCounter::PauseEvent(bool value, PauseCause) {
    paused = value;
    RunWatches();
}

void TrialTimeCounter::RunWatches() {
    Run(trialTimeWatch, calculatingTrialTime && !paused);
    Run(trialSelectableTimeWatch, calculatingTrialTime && calculatingActiveTime && !paused);
    Run(pauseWatch, calculatingTrialTime && paused);
}

}

#include "ingame/timing/TrialTimeoutBehaviour.h"

#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/routine/Time.h"
#include "engine/text/Label.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/timing/HourGlass.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {

void TrialTimeoutBehaviour::Init(const LevelSettings::TrialSettings& trialSettings) {
    timeoutValue = trialSettings.trialTimeout;
    timeoutDelay = trialSettings.trialTimeoutDelay;
    fadingText = trialSettings.fadeTexts;
    if (!trialSettings.adaptiveTimeout) return;
    timeoutAdjuster.emplace();
    baseModule->trialBehaviour()->trialEvents.TrialFinishedEvent.AddUnique(this, &TrialTimeoutBehaviour::TrialFinished);
}

void TrialTimeoutBehaviour::OnStart() {
    TrialEvents& events = baseModule->trialBehaviour()->trialEvents;
    events.TrialActiveEvent.AddUnique(this, &TrialTimeoutBehaviour::TrialActive);
    events.TrialEndingEvent.AddUnique(this, &TrialTimeoutBehaviour::TrialEnding);
    Game::Instance()->PauseEvent.AddUnique(this, &TrialTimeoutBehaviour::PauseListener);
}

void TrialTimeoutBehaviour::TrialActive() {
    trialEnded = false;
    if (fadingText) SetTextAlpha(1);
    if (timeoutAdjuster) timeoutValue = timeoutAdjuster->GetValue(baseModule->ShownTrialObjects());

    remainingDelay = timeoutDelay;
    if (timeoutDelay <= 0) return StartTimer();
    timer.Reset();
    if (baseModule->hourGlass()) baseModule->hourGlass()->SetVisible(false);
}

void TrialTimeoutBehaviour::StartTimer() {
    if (trialEnded) return;
    timer.Reset();
    if (!Game::Paused()) timer.Start();
    timerWasRunning = true;
    if (HourGlass* glass = baseModule->hourGlass()) {
        glass->StartHourglass(timeoutValue);
        glass->SetVisible(true);
    }
}

void TrialTimeoutBehaviour::OnUpdate() {
    if (baseModule->levelEnded()) return;
    if (remainingDelay > 0 && !Game::Paused()) {
        remainingDelay -= Time::unscaledDeltaTime;
        if (remainingDelay <= 0) StartTimer();
    }
    if (!timer.IsRunning()) return;

    const auto seconds = static_cast<float>(timer.ElapsedSeconds());
    HourGlass* glass = baseModule->hourGlass();
    if (glass && glass->Type == HourGlass::HourGlassType::TrialTimeout) glass->SetCurrentTime(seconds);
    if (seconds > timeoutValue)
        TimeOut(seconds);
    else if (fadingText)
        SetTextAlpha(1 - seconds / timeoutValue);
}

void TrialTimeoutBehaviour::TimeOut(float seconds) {
    Log::Info("Trial TIMEOUT {}", seconds);
    SetTextAlpha(1);
    timer.Stop();
    remainingDelay = -1;
    timerWasRunning = false;
    timeoutEvent.Raise();
}

void TrialTimeoutBehaviour::TrialEnding() {
    timerWasRunning = false;
    timer.Stop();
    trialEnded = true;
    if (baseModule->hourGlass()) baseModule->hourGlass()->SetVisible(false);
}

void TrialTimeoutBehaviour::TrialFinished() {
    timeoutAdjuster->UpdateValue(baseModule->trialResult());
}

void TrialTimeoutBehaviour::PauseListener(bool paused, PauseCause) {
    if (paused)
        timer.Stop();
    else if (timerWasRunning)
        timer.Start();
}

void TrialTimeoutBehaviour::SetTextAlpha(float alpha) {
    for (const Ref<BaseTrialObject>& object : baseModule->ShownTrialObjects())
        if (object->text) object->text->color.a = alpha;
}

}

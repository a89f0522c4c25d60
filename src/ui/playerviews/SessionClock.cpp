/*
 * Shows the current player's session progress as a clock hand, fill images and texts, and raises
 * events that tell listeners whether extras are open. OnCreate hides the object when no session
 * length is set; OnStart subscribes UpdateTimes to the player's extras lock event and runs it
 * once. Each run reads the times afresh, announces the state and then redraws, so the clock does
 * not advance by itself between runs.
 */
#include "ui/playerviews/SessionClock.h"

#include "adaptation/dimension/DimensionSettings.h"
#include "content/GameLevels.h"
#include "core/util/DateTimeExtensions.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "player/PlayerHandler.h"
#include "player/SessionPlayTimes.h"
#include "player/records/AnalysisData.h"
#include "player/records/PlayedLevels.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

WENDRA_COMPONENT(SessionClock);

namespace {

// An active dimension setting makes this false without looking at the player's levels.
bool HasPassedEveryLevel() {
    return !GameSettings::dimensionSettings->isActive &&
           PlayerHandler::CurrentPlayer()->playedLevels()->GetPassedPercentage(GameLevels::Instance()) >= 1;
}

}

void SessionClock::Describe(Description<SessionClock>& d) {
    d.Base<Component>();
    d.Field("clockHand", &SessionClock::clockHand);
    d.Field("fillImage", &SessionClock::fillImage);
    d.Field("invertedFills", &SessionClock::invertedFills);
    d.Field("tooltip", &SessionClock::tooltip);
    d.Field("sessionTimeText", &SessionClock::sessionTimeText);
    d.Field("totalTimeText", &SessionClock::totalTimeText);
    d.Field("timesReachedText", &SessionClock::timesReachedText);
    d.Field("sessionFullEvent", &SessionClock::sessionFullEvent);
    d.Field("sessionTimeReachedEvent", &SessionClock::sessionTimeReachedEvent);
    d.Field("extrasLockedEvent", &SessionClock::extrasLockedEvent);
    d.Operation("UpdateTimes", &SessionClock::UpdateTimes);
}

void SessionClock::OnCreate() {
    if (GameSettings::generalSettings.SessionLevelTimeSeconds <= 0) sceneObject->SetActive(false);
}

void SessionClock::OnStart() {
    PlayerHandler::CurrentPlayerSessionTimes()->extrasLockEvent.AddUnique(this, &SessionClock::UpdateTimes);
    UpdateTimes();
}

void SessionClock::UpdateTimes() {
    const SessionPlayTimes& times = *PlayerHandler::CurrentPlayerSessionTimes();
    const int timesFinished = times.timesFinished();
    AnnounceSessionState(timesFinished, times.extrasAvailable());
    // Nothing here hides the label again; before the first finished session it keeps the state it
    // already had.
    if (timesFinished >= 1) {
        timesReachedText->text = fmt::format("x{}", timesFinished);
        timesReachedText->sceneObject->SetActive(true);
    }
    SetPercentage(times.latestSessionPlayTimePercentage());
    sessionTimeText->text = GetTimeString(times.sessionLevelPlayTimeSeconds());
    totalTimeText->text =
        GetTimeString(TimeUnits::MSToSec(PlayerHandler::CurrentPlayer()->analysisData()->TotalLevelTimeMS()));
}

// The order decides: a player who has passed every level gets sessionFullEvent even while extras
// are locked, and without sessionTimeReachedEvent. The events are raised again on each update, so
// listeners must bear repeats.
void SessionClock::AnnounceSessionState(int timesFinished, bool extrasAvailable) const {
    if (HasPassedEveryLevel()) return sessionFullEvent.Raise();
    if (!extrasAvailable) return extrasLockedEvent.Raise();
    sessionFullEvent.Raise();
    if (timesFinished == 1) sessionTimeReachedEvent.Raise();
}

// The negative angle turns the hand clockwise: 0.25 gives -90 degrees, a fill of 0.25 and inverted
// fills of 0.75.
void SessionClock::SetPercentage(float value) {
    percentage = value;
    clockHand->SetLocalEulerAngles({0, 0, -360 * value});
    fillImage->fillAmount = value;
    for (const Ref<Image>& image : invertedFills)
        image->fillAmount = 1 - value;
}

// Fractions of a second are cut off. 3605 gives "60m 5s", since 60 minutes still count as minutes;
// 3665 gives "1h 1m 5s".
std::string SessionClock::GetTimeString(float sessionSeconds) {
    const auto wholeSeconds = static_cast<int64_t>(sessionSeconds);
    const int64_t minutes = wholeSeconds / 60;
    const int64_t seconds = wholeSeconds % 60;
    if (minutes <= 60) return fmt::format("{}m {}s", minutes, seconds);
    return fmt::format("{}h {}m {}s", minutes / 60, minutes % 60, seconds);
}

void SessionClock::OnPointerEnter(PointerEvent&) {
    tooltip->SetActive(true);
}

void SessionClock::OnPointerExit(PointerEvent&) {
    tooltip->SetActive(false);
}

}

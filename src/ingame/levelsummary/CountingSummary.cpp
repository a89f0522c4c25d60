/*
 * Slides a panel in, counts the wrong and then the right answers, and slides the panel out again.
 * Begin sets up the tallies and the first phase, and OnUpdate moves from phase to phase, calling
 * the subclass when the panel rests and when the counting is over. SkipToEnd cuts this short, and
 * CloseWhenAsked waits for okPressed before it removes the panel.
 */
#include "ingame/levelsummary/CountingSummary.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "ingame/levelsummary/AnswerTally.h"
#include "ui/input/GInput.h"

namespace WendraGame {

using enum CountingSummary::LevelSummaryPhase;

void CountingSummary::Describe(Description<CountingSummary>& d) {
    d.Field("panel", &CountingSummary::panel);
    d.Field("correctTally", &CountingSummary::correctTally);
    d.Field("wrongTally", &CountingSummary::wrongTally);
    d.Operation("ClosePressed", &CountingSummary::ClosePressed);
}

void CountingSummary::OnEnable() {
    GInput::OnEscapePressedEvent.Add(this, &CountingSummary::OnEscPressed);
}

void CountingSummary::OnDisable() {
    GInput::OnEscapePressedEvent.Remove(this);
}

bool CountingSummary::OnEscPressed() {
    ClosePressed();
    return true;
}

void CountingSummary::Begin(const LevelResultStats& resultStats, Pace countingPace) {
    // The panel's place and its parent's height are read next, so the layout has to be up to date.
    Canvas::UpdateAll();
    origPosition = panel->transform->LocalPosition();
    PlacePanel(AboveScreen());

    const int answers = resultStats.answersCorrect + resultStats.answersWrong;
    correctTally->Begin(resultStats.answersCorrect, answers);
    wrongTally->Begin(resultStats.answersWrong, answers);
    pace = countingPace;
    phase = start;
}

void CountingSummary::OnUpdate() {
    if (Input::ControlHeld() && Input::GetKeyDown(KeyCode::T)) okPressed = true;

    switch (phase) {
    case start:
        // The distance is squared: 0.001 means about 0.03 units from the goal.
        if (SlideTowards(origPosition) >= 0.001f) break;
        // Without wrong answers their phase is left out, and so is the pause after it.
        phase = wrongTally->Count() > 0 ? wrongAnswers : correctAnswers;
        OnInPosition();
        break;
    case wrongAnswers: Count(*wrongTally, pace.pauseAfterWrong, correctAnswers); break;
    case correctAnswers: Count(*correctTally, 1, feedback); break;
    case feedback:
        // Set before the call, so that OnFeedback runs once and may itself look at the phase.
        phase = end;
        OnFeedback();
        break;
    default: break;
    }
}

void CountingSummary::Count(AnswerTally& tally, float pause, LevelSummaryPhase next) {
    if (!tally.IsDone()) {
        const auto answers = static_cast<float>(correctTally->Count() + wrongTally->Count());
        // With 20 answers and a speedPerAnswer of 0.1, the count runs at 3 answers a second.
        tally.Advance((answers * pace.speedPerAnswer + 1) * Time::deltaTime);
        return;
    }
    timer += Time::deltaTime;
    if (timer <= pause) return;
    // The timer is shared by both counts, so the next one must find it at zero.
    timer = 0;
    phase = next;
}

void CountingSummary::SkipToEnd() {
    // OnInPosition is called only if the panel was still sliding; later phases have already had
    // it. OnFeedback is not called on this way.
    if (std::exchange(phase, end) == start) {
        PlacePanel(origPosition);
        OnInPosition();
    }
    correctTally->Finish();
    wrongTally->Finish();
}

RoutineHandle CountingSummary::CloseWhenAsked(float secondsToLeave) {
    return StartRoutine(WaitToClose(secondsToLeave));
}

Routine CountingSummary::WaitToClose(float secondsToLeave) {
    // Even a request to close waits until the spoken feedback has ended.
    while (!okPressed || feedbackSoundIsPlaying)
        co_await Seconds(0.25);
    // Stops OnUpdate from pulling the panel back down while Hide moves it up.
    phase = end;
    StartRoutine(Hide());
    co_await Seconds(secondsToLeave);
}

Routine CountingSummary::Hide() {
    // Speed left over from the slide down would disturb the start of the way up.
    moveInVelocity = Math::ZERO;
    while (SlideTowards(AboveScreen()) > 0.01f)
        co_await NextFrame();
    Destroy(sceneObject);
}

float CountingSummary::SlideTowards(Vec3 target) {
    // Goes on from the exact position in slidTo, not the rounded one on screen, or small steps
    // would be lost to rounding.
    PlacePanel(Math::SmoothDamp(slidTo, target, moveInVelocity, 0.25f, Time::deltaTime));
    return Math::SqrMagnitude(target - slidTo);
}

void CountingSummary::PlacePanel(Vec3 position) {
    slidTo = position;
    // In whole pixels from its place: the panel comes to rest on the screen when it is less than half a pixel from
    // there, where the move that is left could not be seen, and its picture can stand still from then on.
    const Ref<Canvas> canvas = panel->sceneObject->GetComponentInParent<Canvas>();
    const float pixels = canvas ? canvas->ScaleFactor() : 1;
    // At a scale of 2, an offset of 3.3 units is 6.6 pixels, rounded to 7 and shown as 3.5 units.
    const Vec3 offset = glm::round((position - origPosition) * pixels) / pixels;
    panel->transform->SetLocalPosition(origPosition + offset);
}

Vec3 CountingSummary::AboveScreen() const {
    return Math::UP * panel->ParentRect()->Height();
}

}

#pragma once

#include "engine/base/Color.h"
#include "engine/input/PointerEvent.h"
#include "engine/routine/Routine.h"
#include "ingame/items/objects/BaseTrialObject.h"

#include <functional>

namespace WendraGame {

class Camera;
class LetterTracingGame;
class TracePoint;

/// One of the two letters of the tracing game. It takes the finger, marks the trace points that the finger passes,
/// and once enough of the letter's weight is covered fills the letter with its colour and reports the trace. A letter
/// without points, the one that is not to be traced, reports at the first touch.
class TraceableObject : public BaseTrialObject, public DragHandler, public ClickHandler {
public:
    using TraceDelegate = std::function<void(Ref<TraceableObject>)>;

    /// The share of the summed weights that completes a letter.
    static constexpr float COMPLETION_SHARE = 0.92f;
    /// Seconds that the letter takes to fill with its colour.
    static constexpr float FILL_TIME = 0.5f;

    static void Describe(Description<TraceableObject>& d);

    bool FullyTraced() const { return fullyTraced; }
    /// Clearing it restores the letter's colour; either way a running fill stops.
    void SetFullyTraced(bool value);
    /// Back to idle: untraced and without markers, which are destroyed.
    void ResetTrace();
    void ResetTrialObject() override;

    bool TextEnabled() const override;
    void SetTextEnabled(bool value) override;

    /// The world point under a screen point, in the plane z = 0; the origin without a camera.
    Vec3 GetWorldPos(Vec2 screenPoint) const;

    void OnDragPrepared(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;

    Color filledColor = Color::WHITE;
    /// The game's marker list of this side; the game owns it.
    std::vector<Ref<TracePoint>>* Points = nullptr;
    bool IsClickable = true;
    Ref<LetterTracingGame> Game;
    TraceDelegate OnTraceCompleted;

protected:
    void Activate() override { IsClickable = true; }
    void Disable() override { IsClickable = false; }

private:
    void OnCreate() override;
    void OnDestroy() override;

    void HandleTracing(Vec2 screenPoint);
    /// Marks the untraced points within reach of the samples from the previous point up to, not including, p1.
    void MarkPointsAlong(Vec3 p1);
    bool EnoughCovered() const;
    Routine FillAnim();
    void StopFill();

    bool fullyTraced = false;
    Vec3 prevPoint{0};
    Ref<Camera> mainCam;
    Ref<Label> textLabel;
    Color origFaceColor = Color::WHITE;
    RoutineHandle fillRoutine;
    bool isTracing = false;
};

}

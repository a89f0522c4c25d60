#include "engine/canvas/widgets/ScrollView.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {
namespace {

/// Lengths and speeds below these count as none, in canvas units.
constexpr float NEGLIGIBLE_LENGTH = 0.01f;
constexpr float NEGLIGIBLE_SPEED = 1;
/// An overshoot that the spring has taken back to within this, in units of the canvas (under half a pixel on a screen
/// up to twice the canvas's height), is taken back whole: the spring only ever nears its rest, and content that creeps
/// on by a fraction of a pixel for half a second more would be drawn anew on every frame of it for nothing.
constexpr float NEGLIGIBLE_OVERSHOOT = 0.25f;
/// How quickly the velocity follows a drag, per second.
constexpr float DRAG_SMOOTHING = 20;
constexpr float MIN_HANDLE_SIZE = 0.08f;

/// How far content follows a drag that goes `overshoot` past its end: ever less, and never a whole view.
float Stretch(float overshoot, float viewLength) {
    return viewLength > 0 ? overshoot * viewLength / (std::abs(overshoot) + 2 * viewLength) : 0;
}

}

WENDRA_COMPONENT(ScrollView);

void ScrollView::Describe(Description<ScrollView>& d) {
    d.Requires<RectTransform>();
    d.Field("content", &ScrollView::content);
    d.Field("viewport", &ScrollView::viewport);
    d.Field("horizontal", &ScrollView::horizontal);
    d.Field("vertical", &ScrollView::vertical);
    d.Field("movement", &ScrollView::movement);
    d.Field("elasticity", &ScrollView::elasticity);
    d.Field("inertia", &ScrollView::inertia);
    d.Field("decelerationRate", &ScrollView::decelerationRate);
    d.Field("scrollSensitivity", &ScrollView::scrollSensitivity);
    d.Field("horizontalScrollbar", &ScrollView::horizontalScrollbar);
    d.Field("verticalScrollbar", &ScrollView::verticalScrollbar);
    d.Field("onValueChanged", &ScrollView::onValueChanged);
}

void ScrollView::OnWired() {
    if (!viewport) viewport = sceneObject->GetOrAddComponent<RectTransform>();
}

void ScrollView::OnEnable() {
    laidOut = false;
    if (horizontalScrollbar) horizontalScrollbar->onValueChanged.AddUnique(this, &ScrollView::SetHorizontalPosition);
    if (verticalScrollbar) verticalScrollbar->onValueChanged.AddUnique(this, &ScrollView::SetVerticalPosition);
}

void ScrollView::OnDisable() {
    if (horizontalScrollbar) horizontalScrollbar->onValueChanged.RemoveAll(this);
    if (verticalScrollbar) verticalScrollbar->onValueChanged.RemoveAll(this);
    draggingPointer.reset();
    StopMovement();
}

Rect ScrollView::InViewport(const RectTransform& rect) const {
    // Through the local poses, which stay usable while a dialog is scaled to nothing.
    Vec3 low(rect.LocalRect().Min(), 0);
    Vec3 high(rect.LocalRect().Max(), 0);
    for (Ref<Transform> step = rect.transform; step && step != viewport->transform; step = step->Parent()) {
        low = low * step->LocalScale() + step->LocalPosition();
        high = high * step->LocalScale() + step->LocalPosition();
    }
    return Rect::FromMinMax(glm::min(low, high), glm::max(low, high));
}

/// Content smaller than the view counts as filling it, and rests on the side that its pivot is on.
Rect ScrollView::ContentBox() const {
    const Rect box = InViewport(*content);
    const Vec2 lacking = glm::max(viewport->Size() - box.Size(), 0.0f);
    return Rect::FromMinMax(box.Min() - lacking * content->Pivot(), box.Max() + lacking * (1.0f - content->Pivot()));
}

/// How far the content would be past its ends after that shift.
Vec2 ScrollView::Overshoot(Vec2 shift) const {
    if (movement == ScrollMovement::Unrestricted) return {};
    const Rect box = ContentBox();
    const Rect view = viewport->LocalRect();
    const Vec2 past = glm::max(box.Min() + shift - view.Min(), 0.0f) + glm::min(box.Max() + shift - view.Max(), 0.0f);
    return past * glm::step(NEGLIGIBLE_LENGTH, glm::abs(past)) * FreeAxes();
}

Vec2 ScrollView::NormalizedPosition() const {
    if (!content) return {};
    const Rect box = ContentBox();
    const Vec2 hidden = box.Size() - viewport->Size();
    const Vec2 passed = viewport->LocalRect().Min() - box.Min();
    Vec2 position;
    for (const Axis axis : {HORIZONTAL, VERTICAL})
        position[axis] =
            hidden[axis] > NEGLIGIBLE_LENGTH ? passed[axis] / hidden[axis] : passed[axis] > NEGLIGIBLE_LENGTH;
    return position;
}

void ScrollView::SetNormalizedPosition(Vec2 value) {
    SetPosition(HORIZONTAL, value.x);
    SetPosition(VERTICAL, value.y);
}

void ScrollView::SetPosition(Axis axis, float value) {
    if (!content || !std::isfinite(value)) return;
    Layout::Update(*sceneObject);
    const Rect box = ContentBox();
    Vec2 shift;
    shift[axis] = (viewport->LocalRect().Min() - value * (box.Size() - viewport->Size()) - box.Min())[axis];
    if (std::abs(shift[axis]) < NEGLIGIBLE_LENGTH) return;
    velocity[axis] = 0;
    MoveContent(shift);
    ReportMove();
}

void ScrollView::Reveal(const RectTransform& item) {
    const Rect box = InViewport(item);
    const Rect view = viewport->LocalRect();
    const Vec2 shift = (glm::max(view.Min() - box.Min(), 0.0f) + glm::min(view.Max() - box.Max(), 0.0f)) * FreeAxes();
    MoveContent(shift - Overshoot(shift));
}

void ScrollView::MoveContent(Vec2 shift) {
    if (shift != Vec2()) content->SetAnchoredPosition(content->AnchoredPosition() + shift);
}

void ScrollView::OnBeginDrag(PointerEvent& event) {
    if (!content || draggingPointer) return;
    draggingPointer = event.pointerId;
    dragStartPoint = viewport->ScreenToLocal(event.position - event.delta);
    dragStartPosition = lastFramePosition = content->AnchoredPosition();
}

void ScrollView::OnDrag(PointerEvent& event) {
    if (draggingPointer != event.pointerId) return;
    const Vec2 wanted = dragStartPosition + viewport->ScreenToLocal(event.position) - dragStartPoint;
    Vec2 shift = (wanted - content->AnchoredPosition()) * FreeAxes();
    const Vec2 overshoot = Overshoot(shift);
    shift -= overshoot;
    if (movement == ScrollMovement::Elastic)
        shift += Vec2(Stretch(overshoot.x, viewport->Width()), Stretch(overshoot.y, viewport->Height()));
    MoveContent(shift);
}

void ScrollView::OnEndDrag(PointerEvent& event) {
    if (draggingPointer == event.pointerId) draggingPointer.reset();
}

void ScrollView::OnScroll(PointerEvent& event) {
    if (!content) return;
    const Vec2 notches = vertical ? event.scrollDelta : Vec2(event.scrollDelta.x - event.scrollDelta.y, 0);
    const Vec2 shift = -notches * scrollSensitivity * FreeAxes();
    StopMovement();
    MoveContent(shift - Overshoot(shift));
}

void ScrollView::OnLateUpdate() {
    const float seconds = Time::unscaledDeltaTime;
    if (!content || seconds <= 0) return;
    // Content that has not been laid out yet would be pulled about for ends that it does not have.
    if (!std::exchange(laidOut, true)) Canvas::UpdateAll();
    if (!draggingPointer) {
        Coast(seconds);
    } else if (inertia) {
        const Vec2 position = content->AnchoredPosition();
        velocity = Math::Lerp(velocity, (position - lastFramePosition) / seconds, seconds * DRAG_SMOOTHING);
        lastFramePosition = position;
    }
    UpdateScrollbar(horizontalScrollbar, HORIZONTAL);
    UpdateScrollbar(verticalScrollbar, VERTICAL);
    ReportMove();
}

void ScrollView::Coast(float seconds) {
    const Vec2 overshoot = Overshoot();
    Vec2 shift;
    for (const Axis axis : {HORIZONTAL, VERTICAL}) {
        float& speed = velocity[axis];
        if (movement == ScrollMovement::Elastic && overshoot[axis] != 0) {
            shift[axis] = Math::SmoothDamp(0.0f, -overshoot[axis], speed, elasticity, seconds);
            if (std::abs(overshoot[axis] + shift[axis]) < NEGLIGIBLE_OVERSHOOT) {
                shift[axis] = -overshoot[axis];
                speed = 0;
            }
        } else {
            speed *= inertia ? std::pow(decelerationRate, seconds) * FreeAxes()[axis] : 0;
            if (!(std::abs(speed) >= NEGLIGIBLE_SPEED)) speed = 0;
            shift[axis] = speed * seconds;
        }
    }
    if (movement == ScrollMovement::Clamped) {
        const Vec2 blocked = Overshoot(shift);
        shift -= blocked;
        velocity *= Vec2(blocked.x == 0, blocked.y == 0);
    }
    MoveContent(shift);
}

void ScrollView::UpdateScrollbar(Ref<Scrollbar> bar, Axis axis) {
    if (!bar) return;
    const float length = ContentBox().Size()[axis];
    const float shown = viewport->Size()[axis];
    bar->sceneObject->SetActive(length > shown + NEGLIGIBLE_LENGTH);
    bar->size = length > 0 ? std::max(shown / length, MIN_HANDLE_SIZE) : 1;
    bar->SetValueWithoutNotify(NormalizedPosition()[axis]);
}

void ScrollView::ReportMove() {
    const Vec2 position = NormalizedPosition();
    if (std::exchange(reportedPosition, position) != position) onValueChanged.Raise(position);
}

}

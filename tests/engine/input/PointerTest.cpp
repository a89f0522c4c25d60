/*
 * Feeds mouse, touch and key input through the harness and checks which handlers are called, and
 * in what order. Probe components add a word to one shared string for each event they get, and
 * Taken hands that string over and empties it, so an expected text covers just what happened since
 * the last Taken. The scene puts canvas graphics and colliders before one camera, so the tests can
 * tell which of them a pointer reaches.
 */
#include "engine/input/Pointer.h"
#include "engine/Engine.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/Raycaster.h"
#include "support/Harness.h"

#include <gmock/gmock.h>

namespace WendraGame {
namespace {

// Shared by the probes of all objects, so the order of events across objects shows in it.
std::string trace;

/// Notes each event it gets as " Object.event".
class Probe : public Component, public PressHandler, public ClickHandler, public DropHandler, public MouseHandler {
public:
    void OnPointerDown(PointerEvent&) override { Note("down"); }
    void OnPointerUp(PointerEvent&) override { Note("up"); }
    void OnPointerClick(PointerEvent& event) override { Note(fmt::format("click{}", event.clickCount)); }
    void OnDrop(PointerEvent& event) override { Note("drop" + event.dragged->name); }
    void OnMouseDown() override { Note("mouseDown"); }
    void OnMouseClick() override { Note("mouseClick"); }
    void OnMouseUp() override { Note("mouseUp"); }

    void Note(const std::string& event) { trace += " " + sceneObject->name + "." + event; }
};

class DragProbe : public Component, public DragHandler {
public:
    bool cancelsClick = false;

    void OnBeginDrag(PointerEvent& event) override {
        trace += fmt::format(" begin{}", event.pointerId);
        // This can clear the flag but not set it: with cancelsClick false, the event keeps the
        // value it came with.
        event.eligibleForClick &= !cancelsClick;
    }
    void OnEndDrag(PointerEvent&) override { trace += " end"; }
};

class HoverProbe : public Component, public HoverHandler {
public:
    void OnPointerEnter(PointerEvent&) override { trace += " enter"; }
    void OnPointerExit(PointerEvent&) override { trace += " exit"; }
};

class PointerTest : public testing::Test {
protected:
    PointerTest() {
        // Panel is 100 high and masks its children, so the upper half of A, which is 200 high, is
        // cut off. Icon has no probe, so its events can show up only on a parent. Flat and Solid
        // overlap at the middle of the screen, with Flat nearer to the camera.
        harness.StartSceneText(R"(
- {name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {orthographic: true}, ColliderRaycaster: {}}
- {name: Flat, BoxCollider2D: {size: [1, 1]}}
- {name: Solid, position: [0.5, 0, 3], BoxCollider: {size: [2, 1, 1]}}
- name: Canvas
  Canvas: {}
  children:
    - name: Panel
      RectTransform: {anchor: BottomLeft, size: [400, 100]}
      Mask: {}
      children:
        - {name: A, RectTransform: {anchor: BottomLeft, size: [100, 200]}, Image: {}, children: [{name: Icon, Image: {}}]}
        - {name: B, RectTransform: {anchor: BottomRight, size: 100}, Image: {}}
    - {name: Cover, active: false, Image: {}, CanvasGroup: {}}
    - {name: Caption, CanvasLabel: {text: A label with nothing to do}}
)");
        for (const char* name : {"A", "B", "Flat", "Solid"})
            harness.Find(name)->AddComponent<Probe>();
    }

    std::string Taken() { return std::exchange(trace, ""); }

    static constexpr Vec2 A{50, 50};
    static constexpr Vec2 B{350, 50};
    static constexpr Vec2 MIDDLE{640, 360};

    Harness harness;
};

TEST_F(PointerTest, ClicksTravelUpFromTheGraphicAreCountedAndStopAtMasks) {
    harness.Click(A);
    harness.Click(A);
    EXPECT_EQ(Taken(), " A.down A.up A.click1 A.down A.up A.click2");
    // The pause lets the row of clicks lapse, so the next one counts as 1 again and not as 3.
    harness.Run(0.5);
    harness.Tap(A);
    // This point is inside A's 200 units of height but above the mask's 100, so it adds nothing to
    // the trace. The click sent straight to B comes without a down or an up.
    harness.Click(Vec2(50, 150));
    EventSystem::Click(harness.Find("B"));
    EXPECT_EQ(Taken(), " A.down A.up A.click1 B.click1");
}

TEST_F(PointerTest, ADragEndsWithClickThenDropThenEnd) {
    const Ref<DragProbe> drag = harness.Find("A")->AddComponent<DragProbe>();
    // Five pixels are still a click; the 30 of the next drag are enough to begin one.
    harness.Drag(A, A + Vec2(5, 0));
    EXPECT_EQ(Taken(), " A.down A.up A.click1");
    harness.Run(0.5);
    harness.Drag(A, A + Vec2(30, 0));
    EXPECT_EQ(Taken(), " A.down begin-1 A.up A.click1 A.dropA end");
    harness.Drag(A, B);
    EXPECT_EQ(Taken(), " A.down begin-1 A.up B.dropA end");
    // Clearing the flag takes away the click alone: the drop and the end of the drag still come.
    drag->cancelsClick = true;
    harness.Drag(A, A + Vec2(30, 0));
    EXPECT_EQ(Taken(), " A.down begin-1 A.up A.dropA end");
}

TEST_F(PointerTest, AParentThatDragsTakesThePressAndEachFingerHasItsOwn) {
    harness.Find("Panel")->AddComponent<DragProbe>();
    Input::FeedTouch(71, TouchPhase::Began, B);
    Input::FeedTouch(42, TouchPhase::Began, A);
    Input::FeedTouch(42, TouchPhase::Moved, A + Vec2(30, 0));
    harness.Step(2);
    // Here the dragged object is Panel, not the pressed A, so A gets its up before the drag
    // begins. The number in the trace is 1, not the 42 that was fed: pointers have ids of their
    // own.
    EXPECT_EQ(Taken(), " B.down A.down A.up begin1");
    Input::FeedTouch(71, TouchPhase::Ended, B);
    Input::FeedTouch(42, TouchPhase::Canceled, A);
    harness.Step();
    // The cancelled finger ends its drag without a drop, while the other finger's press lives on
    // to its click.
    EXPECT_EQ(Taken(), " B.up B.click1 end");
    EXPECT_FALSE(Input::MousePresent());
}

TEST_F(PointerTest, HoverCoversAnObjectAndItsChildren) {
    harness.Find("Panel")->AddComponent<HoverProbe>();
    // Going from A to B stays within Panel, so there is one enter, and the exit comes at the third
    // point.
    for (const Vec2& point : {A, B, MIDDLE})
        harness.MoveMouse(point);
    EXPECT_EQ(Taken(), " enter exit");
}

TEST_F(PointerTest, AStillPointerFindsWhatCameUnderItSoonAndAPressWhatIsUnderItThen) {
    harness.Find("A")->AddComponent<HoverProbe>();
    harness.MoveMouse(A);
    EXPECT_EQ(Taken(), " enter");
    const Ref<SceneObject> cover = FindComponent<CanvasGroup>(Inactive::Include)->sceneObject;
    cover->SetActive(true);
    // The pointer has not moved since the cover appeared, yet the press lands on the cover: A gets
    // an exit and no down.
    harness.Click(A);
    EXPECT_EQ(Taken(), " exit");
    cover->SetActive(false);
    // Nothing is pressed or moved here, so the enter depends on the repeated look; the extra frame
    // makes sure that it has come due.
    harness.Run(Pointer::LOOK_AGAIN_SECONDS + Engine::DRIVEN_FRAME_SECONDS);
    EXPECT_EQ(Taken(), " enter");
    harness.Click(A);
    EXPECT_EQ(Taken(), " A.down A.up A.click1");
}

TEST_F(PointerTest, TheNearestColliderIsHitUnlessTheCanvasIsInTheWay) {
    harness.Click(MIDDLE);
    EXPECT_EQ(Taken(), " Flat.down Flat.mouseDown Flat.up Flat.click1 Flat.mouseClick Flat.mouseUp");
    FindComponent<ColliderRaycaster>()->SetEnabled(false);
    // Without the raycaster the pointer events stop, but the mouse callbacks go on. The press is
    // on Solid beyond Flat's edge and the release over Flat, so Solid gets its mouseUp and no
    // mouseClick.
    harness.Drag(MIDDLE + Vec2(300, 0), MIDDLE);
    EXPECT_EQ(Taken(), " Solid.mouseDown Solid.mouseUp");

    const Ref<CanvasGroup> cover = FindComponent<CanvasGroup>(Inactive::Include);
    cover->sceneObject->SetActive(true);
    harness.Tap(MIDDLE);
    EXPECT_EQ(Taken(), "");
    cover->blocksRaycasts = false;
    harness.Tap(harness.Find("Flat"));
    EXPECT_EQ(Taken(), " Flat.mouseDown Flat.mouseClick Flat.mouseUp");
}

TEST_F(PointerTest, KeysAndTypedCharactersLastOneFrame) {
    Input::FeedKey(KeyCode::A, true);
    Input::FeedText("ä");
    Input::FeedKey(KeyCode::Backspace, true);
    harness.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_EQ(Input::InputString(), "ä\b");
    // A second press of a key that is still held is not a new one, so GetKeyDown stays false while
    // the axis still reads the key.
    Input::FeedKey(KeyCode::A, true);
    harness.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
    EXPECT_EQ(Input::InputString(), "");
    Input::FeedReleaseAll();
    harness.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::AnyKey());
}

}
}

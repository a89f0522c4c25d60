/*
 * Drives a draggable button with a simulated mouse and checks where it ends up, its place among
 * its siblings and which of its events fire. The fixture counts clicks, drag starts and drops, so
 * a test can tell a tap from a drag.
 */
#include "economy/inventory/DraggableButton.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace WendraGame {
namespace {

// Handle comes before Other, so its sibling index starts at 0, and a move to the top shows as 1.
constexpr const char* SCENE = R"(
- name: Canvas
  Canvas: {}
  children:
    - name: Area
      RectTransform: {size: [900, 600]}
      children:
        - name: Handle
          RectTransform: {at: [-200, 0], size: 120}
          Image: {}
          DraggableButton: {rectParent: Area}
        - name: Other
          RectTransform: {at: [250, 0], size: 120}
          Image: {}
)";

struct DraggableButtonTest : testing::Test {
    DraggableButtonTest() {
        harness.StartSceneText(SCENE);
        harness.Step();
        handle = harness.Find("Handle")->GetComponent<DraggableButton>();
        handle->onClick.Add([this] { ++clicks; });
        handle->OnDragBegin().Add([this] { ++begins; });
        handle->OnDrop().Add([this] { ++drops; });
    }

    Vec2 Middle() const { return harness.ScreenPointOf(handle->sceneObject); }

    // Declared first, so it is built before the handle and destroyed after it.
    Harness harness;
    Ref<DraggableButton> handle;
    int clicks = 0;
    int begins = 0;
    int drops = 0;
};

TEST_F(DraggableButtonTest, ADragCarriesItOnTopOfTheOthersAndIsNoTap) {
    harness.Click(handle->sceneObject);
    EXPECT_EQ(clicks, 1);

    // Picked up off its middle, it keeps to the pointer from where the drag began.
    const Vec2 start = Middle();
    // The pointer travels 200 across, but the drag begins only at the first move, 20 along, and
    // the handle follows from there: 200 - 20 = 180. Down, the full 90 count.
    const Vec2 grip = start + Vec2(30, -20);
    harness.MouseDown(grip);
    harness.MoveMouse(grip + Vec2(20, 0));
    ASSERT_TRUE(handle->IsDragging());
    harness.MoveMouse(grip + Vec2(110, 40));
    harness.MoveMouse(grip + Vec2(200, 90));
    harness.MouseUp();
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(clicks, 1) << "a drag does not press it";
    EXPECT_NEAR(Middle().x, start.x + 180, 1);
    EXPECT_NEAR(Middle().y, start.y + 90, 1);
    EXPECT_EQ(handle->sceneObject->SiblingIndex(), 1) << "drawn over the others";
    EXPECT_FALSE(handle->IsDragging());
}

TEST_F(DraggableButtonTest, WithDraggingOffOrWhileItCannotBePressedNothingMoves) {
    for (const bool switchedOff : {true, false}) {
        SCOPED_TRACE(switchedOff ? "dragging off" : "not interactable");
        // One flag sets both switches oppositely, so each round has a single reason for the handle
        // to stay put.
        handle->dragEnabled = !switchedOff;
        handle->SetInteractable(switchedOff);
        const Vec2 start = Middle();
        harness.Drag(start, start + Vec2(150, 0));
        EXPECT_EQ(Middle(), start);
        EXPECT_EQ(begins + drops, 0);
        EXPECT_EQ(handle->sceneObject->SiblingIndex(), 0);
    }
    // Without dragging it is a plain button.
    handle->dragEnabled = false;
    handle->SetInteractable(true);
    // The loop leaves the number of clicks unchecked, so the tap is counted from here.
    const int before = clicks;
    harness.Click(handle->sceneObject);
    EXPECT_EQ(clicks, before + 1);
}

}
}

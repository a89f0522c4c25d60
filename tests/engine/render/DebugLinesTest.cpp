/*
 * Draws debug lines over a small scene and reads single pixels back from screenshots to see where
 * and for how long they show. Each reading takes a screenshot of its own, while Run and Step move
 * time on between readings. The fixture loads the scene before each test and switches the view off
 * after it.
 */
#include "engine/render/DebugLines.h"
#include "engine/render/Picture.h"
#include "engine/render/Rendering.h"
#include "support/Harness.h"

#include <gmock/gmock.h>

namespace WendraGame {
namespace {

/// A view of 200x200 pixels from -1 to 1, so that a unit is 100 pixels, of a red square a unit wide.
constexpr std::string_view SCENE = R"(
- {name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {orthographic: true, backgroundColor: black}}
- {name: Red, SpriteRenderer: {sprite: builtin/square, color: "#F00"}}
)";

class DebugLinesView : public testing::Test {
protected:
    DebugLinesView() { harness.StartSceneText(std::string(SCENE)); }
    // The switch is static and would outlast the fixture, yet the first test expects the view to
    // be off at its start.
    ~DebugLinesView() override { DebugLines::Show(false); }

    /// The colour on the screen at a point of the world.
    static Color32 At(float x, float y) {
        // The world's origin is pixel (100, 100), so (0.9, 0) reads pixel (190, 100). This holds
        // only for the harness's 200x200 screen.
        return Color32::From(Rendering::Screenshot().At(100 + x * 100, 100 + y * 100));
    }

    Harness harness{200, 200};
};

const Color32 GREEN = Color32::From(Color::GREEN);
const Color32 RED = Color32::From(Color::RED);
const Color32 BLACK = Color32::From(Color::BLACK);

TEST_F(DebugLinesView, ALineShowsOverTheSceneForItsTimeAndOnlyWhileTheViewIsOn) {
    DebugLines::Draw({-0.8f, 0, 0}, {0.8f, 0, 0}, Color::GREEN, 1);
    EXPECT_TRUE(DebugLines::Lines().empty()) << "the view is off at the start, and keeps nothing";
    EXPECT_EQ(At(0, 0), RED);

    DebugLines::Show(true);
    DebugLines::Draw({-0.8f, 0, 0}, {0.8f, 0, 0}, Color::GREEN, 1);
    EXPECT_EQ(At(0, 0), GREEN) << "over the square";
    EXPECT_EQ(At(-0.7f, 0), GREEN) << "over the background";
    // Five pixels above the line, still inside the square, which reaches 50 pixels from the
    // centre.
    EXPECT_EQ(At(0, 0.05f), RED) << "two pixels wide";
    EXPECT_EQ(At(0.9f, 0), BLACK) << "it ends at its point";
    harness.Run(0.9);
    EXPECT_EQ(At(0, 0), GREEN);
    // 1.1 seconds in all, past the line's one second.
    harness.Run(0.2);
    EXPECT_EQ(At(0, 0), RED) << "gone after its second";
    EXPECT_TRUE(DebugLines::Lines().empty());

    DebugLines::Draw({0, -0.8f, 0}, {0, 0.8f, 0}, Color::GREEN);
    // Above the square's top edge at 0.5, so black returns once the line is gone.
    EXPECT_EQ(At(0, 0.7f), GREEN) << "a line without a time is in the next picture";
    harness.Step();
    EXPECT_EQ(At(0, 0.7f), BLACK) << "and only in that one";

    // Five seconds long, so running out of time cannot explain its absence below.
    DebugLines::Draw({-0.8f, 0, 0}, {0.8f, 0, 0}, Color::GREEN, 5);
    DebugLines::Show(false);
    EXPECT_EQ(At(0, 0), RED) << "hiding the view forgets the lines";
    DebugLines::Show(true);
    EXPECT_EQ(At(0, 0), RED);
}

TEST_F(DebugLinesView, ALineReachingBehindTheCameraIsLeftOut) {
    DebugLines::Show(true);
    // Passes the camera's depth of -10. Seen end on, it would colour the centre pixel if it were
    // drawn.
    DebugLines::Draw({0, 0, 0}, {0, 0, -20}, Color::GREEN, 1);
    DebugLines::Draw({-0.8f, 0.5f, 0}, {0.8f, 0.5f, 0}, Color::GREEN, 1);
    EXPECT_EQ(At(0, 0), RED);
    EXPECT_EQ(At(0, 0.5f), GREEN);
}

}
}

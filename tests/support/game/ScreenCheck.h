#pragma once

#include "core/GameID.h"
#include "engine/base/Math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace WendraGame {

/// What a parent sees at a glance on whatever the canvases show now, each fault a test failure: a raw text key,
/// letters that leave the screen or their own box, letters that run into other letters, letters with less than 7:1
/// contrast to the plain face they are printed on, and a button smaller than 64 units (pixels at 1280x720). Text
/// that a scroll view has moved out of sight, and letters with a rim of their own, are passed over where they
/// cannot be judged.
/// Rolling text may reach past the screen's edges.
enum class Edges { Hold, MayBePassed };
void ExpectTidyScreen(Vec2 screenSize, const std::string& where, Edges edges = Edges::Hold);

/// An edition on a screen of one shape, for tests that go through every screen.
struct ScreenShape {
    const char* name;
    GameID edition;
    int width, height;
};

/// Both editions at 4:3, 16:9 and 20:9.
inline auto EveryEditionAndShape() {
    return testing::Values(ScreenShape{"fi-4x3", GameID::Pimora, 1024, 768},
                           ScreenShape{"fi-16x9", GameID::Pimora, 1280, 720},
                           ScreenShape{"fi-20x9", GameID::Pimora, 1600, 720},
                           ScreenShape{"en-4x3", GameID::WendraLearnEditable, 1024, 768},
                           ScreenShape{"en-16x9", GameID::WendraLearnEditable, 1280, 720},
                           ScreenShape{"en-20x9", GameID::WendraLearnEditable, 1600, 720});
}

inline std::string ShapeName(const testing::TestParamInfo<ScreenShape>& info) {
    std::string name = info.param.name;
    std::ranges::replace(name, '-', '_');
    return name;
}

/// Where the rectangle is on the screen, in pixels from the bottom left corner.
Rect ScreenRectOf(const class RectTransform& rect);

/// The share of the screen's height that a capital of a label among the scene's objects takes, as the main camera
/// shows it. A capital is 0.71 of the em high.
float CapitalShare(class Label& label);

/// The contrast of two colours as the web's accessibility rules define it, from 1 to 21.
float ContrastRatio(struct Color a, struct Color b);

/// How many pixels of two pictures of one size differ by more than `step` (of 255) in a colour channel.
int PixelsDifferingByMoreThan(const struct Picture& a, const struct Picture& b, int step);

/// The screen as it is drawn when the camera draws itself what its still background stands for.
struct Picture ScreenshotDrawnWhole(class Camera& camera);

/// At 4:3, 16:9 and 20:9: the frame shown from the still backdrop's picture is what its layers would paint
/// themselves, within `step`/255 but for at most `differingPixels`, and the layers do not draw themselves meanwhile.
/// Steps the game after each look, so that the picture is painted again.
void ExpectTheStillPictureIsWhatItsLayersPaint(class Harness& harness, class StillBackdrop& still,
                                               int differingPixels = 0, int step = 1);

/// At 800x600, 1600x720 and 1280x720, after half a second of drawn frames: the graphics are drawn from their picture,
/// and that frame is what they draw live within 2/255 (blending them into a clear picture first rounds each channel to
/// 8 bits once more).
void ExpectTheStillGraphicsLookAsDrawnLive(class Harness& harness, class StillGraphics& graphics);

/// At 800x600 and 1280x720, over a second of play: every tenth frame that starts from the still scenery's picture is
/// what the scene drawn whole shows, the smoothed edges of meshes included, within `step`/255 but for at most
/// `differingPixels`.
void ExpectTheStillSceneryLooksAsDrawnWhole(class Harness& harness, int differingPixels = 0, int step = 3);

}

/*
 * Clamps the pointer to the screen's rectangle before converting it, so both functions work from a
 * point on the edge when it has left the window.
 */
#include "ui/visuals/cameras/CameraExtensions.h"

#include "engine/canvas/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace WendraGame::CameraExtensions {
namespace {

Vec2 PointerOnScreen() {
    return glm::clamp(Input::MousePosition(), Vec2(0), Vec2(Screen::Width(), Screen::Height()));
}

}

Vec3 MouseToWorldPoint(const Camera& camera, float z) {
    // Only not-a-number is replaced; negative distances pass through unchanged.
    return camera.ScreenToWorldPoint({PointerOnScreen(), std::isnan(z) ? 0 : z});
}

Vec2 MouseToPointInRectangle(const RectTransform& rectangle) {
    return rectangle.ScreenToLocal(PointerOnScreen());
}

}

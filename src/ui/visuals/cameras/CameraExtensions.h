#pragma once

#include "engine/base/Math.h"

namespace WendraGame {

class Camera;
class RectTransform;

/// Where the pointer is. A pointer outside the window counts as being on its edge.
namespace CameraExtensions {

/// `z` is the distance in front of the camera; not-a-number counts as 0.
Vec3 MouseToWorldPoint(const Camera& camera, float z = 0);
/// In the rectangle's own space, seen through the camera of its canvas.
Vec2 MouseToPointInRectangle(const RectTransform& rectangle);

}

}

#pragma once

#include "engine/input/PointerEvent.h"

#include <vector>

namespace WendraGame {

class Canvas;
class Painter;
class SceneObject;

/// The two walks over the objects of a canvas. Both leave out inner canvases that sort themselves.
namespace CanvasTree {

/// With `only`, draws nothing but the graphics on and below that object.
void Draw(const Canvas& canvas, Painter& painter, const SceneObject* only = nullptr);
/// Appends the graphics under the point, frontmost first.
void Cast(const Canvas& canvas, Vec2 screenPoint, std::vector<PointerHit>& hits);

}

}

#pragma once

#include "engine/canvas/layout/LayoutElement.h"

/// Runs the layout groups and size fitters. They settle by themselves before each frame is drawn.
namespace WendraGame::Layout {

/// Lays out the object and everything below it at once, and puts back children that were moved out of place.
void Rebuild(Ref<SceneObject> root);
/// As Rebuild, but a group whose result has not changed leaves its children where they are.
void Update(SceneObject& root);

/// What the object asks for: its layout element's values, else its rectangle's own size, else its content's.
LayoutSize SizeOf(const RectTransform& rect, Axis axis);

}

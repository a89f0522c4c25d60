#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <vector>

namespace WendraGame {

class Camera;
class Painter;

/// A box in world space, by its centre and half its size on each axis.
struct DebugBox {
    static void Describe(Description<DebugBox>& d);

    Vec3 center{0};
    Vec3 halfSize{0};
};

/// For developers: outlines its object's renderer, while that is enabled, and the boxes it lists, over the game's
/// picture, every frame while its object is active and the bounds view is on. The view is off at the start, and a
/// release build never shows it. A sprite's outline is drawn in `color`, any other renderer's in black; the listed
/// boxes in `color`.
class DrawDebugBounds : public Component {
public:
    static void Describe(Description<DrawDebugBounds>& d);

    /// Shows or hides every outline, and the debug lines with them. It does nothing in a release build.
    static void ToggleView();
    static bool ViewShown() { return overlay != 0; }

    std::vector<DebugBox> bounds;
    Color color = Color::CYAN;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Each box as its twelve edges, through every camera that shows the object's layer.
    static void DrawAll(Painter& painter);
    void DrawBox(Painter& painter, const Camera& camera, Vec3 center, Vec3 halfSize, Color edgeColor) const;

    static inline int overlay = 0;
    static inline std::vector<DrawDebugBounds*> shown;
};

}

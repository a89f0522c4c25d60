#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Camera;
class Renderer;

/// Keeps a background fitted to the view of an orthographic camera at the origin. A picture covers the view in its own
/// proportions, cut at the top or the sides; any other renderer is taken for a gradient and stretched.
class ModuleBackground : public Component {
public:
    static void Describe(Description<ModuleBackground>& d);

    void AdjustBackground();

    /// The main camera unless another is named.
    Ref<Camera> orthoCam;
    /// The part of the view that a gradient covers, from 0 to 1.
    Vec2 gradientAreaMin{0, 0};
    Vec2 gradientAreaMax{1, 1};
    /// Otherwise a picture stands on the bottom edge of the view.
    bool centered = false;
    bool LockBackground = false;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override { AdjustBackground(); }
    void FitPicture(Vec2 size, Vec2 view);
    void FitGradient(Vec2 view);

    Ref<Renderer> renderer;
};

}

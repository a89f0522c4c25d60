#pragma once

#include "engine/base/Enum.h"
#include "engine/canvas/RectTransform.h"
#include "engine/input/Raycaster.h"
#include "engine/render/Renderer.h"

namespace WendraGame {

/// Overlay: over all cameras, and its world units are screen pixels. Camera: fills a camera's view, sorted among
/// what that draws. World: an ordinary flat object.
WENDRA_ENUM(CanvasMode, int, Overlay, Camera, World);

/// Expand: at least the reference size on both axes. Shrink: at most. Match: the reference width (`match` 0), its
/// height (1) or a blend. ConstantPixels: `pixelScale` pixels to the unit on any screen.
WENDRA_ENUM(CanvasScaling, int, Expand, Shrink, Match, ConstantPixels);

/// The root of a tree of graphics: sizes it to the screen, draws it and lets the pointer reach it. A canvas inside
/// another takes the outer one's mode and scale. Disabling a canvas hides its tree.
class Canvas final : public Renderer {
public:
    CanvasMode mode = CanvasMode::Overlay;
    /// For the camera and world modes; empty means the main camera.
    Ref<Camera> camera;
    float planeDistance = 5;
    /// For an inner canvas: draw by its own sorting layer and order, outside the masks above it.
    bool overrideSorting = false;

    CanvasScaling scaling = CanvasScaling::Expand;
    Vec2 referenceResolution{1280, 720};
    float match = 1;
    float pixelScale = 1;

    /// Set before OnCreate.
    Ref<RectTransform> rectTransform;

    static void Describe(Description<Canvas>& d);

    /// Fits every canvas to the screen and settles all layout. Runs each frame; call it to read results at once.
    static void UpdateAll();
    static void DrawOverlays(Painter& painter);

    /// The outermost canvas above it, or itself.
    const Canvas& RootCanvas() const;
    /// Screen pixels to a canvas unit.
    float ScaleFactor() const;
    /// The camera that shows it; empty for an overlay.
    Ref<Camera> ViewCamera() const;
    /// Whether it is drawn by itself rather than as a part of an outer canvas.
    bool SortsItself() const;

    Bounds LocalBounds() const override;

protected:
    void OnWired() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    void Draw(Painter& painter) override;

private:
    friend class CanvasRaycaster;

    void FitToScreen();
    bool IsShown() const;
    bool IsOverlay() const;
    Raycaster::Rank DrawRank() const;

    /// Of equally sorted canvases, the one enabled last is in front.
    int enableNumber = 0;
    /// Whether its size and pose are the screen's, and must be undone when it moves into another canvas.
    bool fitted = false;
};

/// Lets the pointer reach the graphics of the canvas on its object. Every canvas gets one.
class CanvasRaycaster final : public Raycaster {
public:
    void Cast(Vec2 screenPoint, std::vector<PointerHit>& hits) const override;
    Rank CastRank() const override;
};

}

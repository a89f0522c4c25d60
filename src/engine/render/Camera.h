#pragma once

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/base/Math.h"
#include "engine/base/Palette.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Layers.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace WendraGame {

class Painter;
class RenderTexture;
class Renderer;

/// A picture of a view as it was drawn before the edge filter smoothed the edges of its meshes, and where the filter
/// went over it.
struct UnsmoothedView {
    std::shared_ptr<RenderTexture> picture;
    /// In the view's pixels from its bottom left corner; the parts do not overlap.
    std::vector<Rect> filtered;
    /// Where it changed pixels, within those parts: the tiles with edges that it smoothed. Elsewhere the two pictures
    /// are the same.
    std::vector<Rect> changed;
};

/// What a camera wipes before it draws: the picture and the depth of meshes, only the depth, or neither.
WENDRA_ENUM(CameraClear, int, Color, Depth, Nothing);

/// The volume that a camera sees.
struct Frustum {
    explicit Frustum(const Mat4& worldToClip);

    /// May also be true for a box that lies just outside a corner.
    bool Touches(const Bounds& bounds) const;

    /// Unnormalised (normal, distance) pairs that face inwards.
    std::array<Vec4, 6> planes;
};

/// Looks along its object's z axis and draws what it sees, onto the screen or into a texture. Its object's scale
/// does not matter.
///
/// Screen points are pixels from the bottom left corner; viewport points run from 0 to 1 over the camera's own
/// rectangle. In both, z is the distance in front of the camera in world units.
class Camera final : public Component {
public:
    static void Describe(Description<Camera>& d);

    /// The first enabled camera tagged "MainCamera".
    static Ref<Camera> Main();
    /// The enabled cameras, in the order they draw.
    static std::vector<Ref<Camera>> All();

    Rect PixelRect() const;
    int PixelWidth() const { return static_cast<int>(PixelRect().width); }
    int PixelHeight() const { return static_cast<int>(PixelRect().height); }
    float Aspect() const;

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Frustum ViewFrustum() const { return Frustum(ProjectionMatrix() * ViewMatrix()); }
    /// Half the width and height of what it sees at that distance, in world units.
    Vec2 HalfViewSize(float distance) const;

    Vec3 WorldToViewportPoint(Vec3 point) const;
    Vec3 WorldToScreenPoint(Vec3 point) const;
    Vec3 ViewportToWorldPoint(Vec3 point) const;
    Vec3 ViewportToScreenPoint(Vec3 point) const;
    Vec3 ScreenToWorldPoint(Vec3 point) const;
    Vec3 ScreenToViewportPoint(Vec3 point) const;
    /// The rays start on the near plane.
    Ray ViewportPointToRay(Vec2 point) const;
    Ray ScreenPointToRay(Vec2 point) const;

    /// Draws into `targetTexture` at once, even while the camera is disabled. Throws when there is no texture.
    void Render();
    /// Looks from where `other` looks, through the same lens, over the whole of its own target, and clears to
    /// `other`'s background colour: so that a picture of the view is painted pixel for pixel.
    void ViewAs(const Camera& other);

    bool orthographic = false;
    /// Half the height of an orthographic view.
    float orthographicSize = 1;
    /// From the bottom to the top of a perspective view, in degrees.
    float fieldOfView = 60;
    float nearClip = 0.1f;
    float farClip = 1000;
    /// Cameras of greater depth draw later.
    float depth = 0;
    LayerMask cullingMask;
    CameraClear clear = CameraClear::Color;
    Color backgroundColor = Palette::SKY;
    /// The part of the screen or texture that it fills, from 0 to 1.
    Rect rect{0, 0, 1, 1};
    /// When set, the view has these proportions, and is stretched if its rectangle has others.
    std::optional<float> fixedAspect;
    std::shared_ptr<RenderTexture> targetTexture;
    /// When not empty, the next drawing into the target texture draws only these parts of it anew, in its pixels from
    /// the bottom left corner, and keeps the rest; then it empties.
    std::vector<Rect> partsToDraw;
    /// A picture of what the target texture showed, which the next drawing into the target starts from, moved by whole
    /// pixels (to the right and up), before it draws `partsToDraw` anew: the strips that the move uncovered and
    /// whatever else changed. Then it is reset. A drawing of the whole, or of a multisampled target, draws everything.
    struct MovedPicture {
        std::shared_ptr<const RenderTexture> picture;
        glm::ivec2 by{0};
    };
    std::optional<MovedPicture> startsFromMoved;
    /// A picture of the view's size, of what stands still behind everything else, that the view's drawing starts
    /// from in place of its clear colour. It is copied pixel for pixel, far cheaper than drawing it as a layer.
    std::shared_ptr<const RenderTexture> stillBackground;
    /// How far the still background is shown moved, in whole pixels to the right and up. What it no longer covers of
    /// the view is left as it was, for whoever moved it to draw there.
    glm::ivec2 stillBackgroundMoved{0};
    /// Whether the still background's depth is copied with it, so that what the view draws over it stays hidden
    /// behind the meshes in it. Its depth must then have been drawn: it was painted by a camera that drew a solid mesh.
    bool stillBackgroundDepth = false;
    /// The still background as it was before its edges were smoothed. With the edge filter, the view then starts from
    /// this picture around what it draws over the still background, and smooths the background's edges there again
    /// together with what it draws, as if it drew the whole: otherwise they stay smoothed against what lay behind.
    std::shared_ptr<const UnsmoothedView> stillBackgroundUnsmoothed;
    /// Where set, the view that is drawn into the target texture is also kept here as it was before the edge filter
    /// smoothed it, with where the filter went over it, for a view that starts from the target as its still background.
    std::shared_ptr<UnsmoothedView> keepsUnsmoothed;
    /// When set, the view draws only the renderers that it accepts, of those its culling mask lets through.
    std::function<bool(const Renderer&)> draws;
    /// The view, as `ProjectionMatrix() * ViewMatrix()`, in which opaque surfaces are known to cover every pixel, set
    /// by whoever knows it (a map's ground seen from above). While the camera shows that very view, its drawing does
    /// not start by clearing it to the background colour, which those surfaces would hide wherever the clear went.
    std::optional<Mat4> coveredView;

    Event<> beforeRender;
    /// Raised after the scene is drawn, for drawing over it in world space.
    Event<Painter&> paint;
    Event<> afterRender;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}

#pragma once

#include "engine/base/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

#include <memory>
#include <optional>
#include <vector>

namespace WendraGame {

class Camera;
class RenderTexture;
class SpriteRenderer;

/// Paints the layers of a backdrop that stand still, its sky and its landscape, once into an opaque picture of the
/// main camera's view, and has the camera start each frame from that picture, in place of its clear colour, until the
/// screen's size, the view or one of the layers changes. A frame then starts with a copy of one opaque picture, where
/// it painted a sky and blended a large landscape over it.
///
/// What lies between the layers in their sorting order (clouds, birds, the sun, each star, a sea behind a deck) still
/// moves between them: within the box of each such thing, the layers are drawn again in their own places in the
/// order, by a StillBackdropPatches on each layer's object, so that there too the screen shows what the layers would
/// show themselves.
///
/// The layers' renderers are its own to switch on and off while it is enabled. Where the picture could not stand for
/// them pixel for pixel, it leaves them to draw themselves: a main camera that is not orthographic, looks other than
/// straight along z or fills only part of the screen, or a layer that is not a plain opaque sprite, as in a fade.
class StillBackdrop final : public Component {
public:
    static void Describe(Description<StillBackdrop>& d);

    /// Painted in their sorting order. They lie in one plane that faces the camera.
    std::vector<Ref<SpriteRenderer>> layers;
    /// A camera, off in the file, that paints the layers into the picture. Its object stays active.
    Ref<Camera> painter;

    /// Where the picture stands for the layers in the camera's view: the boxes, in world units, of what is drawn
    /// between the layers, each grown by two pixels. None when the layers draw themselves.
    std::vector<Rect> BoxesBetweenLayers(const Camera& camera) const;

private:
    /// What the picture depends on, compared from frame to frame.
    struct Look {
        bool operator==(const Look&) const = default;
        std::vector<float> numbers;
        std::vector<const void*> pictures;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    bool CanStandFor(const Camera& camera) const;
    Look LookThrough(const Camera& camera) const;
    /// Sets the painter to paint the layers as the camera sees them just before the next frame, and the camera to
    /// start from what it paints.
    void PreparePainting(Camera& camera);
    void BeginPainting();
    void EndPainting();
    /// Shows the layers themselves, or the picture in their place.
    void ShowLayers(bool shown);
    /// Leaves the camera that the picture stood for to clear its view again.
    void StopStanding();

    std::shared_ptr<RenderTexture> target;
    std::optional<Look> painted;
    /// The camera that starts from the picture.
    Ref<Camera> shownFor;
    /// The layers' own object layers while they are being painted.
    std::vector<int> layerOfObjects;
};

/// Draws its object's layer of a StillBackdrop again over the backdrop's picture, only within the boxes of what lies
/// between the layers, and nothing while the layer draws itself. It takes its sorting order from the layer, and
/// follows the outline of a large landscape as the layer itself does: nothing where it is clear, no blending where
/// it is opaque.
class StillBackdropPatches final : public Renderer {
public:
    static void Describe(Description<StillBackdropPatches>& d);

    Bounds LocalBounds() const override;

    /// Set by the backdrop.
    Ref<StillBackdrop> backdrop;
    Ref<SpriteRenderer> layer;

protected:
    void Draw(Painter& painter) override;
};

}

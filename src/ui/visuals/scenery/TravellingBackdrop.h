#pragma once

#include "engine/scene/Component.h"
#include "ui/visuals/scenery/DrawingLook.h"

#include <memory>
#include <optional>
#include <vector>

namespace WendraGame {

class Camera;
class RenderTexture;
class SpriteRenderer;

/// Paints the layers that travel with a camera (the far hills that keep their place in the view, a track and its grass
/// that are of one look all along a race and are kept at the camera's side) once into an opaque picture of that
/// camera's view, and has the camera start each frame from that picture in place of its clear colour. However far the
/// camera goes, a frame then starts with one copy, where it painted and blended the layers over most of the screen.
///
/// The picture holds while the layers stand where they stood relative to the camera and the camera keeps its angle,
/// its lens and the screen's size; its position along the way does not matter. When they change, the layers draw
/// themselves until they have held still in the view for a frame (a camera that swings into a closing view draws as it
/// did), and then the picture is painted anew.
///
/// The layers are its own to switch on and off while it is enabled. It stands aside where the picture could not stand
/// for them pixel for pixel: a camera that draws into a texture, does not clear its view or fills only part of the
/// screen, a layer that is not a plain sprite, or something else in view that is drawn between them or before them in
/// their sorting order. A see-through layer (a soft glow of sunlight) is painted as it blends over those below it.
///
/// The layers are looked at once the canvases are laid out, so that those on a canvas that a camera carries keep their
/// place in its view however it moves. A picture of what stands still in front of them (a `StillScenery`) may be
/// painted over this one and take its place in the camera for a while: it is left in place there, and given back to the
/// camera once that picture stands aside.
class TravellingBackdrop final : public Component {
public:
    static void Describe(Description<TravellingBackdrop>& d);

    /// The camera whose view the picture stands in; the main camera when none is given.
    Ref<Camera> view;
    /// Painted in their sorting order.
    std::vector<Ref<SpriteRenderer>> layers;
    /// A camera, off in the file, that paints the layers into the picture. Its object stays active.
    Ref<Camera> painter;

    /// Whether the view starts from the picture now, in place of the layers.
    bool Standing() const { return painted.has_value(); }
    /// The picture that stands for the layers in that camera's view, or none.
    std::shared_ptr<const RenderTexture> PictureFor(const Camera& camera) const;
    /// How many times the picture has been painted.
    int Paintings() const { return paintings; }

private:
    void OnEnable() override;
    void OnDisable() override;
    /// On each frame that may be drawn, once the canvases are laid out.
    void LookAtLayers();

    Ref<Camera> ViewCamera() const;
    bool CanStandFor(const Camera& camera) const;
    /// What the picture depends on, with every position taken from the camera's.
    DrawingLook LookThrough(const Camera& camera) const;
    /// Has the painter paint the layers just before the next frame, and the camera start from what it paints.
    void Paint(Camera& camera);
    void BeginPainting();
    void EndPainting();
    /// Gives the layers back to the view.
    void StandAside();
    void ShowLayers(bool shown);

    std::shared_ptr<RenderTexture> target;
    std::optional<DrawingLook> painted;
    /// The look of the last frame, while the layers draw themselves.
    std::optional<DrawingLook> seen;
    Ref<Camera> shownFor;
    std::vector<int> layerOfObjects;
    int paintings = 0;
};

}

#pragma once

#include "engine/base/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "ui/visuals/scenery/DrawingLook.h"

#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace WendraGame {

class Camera;
class RenderTexture;

/// Paints the layers of a backdrop that stand still (its sky, the stars and the moon in it, its landscape, a tower's
/// masonry) once into an opaque picture of the main camera's view, and has the camera start each frame from that
/// picture, in place of its clear colour and of the layers, until the screen's size, the view or what one of the
/// layers draws changes. A frame then starts with a copy of one opaque picture, where it painted a sky and blended a
/// large landscape over it.
///
/// Layers are sprites, particle systems (stars that shine steadily, or twinkle now and then) and meshes (a gradient
/// sky). One that changes now and then (a seabed that flows in calm steps) has the picture painted anew, only around
/// it where the rest stays as it was (a step of a rocking sea); while they change frame after frame over most of the
/// view (a camera that follows a climb, a landscape that slides in), the layers draw themselves, and the picture is
/// painted again once they rest.
///
/// What lies between the layers in their sorting order (clouds, birds, the sun, each star, a sea behind a deck) still
/// moves between them: within the box of each such thing, the layers are drawn again in their own places in the
/// order, by a StillBackdropPatches beside each layer, so that there too the screen shows what the layers would show
/// themselves.
///
/// Where the picture as a whole moves by whole pixels (a flat view that pans across the layers, or a mesh that fills
/// the view and whose texture slides over it, such as a flowing seabed, or both), it is not painted anew: the next
/// picture starts from it, copied where it moved to, and only the strips that came into view are painted. Until those
/// strips add up to a sixteenth of the view, the camera shows the picture moved and the layers' patches draw the
/// strips in the frame, so that a step of the seabed costs the frame no painting, a start of a software rasteriser's
/// threads of its own: only where no solid mesh but one of the layers reaches the strips, which then need no depth.
///
/// Where the picture could not stand for them pixel for pixel, it leaves them to draw themselves: a camera that looks
/// other than straight along z or fills only part of the screen, a layer found under the roots that fades (one named
/// may be see-through by its colour: a lamp's glow), a layer that is masked or, in a perspective view, does not lie
/// wholly in front of the camera, or something see-through drawn before the lowest of them.
class StillBackdrop final : public Component {
public:
    static void Describe(Description<StillBackdrop>& d);

    /// Drawn in their sorting order, solid meshes first. They lie in planes that face the camera. Their colours may be
    /// see-through.
    std::vector<Ref<Renderer>> layers;
    /// The renderers on and below these objects are layers too, as many as there are at each frame: a tower that
    /// grows floor by floor.
    std::vector<Ref<SceneObject>> roots;
    /// A camera, off in the file, that paints the layers into the picture. Its object stays active.
    Ref<Camera> painter;
    /// The camera whose view starts from the picture; the main camera when none, as usual.
    Ref<Camera> standsFor;

    /// Where the picture stands for the layers in the camera's view, where `layer` is drawn again: the boxes of what
    /// is drawn between the layers (of a sprite whose picture has a silhouette, those of its bands where they show
    /// anything), in world units on the layer's plane where the camera sees them, each grown by two pixels and out to
    /// whole pixels, and cut where they overlap; but not where a sprite of opaque colour drawn after the layer covers
    /// it. None when the layers draw themselves.
    std::vector<Rect> BoxesBetweenLayers(const Camera& camera, const Renderer& layer) const;
    /// Where the picture, shown moved, no longer covers the view and `layer` is drawn again, apart from the boxes
    /// between the layers: the strips that came into view since it was painted, in world units on the layer's plane,
    /// on whole pixels. None while the picture is shown where it was painted.
    std::vector<Rect> StripsUncovered(const Camera& camera, const Renderer& layer) const;
    /// Whether the main camera's view shows that renderer from the picture now, rather than drawing it.
    bool Shows(const Renderer& renderer) const { return shown.contains(&renderer); }
    /// The renderer whose patches fill the boxes first with the view's colour: the first of the layers drawn.
    const Renderer* FirstShown() const { return first; }
    /// How many times the picture has been painted.
    int Paintings() const { return paintings; }
    /// How many of those paintings moved the picture before and painted only what came into view.
    int Moves() const { return moves; }
    /// How many times the picture was shown moved instead, with the strips that came into view drawn in the frame.
    int MovesShown() const { return movesShown; }

private:
    void OnEnable() override;
    void OnDisable() override;
    /// On each frame that may be drawn, once the late updates have moved the layers: compares them with the picture,
    /// and has it painted anew, moved or kept, or has them draw themselves.
    void LookAtLayers();

    /// The layers as they are now: those named, and those found under the roots.
    std::vector<Ref<Renderer>> FindLayers() const;
    bool CanStandFor(const Camera& camera, std::span<const Ref<Renderer>> found) const;
    DrawingLook LookThrough(const Camera& camera, std::span<const Ref<Renderer>> found) const;
    /// What the picture depends on apart from the layers.
    static DrawingLook ViewLook(const Camera& camera);
    /// The boxes between the layers for `layer`, in whole pixels of the view, not overlapping.
    std::vector<Rect> PixelsBetweenLayers(const Camera& camera, const Renderer& layer) const;
    /// Shows the picture moved by `by` rather than painting it anew, where the strips that uncovers are few enough to
    /// be drawn in each frame and no solid mesh reaches them; false otherwise.
    bool ShowsMoved(Camera& camera, std::span<const Ref<Renderer>> found, glm::ivec2 by);
    /// Moves a picture that is still to be painted moved by `by` more, from the same picture before; false where it
    /// would then lie where that one was painted.
    bool MovesOn(const Camera& camera, glm::ivec2 by);
    /// Each layer's look and the pixels of the view that it covers.
    std::vector<std::pair<DrawingLook, Rect>> LayerLooks(const Camera& camera,
                                                         std::span<const Ref<Renderer>> found) const;
    /// How the picture moves from the one that was painted to show the layers as they are now.
    struct Slide {
        /// In whole pixels of the view, to the right and up.
        glm::ivec2 by{0};
        /// Where the layers lie from where the moved picture shows them, in pixels; under a pixel.
        Vec2 residual{0};
    };
    /// Where the layers as they are now are what the picture shows, moved by whole pixels: nothing changed but where
    /// the view looks from across their planes and where the textures of meshes that cover the view lie on them. None
    /// otherwise, and for a move of the whole view.
    std::optional<Slide> SlideOf(const Camera& camera, std::span<const Ref<Renderer>> found) const;
    /// What of the view and the layers a slide leaves as it is.
    DrawingLook SteadyLook(const Camera& camera, std::span<const Ref<Renderer>> found) const;
    /// Where the picture must be painted anew when only some layers changed since it was painted (a step of a rocking
    /// sea): around each of those, where it was and where it is, in pixels of the picture. None for the whole.
    std::vector<Rect> ChangedParts(const Camera& camera, std::span<const Ref<Renderer>> found) const;
    /// Whether the layers may be painted now, given the look of this frame: they do not keep changing.
    bool Settled(const DrawingLook& look);
    /// Gives every layer its patches, in its place in the order.
    void PlacePatches(std::span<const Ref<Renderer>> found);
    /// Sets the painter to paint the layers as the camera sees them just before the next frame, and the camera to
    /// start from what it paints and leave them out.
    void PreparePainting(Camera& camera, std::span<const Ref<Renderer>> found, std::vector<Rect> parts,
                         std::optional<glm::ivec2> slide);
    /// Notes what the picture shows, once it is set to be painted or moved.
    void NotePainted(const Camera& camera, std::span<const Ref<Renderer>> found, DrawingLook look, Vec2 residual);
    void EndPainting();
    /// Leaves the camera that the picture stood for to clear its view and draw the layers again.
    void StopStanding();

    std::shared_ptr<RenderTexture> target;
    /// The picture before, which a moved one is copied from.
    std::shared_ptr<RenderTexture> spare;
    /// The look of what the picture shows, since it was painted, as a whole and of the view and each layer.
    std::optional<DrawingLook> painted;
    /// The look of what the view shows from the picture: what it shows moved, or as it was painted.
    std::optional<DrawingLook> showing;
    DrawingLook paintedView;
    std::vector<const Renderer*> paintedLayers;
    std::vector<std::pair<DrawingLook, Rect>> paintedLayerLooks;
    /// What a slide is measured from: the steady look, the eye and the layers' texture offsets as the picture shows
    /// them, and how far it lies from them (under a pixel).
    DrawingLook paintedSteady;
    Vec2 paintedEye{0};
    std::vector<std::optional<Vec2>> paintedOffsets;
    Vec2 paintedResidual{0};
    /// The painter has been set to paint, and has not painted yet.
    bool pending = false;
    /// The look of the last frame, and whether it was new then.
    std::optional<DrawingLook> lastLook;
    bool changedLastFrame = false;
    /// The layers that the picture shows, and the one drawn first.
    std::unordered_set<const Renderer*> shown;
    std::vector<Ref<Renderer>> shownLayers;
    const Renderer* first = nullptr;
    int paintings = 0;
    int moves = 0;
    int movesShown = 0;
    /// The camera that starts from the picture.
    Ref<Camera> shownFor;
    /// How far the camera shows the picture moved from where it was painted, and the strips of the view, in its
    /// pixels, that the picture leaves uncovered so.
    glm::ivec2 shownMoved{0};
    std::vector<Rect> strips;
    /// The boxes between the layers, found once a frame for the patches of a plane and a place in the order.
    mutable std::vector<Rect> boxes;
    mutable std::vector<Rect> stripBoxes;
    mutable std::int64_t boxesFrame = -1;
    mutable std::tuple<float, bool, SortingLayer, int> boxesFor;
    /// For each thing between the layers in this frame, the boxes of its silhouette's bands, where it has one.
    mutable std::unordered_map<const Renderer*, std::optional<std::vector<Bounds>>> bandsOf;
};

/// Draws a layer of a StillBackdrop again over the backdrop's picture, only within the boxes of what lies between the
/// layers, and nothing while the layer draws itself. It takes its sorting order from the layer (a solid mesh's comes
/// just before every see-through layer, where it is drawn), and the first layer's patches fill the boxes with the
/// view's colour before anything is drawn in them. A plain sprite follows the outline of a large landscape as the
/// layer itself does: nothing where it is clear, no blending where it is opaque; any other layer is drawn whole with
/// each box as its clip.
class StillBackdropPatches final : public Renderer {
public:
    static void Describe(Description<StillBackdropPatches>& d);

    Bounds LocalBounds() const override;

    /// Set by the backdrop.
    Ref<StillBackdrop> backdrop;
    Ref<Renderer> layer;

protected:
    void Draw(Painter& painter) override;

private:
    /// The strips that the picture, shown moved, leaves for the frame to draw.
    void DrawStrips(Painter& painter, const Camera& camera, float z);
    /// What the layer covers, in world units across its plane.
    Rect Covered() const;
};

}

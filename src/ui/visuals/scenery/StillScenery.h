#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "ui/visuals/scenery/DrawingLook.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace WendraGame {

class Camera;
class RenderTexture;
class TravellingBackdrop;
struct UnsmoothedView;

/// Paints the part of a 3D scene that stands still (a stage, the walls, a floor of stones) once into a picture of the
/// main camera's view, with its depth where it holds a solid mesh, and has the camera start each frame from a copy of
/// that picture, drawing over it only what moves. Where a software rasteriser would light and shade the whole room
/// every frame, a frame then costs a copy and the figures that breathe in front of it.
///
/// Of the renderers on and below its roots, those whose drawing has not changed for `settleTime` seconds are painted
/// into the picture; one that changes (a fan that bounces, a stone that sinks) leaves it at once, and the picture is
/// painted anew where it was, until it has stood still again for as long and is painted in where it is. Whatever can
/// change how all of the picture looks has it painted anew whole: the view, the lights, the atmosphere, the quality.
/// While that changes from frame to frame (a camera that flies in), the camera draws everything itself, and the
/// picture is painted once it has stood still for a frame.
///
/// A point light lights only what lies within its reach, and where one comes, goes or changes, only what it reaches is
/// painted anew, and only once it could look other than painted by a step that a child could tell (the pacer's calm
/// step, 3/255): as a light fades out, what lies near it is painted anew on most frames, and what lies at the edge of
/// its reach on a few.
///
/// A renderer that joins the picture and leaves it again has its part painted twice, which pays only where frames are
/// drawn over it meanwhile. At rest in a window only what changes is drawn, and a figure that breathes, or the counter
/// in front of it that must then be drawn after it, would be painted in and out on every breath for nothing. So one
/// that leaves the picture, while frames are drawn, before they drew over twice its part's pixels there waits twice
/// as long as before (at least the settle time, at most MOST_HELD_OFF) until it may join again; one that spared as
/// much waits only to settle.
///
/// With the edge filter, the picture is also kept as it was before its edges were smoothed: around what moves the
/// camera starts from that, and smooths the picture's edges again with what is drawn beside them, as in the frame
/// drawn whole.
///
/// Beyond everything it paints there may lie a `TravellingBackdrop`, whose picture holds while the camera moves (the
/// shop's landscape behind its stall, which keeps its place in the view as the child walks along). The picture is then
/// painted over that one, and while it stands aside the camera starts from that one again.
///
/// The picture stands for its renderers only where the frame would look the same: a flat, see-through thing stays
/// out of it while something that moves is drawn before it and crosses it, unless it lies wholly behind a solid mesh
/// that it crosses. The picture stands aside where a copy could not show the same: a view that is multisampled, lights
/// that throw shadows, a main camera that draws into a texture or does not clear its view.
class StillScenery final : public Component {
public:
    static void Describe(Description<StillScenery>& d);

    /// The renderers on and below these objects may be painted into the picture.
    std::vector<Ref<SceneObject>> roots;
    /// A camera, off in the file, that paints the picture. Its object stays active.
    Ref<Camera> painter;
    /// How long a renderer must have drawn the same before it is painted into the picture, in real seconds.
    float settleTime = 0.25f;
    /// Layers beyond all that may be painted here, painted once into a picture of their own that goes along with the
    /// camera; none when the view starts from its clear colour.
    Ref<TravellingBackdrop> backdrop;

    /// Whether the main camera's view shows that renderer from the picture now, rather than drawing it.
    bool Shows(const Renderer& renderer) const { return shown.contains(&renderer); }
    /// How many times the picture has been painted, whole or in parts.
    int Paintings() const { return paintings; }

    /// What a renderer draws, or a view is drawn with, compared from frame to frame.
    using Look = DrawingLook;

    /// The longest that a renderer is held out of the picture after it left, in real seconds.
    static constexpr double MOST_HELD_OFF = 2;
    /// A renderer that leaves the picture is judged by what it spared only while frames are drawn: the last one at most
    /// this many seconds before.
    static constexpr double DRAWN_WITHIN = 1;

private:
    struct Candidate {
        Ref<Renderer> renderer;
        /// What it draws, as `Look::Hash` sums it up.
        std::uint64_t look = 0;
        /// When its look was last other than it is.
        double stillSince = 0;
        /// When it last left the picture, and for how long after that it is held out.
        double leftAt = 0;
        double heldOff = 0;
        /// The pixels of its part that frames drew over since it last joined the picture, which the picture spared
        /// drawing it in.
        double pixelsSpared = 0;
        /// The last look that found it on and below a root.
        std::uint64_t lookedAt = 0;
    };

    /// A point light as it lights what lies within its reach.
    struct PointLight {
        bool operator==(const PointLight&) const = default;
        /// Whether it is the same light as the other, maybe with another colour or intensity.
        bool SameLight(const PointLight& other) const {
            return place == other.place && range == other.range && cullingMask == other.cullingMask;
        }

        Vec3 place;
        float range = 0;
        float intensity = 0;
        Color color;
        std::uint32_t cullingMask = 0;
    };

    void OnEnable() override;
    void OnDisable() override;
    /// On each frame that may be drawn, once the late updates have moved what stands still: follows how long each
    /// thing has looked the same, and has the picture painted anew where that changed.
    void LookAtScenery();

    bool CanStandFor(const Camera& camera) const;
    /// All that the view is drawn with but the point lights, which light only what they reach.
    Look LookThrough(const Camera& camera) const;
    /// The point lights that light anything now.
    static std::vector<PointLight> PointLightsNow();
    /// Adds the parts of the picture where what it shows would now look other than painted, by a step that could be
    /// seen, since the point lights changed, and notes that they are painted with these lights.
    void AddRelit(std::span<const PointLight> lights, std::vector<Rect>& parts);
    /// Notes that the renderer is painted with these lights, of those that reach it.
    void NotePaintedWith(const Renderer* renderer, std::span<const PointLight> lights);
    /// Takes every candidate's look now, and forgets those that are gone.
    void Watch(const Camera& camera, double now);
    /// The candidates that may be painted now.
    std::unordered_set<const Renderer*> ChooseStill(const Camera& camera, double now) const;
    /// Where a renderer is painted into the picture, in its pixels.
    Rect PartOf(const Renderer* renderer, const Camera& camera) const;
    /// Sets the painter to paint the renderers that the picture shows as the camera sees them, just before the next
    /// frame, within these parts of the picture or, given none, whole; and the camera to start from what it paints and
    /// leave them out, copying the picture's depth with its colours if `depth`.
    void PreparePainting(Camera& camera, std::vector<Rect> parts, bool depth);
    void EndPainting();
    /// After the camera that starts from the picture has drawn a frame: counts what it spared the renderers shown.
    void NoteFrameDrawn();
    /// The renderer leaves the picture now, where it lay in this part: sets how long it is held out.
    void Leave(Candidate& candidate, const Rect& part, double now) const;
    /// Leaves the camera that the picture stood for to draw everything itself again, from the backdrop's picture if
    /// there is one.
    void StopStanding();
    /// What the camera starts from where the picture does not stand for anything: the backdrop's picture, or none.
    std::shared_ptr<const RenderTexture> Beneath(const Camera& camera) const;

    std::shared_ptr<RenderTexture> target;
    /// With the edge filter, the picture before its edges were smoothed, so that the camera can smooth them again
    /// beside what moves.
    std::shared_ptr<UnsmoothedView> unsmoothed;
    std::unordered_map<const Renderer*, Candidate> candidates;
    /// The look being taken, the renderers looked at and the roots, kept for their memory.
    Look scratch;
    std::vector<Renderer*> watched;
    std::vector<const SceneObject*> rootObjects;
    /// The renderers that the picture shows, and the part of it that each was painted in.
    std::unordered_map<const Renderer*, Rect> shown;
    /// The parts of the picture where renderers that it showed have gone.
    std::vector<Rect> vanished;
    std::optional<Look> painted;
    /// The point lights that reached each renderer shown when its part was last painted, for those that any reached.
    std::unordered_map<const Renderer*, std::vector<PointLight>> paintedWith;
    /// The point lights as the last look found them.
    std::vector<PointLight> pointLightsSeen;
    /// How the camera saw in the last frame.
    std::optional<Look> lastView;
    int paintings = 0;
    /// How many times what may stand still has been looked at.
    std::uint64_t looks = 0;
    /// Whether the painter waits to paint before the next frame.
    bool pending = false;
    /// The camera that starts from the picture, and when it last drew a frame, in real seconds.
    Ref<Camera> shownFor;
    double lastFrameDrawn = -Math::INFINITE;
};

}

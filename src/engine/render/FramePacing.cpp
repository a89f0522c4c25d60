#include "engine/render/FramePacing.h"

#include "engine/platform/Screen.h"
#include "engine/presentation/FramePresentation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Quality.h"
#include "engine/render/Rendering.h"
#include "engine/render/Texture.h"
#include "engine/render/gpu/ShadowMap.h"
#include "engine/render/mesh/Mesh.h"
#include "engine/scene/SceneObject.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace WendraGame {

/// One thing painted: its stretches of the snapshot's lists.
struct PaintedItem {
    std::uint32_t firstPoint = 0;
    std::uint32_t points = 0;
    std::uint32_t firstTexel = 0;
    std::uint32_t texels = 0;
    std::uint32_t firstColour = 0;
    std::uint32_t colours = 0;
    /// A mesh that throws a shadow in its view, and one that takes shadows there.
    bool castsShadow = false;
    bool takesShadows = false;
    /// Where on the screen a caster's shadow can fall, as the corners of what it sweeps (none: anywhere in the view).
    std::uint32_t firstShade = 0;
    std::uint32_t shades = 0;
    /// Which camera's view it is drawn in, counting from 1; 0 for the overlays.
    std::uint32_t viewNumber = 0;
    /// Its points are the corners of quads, four to each, after one colour for the whole.
    bool quads = false;
    /// What it covers when it has no points of its own: a view, or (when empty) the whole screen.
    std::optional<Rect> view;
    /// It draws its points and nothing else, so that with none it covers nothing.
    bool drawsPoints = false;
    /// What it is and is drawn with: what cannot change by degrees.
    std::uint64_t key = 0;
    int kind = 0;
    /// In what the screen shows: when it was last drawn anew. In what was measured: whether it is to be now, and
    /// which item of the last measure it is.
    double drawnAt = 0;
    bool redrawn = false;
    std::uint32_t was = 0;
    /// It was drawn before something that it now follows.
    bool reordered = false;
    /// An opaque mesh drawn with the depth test: the depth, not the order, tells what it hides and what hides it, so
    /// its place among the others tells nothing.
    bool depthOrdered = false;
    /// For a mesh followed vertex by vertex: which revision of it was seen, and from where. Its points are the same
    /// while this is.
    std::uint64_t pose = 0;
    /// In what was measured, for a thing painted as it was in the last look: which item of that look it is the same
    /// as. Its stretches are then that item's, and its own lists are left empty until something needs them
    /// (TakeOwnLists); on a still screen most things are never needed again, which spares copying them.
    std::uint32_t same = ~0u;
    /// For a mesh that shows one colour all over: its triangles' corners, as indices of its points. Moved, it changes
    /// only the pixels that its outline passes over.
    std::uint32_t firstCorner = 0;
    std::uint32_t corners = 0;
    /// For a mesh followed vertex by vertex or by its bones: how many vertices it sends.
    std::uint32_t vertices = 0;
    /// For a mesh followed by its box's corners: a part of the screen that holds it too, to which the corners' box is
    /// cut.
    std::optional<Rect> within;
    /// The box on the screen that the clips it is drawn under leave it, if any: nothing of it shows outside.
    std::optional<Rect> clip;
    /// Drawn anew in part, up to a calm step from where the rest of it shows, it shows no seam (Brush::seamless).
    bool seamless = false;
};

struct PictureProbe::Snapshot {
    /// The frame's size and quality, and the things drawn in their order: what they are, and how many points each
    /// has.
    std::uint64_t shape = 0;
    /// The frame's size and quality alone.
    std::uint64_t frame = 0;
    bool valid = false;
    std::vector<PaintedItem> items;
    /// Where each vertex, corner or view lands on the screen, in pixels.
    std::vector<Vec2> points;
    /// Where each vertex lands in its texture, in texels.
    std::vector<Vec2> texels;
    std::vector<Color> colours;
    /// Where casters' shadows can fall.
    std::vector<Vec2> shade;
    std::vector<std::uint32_t> corners;

    void Clear() {
        shape = 0;
        frame = 0;
        valid = true;
        items.clear();
        points.clear();
        texels.clear();
        colours.clear();
        shade.clear();
        corners.clear();
    }
};

/// The meshes that the probe saw, by where they are, with the revision it saw of each and since when each has had it.
/// A mesh that keeps its shape can only move whole, so how far its box's corners go tells how far it moved.
struct PictureProbe::MeshShapes {
    struct Seen {
        std::uint64_t revision = 0;
        /// When it last took a new shape; long ago for one that kept the shape it was first seen with.
        double reshapedAt = -INFINITY;
        /// How far its furthest vertex lies from its box's centre; below 0 until asked for.
        float radius = -1;
        std::uint64_t measure = 0;
    };

    /// A mesh that took a new shape is followed vertex by vertex until it has kept it this long, in seconds, so that
    /// one posed anew now and then is not followed now one way and now the other.
    static constexpr double STEADY_SHAPE = 0.5;
    /// A mesh of no more vertices than this is followed by them: that costs no more than its box.
    static constexpr size_t FEWEST_VERTICES = 8;

    /// The radius of a mesh that has kept its shape long enough to be followed whole; none for one that may change
    /// its shape now.
    std::optional<float> Steady(const Mesh& mesh) {
        if (mesh.Revision() == 0 || mesh.vertices.size() <= FEWEST_VERTICES) return std::nullopt;
        Seen& seen = meshes.try_emplace(&mesh, Seen{.revision = mesh.Revision()}).first->second;
        if (seen.revision != mesh.Revision()) seen = {.revision = mesh.Revision(), .reshapedAt = now};
        seen.measure = measure;
        if (now - seen.reshapedAt < STEADY_SHAPE) return std::nullopt;
        if (seen.radius < 0) {
            const Vec3 centre = mesh.LocalBounds().center;
            float farthest = 0;
            for (const Vec3& vertex : mesh.vertices)
                farthest = std::fmax(farthest, glm::dot(vertex - centre, vertex - centre));
            seen.radius = std::sqrt(farthest);
        }
        return seen.radius;
    }

    /// A sum of the mesh's vertex colours, worked out again only for another revision of it: they are drawn as of its
    /// revision.
    std::uint64_t ColoursOf(const Mesh& mesh) {
        Colours& known = colours[&mesh];
        known.measure = measure;
        if (known.revision == mesh.Revision() && known.revision != 0) return known.sum;
        known.revision = mesh.Revision();
        known.sum = mesh.colors.size();
        for (const Color32 colour : mesh.colors) {
            std::uint32_t word;
            std::memcpy(&word, &colour, sizeof word);
            known.sum = (known.sum ^ word) * 0x100000001b3ULL + 0x9e3779b97f4a7c15ULL;
        }
        return known.sum;
    }

    /// Begins a look at the scene at `now`, in seconds, and forgets the meshes that the last one did not see.
    void BeginMeasure(double at) {
        std::erase_if(meshes, [&](const auto& entry) { return entry.second.measure != measure; });
        std::erase_if(colours, [&](const auto& entry) { return entry.second.measure != measure; });
        now = at;
        measure++;
    }

    struct Colours {
        std::uint64_t revision = 0;
        std::uint64_t sum = 0;
        std::uint64_t measure = 0;
    };

    std::unordered_map<const Mesh*, Seen> meshes;
    std::unordered_map<const Mesh*, Colours> colours;
    std::uint64_t measure = 0;
    double now = 0;
};

namespace {

constexpr std::string_view NAMED_COLOURS[] = {"_ColorHilight", "_ColorShadow", "_Color1",
                                              "_Color2",       "_Color3",      "_Color4"};
constexpr std::string_view NAMED_AMOUNTS[] = {"_Fade", "_SliceAmount"};
/// What a mesh drawn is among the things that the probe records.
constexpr int MESH_ITEM = 5;
/// Meshes up to this size are followed vertex by vertex; larger ones by their bounds and revision.
constexpr size_t TRACED_VERTICES = 4096;
/// How far beyond a changed thing's outline the picture is drawn anew: smoothed edges and the edge filter reach so
/// far.
constexpr float CHANGE_MARGIN = 4;
/// How far where a point lands on the screen may be off by rounding: a picture moved by a whole pixel shows its points
/// moved by a pixel within this.
constexpr float LANDING_ROUNDING = 1.0f / 256;
/// A thing seen this much nearer to where the screen shows it than it was seen before is coming back: its way is a
/// sway, not a drift.
constexpr float SWAY_BACK = 1.0f / 16;
/// Each part drawn anew costs a pass over everything drawn, so near parts are drawn as one, and there are at most
/// this many. Small things far apart (seeds drifting over a backdrop) are drawn for less each in a part of its own
/// than joined into a few large ones, which take in the pixels between them.
constexpr size_t MOST_AREAS = 12;
/// As many again are drawn apart where joining them would cover most of the screen.
constexpr size_t MOST_SCATTERED_AREAS = 24;
/// About what a pass over everything drawn costs, in pixels drawn: parts are joined when the box around both takes in
/// no more pixels than this between them. Large parts are not joined for being large: the pixels between the two
/// sides of a ring cost far more than a pass.
constexpr float PASS_PIXELS = 4096;
/// A mesh of this many vertices or more is sent through every pass that it reaches into, at a cost of about this many
/// pixels drawn for each of its vertices: on a software rasteriser a figure of 8,000 triangles costs as much in a pass
/// as a part of 70,000 pixels. Parts that such a mesh reaches into are joined when that costs less than sending it
/// again.
constexpr std::uint32_t LARGE_MESH_VERTICES = 128;
constexpr float PIXELS_PER_VERTEX = 8;
/// Of the large meshes that reach into a part, only this many, the largest, are weighed.
constexpr size_t MOST_LARGE_MESHES = 64;
/// An edge of an outline is followed in stretches of about this many pixels, and at most so many.
constexpr float SWEPT_STRETCH = 16;
constexpr int MOST_STRETCHES = 64;
/// Points of an outline this close, in steps to a pixel, are taken for one.
constexpr float SAME_PLACE_STEPS = 64;
/// Stands for no item of the last measure.
constexpr std::uint32_t NEW = ~0u;
/// A quad that moved further than this between two frames is taken for one that went and another that came.
constexpr float QUAD_MATCH = 12;
/// The most things of one key that a thing drawn now is paired among by where they are, rather than in order.
constexpr size_t MOST_ALIKE_PAIRED = 64;
/// What changed is gathered on a grid of squares this many pixels wide.
constexpr int TILE = 16;
/// Above this share of the screen, one pass over all of it is cheaper.
constexpr float MOST_CHANGED_SHARE = 0.6f;
/// How far, in the shadow map's texels, a shadow reaches beyond its caster: the texels its edges touch, the filtered
/// read and the offset along the surface's normal.
constexpr float SHADE_TEXELS = 4;

bool ShadowsFall() {
    return Quality::Current().shadowMapSize > 0 &&
           std::ranges::any_of(Light::All(), [](const Ref<Light>& light) { return light && light->shadows; });
}

/// Records what would be painted, where and in which colours.
class ProbePainter final : public TracingPainter {
public:
    /// `last` is what the screen shows, whose points are taken over for meshes seen as they were.
    ProbePainter(PictureProbe::Snapshot& snapshot, const PictureProbe::Snapshot& last, PictureProbe::MeshShapes& shapes)
        : out(snapshot), last(last), shapes(shapes), shadows(ShadowsFall()) {}

    /// What belongs to the whole frame rather than to one thing in it.
    void BeginFrame() {
        Mix(Screen::Width());
        Mix(Screen::Height());
        Mix(Quality::Level());
        out.frame = out.shape;
        BeginItem(0, Rect{});
        const Atmosphere& air = Environment::Current();
        out.colours.insert(out.colours.end(), {air.ambient, air.groundAmbient, air.fogColor});
        Mix(air.fog);
        Mix(air.fogStart);
        Mix(air.fogEnd);
        for (const Ref<Light>& light : Light::All()) {
            if (!light) continue;
            Mix(light.Get());
            Mix(static_cast<int>(light->type));
            Mix(light->shadows);
            Mix(light->shadowStrength);
            Mix(light->range);
            Mix(light->cullingMask.bits);
            // A light that moves or turns changes the shading of everything it reaches.
            const Mat4 pose = light->transform->LocalToWorld();
            for (int column = 0; column < 4; column++)
                for (int row = 0; row < 3; row++)
                    Mix(pose[column][row]);
            out.colours.push_back(light->color * light->intensity);
        }
        EndItem();
    }

    void BeginView(const Camera& viewCamera) override {
        camera = &viewCamera;
        viewNumber++;
        viewport = viewCamera.PixelRect();
        worldToScreen = viewCamera.ProjectionMatrix() * viewCamera.ViewMatrix();
        BeginItem(1, viewport);
        Mix(&viewCamera);
        Mix(static_cast<int>(viewCamera.clear));
        Mix(viewCamera.cullingMask.bits);
        // The shadow map's scale and depth range: when they change, every shadow in the view may change.
        fit = shadows ? gpu::FitShadows(viewCamera) : std::nullopt;
        Mix(fit.has_value());
        if (fit) {
            Mix(fit->light);
            Mix(fit->texel);
            Mix(fit->near);
            Mix(fit->far);
        }
        out.points.insert(out.points.end(), {viewport.Min(), viewport.Max()});
        out.colours.push_back(viewCamera.backgroundColor);
        EndItem();
    }

    void BeginPixelView() override {
        camera = nullptr;
        fit.reset();
        viewport = {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
        BeginItem(2, Rect{});
        EndItem();
    }

    const Camera* CurrentCamera() const override { return camera; }
    Vec2 Size() const override { return viewport.Size(); }

    void DrawTriangles(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> vertices,
                       std::span<const std::uint32_t> indices, Color tint) override {
        BeginItem(3, viewport);
        out.items.back().drawsPoints = true;
        out.items.back().seamless = brush.seamless;
        for (const std::uint32_t index : indices)
            Mix(index);
        AddVertices(brush, toWorld, vertices, tint);
    }

    void DrawQuads(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners, Color tint,
                   std::uint64_t revision) override {
        // The quads of a seamless thing (soft glows, each drifting at its own pace) are each judged alone: one is drawn
        // anew on its own steps, and the others only where it reaches, not all of them whenever one of them moved.
        const size_t each = brush.seamless && corners.size() > 4 && corners.size() % 4 == 0 ? 4 : corners.size();
        size_t first = 0;
        do {
            BeginItem(4, viewport);
            out.items.back().quads = true;
            out.items.back().drawsPoints = true;
            out.items.back().seamless = brush.seamless;
            AddVertices(brush, toWorld, corners.subspan(first, each), tint, revision);
            first += each;
        } while (first < corners.size());
    }

    void DrawMesh(const MeshDrawing& drawing) override {
        const Material& material = drawing.material;
        const Mesh& mesh = drawing.mesh;
        BeginItem(MESH_ITEM, viewport);
        out.items.back().depthOrdered =
            material.blend == BlendMode::Opaque && material.depthTest && material.Queue() <= RenderQueue::LAST_OPAQUE;
        out.items.back().castsShadow = fit && drawing.castShadows;
        out.items.back().takesShadows = fit && drawing.receiveShadows;
        Mix(&mesh);
        Mix(drawing.subMesh);
        Mix(&material);
        Mix(static_cast<int>(material.shading));
        Mix(static_cast<int>(material.blend));
        Mix(material.gloss);
        Mix(material.rim);
        Mix(material.doubleSided);
        Mix(material.lightPerVertex);
        Mix(material.depthTest);
        Mix(material.fog);
        Mix(material.greyscale);
        Mix(material.shadesGround);
        Mix(material.renderQueue);
        Mix(material.textureScale.x);
        Mix(material.textureScale.y);
        Mix(drawing.layer);
        Mix(drawing.receiveShadows);
        MixTexture(material.texture.get());

        const Mat4 toScreen = worldToScreen * drawing.toWorld;
        if (out.items.back().castsShadow) AddShade(mesh.LocalBounds().Transformed(drawing.toWorld));
        if (mesh.vertices.size() <= TRACED_VERTICES) {
            // A small mesh may be posed anew every frame, as a figure that breathes is: where its vertices go tells
            // how far it moved.
            Mix(static_cast<std::uint64_t>(mesh.vertices.size()));
            Mix(static_cast<std::uint64_t>(mesh.triangles.size()));
            out.items.back().vertices = static_cast<std::uint32_t>(mesh.vertices.size());
            if (ShowsOneColour(drawing)) {
                AddCorners(drawing);
                AddMeshPoints(mesh, toScreen);
            } else if (!drawing.boneCorners.empty() && drawing.boneCorners.size() < mesh.vertices.size()) {
                AddBoneCorners(drawing, toScreen);
            } else if (const std::optional<float> radius = shapes.Steady(mesh)) {
                AddSteadyMesh(mesh, toScreen, *radius);
            } else {
                AddMeshPoints(mesh, toScreen);
            }
        } else {
            Mix(mesh.Revision());
            AddBoxCorners(mesh.LocalBounds(), toScreen);
        }
        out.texels.push_back(material.ShownTextureOffset() * TextureSize(material.texture.get()));
        out.colours.push_back(material.ShownColor() * drawing.tint);
        out.colours.push_back(material.emission);
        for (const std::string_view name : NAMED_COLOURS)
            if (material.HasProperty(name)) out.colours.push_back(material.GetColor(name));
        for (const std::string_view name : NAMED_AMOUNTS)
            if (material.HasProperty(name)) {
                const float amount = material.GetFloat(name);
                out.colours.push_back({amount, amount, amount, amount});
            }
        EndItem();
    }

    /// A figure is followed by its bones' corners (AddBoneCorners), which its pose alone moves: neither its vertices
    /// nor its box posed are looked at, unless it is of one colour all over or throws a shadow.
    bool FollowsByBones(const MeshDrawing& drawing) const override {
        const Material& material = drawing.material;
        const size_t vertices = drawing.mesh.vertices.size();
        return vertices <= TRACED_VERTICES && !drawing.boneCorners.empty() && drawing.boneCorners.size() < vertices &&
               (material.shading != Shading::Unlit || material.texture) && !(fit && drawing.castShadows);
    }

    /// Whether every pixel of the mesh gets the same colour, wherever it lies and however it is turned: no light, no
    /// picture, one colour at every vertex, and no fog where it is.
    bool ShowsOneColour(const MeshDrawing& drawing) const {
        const Material& material = drawing.material;
        if (material.shading != Shading::Unlit || material.texture) return false;
        for (const std::string_view name : NAMED_COLOURS)
            if (material.HasProperty(name)) return false;
        for (const std::string_view name : NAMED_AMOUNTS)
            if (material.HasProperty(name)) return false;
        const std::vector<Color32>& colours = drawing.mesh.colors;
        if (std::ranges::any_of(colours, [&](Color32 colour) { return colour != colours.front(); })) return false;
        const Atmosphere& air = Environment::Current();
        if (!camera || !material.fog || !air.fog) return true;
        // Fog deepens with the distance along the view, from where it starts.
        const Bounds box = drawing.mesh.LocalBounds().Transformed(drawing.toWorld);
        const Vec3 forward = camera->transform->Forward();
        const float farthest = glm::dot(forward, box.center - camera->transform->Position()) +
                               glm::dot(glm::abs(forward), box.size / 2.0f);
        return farthest < air.fogStart;
    }

    /// The corners of the triangles drawn, which tell the mesh's outline; a hash of them goes into its key, so that
    /// the outline of what it is now is the outline of what it was.
    void AddCorners(const MeshDrawing& drawing) {
        const Mesh& mesh = drawing.mesh;
        const auto [first, end] = mesh.SubMeshRange(drawing.subMesh);
        if (!(0 <= first && first <= end && end <= static_cast<int>(mesh.triangles.size()))) return;
        const auto corners = std::span(mesh.triangles).subspan(first, end - first);
        if (std::ranges::any_of(corners, [&](std::uint32_t corner) { return corner >= mesh.vertices.size(); })) return;
        PaintedItem& item = out.items.back();
        item.firstCorner = static_cast<std::uint32_t>(out.corners.size());
        item.corners = static_cast<std::uint32_t>(corners.size());
        out.corners.insert(out.corners.end(), corners.begin(), corners.end());
        for (const std::uint32_t corner : corners)
            Mix(corner);
    }

    /// A figure that bends with bones, by the corners of its bones' boxes: they hold it, and move as far as it does,
    /// for a few of its vertices' cost. Its colours go into its key, as they seldom change.
    void AddBoneCorners(const MeshDrawing& drawing, const Mat4& toScreen) {
        Mix(static_cast<std::uint64_t>(drawing.boneCorners.size()));
        Mix(shapes.ColoursOf(drawing.mesh));
        for (const Vec3& corner : drawing.boneCorners)
            out.points.push_back(Project(toScreen, corner));
    }

    /// A mesh that keeps its shape, by its box's corners, which move as far as any of its vertices; what it covers is
    /// held by its bounding sphere too, whose outline on the screen is tighter than the corners' for a round thing, so
    /// it is cut to that. Its revision goes into its key: its shape and colours are what that revision was.
    void AddSteadyMesh(const Mesh& mesh, const Mat4& toScreen, float radius) {
        Mix(mesh.Revision());
        AddBoxCorners(mesh.LocalBounds(), toScreen);
        out.items.back().within = SphereOnScreen(toScreen, mesh.LocalBounds().center, radius);
    }

    void AddBoxCorners(const Bounds& bounds, const Mat4& toScreen) {
        const Vec3 low = bounds.center - bounds.size / 2.0f;
        for (int corner = 0; corner < 8; corner++) {
            const Vec3 point = low + bounds.size * Vec3(corner & 1, corner >> 1 & 1, corner >> 2 & 1);
            out.points.push_back(Project(toScreen, point));
        }
    }

    /// The box around the outline of a sphere, given in the space that `toScreen` takes to the screen. None when any of
    /// it lies behind the eye.
    std::optional<Rect> SphereOnScreen(const Mat4& toScreen, Vec3 centre, float radius) const {
        const auto row = [&](int i) {
            return glm::dvec4(toScreen[0][i], toScreen[1][i], toScreen[2][i], toScreen[3][i]);
        };
        const glm::dvec4 at(centre, 1);
        const double squared = static_cast<double>(radius) * radius;
        const glm::dvec4 depth = camera ? row(3) : glm::dvec4(0, 0, 0, 1);
        const double w = glm::dot(depth, at);
        const double a = w * w - squared * glm::dot(glm::dvec3(depth), glm::dvec3(depth));
        if (!(w > 0 && a > 1e-9 * w * w)) return std::nullopt;
        Vec2 low;
        Vec2 high;
        for (int axis = 0; axis < 2; axis++) {
            // The planes through the eye that touch the sphere, x = t w, meet the screen at the ends of its outline.
            const glm::dvec4 across = row(axis);
            const double x = glm::dot(across, at);
            const double b = x * w - squared * glm::dot(glm::dvec3(across), glm::dvec3(depth));
            const double c = x * x - squared * glm::dot(glm::dvec3(across), glm::dvec3(across));
            const double spread = std::sqrt(std::max(b * b - a * c, 0.0));
            low[axis] = static_cast<float>((b - spread) / a);
            high[axis] = static_cast<float>((b + spread) / a);
        }
        if (!camera) return Rect::FromMinMax(low, high);
        const auto pixels = [&](Vec2 clip) { return viewport.Min() + (clip * 0.5f + 0.5f) * viewport.Size(); };
        return Rect::FromMinMax(pixels(low), pixels(high));
    }

    /// Where the mesh's vertices land, and their colours; taken from what the screen shows when the same revision
    /// of the mesh was seen from the same place, which is most of a still scene.
    void AddMeshPoints(const Mesh& mesh, const Mat4& toScreen) {
        PaintedItem& item = out.items.back();
        std::uint64_t pose = item.key;
        Mix(pose, mesh.Revision());
        Mix(pose, camera != nullptr);
        for (const float bound : {viewport.x, viewport.y, viewport.width, viewport.height})
            Mix(pose, std::bit_cast<std::uint32_t>(bound));
        for (int column = 0; column < 4; column++)
            for (int row = 0; row < 4; row++)
                Mix(pose, std::bit_cast<std::uint32_t>(toScreen[column][row]));
        item.pose = pose;
        const size_t index = out.items.size() - 1;
        const PaintedItem* seen = last.valid && index < last.items.size() ? &last.items[index] : nullptr;
        // A mesh that was never marked changed has no revision to tell one state of it from another.
        if (seen && mesh.Revision() != 0 && seen->pose == pose && seen->key == item.key &&
            seen->points == mesh.vertices.size() && seen->colours >= mesh.colors.size()) {
            const auto points = last.points.begin() + seen->firstPoint;
            out.points.insert(out.points.end(), points, points + static_cast<std::ptrdiff_t>(seen->points));
            const auto colours = last.colours.begin() + seen->firstColour;
            out.colours.insert(out.colours.end(), colours, colours + static_cast<std::ptrdiff_t>(mesh.colors.size()));
            return;
        }
        for (const Vec3& vertex : mesh.vertices)
            out.points.push_back(Project(toScreen, vertex));
        for (const Color32 colour : mesh.colors)
            out.colours.push_back(colour);
    }

    void PushClip(const Rect& rect, const Mat4& toWorld) override {
        BeginItem(6, viewport);
        const Mat4 toScreen = ToScreen(toWorld);
        Vec2 low{INFINITY};
        Vec2 high{-INFINITY};
        for (const Vec2& corner : {rect.Min(), rect.Max(), Vec2(rect.x, rect.Max().y), Vec2(rect.Max().x, rect.y)}) {
            out.points.push_back(Project(toScreen, Vec3(corner, 0)));
            low = glm::min(low, out.points.back());
            high = glm::max(high, out.points.back());
        }
        EndItem();
        // A box that is no number (a corner behind the camera) holds nothing back.
        std::optional<Rect> clip = clips.empty() ? std::nullopt : clips.back();
        if (low.x <= high.x && low.y <= high.y) {
            const Rect box = Rect::FromMinMax(low, high);
            clip = clip ? clip->Intersection(box) : box;
        }
        clips.push_back(clip);
    }

    /// The end of a clip shows nothing by itself: what was drawn under it knows its clip, and changes with it.
    void PopClip() override {
        if (!clips.empty()) clips.pop_back();
        BeginItem(7, viewport);
        out.items.back().drawsPoints = true;
        EndItem();
    }

    void PushMask(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> corners) override {
        BeginItem(8, viewport);
        AddVertices(brush, toWorld, corners, {});
    }

    void PopMask() override {
        BeginItem(9, viewport);
        EndItem();
    }

private:
    static void Mix(std::uint64_t& into, std::uint64_t value) {
        into = (into ^ value) * 0x100000001b3ULL + 0x9e3779b97f4a7c15ULL;
    }
    /// Into the open item's key, or the frame's shape between items.
    void Mix(std::uint64_t value) { Mix(open ? out.items.back().key : out.shape, value); }
    void Mix(int value) { Mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(value))); }
    void Mix(std::uint32_t value) { Mix(static_cast<std::uint64_t>(value)); }
    void Mix(bool value) { Mix(static_cast<std::uint64_t>(value)); }
    void Mix(float value) { Mix(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
    void Mix(const void* pointer) { Mix(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer))); }

    /// Not by its address, which a texture made after it was let go may take over.
    void MixTexture(const Texture* texture) {
        Mix(texture != nullptr);
        if (texture) {
            Mix(texture->Id());
            Mix(texture->Revision());
        }
    }

    void BeginItem(int kind, std::optional<Rect> view) {
        open = true;
        out.items.push_back({.firstPoint = static_cast<std::uint32_t>(out.points.size()),
                             .firstTexel = static_cast<std::uint32_t>(out.texels.size()),
                             .firstColour = static_cast<std::uint32_t>(out.colours.size()),
                             .viewNumber = camera ? viewNumber : 0,
                             .view = view,
                             .clip = clips.empty() ? std::nullopt : clips.back()});
        out.items.back().kind = kind;
        out.items.back().key = static_cast<std::uint64_t>(kind);
        // What one view draws is never what another drew, though it may look alike: a letter on a cart in the world
        // and one of a counter over it.
        Mix(out.items.back().viewNumber);
    }

    void EndItem() {
        PaintedItem& item = out.items.back();
        if (item.same == NEW) {
            item.points = static_cast<std::uint32_t>(out.points.size()) - item.firstPoint;
            item.texels = static_cast<std::uint32_t>(out.texels.size()) - item.firstTexel;
            item.colours = static_cast<std::uint32_t>(out.colours.size()) - item.firstColour;
        }
        Mix(out.shape, item.key);
        for (const std::uint32_t count : {item.points, item.texels, item.colours})
            Mix(out.shape, count);
        open = false;
    }

    static Vec2 TextureSize(const Texture* texture) {
        return texture ? Vec2(texture->Width(), texture->Height()) : Vec2(0);
    }

    /// From the painted object's space to the screen: clip space for a camera's view, pixels themselves otherwise.
    Mat4 ToScreen(const Mat4& toWorld) const { return camera ? worldToScreen * toWorld : toWorld; }

    Vec2 Project(const Mat4& toScreen, Vec3 point) const {
        const Vec4 clip = toScreen * Vec4(point, 1);
        if (!camera) return {clip.x, clip.y};
        const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
        return viewport.Min() + (Vec2(clip) / w * 0.5f + 0.5f) * viewport.Size();
    }

    /// Where the shadow of what lies in `box` can fall: the box swept along the light down to the lowest thing that
    /// takes shadows, grown by what the map's texels and their filter reach. Nowhere in particular when the light
    /// does not fall downwards or the sweep reaches behind the camera.
    void AddShade(Bounds box) {
        PaintedItem& item = out.items.back();
        item.firstShade = static_cast<std::uint32_t>(out.shade.size());
        if (fit->toGround.y >= -1e-3f) return;
        box.size += Vec3(2 * SHADE_TEXELS * fit->texel);
        const float fall = std::max(box.Max().y - fit->floor, 0.0f) / -fit->toGround.y;
        const Vec3 low = box.center - box.size / 2.0f;
        for (int corner = 0; corner < 16; corner++) {
            const Vec3 point = low + box.size * Vec3(corner & 1, corner >> 1 & 1, corner >> 2 & 1) +
                               fit->toGround * (corner & 8 ? fall : 0.0f);
            const Vec4 clip = worldToScreen * Vec4(point, 1);
            if (!(clip.w > 1e-4f)) {
                out.shade.resize(item.firstShade);
                return;
            }
            out.shade.push_back(Project(worldToScreen, point));
        }
        item.shades = static_cast<std::uint32_t>(out.shade.size()) - item.firstShade;
    }

    void AddVertices(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> vertices, Color tint,
                     std::uint64_t revision = 0) {
        MixTexture(brush.texture);
        Mix(static_cast<int>(brush.blend));
        Mix(brush.repeat);
        Mix(brush.depthTest);
        Mix(brush.greyscale);
        Mix(brush.cutoff);
        Mix(brush.distanceField);
        Mix(brush.edge);
        Mix(brush.outlineWidth);
        Mix(brush.softness);
        const Mat4 toScreen = ToScreen(toWorld);
        const Vec2 texels = TextureSize(brush.texture);
        if (!TakeSeenVertices(toScreen, texels, brush.outlineColor, vertices, tint, revision)) {
            out.colours.push_back(brush.outlineColor);
            for (const Vertex& vertex : vertices) {
                out.points.push_back(Project(toScreen, vertex.position));
                out.texels.push_back(vertex.uv * texels);
                out.colours.push_back(Color(vertex.color) * tint);
            }
        }
        EndItem();
    }

    /// Most of what a still screen paints is given the same vertices, place and tint on every frame: it is then
    /// painted as the screen shows it, which costs far less than working out where it lands again. The vertices are
    /// known to be the same by their revision, or else by a sum of them. Returns whether it was.
    bool TakeSeenVertices(const Mat4& toScreen, Vec2 texels, Color outline, std::span<const Vertex> vertices,
                          Color tint, std::uint64_t revision) {
        PaintedItem& item = out.items.back();
        std::uint64_t pose = item.key;
        Mix(pose, camera != nullptr);
        for (const float number : {viewport.x, viewport.y, viewport.width, viewport.height, texels.x, texels.y, tint.r,
                                   tint.g, tint.b, tint.a})
            Mix(pose, std::bit_cast<std::uint32_t>(number));
        for (int column = 0; column < 4; column++)
            for (int row = 0; row < 4; row++)
                Mix(pose, std::bit_cast<std::uint32_t>(toScreen[column][row]));
        const auto count = static_cast<std::uint32_t>(vertices.size());
        Mix(pose, count);
        if (revision != 0) {
            Mix(pose, revision);
        } else {
            // Each third of a vertex in a chain of its own, so that the three need not wait for each other.
            static_assert(sizeof(Vertex) == 3 * sizeof(std::uint64_t));
            std::uint64_t lanes[3] = {pose, ~pose, pose ^ 0x5bd1e995};
            for (const Vertex& vertex : vertices) {
                std::uint64_t words[3];
                std::memcpy(words, &vertex, sizeof words);
                for (int lane = 0; lane < 3; lane++)
                    Mix(lanes[lane], words[lane]);
            }
            for (const std::uint64_t lane : lanes)
                Mix(pose, lane);
        }
        item.pose = pose;
        const size_t index = out.items.size() - 1;
        const PaintedItem* seen = last.valid && index < last.items.size() ? &last.items[index] : nullptr;
        if (!seen || seen->pose != pose || seen->key != item.key || seen->clip != item.clip || seen->points != count ||
            seen->texels != count || seen->colours != count + 1 ||
            std::memcmp(&last.colours[seen->firstColour], &outline, sizeof outline) != 0) {
            return false;
        }
        item.same = static_cast<std::uint32_t>(index);
        item.points = seen->points;
        item.texels = seen->texels;
        item.colours = seen->colours;
        return true;
    }

    PictureProbe::Snapshot& out;
    const PictureProbe::Snapshot& last;
    PictureProbe::MeshShapes& shapes;
    const bool shadows;
    std::optional<gpu::ShadowFit> fit;
    const Camera* camera = nullptr;
    std::uint32_t viewNumber = 0;
    Rect viewport;
    Mat4 worldToScreen{1};
    bool open = false;
    /// What each clip that is open leaves of the screen, innermost last.
    std::vector<std::optional<Rect>> clips;
};

/// Gives a thing painted as it was in `before` lists of its own in `after`, at their ends.
void TakeOwnLists(PictureProbe::Snapshot& after, const PictureProbe::Snapshot& before, PaintedItem& item) {
    if (item.same == NEW) return;
    const PaintedItem& seen = before.items[item.same];
    const auto take = [](auto& into, const auto& from, std::uint32_t first, std::uint32_t length) -> std::uint32_t {
        const auto start = static_cast<std::uint32_t>(into.size());
        into.insert(into.end(), from.begin() + first, from.begin() + first + length);
        return start;
    };
    item.firstPoint = take(after.points, before.points, seen.firstPoint, seen.points);
    item.firstTexel = take(after.texels, before.texels, seen.firstTexel, seen.texels);
    item.firstColour = take(after.colours, before.colours, seen.firstColour, seen.colours);
    item.same = NEW;
}

/// Most of a still screen is the same from frame to frame, which a comparison of the bytes finds at once.
template <class T>
bool SameBytes(std::span<const T> a, std::span<const T> b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}

float LargestStep(std::span<const Vec2> from, std::span<const Vec2> to) {
    if (SameBytes(from, to)) return 0;
    float largest = 0;
    for (size_t i = 0; i < from.size(); i++) {
        const Vec2 step = glm::abs(to[i] - from[i]);
        largest = std::fmax(largest, std::fmax(step.x, step.y));
    }
    return largest;
}

float LargestStep(std::span<const Color> from, std::span<const Color> to) {
    if (SameBytes(from, to)) return 0;
    float largest = 0;
    for (size_t i = 0; i < from.size(); i++) {
        const Color a = from[i];
        const Color b = to[i];
        largest = std::fmax(largest, std::fmax(std::fmax(std::abs(a.r - b.r), std::abs(a.g - b.g)),
                                               std::fmax(std::abs(a.b - b.b), std::abs(a.a - b.a))));
    }
    return largest;
}

/// The box around points, as far as they are numbers.
struct Box {
    Vec2 low{INFINITY};
    Vec2 high{-INFINITY};

    void Add(Vec2 point) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    void Add(std::span<const Vec2> points) {
        for (const Vec2& point : points)
            Add(point);
    }
    void Add(const Rect& rect) {
        Add(rect.Min());
        Add(rect.Max());
    }
    bool Empty() const { return !(low.x <= high.x && low.y <= high.y); }
};

float AreaOf(const Rect& rect) {
    return rect.width * rect.height;
}

/// How far, in pixels, the box that a thing's clips leave it moved: as far as a corner went, or without end when it
/// came or went.
float ClipStep(const std::optional<Rect>& from, const std::optional<Rect>& to) {
    if (from == to) return 0;
    if (!from || !to) return INFINITY;
    const Vec2 low = glm::abs(to->Min() - from->Min());
    const Vec2 high = glm::abs(to->Max() - from->Max());
    return std::fmax(std::fmax(low.x, low.y), std::fmax(high.x, high.y));
}

Rect Around(const Rect& a, const Rect& b) {
    return Rect::FromMinMax(glm::min(a.Min(), b.Min()), glm::max(a.Max(), b.Max()));
}

struct PlaceHash {
    size_t operator()(const std::array<std::int32_t, 4>& place) const {
        std::uint64_t hash = 0;
        for (const std::int32_t part : place)
            hash = (hash ^ static_cast<std::uint32_t>(part)) * 0x100000001b3ULL;
        return static_cast<size_t>(hash);
    }
};

/// Where a mesh of one colour all over changed when only its points moved: a box for each edge of its outline, around
/// where the edge was and is, and one for each triangle that faces the other way than most, before or after. Where a
/// pixel lies under none of those, as many triangles cover it as the outline winds around it, and that changes only
/// where an edge of the outline passes over the pixel on its way; so the pixel shows the same colour before and after.
/// None where many triangles face the other way, as on a closed mesh, whose box is as cheap to draw.
template <class OnScreen>
std::optional<std::vector<Rect>> OutlineSwept(std::span<const Vec2> before, std::span<const Vec2> after,
                                              std::span<const std::uint32_t> corners, const OnScreen& onScreen) {
    const size_t triangles = corners.size() / 3;
    if (before.size() != after.size() || corners.size() % 3 != 0) return std::nullopt;
    const auto turn = [&](std::span<const Vec2> points, size_t triangle) {
        const Vec2 a = points[corners[3 * triangle]], b = points[corners[3 * triangle + 1]];
        const Vec2 c = points[corners[3 * triangle + 2]];
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    float mostly = 0;
    for (size_t triangle = 0; triangle < triangles; triangle++)
        mostly += turn(after, triangle);
    if (!std::isfinite(mostly)) return std::nullopt;
    std::vector<Rect> swept;
    size_t turned = 0;
    for (size_t triangle = 0; triangle < triangles; triangle++) {
        if (turn(before, triangle) * mostly >= 0 && turn(after, triangle) * mostly >= 0) continue;
        if (++turned > triangles / 4) return std::nullopt;
        Vec2 ends[6];
        for (size_t corner = 0; corner < 3; corner++) {
            ends[corner] = before[corners[3 * triangle + corner]];
            ends[corner + 3] = after[corners[3 * triangle + corner]];
        }
        if (const auto area = onScreen(ends)) swept.push_back(*area);
    }
    // An edge inside the mesh is walked as often one way as the other by the triangles beside it; one of the outline
    // is not. Vertices that land in one place before and after, to a small part of a pixel, are one, as along a seam.
    std::unordered_map<std::array<std::int32_t, 4>, std::uint32_t, PlaceHash> places;
    std::vector<std::uint32_t> same(before.size());
    for (std::uint32_t point = 0; point < before.size(); point++) {
        const auto near = [](float pixels) {
            return static_cast<std::int32_t>(std::lround(pixels * SAME_PLACE_STEPS));
        };
        const std::array place{near(before[point].x), near(before[point].y), near(after[point].x),
                               near(after[point].y)};
        same[point] = places.try_emplace(place, point).first->second;
    }
    std::vector<std::uint64_t> edges;
    edges.reserve(corners.size());
    const auto edge = [](std::uint32_t from, std::uint32_t to) { return std::uint64_t{from} << 32 | to; };
    for (size_t first = 0; first < corners.size(); first += 3)
        for (size_t side = 0; side < 3; side++) {
            const std::uint32_t from = same[corners[first + side]], to = same[corners[first + (side + 1) % 3]];
            if (from != to) edges.push_back(edge(from, to));
        }
    std::ranges::sort(edges);
    for (auto walked = edges.begin(); walked != edges.end();) {
        const auto from = static_cast<std::uint32_t>(*walked >> 32), to = static_cast<std::uint32_t>(*walked);
        const auto next = std::upper_bound(walked, edges.end(), *walked);
        const auto back = std::ranges::equal_range(edges, edge(to, from));
        const bool outline = next - walked != back.end() - back.begin();
        walked = next;
        if (!outline) continue;
        // A stretch of the edge, on its way, stays within the box of where the stretch was and is; a long edge is
        // cut into short stretches, whose boxes hug its path.
        const float length = std::fmax(glm::length(before[to] - before[from]), glm::length(after[to] - after[from]));
        const int stretches = std::clamp(static_cast<int>(std::ceil(length / SWEPT_STRETCH)), 1, MOST_STRETCHES);
        for (int stretch = 0; stretch < stretches; stretch++) {
            const float start = static_cast<float>(stretch) / static_cast<float>(stretches);
            const float end = static_cast<float>(stretch + 1) / static_cast<float>(stretches);
            const Vec2 ends[] = {glm::mix(before[from], before[to], start), glm::mix(before[from], before[to], end),
                                 glm::mix(after[from], after[to], start), glm::mix(after[from], after[to], end)};
            if (const auto area = onScreen(ends)) swept.push_back(*area);
        }
    }
    return swept;
}

/// The squares of the screen that changed.
class ChangedTiles {
public:
    explicit ChangedTiles(const Rect& screen)
        : screen(screen), columns(static_cast<int>(std::ceil(screen.width / TILE))),
          rows(static_cast<int>(std::ceil(screen.height / TILE))), marked(static_cast<size_t>(columns * rows)) {}

    void Mark(const Rect& area) {
        ForEachTile(area, [this](size_t tile) {
            marked[tile] = true;
            return false;
        });
        any = true;
    }

    bool Touches(const Rect& area) const {
        return ForEachTile(area, [this](size_t tile) { return static_cast<bool>(marked[tile]); });
    }

    bool Any() const { return any; }

    /// Rectangles that cover the marked squares: runs along each row, joined with the same runs in the rows above.
    std::vector<Rect> Areas() const {
        std::vector<Rect> areas;
        std::vector<size_t> openAbove; // the areas that end in the row below
        for (int row = 0; row < rows; row++) {
            std::vector<size_t> open;
            for (int column = 0; column < columns;) {
                if (!marked[static_cast<size_t>(row * columns + column)]) {
                    column++;
                    continue;
                }
                const int first = column;
                while (column < columns && marked[static_cast<size_t>(row * columns + column)])
                    column++;
                const Rect run{static_cast<float>(first * TILE), static_cast<float>(row * TILE),
                               static_cast<float>((column - first) * TILE), static_cast<float>(TILE)};
                const auto below = std::ranges::find_if(openAbove, [&](size_t index) {
                    return areas[index].x == run.x && areas[index].width == run.width;
                });
                if (below != openAbove.end()) {
                    areas[*below].height += TILE;
                    open.push_back(*below);
                } else {
                    open.push_back(areas.size());
                    areas.push_back(run);
                }
            }
            openAbove = std::move(open);
        }
        for (Rect& area : areas)
            area = area.Intersection(screen);
        return areas;
    }

private:
    /// Calls `visit` with each square under `area` until it returns true; returns whether it did.
    template <class Visit>
    bool ForEachTile(const Rect& area, Visit visit) const {
        const int left = std::max(static_cast<int>(area.x) / TILE, 0);
        const int bottom = std::max(static_cast<int>(area.y) / TILE, 0);
        const int right = std::min(static_cast<int>(std::ceil(area.Max().x / TILE)), columns);
        const int top = std::min(static_cast<int>(std::ceil(area.Max().y / TILE)), rows);
        for (int row = bottom; row < top; row++)
            for (int column = left; column < right; column++)
                if (visit(static_cast<size_t>(row * columns + column))) return true;
        return false;
    }

    Rect screen;
    int columns;
    int rows;
    std::vector<bool> marked;
    bool any = false;
};

/// The same pixels as `boxes`, in boxes that do not overlap: each keeps what lies outside those before it. Each part is
/// drawn over what the last one left, and pixels drawn by two would show what the view lets show through twice.
std::vector<Rect> ApartFromEachOther(const std::vector<Rect>& boxes) {
    std::vector<Rect> apart;
    for (const Rect& box : boxes) {
        std::vector<Rect> pieces{box};
        const size_t earlier = apart.size();
        for (size_t before = 0; before < earlier; before++) {
            const Rect by = apart[before];
            std::vector<Rect> outside;
            for (const Rect& piece : pieces) {
                piece.AddOutside(by, outside);
            }
            pieces = std::move(outside);
        }
        apart.insert(apart.end(), pieces.begin(), pieces.end());
    }
    return apart;
}

/// A mesh drawn in every pass that reaches into `box`, and what each such pass costs for it, in pixels drawn.
struct LargeMesh {
    Rect box;
    float pixels = 0;
};

/// What a pass over `box` costs, in pixels drawn: its own, the pass's, and those of the large meshes it sends again.
float PassCost(const Rect& box, std::span<const LargeMesh> meshes) {
    float cost = AreaOf(box) + PASS_PIXELS;
    for (const LargeMesh& mesh : meshes)
        if (mesh.box.Overlaps(box)) cost += mesh.pixels;
    return cost;
}

/// Joins areas into at most `most`, and those that cost less in one pass than in two; none when they cover most of the
/// screen, which one pass over it all draws for less. Two areas far apart cost the pixels between them when joined,
/// and a large mesh that reaches into both costs its vertex work in each when apart. A box around two may reach over a
/// third, which keeps only what lies outside it.
std::vector<Rect> JoinAreas(std::vector<Rect> boxes, size_t most, const Rect& screen,
                            std::span<const LargeMesh> meshes) {
    const size_t count = boxes.size();
    std::vector<float> cost(count);
    for (size_t a = 0; a < count; a++)
        cost[a] = PassCost(boxes[a], meshes);
    // What joining a and b, a < b, costs beyond keeping them apart.
    std::vector<float> excess(count * count);
    const auto weigh = [&](size_t a, size_t b) {
        excess[a * count + b] = PassCost(Around(boxes[a], boxes[b]), meshes) - cost[a] - cost[b];
    };
    for (size_t a = 0; a < count; a++)
        for (size_t b = a + 1; b < count; b++)
            weigh(a, b);
    std::vector<bool> joined(count);
    for (size_t left = count; left > 1; left--) {
        size_t bestA = 0;
        size_t bestB = 0;
        float bestExcess = INFINITY;
        for (size_t a = 0; a < count; a++) {
            if (joined[a]) continue;
            for (size_t b = a + 1; b < count; b++)
                if (!joined[b] && excess[a * count + b] < bestExcess) {
                    bestExcess = excess[a * count + b];
                    bestA = a;
                    bestB = b;
                }
        }
        if (bestExcess > 0 && left <= most) break;
        boxes[bestA] = Around(boxes[bestA], boxes[bestB]);
        cost[bestA] = PassCost(boxes[bestA], meshes);
        joined[bestB] = true;
        for (size_t other = 0; other < count; other++)
            if (!joined[other] && other != bestA) weigh(std::min(bestA, other), std::max(bestA, other));
    }
    std::vector<Rect> kept;
    for (size_t a = 0; a < count; a++)
        if (!joined[a]) kept.push_back(boxes[a]);
    boxes = ApartFromEachOther(kept);
    float changed = 0;
    for (const Rect& box : boxes)
        changed += AreaOf(box);
    if (changed > MOST_CHANGED_SHARE * AreaOf(screen)) return {};
    return boxes;
}

/// The same, but small parts scattered over the screen (calm things all shown on one beat), which joined step by step
/// would grow to cover most of it, are kept apart in up to MOST_SCATTERED_AREAS rather than drawn as the whole screen.
std::vector<Rect> JoinScatteredAreas(const std::vector<Rect>& boxes, const Rect& screen,
                                     std::span<const LargeMesh> meshes) {
    std::vector<Rect> joined = JoinAreas(boxes, MOST_AREAS, screen, meshes);
    if (!joined.empty() || boxes.size() <= 1) return joined;
    if (boxes.size() > MOST_SCATTERED_AREAS) return JoinAreas(boxes, MOST_SCATTERED_AREAS, screen, meshes);
    float changed = 0;
    for (const Rect& box : boxes)
        changed += AreaOf(box);
    if (changed > MOST_CHANGED_SHARE * AreaOf(screen)) return {};
    return boxes;
}

/// Whether the texture is what a view starts from in place of the renderers that it leaves out: its pictures show only
/// what the probe sees of that view.
bool IsStillBackground(const std::shared_ptr<RenderTexture>& texture) {
    return std::ranges::any_of(Camera::All(), [&](const Ref<Camera>& camera) {
        return camera && camera->draws && camera->stillBackground == texture;
    });
}

/// Cameras whose pictures the probe cannot foresee: those that draw into textures (the screen may show them), and
/// those that something moves or changes just before they draw.
bool SomeCameraDrawsLive() {
    for (const Ref<Camera>& camera : Camera::All())
        if (camera && ((camera->targetTexture && !IsStillBackground(camera->targetTexture)) ||
                       camera->beforeRender.HasListeners()))
            return true;
    return false;
}

}

namespace {

/// Takes, from the things of one key that the last measure had and that are not yet paired (the earliest last), the
/// one that a thing drawn now was: the earliest, as they keep their order, unless that began further off than a quad
/// may step and another of as many points began nearer. So when one of many alike comes or goes (a cart's wheels, a
/// bubble's letters), the others are still each paired with itself, not each with its neighbour, and are judged by
/// how far they moved. In order alone when there are too many to look over.
std::uint32_t TakeNearest(std::vector<std::uint32_t>& left, const PictureProbe::Snapshot& before,
                          const PictureProbe::Snapshot& after, const PaintedItem& item) {
    size_t chosen = left.size() - 1;
    if (item.points > 0 && left.size() > 1 && left.size() <= MOST_ALIKE_PAIRED) {
        // A thing painted as it was still has its points in the look it is the same as.
        const Vec2 at =
            item.same == NEW ? after.points[item.firstPoint] : before.points[before.items[item.same].firstPoint];
        const auto distanceTo = [&](size_t i) {
            const PaintedItem& was = before.items[left[i]];
            if (was.points != item.points) return INFINITY;
            const Vec2 step = before.points[was.firstPoint] - at;
            return glm::dot(step, step);
        };
        float nearest = distanceTo(chosen);
        if (!(nearest <= QUAD_MATCH * QUAD_MATCH)) {
            for (size_t i = chosen; i-- > 0;) {
                const float distance = distanceTo(i);
                if (distance < nearest) {
                    nearest = distance;
                    chosen = i;
                }
            }
        }
    }
    const std::uint32_t was = left[chosen];
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(chosen));
    return was;
}

}

/// Compares an item's quads one by one. Quads that come or go (particles that die, leaving the rest to close up, and
/// others born at the end) would otherwise look like every later quad leaping to its neighbour's place, so the two
/// lists are walked side by side, and a quad that has no near match counts as gone or new, fading out or in. A quad
/// whose texels leapt further than a match shows another part of its picture where it is (a clock's next digit): it
/// is `swapped`, and its leap tells nothing of how fast anything moves.
template <class OnScreen>
void CompareQuads(const PictureProbe::Snapshot& before, const PaintedItem& was, const PictureProbe::Snapshot& after,
                  const PaintedItem& item, const OnScreen& onScreen, float& moved, float& faded, bool& swapped,
                  std::vector<Rect>& covered) {
    const auto of = [&](const PictureProbe::Snapshot& snapshot) -> const PaintedItem& {
        return &snapshot == &before ? was : item;
    };
    const auto points = [&](const PictureProbe::Snapshot& snapshot, std::uint32_t quad) {
        return std::span(snapshot.points).subspan(of(snapshot).firstPoint + quad * 4, 4);
    };
    const auto texels = [&](const PictureProbe::Snapshot& snapshot, std::uint32_t quad) {
        return std::span(snapshot.texels).subspan(of(snapshot).firstTexel + quad * 4, 4);
    };
    // The item's first colour is its outline's; each vertex follows.
    const auto colours = [&](const PictureProbe::Snapshot& snapshot, std::uint32_t quad) {
        return std::span(snapshot.colours).subspan(of(snapshot).firstColour + 1 + quad * 4, 4);
    };
    const auto opacity = [&](const PictureProbe::Snapshot& snapshot, std::uint32_t quad) {
        float most = 0;
        for (const Color& colour : colours(snapshot, quad))
            most = std::fmax(most, colour.a);
        return most;
    };
    const auto cover = [&](const PictureProbe::Snapshot& snapshot, std::uint32_t quad) {
        if (const auto area = onScreen(points(snapshot, quad))) covered.push_back(*area);
    };
    const std::uint32_t count = was.points / 4;
    const std::uint32_t countNow = item.points / 4;
    const auto near = [&](std::uint32_t inBefore, std::uint32_t inAfter) {
        return inBefore < count && inAfter < countNow &&
               LargestStep(points(before, inBefore), points(after, inAfter)) <= QUAD_MATCH;
    };
    const auto gone = [&](std::uint32_t quad) {
        faded = std::fmax(faded, opacity(before, quad));
        cover(before, quad);
    };
    const auto born = [&](std::uint32_t quad) {
        faded = std::fmax(faded, opacity(after, quad));
        cover(after, quad);
    };
    std::uint32_t old = 0;
    std::uint32_t is = 0;
    while (old < count && is < countNow) {
        if (near(old, is)) {
            const float texelStep = LargestStep(texels(before, old), texels(after, is));
            const bool leapt = texelStep > QUAD_MATCH;
            const float shifted =
                std::fmax(LargestStep(points(before, old), points(after, is)), leapt ? 0.0f : texelStep);
            const float recoloured = LargestStep(colours(before, old), colours(after, is));
            if (shifted != 0 || recoloured != 0 || leapt) {
                moved = std::fmax(moved, shifted);
                swapped |= leapt;
                faded = std::fmax(faded, recoloured);
                cover(before, old);
                cover(after, is);
            }
            old++;
            is++;
        } else if (near(old + 1, is)) {
            gone(old++);
        } else if (near(old, is + 1)) {
            born(is++);
        } else {
            gone(old++);
            born(is++);
        }
    }
    while (old < count)
        gone(old++);
    while (is < countNow)
        born(is++);
}

PictureProbe::PictureProbe()
    : measured(std::make_unique<Snapshot>()), shown(std::make_unique<Snapshot>()), spare(std::make_unique<Snapshot>()),
      shapes(std::make_unique<MeshShapes>()) {}

PictureProbe::~PictureProbe() = default;

std::int64_t PictureProbe::BeatAt(double now) {
    return static_cast<std::int64_t>(std::floor(now * CALM_RATE));
}

std::int64_t PictureProbe::SteadyBeatAt(double now) {
    return static_cast<std::int64_t>(std::floor(now * STEADY_RATE));
}

bool PictureProbe::Due(float pixels, float colour, double seconds, std::int64_t beats, bool slowestBeat,
                       std::int64_t steadyBeats, bool swaying) {
    if (pixels < UNSEEN_PIXELS && colour < UNSEEN_COLOUR) return false;
    const bool calm = pixels < CALM_SPEED * seconds && colour < CALM_FADE * seconds;
    // What moves less than a pixel a frame is shown in steps of a pixel or two; once it stops, what is left of its
    // way is calm, and shown on the beat.
    if (!calm) {
        if (pixels < SHOWN_STEP && colour < UNSEEN_COLOUR) return false;
        const bool steady = pixels < STEADY_SPEED * seconds && colour < STEADY_FADE * seconds;
        return !steady || steadyBeats >= 1;
    }
    const bool stepped = pixels >= CALM_STEP || colour >= CALM_STEP_COLOUR;
    // What moves calmly is shown more often than this: one that waited longer was still, and starts now.
    if (stepped && seconds >= 1 / SLOWEST_RATE) return true;
    // Calm things wait for the beat they all share, so that together they are drawn on few frames; none is shown
    // twice in one beat.
    if (beats < 1) return false;
    // What sways by a fraction of a pixel about where the screen shows it is as good as shown there for a while.
    if (swaying && colour < UNSEEN_COLOUR && seconds < SWAY_SECONDS) return false;
    return stepped || slowestBeat;
}

bool PictureProbe::Sways(std::uint32_t shownItem, float moved) {
    if (moved >= SHOWN_STEP - LANDING_ROUNDING) return false;
    if (sways.size() <= shownItem) sways.resize(shown->items.size());
    Sway& sway = sways[shownItem];
    sway.back = sway.back || moved < sway.farthest - SWAY_BACK;
    sway.farthest = std::fmax(sway.farthest, moved);
    return sway.back;
}

PictureChange PictureProbe::Measure(double now) {
    measured->Clear();
    shapes->BeginMeasure(now);
    ProbePainter painter(*measured, *shown, *shapes);
    painter.BeginFrame();
    Rendering::Trace(painter);
    Snapshot& after = *measured;
    const Snapshot& before = *shown;
    const std::int64_t beat = BeatAt(now);
    const bool onBeat = beat != lastBeat;
    lastBeat = beat;
    const std::int64_t steadyBeat = SteadyBeatAt(now);
    const bool onSteadyBeat = steadyBeat != lastSteadyBeat;
    lastSteadyBeat = steadyBeat;
    const auto restructured = [&] {
        for (PaintedItem& item : after.items)
            item.redrawn = true;
        return PictureChange{};
    };
    if (!before.valid || before.frame != after.frame) return restructured();
    // Pair each thing drawn now with what it was: by place while the list keeps its shape, else by what it is. Things
    // that came, went or swapped places as they sort (such as a see-through figure's parts) are drawn anew where they
    // are and were.
    std::vector<std::uint32_t> gone;
    if (before.shape == after.shape && before.items.size() == after.items.size()) {
        for (std::uint32_t i = 0; i < after.items.size(); i++)
            after.items[i].was = i;
    } else {
        std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> byKey;
        for (std::uint32_t i = static_cast<std::uint32_t>(before.items.size()); i-- > 0;)
            byKey[before.items[i].key].push_back(i);
        // Among themselves opaque meshes may come in any order; each keeps its place among the other things.
        std::vector<std::uint32_t> othersBefore(before.items.size());
        std::uint32_t others = 0;
        for (size_t i = 0; i < before.items.size(); i++) {
            othersBefore[i] = others;
            others += !before.items[i].depthOrdered;
        }
        others = 0;
        std::int64_t latest = -1;
        for (PaintedItem& item : after.items) {
            const auto found = byKey.find(item.key);
            const bool depthOrdered = item.depthOrdered;
            others += !depthOrdered;
            if (found == byKey.end() || found->second.empty()) {
                item.was = NEW;
                continue;
            }
            item.was = TakeNearest(found->second, before, after, item);
            if (depthOrdered) {
                item.reordered = !before.items[item.was].depthOrdered || othersBefore[item.was] != others;
                continue;
            }
            if (item.was < latest) item.reordered = true;
            latest = std::max<std::int64_t>(latest, item.was);
        }
        for (const auto& [key, left] : byKey)
            gone.insert(gone.end(), left.begin(), left.end());
    }
    // What is painted as it was is the same as what it was paired with, unless that is another thing.
    for (PaintedItem& item : after.items)
        if (item.same != NEW && (item.was != item.same || item.reordered)) TakeOwnLists(after, before, item);

    const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    const auto onScreen = [&](std::span<const Vec2> points) -> std::optional<Rect> {
        Box box;
        box.Add(points);
        if (box.Empty()) return {};
        const Rect area = Rect::FromMinMax(box.low - CHANGE_MARGIN, box.high + CHANGE_MARGIN).Intersection(screen);
        if (AreaOf(area) <= 0) return {};
        return area;
    };
    const auto pointsOf = [](const Snapshot& snapshot, const PaintedItem& item) {
        return std::span(snapshot.points).subspan(item.firstPoint, item.points);
    };
    // What these points of an item cover, within what else is known to hold it.
    const auto cutTo = [&](std::optional<Rect> area, const PaintedItem& item) -> std::optional<Rect> {
        if (area && item.within) {
            const Rect cut = Rect::FromMinMax(item.within->Min() - CHANGE_MARGIN, item.within->Max() + CHANGE_MARGIN)
                                 .Intersection(*area);
            if (AreaOf(cut) > 0) area = cut;
        }
        if (!area || !item.clip) return area;
        // Nothing of it shows outside its clip.
        const Rect cut =
            Rect::FromMinMax(item.clip->Min() - CHANGE_MARGIN, item.clip->Max() + CHANGE_MARGIN).Intersection(*area);
        if (AreaOf(cut) <= 0) return std::nullopt;
        return cut;
    };
    const auto areaOf = [&](const Snapshot& snapshot, const PaintedItem& item) {
        return cutTo(onScreen(pointsOf(snapshot, item)), item);
    };
    /// A thing that changed at all, with what it covers on the screen before and after.
    struct Changed {
        size_t item;
        std::vector<Rect> covered;
        /// For a mesh of one colour all over that only moved: how many of the first boxes are its own, which may be
        /// narrowed to where its outline passed. That is worth its cost only for what is drawn.
        size_t outlined = 0;
    };
    // Where each view's meshes that take shadows are, before and after: a shadow that moves may fall on any of them.
    // Found only once a caster has changed, since it takes a look at every point of them.
    std::optional<std::vector<std::vector<Rect>>> shadowedFound;
    const auto shadowed = [&]() -> const std::vector<std::vector<Rect>>& {
        if (shadowedFound) return *shadowedFound;
        shadowedFound.emplace();
        for (const Snapshot* snapshot : {&before, static_cast<const Snapshot*>(&after)})
            for (const PaintedItem& item : snapshot->items) {
                if (!item.takesShadows) continue;
                if (shadowedFound->size() <= item.viewNumber) shadowedFound->resize(item.viewNumber + 1);
                if (const auto area = areaOf(*snapshot, item)) (*shadowedFound)[item.viewNumber].push_back(*area);
            }
        return *shadowedFound;
    };
    // Where a caster's shadow can fall; none for anywhere in its view.
    const auto shadeOf = [&](const Snapshot& snapshot, const PaintedItem& item) -> std::optional<Rect> {
        if (item.shades == 0) return std::nullopt;
        Box box;
        box.Add(std::span(snapshot.shade).subspan(item.firstShade, item.shades));
        if (box.Empty()) return std::nullopt;
        return Rect::FromMinMax(box.low - CHANGE_MARGIN, box.high + CHANGE_MARGIN).Intersection(screen);
    };
    const auto narrow = [&](Changed& changed) {
        const size_t own = std::exchange(changed.outlined, 0);
        if (own == 0) return;
        const PaintedItem& item = after.items[changed.item];
        const PaintedItem& was = before.items[item.was];
        auto swept = OutlineSwept(pointsOf(before, was), pointsOf(after, item),
                                  std::span(after.corners).subspan(item.firstCorner, item.corners), onScreen);
        if (!swept) return;
        swept->insert(swept->end(), changed.covered.begin() + static_cast<std::ptrdiff_t>(own), changed.covered.end());
        changed.covered = std::move(*swept);
    };
    std::vector<Changed> waiting;
    ChangedTiles tiles(screen);
    bool everywhere = false;
    // Whether something due now is shown as it comes rather than on a beat, as what came or went is.
    bool lively = !gone.empty();
    const auto due = [&](const std::vector<Rect>& covered) {
        for (const Rect& area : covered) {
            tiles.Mark(area);
            everywhere |= area == screen;
        }
    };
    // What an item covers: its points' box, or for one without points its view (or, with none, the whole screen);
    // nothing for a draw of no points.
    const auto covers = [&](const Snapshot& snapshot, const PaintedItem& item) -> std::optional<Rect> {
        if (item.points > 0 || item.drawsPoints) return areaOf(snapshot, item);
        return item.view && item.view->width > 0 ? item.view->Intersection(screen) : screen;
    };
    for (const std::uint32_t index : gone)
        if (const auto area = covers(before, before.items[index])) due({*area});
    for (size_t i = 0; i < after.items.size(); i++) {
        PaintedItem& item = after.items[i];
        if (item.same != NEW) {
            item.redrawn = true;
            continue;
        }
        if (item.was == NEW) {
            item.redrawn = true;
            lively = true;
            if (const auto area = covers(after, item)) due({*area});
            continue;
        }
        const PaintedItem& was = before.items[item.was];
        const auto points = [&](const Snapshot& snapshot, std::uint32_t first, std::uint32_t count) {
            return std::span(snapshot.points).subspan((&snapshot == &before ? was : item).firstPoint + first, count);
        };
        const auto texels = [&](const Snapshot& snapshot, std::uint32_t first, std::uint32_t count) {
            return std::span(snapshot.texels).subspan((&snapshot == &before ? was : item).firstTexel + first, count);
        };
        const auto colours = [&](const Snapshot& snapshot, std::uint32_t first, std::uint32_t count) {
            return std::span(snapshot.colours).subspan((&snapshot == &before ? was : item).firstColour + first, count);
        };
        float moved = 0;
        float faded = 0;
        bool swapped = false;
        Changed changed{.item = i};
        // Where a stretch of the item's points was and is, if it changed.
        const auto compare = [&](std::uint32_t first, std::uint32_t count, std::uint32_t firstTexel,
                                 std::uint32_t texelCount, std::uint32_t firstColour, std::uint32_t colourCount) {
            const float stretchMoved =
                std::fmax(LargestStep(points(before, first, count), points(after, first, count)),
                          LargestStep(texels(before, firstTexel, texelCount), texels(after, firstTexel, texelCount)));
            const float stretchFaded =
                LargestStep(colours(before, firstColour, colourCount), colours(after, firstColour, colourCount));
            if (stretchMoved == 0 && stretchFaded == 0) return;
            moved = std::fmax(moved, stretchMoved);
            faded = std::fmax(faded, stretchFaded);
            for (const Snapshot* snapshot : {&before, static_cast<const Snapshot*>(&after)})
                if (const auto area =
                        cutTo(onScreen(points(*snapshot, first, count)), snapshot == &before ? was : item))
                    changed.covered.push_back(*area);
        };
        // Drawn with something else, in another place in the order, or with more or fewer points: how far it moved
        // tells nothing.
        const bool quads = item.quads && item.points % 4 == 0 && was.points % 4 == 0 && item.texels == item.points &&
                           was.texels == was.points && item.colours == item.points + 1 && was.colours == was.points + 1;
        const bool resized = item.points != was.points || item.texels != was.texels || item.colours != was.colours;
        const bool replaced = item.key != was.key || item.reordered || (resized && !quads);
        // Under a clip that moved it shows other pixels, however it lies, as if it had moved as far.
        const float clipMoved = ClipStep(was.clip, item.clip);
        // What the screen shows of a thing that has not changed is as good as drawn now, so that the speed of its next
        // change is told from now, not from when it was last drawn.
        const auto unchanged = [&] {
            item.redrawn = true;
            return true;
        };
        if (!replaced && !resized && clipMoved == 0 &&
            SameBytes(points(before, 0, was.points), points(after, 0, item.points)) &&
            SameBytes(texels(before, 0, was.texels), texels(after, 0, item.texels)) &&
            SameBytes(colours(before, 0, was.colours), colours(after, 0, item.colours)) && unchanged()) {
            continue;
        }
        if (item.points == 0) {
            if (replaced)
                moved = INFINITY;
            else
                compare(0, item.points, 0, item.texels, 0, item.colours);
            if (moved == 0 && faded == 0 && unchanged()) continue;
            // A draw that now has no points leaves only where it was.
            for (const auto area : {covers(after, item), covers(before, was)})
                if (area) changed.covered.push_back(*area);
        } else if (replaced) {
            moved = INFINITY;
            if (const auto area = areaOf(before, was)) changed.covered.push_back(*area);
            if (const auto area = areaOf(after, item)) changed.covered.push_back(*area);
        } else if (quads && LargestStep(colours(before, 0, 1), colours(after, 0, 1)) == 0) {
            CompareQuads(before, was, after, item, onScreen, moved, faded, swapped, changed.covered);
        } else if (resized) {
            moved = INFINITY;
            if (const auto area = areaOf(before, was)) changed.covered.push_back(*area);
            if (const auto area = areaOf(after, item)) changed.covered.push_back(*area);
        } else {
            compare(0, item.points, 0, item.texels, 0, item.colours);
            if (item.corners > 0 && faded == 0 &&
                LargestStep(texels(before, 0, item.texels), texels(after, 0, item.texels)) == 0) {
                changed.outlined = changed.covered.size();
            }
        }
        if (clipMoved > 0) {
            moved = std::fmax(moved, clipMoved);
            for (const auto area : {areaOf(before, was), areaOf(after, item)})
                if (area) changed.covered.push_back(*area);
        }
        if (moved == 0 && faded == 0 && !swapped && unchanged()) continue;
        if (item.castsShadow && item.viewNumber < shadowed().size()) {
            const std::vector<Rect>& takers = shadowed()[item.viewNumber];
            const std::optional<Rect> shadeBefore = shadeOf(before, was);
            const std::optional<Rect> shadeAfter = shadeOf(after, item);
            if (!shadeBefore || !shadeAfter) {
                changed.covered.insert(changed.covered.end(), takers.begin(), takers.end());
            } else {
                for (const Rect& taker : takers)
                    for (const Rect& shade : {*shadeBefore, *shadeAfter}) {
                        const Rect area = taker.Intersection(shade);
                        if (AreaOf(area) > 0) changed.covered.push_back(area);
                    }
            }
        }
        // What changes out of sight needs no picture, and what the screen shows of it is as good as new.
        if (changed.covered.empty()) {
            item.redrawn = true;
            continue;
        }
        // A change of less than a pixel may be drawn where something else is drawn anew, and the rest of the thing
        // left as it is: the two parts differ by less than a pixel.
        const std::int64_t beats = onBeat ? beat - BeatAt(was.drawnAt) : 0;
        // A slow steady motion counts only the beats on which all such are shown, every other one.
        const double since = now - was.drawnAt;
        const bool slow = !swapped && moved < SLOW_STEADY_SPEED * since && faded < SLOW_STEADY_FADE * since;
        const bool countsBeat = onSteadyBeat && (!slow || steadyBeat % 2 == 0);
        const std::int64_t steadyBeats = countsBeat ? steadyBeat - SteadyBeatAt(was.drawnAt) : 0;
        // Another part of a picture in the same place, such as a counting digit, is shown on the steady beat: its
        // turns are seen as they come, at most as often as a steady motion's steps.
        if (!Due(moved, faded, now - was.drawnAt, beats, beat % SLOWEST_BEATS == 0, steadyBeats,
                 Sways(item.was, moved)) &&
            !(swapped && steadyBeats >= 1)) {
            // A seamless thing is drawn anew in part, where something else is, as long as its two parts differ by
            // no more than a calm step.
            const float seenStep = item.seamless ? CALM_STEP : SHOWN_STEP;
            if (moved >= seenStep - LANDING_ROUNDING || faded >= UNSEEN_COLOUR || swapped)
                waiting.push_back(std::move(changed));
            continue;
        }
        item.redrawn = true;
        lively = lively || Due(moved, faded, now - was.drawnAt, 0, false, 0);
        narrow(changed);
        due(changed.covered);
    }
    if (!tiles.Any()) return {.restructured = false, .due = false, .lively = false};
    // What waits but overlaps what is drawn anew is drawn whole with it.
    for (bool more = true; more;) {
        more = false;
        for (Changed& changed : waiting) {
            PaintedItem& item = after.items[changed.item];
            const auto touches = [&] {
                return std::ranges::any_of(changed.covered, [&](const Rect& area) { return tiles.Touches(area); });
            };
            if (item.redrawn || !touches()) continue;
            narrow(changed);
            if (!touches()) continue;
            item.redrawn = more = true;
            due(changed.covered);
        }
    }
    PictureChange change{.restructured = false, .lively = lively};
    if (everywhere) return change;
    const std::vector<Rect> areas = tiles.Areas();
    // The large meshes that reach into the parts drawn anew, wherever they are, changed or not: each pass sends them.
    std::vector<LargeMesh> large;
    for (const PaintedItem& item : after.items) {
        const Snapshot& holder = item.same == NEW ? after : before;
        const PaintedItem& lists = item.same == NEW ? item : before.items[item.same];
        if (item.kind != MESH_ITEM || item.vertices < LARGE_MESH_VERTICES) continue;
        const auto box = areaOf(holder, lists);
        if (!box || std::ranges::none_of(areas, [&](const Rect& area) { return area.Overlaps(*box); })) continue;
        large.push_back({*box, static_cast<float>(item.vertices) * PIXELS_PER_VERTEX});
    }
    if (large.size() > MOST_LARGE_MESHES) {
        std::ranges::nth_element(large, large.begin() + MOST_LARGE_MESHES, std::ranges::greater{}, &LargeMesh::pixels);
        large.resize(MOST_LARGE_MESHES);
    }
    change.areas = JoinScatteredAreas(areas, screen, large);
    return change;
}

void PictureProbe::Keep(double now) {
    Snapshot& after = *measured;
    const Snapshot& before = *shown;
    if (!before.valid ||
        std::ranges::all_of(after.items, [](const PaintedItem& item) { return item.redrawn && item.same == NEW; })) {
        sways.clear();
        for (PaintedItem& item : after.items)
            item.drawnAt = now;
        return std::swap(measured, shown);
    }
    // What was not drawn anew keeps the way it was seen to go since it was.
    std::vector<Sway> kept(after.items.size());
    for (size_t i = 0; i < after.items.size(); i++) {
        const PaintedItem& item = after.items[i];
        const std::uint32_t was = item.same != NEW ? item.same : item.was;
        if (!item.redrawn && was < sways.size()) kept[i] = sways[was];
    }
    sways = std::move(kept);
    // What is drawn anew is kept as measured; of the rest, the screen still shows what it showed, maybe with fewer or
    // more quads than there are now.
    std::vector<Vec2>& points = spare->points;
    std::vector<Vec2>& texels = spare->texels;
    std::vector<Color>& colours = spare->colours;
    std::vector<Vec2>& shade = spare->shade;
    points.clear();
    texels.clear();
    colours.clear();
    shade.clear();
    const auto append = [](auto& into, const auto& list, std::uint32_t first, std::uint32_t count) {
        into.insert(into.end(), list.begin() + first, list.begin() + first + count);
    };
    for (PaintedItem& item : after.items) {
        // What was painted as it was takes its lists from the look it is the same as.
        const bool own = item.redrawn && item.same == NEW;
        const Snapshot& from = own ? after : before;
        const PaintedItem source = own ? item : before.items[item.same != NEW ? item.same : item.was];
        item.same = NEW;
        item.drawnAt = item.redrawn ? now : source.drawnAt;
        item.firstPoint = static_cast<std::uint32_t>(points.size());
        item.firstTexel = static_cast<std::uint32_t>(texels.size());
        item.firstColour = static_cast<std::uint32_t>(colours.size());
        item.firstShade = static_cast<std::uint32_t>(shade.size());
        item.shades = source.shades;
        item.pose = source.pose;
        item.within = source.within;
        item.clip = source.clip;
        item.points = source.points;
        item.texels = source.texels;
        item.colours = source.colours;
        append(points, from.points, source.firstPoint, source.points);
        append(texels, from.texels, source.firstTexel, source.texels);
        append(colours, from.colours, source.firstColour, source.colours);
        append(shade, from.shade, source.firstShade, source.shades);
    }
    std::swap(after.points, points);
    std::swap(after.texels, texels);
    std::swap(after.colours, colours);
    std::swap(after.shade, shade);
    std::swap(measured, shown);
}

void PictureProbe::Forget() {
    shown->valid = false;
    sways.clear();
}

bool FramePacer::ShouldDraw(double now, bool prompted, const std::function<void()>& beforeLooking) {
    measuredLast = false;
    changedAreas.clear();
    const auto drawnWhole = [] { return FramePresentation::IsPresentingAny() || SomeCameraDrawsLive(); };
    if (prompted) answeredUntil = now + ANSWER_SECONDS;
    const std::int64_t beat = PictureProbe::SteadyBeatAt(now);
    if (!forgotten && !lively && now >= answeredUntil && beat == measuredBeat && !drawnWhole()) {
        heldFrames++;
        return false;
    }
    if (beforeLooking) beforeLooking();
    if (forgotten || drawnWhole()) {
        lively = true;
        return true;
    }
    measuredBeat = beat;
    measuredLast = true;
    PictureChange change = probe.Measure(now);
    lively = change.restructured || change.lively;
    if (!change.due) {
        heldFrames++;
        return false;
    }
    changedAreas = std::move(change.areas);
    return true;
}

double FramePacer::HeldUntil(double now) const {
    if (forgotten || lively || now < answeredUntil) return now;
    // A microsecond in, so that no rounding on the way to the clock's ticks leaves it in the beat before.
    constexpr double INSIDE = 1e-6;
    return std::max(now, static_cast<double>(measuredBeat + 1) / PictureProbe::STEADY_RATE + INSIDE);
}

void FramePacer::Drawn(double now) {
    if (measuredLast)
        probe.Keep(now);
    else
        probe.Forget();
    forgotten = false;
    drawnFrames++;
}

void FramePacer::Forget() {
    forgotten = true;
    lively = true;
}

}

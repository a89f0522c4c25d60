/*
 * Draws lines and trails as flat bands that turn their face to the camera. WorldPoints of the
 * derived class gives the path, newest point first for a trail; Draw drops repeated points, turns
 * the rest into Sections, rounds the ends if asked, and makes four vertices of each section, which
 * StripIndices joins into triangles. Everything is worked out anew in world space on each draw,
 * since the band depends on where the camera is. Between draws a trail keeps only its marks, which
 * OnLateUpdate adds and expires.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(LineRenderer);
WENDRA_COMPONENT(TrailRenderer);

namespace {

// Sections added at each end to round it, 22.5 degrees apart.
constexpr int END_STEPS = 4;
/// How many times its width the band may widen to turn a sharp corner.
constexpr float MITRE_LIMIT = 2;

/// A cut across the band.
struct Section {
    Vec3 position;
    // Unit vector along the band, halfway between the segments that meet here.
    Vec3 direction;
    // Already widened where the band turns a corner.
    float halfWidth = 0;
    // Length of the path from its first point, which sets width, colour and texture position.
    float distance = 0;
    Color color;
};

// Needs at least two points and no equal neighbours: a path of no length would divide by zero
// below. Draw sees to both.
std::vector<Section> Sections(const RibbonRenderer& ribbon, const std::vector<Vec3>& points) {
    std::vector<Section> sections(points.size());
    for (size_t i = 1; i < points.size(); i++) {
        sections[i].distance = sections[i - 1].distance + glm::distance(points[i - 1], points[i]);
    }
    const size_t last = points.size() - 1;
    // The ends of a closed path take their neighbours from across the seam, so both get the same
    // direction and meet without a gap.
    const bool closed = points.front() == points.back();
    for (size_t i = 0; i <= last; i++) {
        // At an open end a point is subtracted from itself. This relies on that zero vector
        // staying zero, so that the one real segment sets the direction.
        const Vec3 in = Math::Normalized(points[i] - points[i > 0 ? i - 1 : closed ? last - 1 : 0]);
        const Vec3 out = Math::Normalized(points[i < last ? i + 1 : closed ? 1 : last] - points[i]);
        Section& section = sections[i];
        section.position = points[i];
        section.direction = Math::Normalized(in + out);
        // Cosine between the section and its segments. At a right angle it is 0.71, which widens
        // the cut 1.41 times and keeps the band's width even along both sides; the cap of 2 is
        // reached at a turn of 120 degrees. The larger of the two ignores the missing segment at
        // an open end.
        const float straightness = std::max(glm::dot(section.direction, in), glm::dot(section.direction, out));
        const float along = section.distance / sections[last].distance;
        section.halfWidth =
            Math::Lerp(ribbon.startWidth, ribbon.endWidth, along) / 2 / std::max(straightness, 1 / MITRE_LIMIT);
        section.color = Color::Lerp(ribbon.startColor, ribbon.endColor, along);
    }
    return sections;
}

void RoundOffEnds(std::vector<Section>& sections) {
    // Copies, because the insertions below move the elements and change which are first and last.
    const Section start = sections.front(), end = sections.back();
    for (int step = 1; step <= END_STEPS; step++) {
        // Follows a quarter circle: for a half width of 1, step 2 lies 0.71 beyond the end and is
        // 0.71 wide to each side, and step 4 lies 1 beyond with a width of about 0.
        const float angle = Math::PI / 2 * step / END_STEPS;
        const auto beyond = [&](Section section, float sign) {
            section.position += section.direction * (sign * section.halfWidth * std::sin(angle));
            section.halfWidth *= std::cos(angle);
            return section;
        };
        sections.insert(sections.begin(), beyond(start, -1));
        sections.push_back(beyond(end, 1));
    }
}

/// How the camera sees the band, the same for all its sections.
struct Sight {
    explicit Sight(const Painter& painter)
        : camera(*painter.CurrentCamera()), eye(camera.transform->Position()), forward(camera.transform->Forward()),
          halfHeightPerUnit(camera.HalfViewSize(1).y), pixelRows(painter.Size().y) {}

    /// The size of a pixel at a point of the band.
    float PixelAt(Vec3 point) const {
        // Half the view's height there: a flat view's is the same everywhere, a perspective one's grows with distance.
        const float halfHeight =
            camera.orthographic ? halfHeightPerUnit : std::abs(glm::dot(point - eye, forward)) * halfHeightPerUnit;
        // With a half height of 0.5 per unit, a point 10 units ahead and 1000 rows, a pixel is 2 *
        // 5 / 1000 = 0.01 units.
        return 2 * halfHeight / pixelRows;
    }

    // Must stay declared before the members below, whose initialisers read it.
    const Camera& camera;
    Vec3 eye;
    Vec3 forward;
    float halfHeightPerUnit;
    float pixelRows;
};

/// Four vertices across the band: each edge fades out over one pixel.
void AddSection(std::vector<Vertex>& vertices, const Section& section, float u, const Sight& sight) {
    const float pixel = sight.PixelAt(section.position);
    const Vec3 along = section.position - sight.eye;
    // At right angles to both the line of sight and the band, so the band shows its full width
    // from any side. In a flat view all lines of sight are parallel.
    const Vec3 side =
        Math::Normalized(glm::cross(sight.camera.orthographic ? sight.forward : along, section.direction));
    // The fade is centred on the true edge: a half width of 0.05 with a pixel of 0.01 is solid to
    // 0.045 and clear at 0.055. A band thinner than a pixel has no solid part left but still spans
    // a pixel to each side, so it doesn't vanish between pixels.
    const Vec3 inner = side * std::max(section.halfWidth - pixel / 2, 0.0f);
    const Vec3 outer = inner + side * pixel;
    const Color32 solid = Color32::From(section.color);
    const Color32 clear = Color32::From(section.color.WithAlpha(0));
    vertices.push_back({section.position - outer, {u, 0}, clear});
    vertices.push_back({section.position - inner, {u, 0}, solid});
    vertices.push_back({section.position + inner, {u, 1}, solid});
    vertices.push_back({section.position + outer, {u, 1}, clear});
}

/// The triangles of a band of so many vertices, four to a section; the same for every band of as many.
std::span<const std::uint32_t> StripIndices(std::uint32_t vertexCount) {
    // The returned span holds only until the next call on this thread with another count.
    thread_local std::vector<std::uint32_t> indices;
    thread_local std::uint32_t indexedCount = 0;
    if (vertexCount != indexedCount) {
        indices.clear();
        for (std::uint32_t i = 0; i + 5 < vertexCount; i++) {
            // Vertex 3 of a section is its far edge and the next vertex begins another section, so
            // no quad starts there. Eight vertices give three quads, the first of them 0, 1, 5 and
            // 0, 5, 4.
            if (i % 4 != 3) {
                for (const std::uint32_t index : {i, i + 1, i + 5, i, i + 5, i + 4})
                    indices.push_back(index);
            }
        }
        indexedCount = vertexCount;
    }
    return indices;
}

}

void RibbonRenderer::Describe(Description<RibbonRenderer>& d) {
    d.Base<Renderer>();
    d.Field("startWidth", &RibbonRenderer::startWidth);
    d.Field("endWidth", &RibbonRenderer::endWidth);
    d.Shorthand("width", [](RibbonRenderer& ribbon, const DataNode& node, const ReadContext&) {
        ribbon.startWidth = ribbon.endWidth = node.AsFloat();
    });
    d.Field("startColor", &RibbonRenderer::startColor);
    d.Field("endColor", &RibbonRenderer::endColor);
    d.Field("roundEnds", &RibbonRenderer::roundEnds);
    d.Field("tileLength", &RibbonRenderer::tileLength);
}

Bounds RibbonRenderer::LocalBounds() const {
    return WorldBounds().Transformed(transform->WorldToLocal());
}

Bounds RibbonRenderer::WorldBounds() const {
    const std::vector<Vec3> points = WorldPoints();
    if (points.empty()) return {.center = transform->Position()};
    // Starts at a point of the path, so that the box doesn't take in the world's origin.
    Bounds bounds{.center = points.front()};
    for (const Vec3& point : points) {
        bounds.Encapsulate(point);
    }
    // At the sharpest corner the half width grows to width / 2 * MITRE_LIMIT, which is the whole
    // width passed here.
    bounds.Expand(std::max(startWidth, endWidth));
    return bounds;
}

void RibbonRenderer::Draw(Painter& painter) {
    std::vector<Vec3> points = WorldPoints();
    // Only neighbours are compared, so the equal first and last points of a loop both stay. A
    // resting trail often repeats its newest mark.
    const auto repeats = std::ranges::unique(points, [](Vec3 a, Vec3 b) { return Math::Approximately(a, b); });
    points.erase(repeats.begin(), repeats.end());
    if (points.size() < 2) return;

    const auto material = SharedMaterial();
    Brush brush = FlatBrush(material ? material->texture.get() : nullptr);
    brush.repeat = true;

    std::vector<Section> sections = Sections(*this, points);
    // A positive tileLength repeats the texture every so many units: at distance 3 with a
    // tileLength of 2, u is 1.5 before scale and offset. Otherwise it spans the whole path once.
    const float period = tileLength > 0 ? tileLength : sections.back().distance;
    // Added sections keep the distance of their end, so a texture would smear across them.
    if (roundEnds && !brush.texture && points.front() != points.back()) RoundOffEnds(sections);

    // A wire redrawn for every frame that may show it keeps its memory.
    thread_local std::vector<Vertex> vertices;
    vertices.clear();
    vertices.reserve(4 * sections.size());
    const Sight sight(painter);
    const float scale = material ? material->textureScale.x : 1;
    const float offset = material ? material->ShownTextureOffset().x : 0;
    for (const Section& section : sections)
        AddSection(vertices, section, section.distance / period * scale + offset, sight);
    painter.DrawTriangles(brush, Mat4(1), vertices, StripIndices(vertices.size()), FlatColor());
}

void LineRenderer::Describe(Description<LineRenderer>& d) {
    d.Base<RibbonRenderer>();
    d.Field("positions", &LineRenderer::positions);
    d.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    d.Field("loop", &LineRenderer::loop);
}

std::vector<Vec3> LineRenderer::WorldPoints() const {
    std::vector<Vec3> points;
    for (const Vec3& position : positions) {
        points.push_back(useWorldSpace ? position : transform->TransformPoint(position));
    }
    // An exact copy, by which Sections and Draw recognise a closed path.
    if (loop && !points.empty()) points.push_back(points.front());
    return points;
}

void TrailRenderer::Describe(Description<TrailRenderer>& d) {
    d.Base<RibbonRenderer>();
    d.Field("time", &TrailRenderer::time);
    d.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    d.Field("emitting", &TrailRenderer::emitting);
    d.Operation("Clear", &TrailRenderer::Clear);
}

TrailRenderer::TrailRenderer() {
    // The path starts at the object, so the trail narrows and fades towards its oldest mark.
    endWidth = 0;
    endColor.a = 0;
}

void TrailRenderer::OnLateUpdate() {
    // Here `time` is how long a mark lasts, and Time::time the clock. Marks also expire while
    // nothing is emitted, so a stopped trail runs out.
    std::erase_if(marks, [this](const Mark& mark) { return Time::time - mark.time > time; });
    const Vec3 position = transform->Position();
    if (emitting && (marks.empty() || glm::distance(marks.back().position, position) >= minVertexDistance)) {
        marks.push_back({position, Time::time});
    }
}

void TrailRenderer::OnDisable() {
    RibbonRenderer::OnDisable();
    Clear();
}

std::vector<Vec3> TrailRenderer::WorldPoints() const {
    std::vector<Vec3> points;
    // Joins the band to the object between two marks; once emitting stops, the trail stays behind.
    if (emitting) points.push_back(transform->Position());
    for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark) {
        points.push_back(mark->position);
    }
    return points;
}

}

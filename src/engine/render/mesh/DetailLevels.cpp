#include "engine/render/mesh/DetailLevels.h"

#include <cmath>

namespace WendraGame {

namespace {

/// The fractions of a part's segments that a coarser form may keep, from the most down.
constexpr float STEP_FRACTIONS[] = {0.75f, 0.5f, 0.375f, 0.25f};
constexpr int FEWEST_SEGMENTS = 4;
/// Scales beyond these are met by nothing on a screen, and keep the table of scales small.
constexpr int SMALLEST_SCALE_POWER = -16, LARGEST_SCALE_POWER = 24;
/// How far a mesh shrinks below the edge of its step before it is drawn with the coarser form of the step below: a
/// figure that bobs as it runs changes its size by a few hundredths.
constexpr float SHRINK_MARGIN = 1.15f;

int StepOf(float pixelsPerUnit) {
    return Math::Clamp(static_cast<int>(std::ceil(std::log2(pixelsPerUnit))), SMALLEST_SCALE_POWER,
                       LARGEST_SCALE_POWER);
}

Shape WithSegments(Shape shape, int from, int to) {
    if (shape.segments == from) shape.segments = to;
    return shape;
}

MeshPart WithSegments(const MeshPart& part, int segments) {
    MeshPart coarser = part;
    const int from = part.shape.segments;
    coarser.shape.segments = segments;
    for (auto& [name, form] : coarser.blendShapes)
        form = WithSegments(form, from, segments);
    return coarser;
}

}

DetailLevels::DetailLevels(std::vector<MeshPart> parts) : parts(std::move(parts)), steps(this->parts.size()) {}

std::shared_ptr<DetailLevels> DetailLevels::Moved(std::function<Vec3(Vec3)> move) const {
    auto moved = std::make_shared<DetailLevels>(parts);
    // The forms are chosen by how far the parts' own surfaces lie from smooth, as for the unmoved mesh.
    moved->steps = steps;
    moved->move = this->move ? [first = this->move, then = std::move(move)](Vec3 point) { return then(first(point)); }
                             : std::move(move);
    return moved;
}

float DetailLevels::Deviation(const Mesh& mesh) {
    if (mesh.normals.size() != mesh.vertices.size()) return 0;
    // The two sides of a sharp edge are rows of vertices at one place, joined by triangles without area.
    const float flatness = Math::SqrMagnitude(mesh.LocalBounds().size) * 1e-7f;
    const auto at = [&](size_t index) { return mesh.vertices[mesh.triangles[index]]; };
    float most = 0;
    for (size_t first = 0; first + 2 < mesh.triangles.size(); first += 3) {
        const Vec3 a = at(first);
        if (glm::length(glm::cross(at(first + 1) - a, at(first + 2) - a)) <= flatness) continue;
        for (size_t corner = 0; corner < 3; corner++) {
            const std::uint32_t from = mesh.triangles[first + corner], to = mesh.triangles[first + (corner + 1) % 3];
            const Vec3 normalFrom = mesh.normals[from], normalTo = mesh.normals[to];
            const float turn = std::acos(Math::Clamp(glm::dot(normalFrom, normalTo), -1.0f, 1.0f));
            // How far the surface bends away from the edge over its length, which is exact for an edge between two
            // points of a sphere or a cylinder: the part of the edge along which the surface is straight adds nothing.
            const float bend = std::abs(glm::dot(mesh.vertices[from] - mesh.vertices[to], normalFrom - normalTo));
            const float quarter = std::cos(std::min(turn, Math::PI * 0.99f) / 4);
            most = std::max(most, bend / (8 * quarter * quarter));
        }
    }
    return most;
}

void DetailLevels::ListSteps(size_t part) {
    PartSteps& partSteps = steps[part];
    partSteps.listed = true;
    const Shape& shape = parts[part].shape;
    Shape single = shape;
    single.mirror = false;
    const Mesh whole = BuildMesh(single);
    size_t triangles = whole.triangles.size();
    for (const float fraction : STEP_FRACTIONS) {
        const int fewer = std::max(FEWEST_SEGMENTS, static_cast<int>(std::lround(shape.segments * fraction)));
        if (fewer >= shape.segments || (!partSteps.segments.empty() && fewer >= partSteps.segments.back())) continue;
        // Segments that would not make the part any smaller are not worth a form: a plain box has none to lose, and a
        // rounded one loses only the middle of its rounded edges, below some number of them.
        single.segments = fewer;
        const size_t fewerTriangles = BuildMesh(single).triangles.size();
        if (fewerTriangles >= triangles) continue;
        triangles = fewerTriangles;
        partSteps.segments.push_back(fewer);
    }
    partSteps.deviations.resize(partSteps.segments.size());
}

float DetailLevels::DeviationOf(size_t part, size_t step) {
    std::optional<float>& deviation = steps[part].deviations[step];
    if (!deviation) {
        const MeshPart coarser = WithSegments(parts[part], steps[part].segments[step]);
        deviation = Deviation(BuildMesh(coarser.shape));
        for (const auto& [name, form] : coarser.blendShapes)
            deviation = std::max(*deviation, Deviation(BuildMesh(form)));
    }
    return *deviation;
}

int DetailLevels::SegmentsAt(size_t part, float scale) {
    if (!steps[part].listed) ListSteps(part);
    const PartSteps& partSteps = steps[part];
    const float allowed = TOLERANCE / scale;
    int segments = parts[part].shape.segments;
    // Fewer segments only ever lie further from the smooth surface, so the first that does not keep within the
    // tolerance ends the search.
    for (size_t step = 0; step < partSteps.segments.size() && DeviationOf(part, step) <= allowed; step++) {
        segments = partSteps.segments[step];
    }
    return segments;
}

const Mesh* DetailLevels::At(float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) return nullptr;
    return AtStep(StepOf(pixelsPerUnit));
}

int DetailLevels::StepFor(float pixelsPerUnit, std::optional<int> shown, float tolerance) {
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit) || !(tolerance > 0)) return LARGEST_SCALE_POWER;
    // The forms of a step keep within TOLERANCE at its largest scale, and so within a larger tolerance at a scale as
    // many times larger.
    const float scale = pixelsPerUnit * TOLERANCE / tolerance;
    const int step = StepOf(scale);
    // A finer step than the scale needs is always within the tolerance; a coarser one never is.
    if (shown && *shown > step && StepOf(scale * SHRINK_MARGIN) >= *shown) return *shown;
    return step;
}

float DetailLevels::FigureTolerance(float figurePixels, float shown) {
    float tolerance = TOLERANCE;
    for (const auto& [pixels, coarser] : SMALL_FIGURES) {
        if (figurePixels < (shown >= coarser ? pixels : pixels / SHRINK_MARGIN)) tolerance = coarser;
    }
    return tolerance;
}

const Mesh* DetailLevels::AtStep(int power) {
    power = Math::Clamp(power, SMALLEST_SCALE_POWER, LARGEST_SCALE_POWER);
    if (const auto known = byScale.find(power); known != byScale.end()) return known->second;

    // The largest scale of the step, so that the whole step keeps within the tolerance.
    const float scale = std::ldexp(1.0f, power);
    std::vector<int> segments;
    bool fewer = false;
    for (size_t part = 0; part < parts.size(); part++) {
        segments.push_back(SegmentsAt(part, scale));
        fewer = fewer || segments.back() != parts[part].shape.segments;
    }
    return byScale[power] = fewer ? Built(segments) : nullptr;
}

const Mesh* DetailLevels::Built(const std::vector<int>& segments) {
    std::unique_ptr<Mesh>& built = bySegments[segments];
    if (!built) {
        std::vector<MeshPart> coarser;
        for (size_t part = 0; part < parts.size(); part++)
            coarser.push_back(WithSegments(parts[part], segments[part]));
        built = std::make_unique<Mesh>(BuildMesh(coarser));
        if (move) {
            for (Vec3& vertex : built->vertices)
                vertex = move(vertex);
            built->Moved();
        }
    }
    return built.get();
}

}

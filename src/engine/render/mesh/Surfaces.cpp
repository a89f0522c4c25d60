#include "engine/render/mesh/Surfaces.h"

#include "engine/base/Exceptions.h"
#include "engine/render/mesh/Outline.h"

namespace WendraGame {

namespace {

constexpr int BEVEL_STEPS = 3;

struct SurfacePoint {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

void AddVertex(Mesh& mesh, const SurfacePoint& point) {
    mesh.vertices.push_back(point.position);
    mesh.normals.push_back(point.normal);
    mesh.uvs.push_back(point.uv);
}

/// Adds a sheet whose columns run to the right and whose rows run upwards when it is seen from its front.
template <class PointAt>
void AddSheet(Mesh& mesh, int columns, int rows, PointAt pointAt) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int row = 0; row < rows; row++) {
        for (int column = 0; column < columns; column++) {
            AddVertex(mesh, pointAt(column, row));
            if (row == 0 || column == 0) continue;
            const std::uint32_t upper = first + row * columns + column;
            const std::uint32_t lower = upper - columns;
            mesh.triangles.insert(mesh.triangles.end(), {lower - 1, upper - 1, upper, lower - 1, upper, lower});
        }
    }
}

float Fraction(int index, size_t count) {
    return static_cast<float>(index) / static_cast<float>(count - 1);
}

void RequirePoints(size_t count, size_t needed, std::string_view what) {
    if (count < needed) throw ArgumentException(fmt::format("The shape needs at least {} {}", needed, what));
}

int QuarterSteps(const Shape& shape) {
    return std::max(shape.segments / 6, 2);
}

/// Straight stretches need pieces only when they are to bend or change colour on the way.
int StraightSteps(const Shape& shape) {
    return shape.bend != 0 || shape.gradient.keys.size() > 2 ? 2 * QuarterSteps(shape) : 1;
}

/// Turns a (radius, y) profile about the y axis.
Mesh Revolve(const Shape& shape, const Outline& profile) {
    const auto [lowest, highest] = std::ranges::minmax(profile, {}, [](const auto& point) { return point.position.y; });
    const int columns = shape.segments + 1;
    Mesh mesh;
    AddSheet(mesh, columns, profile.size(), [&](int column, int row) {
        const float angle = (Fraction(column, columns) - 0.5f) * shape.arc * Math::DEG_TO_RAD;
        const Vec3 outward(std::sin(angle), 0, -std::cos(angle));
        const OutlinePoint& point = profile[row];
        const float v = Math::InverseLerp(lowest.position.y, highest.position.y, point.position.y);
        return SurfacePoint{outward * point.position.x + Math::UP * point.position.y,
                            outward * point.normal.x + Math::UP * point.normal.y,
                            {Fraction(column, columns), v}};
    });
    return mesh;
}

Mesh Sphere(const Shape& shape) {
    const Vec2 angles = glm::degrees(glm::asin(glm::clamp(shape.slice, 0.0f, 1.0f) * 2.0f - 1.0f));
    Outline profile;
    AppendArc(profile, {0, 0}, shape.radius, angles.x, angles.y, std::max(shape.segments / 2, 3));
    if (shape.slice != Vec2(0, 1)) {
        const Vec2 bottom = profile.front().position, top = profile.back().position;
        profile.insert(profile.begin(), {{{0, bottom.y}, {0, -1}}, {bottom, {0, -1}}});
        profile.insert(profile.end(), {{top, {0, 1}}, {{0, top.y}, {0, 1}}});
    }
    Mesh ellipsoid;
    ellipsoid.Append(Revolve(shape, profile), Math::TRS(Math::ZERO, Math::NO_ROTATION, shape.size));
    return ellipsoid;
}

Mesh Capsule(const Shape& shape) {
    const float half = std::max(shape.height / 2 - shape.radius, 0.0f);
    const int straightSteps = std::max(StraightSteps(shape), 2 * QuarterSteps(shape) - 2);
    Outline profile;
    AppendArc(profile, {0, -half}, shape.radius, -90, 0, QuarterSteps(shape));
    // Always divided, since capsules are the limbs that skinning bends.
    for (int step = 1; step < straightSteps; step++) {
        profile.push_back({{shape.radius, half * (2.0f * step / straightSteps - 1)}, {1, 0}});
    }
    AppendArc(profile, {0, half}, shape.radius, 0, 90, QuarterSteps(shape));
    return Revolve(shape, profile);
}

Mesh Cylinder(const Shape& shape) {
    const float half = shape.height / 2;
    const float top = shape.topRadius.value_or(shape.kind == ShapeKind::Cone ? 0 : shape.radius);
    // A sharp tip still needs a top edge with a direction; a rounded one needs room to turn in.
    const float tip = std::max({top, shape.round * 0.5f, 1e-4f});
    const Vec2 corners[] = {{0, -half}, {shape.radius, -half}, {tip, half}, {0, half}};
    return Revolve(shape, CorneredOutline(corners, false, shape.round, StraightSteps(shape)));
}

Mesh Torus(const Shape& shape) {
    Outline profile;
    AppendArc(profile, {shape.radius, 0}, shape.thickness, -180, 180, std::max(shape.segments / 2, 3));
    return Revolve(shape, profile);
}

/// A square whose profile ends in a flat top on its axis is closed by two triangles across the top, which look the
/// same as four around its middle: the middle's corner would be lit as the others are, and each edge within a face
/// has a software rasteriser shade the pixels along it twice.
void CloseSquareTop(Mesh& mesh, const Shape& shape, const Outline& profile) {
    const size_t rows = profile.size();
    if (shape.segments != 4 || shape.arc != 360 || rows < 2) return;
    const OutlinePoint &top = profile[rows - 1], &rim = profile[rows - 2];
    if (top.position.x != 0 || rim.position.y != top.position.y || top.normal != Vec2(0, 1) || rim.normal != top.normal)
        return;
    // The last row of the sheet is the middle, once for each column, and its last strip the triangles around it.
    const auto columns = static_cast<std::uint32_t>(shape.segments + 1);
    const auto ring = static_cast<std::uint32_t>((rows - 2) * columns);
    mesh.triangles.resize(mesh.triangles.size() - 6 * (columns - 1));
    mesh.triangles.insert(mesh.triangles.end(), {ring, ring + 3, ring + 2, ring, ring + 2, ring + 1});
    mesh.vertices.resize(mesh.vertices.size() - columns);
    mesh.normals.resize(mesh.normals.size() - columns);
    mesh.uvs.resize(mesh.uvs.size() - columns);
}

Mesh Lathe(const Shape& shape) {
    RequirePoints(shape.points.size(), 2, "points");
    std::vector<Vec2> points = shape.points;
    std::vector<Vec2> enclosed = points;
    enclosed.insert(enclosed.end(), {{0, points.back().y}, {0, points.front().y}});
    if (SignedArea(enclosed) < 0) std::ranges::reverse(points);

    // Its rounded corners turn in as many steps as its smooth curves would: with few segments, as a square stone's rim,
    // two look the same as four, and each thin strip of a rim costs a software rasteriser nearly as much as a face.
    if (!shape.smooth.value_or(true)) {
        const Outline profile = CorneredOutline(points, false, shape.round, StraightSteps(shape), QuarterSteps(shape));
        Mesh mesh = Revolve(shape, profile);
        CloseSquareTop(mesh, shape, profile);
        return mesh;
    }
    Outline profile = SmoothOutline(points, false, QuarterSteps(shape));
    for (OutlinePoint* end : {&profile.front(), &profile.back()}) {
        if (end->position.x == 0) end->normal = {0, Math::Sign(end->normal.y)};
    }
    return Revolve(shape, profile);
}

/// A box's rounded edges turn in two steps, or in one (a bevel lit as if round) with fewer segments than this,
/// which only the coarser form of a box small on the screen is given.
constexpr int BOX_SEGMENTS_FOR_TWO_STEPS = 12;

/// Where a box's sheets are cut along one axis.
std::vector<float> BoxCuts(float half, float round, int straightSteps, bool roundInTwoSteps) {
    std::vector<float> cuts;
    const float toMiddleOfCurve = round * (1 - std::tan(Math::PI / 8));
    if (round > 0) cuts = {-half};
    if (round > 0 && roundInTwoSteps) cuts.push_back(toMiddleOfCurve - half);
    for (int step = 0; step <= straightSteps; step++) {
        cuts.push_back((half - round) * (2.0f * step / straightSteps - 1));
    }
    if (round > 0 && roundInTwoSteps) cuts.push_back(half - toMiddleOfCurve);
    if (round > 0) cuts.push_back(half);
    return cuts;
}

Mesh Box(const Shape& shape) {
    const Vec3 half = glm::abs(shape.size) * 0.5f;
    const float round = std::min({shape.round, half.x, half.y, half.z});
    const auto cutsAlong = [&](Vec3 axis) {
        return BoxCuts(glm::dot(half, glm::abs(axis)), round, axis.y != 0 ? StraightSteps(shape) : 1,
                       shape.segments >= BOX_SEGMENTS_FOR_TWO_STEPS);
    };
    Mesh mesh;
    for (const Vec3& facing : {Math::BACK, Math::FORWARD, Math::LEFT, Math::RIGHT, Math::UP, Math::DOWN}) {
        const Vec3 up = facing.y != 0 ? Math::FORWARD : Math::UP;
        const Vec3 right = glm::cross(facing, up);
        const std::vector<float> xs = cutsAlong(right), ys = cutsAlong(up);
        AddSheet(mesh, xs.size(), ys.size(), [&](int column, int row) {
            const Vec3 flat = facing * half + right * xs[column] + up * ys[row];
            const Vec3 core = glm::clamp(flat, round - half, half - round);
            const Vec3 normal = round > 0 ? glm::normalize(flat - core) : facing;
            const Vec2 uv(Math::InverseLerp(xs.front(), xs.back(), xs[column]),
                          Math::InverseLerp(ys.front(), ys.back(), ys[row]));
            return SurfacePoint{core + normal * round, normal, uv};
        });
    }
    return mesh;
}

/// Fills an outline, drawn in by `inset`, at depth `z`.
void AddCap(Mesh& mesh, const Outline& outline, float inset, float z, Vec3 normal) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const OutlinePoint& point : outline) {
        AddVertex(mesh, {Vec3(point.position - point.mitre * inset, z), normal, {}});
    }
    std::vector<std::uint32_t> triangles = Triangulate(outline);
    if (normal.z > 0) std::ranges::reverse(triangles);
    for (const std::uint32_t index : triangles) {
        mesh.triangles.push_back(first + index);
    }
}

/// Lays the texture flat over the mesh's front.
void ProjectUvs(Mesh& mesh) {
    mesh.Changed();
    const Bounds bounds = mesh.LocalBounds();
    for (size_t i = 0; i < mesh.vertices.size(); i++) {
        mesh.uvs[i] = Vec2(mesh.vertices[i] - bounds.Min()) / glm::max(Vec2(bounds.size), 1e-6f);
    }
}

Mesh Extrude(const Shape& shape) {
    RequirePoints(shape.points.size(), 3, "points");
    std::vector<Vec2> points = shape.points;
    if (SignedArea(points) < 0) std::ranges::reverse(points);
    const Outline outline = shape.smooth.value_or(false) ? SmoothOutline(points, true, QuarterSteps(shape))
                                                         : CorneredOutline(points, true, shape.corner);
    const float half = shape.depth / 2;
    const float bevel = std::min(shape.round, half);

    // The cross-section of the rim, from front to back: x is outwards and y is along z.
    Outline rim = {{{0, -half}, {1, 0}}, {{0, half}, {1, 0}}};
    if (bevel > 0) {
        rim.clear();
        AppendArc(rim, {-bevel, bevel - half}, bevel, -90, 0, BEVEL_STEPS);
        AppendArc(rim, {-bevel, half - bevel}, bevel, 0, 90, BEVEL_STEPS);
    }

    Mesh mesh;
    AddSheet(mesh, rim.size(), outline.size() + 1, [&](int column, int row) {
        const OutlinePoint& point = outline[row % outline.size()];
        const OutlinePoint& section = rim[column];
        return SurfacePoint{Vec3(point.position + point.mitre * section.position.x, section.position.y),
                            Vec3(point.normal * section.normal.x, section.normal.y),
                            {}};
    });
    AddCap(mesh, outline, bevel, -half, Math::BACK);
    AddCap(mesh, outline, bevel, half, Math::FORWARD);
    ProjectUvs(mesh);
    return mesh;
}

Mesh Disc(const Shape& shape) {
    Outline circle;
    AppendArc(circle, {0, 0}, shape.radius, 0, 360, shape.segments);
    circle.pop_back();
    Mesh mesh;
    AddCap(mesh, circle, 0, 0, Math::BACK);
    ProjectUvs(mesh);
    return mesh;
}

/// A circle around a tube's path. `lean` tilts its normals along the path, from -1 to 1.
struct TubeRing {
    Vec3 center;
    Quat frame;
    float radius;
    float lean = 0;
};

float TubeRadius(const Shape& shape, float along) {
    if (shape.radii.empty()) return shape.radius;
    const float place = along * static_cast<float>(shape.radii.size() - 1);
    const auto before = static_cast<size_t>(place);
    return Math::Lerp(shape.radii[before], shape.radii[std::min(before + 1, shape.radii.size() - 1)], place - before);
}

std::vector<TubeRing> TubeRings(const Shape& shape) {
    const std::vector<Vec3> path =
        shape.smooth.value_or(true) ? SampleSpline<Vec3>(shape.path, false, QuarterSteps(shape)) : shape.path;
    std::vector<TubeRing> rings;
    // Each frame is the last one turned as little as possible, so that the tube does not twist.
    Quat frame = Math::NO_ROTATION;
    for (size_t i = 0; i < path.size(); i++) {
        const Vec3 direction = path[std::min(i + 1, path.size() - 1)] - path[i > 0 ? i - 1 : 0];
        frame = Math::FromToRotation(frame * Math::UP, direction) * frame;
        rings.push_back({path[i], frame, TubeRadius(shape, Fraction(i, path.size()))});
    }
    const TubeRing start = rings.front(), end = rings.back();
    for (int step = 1; step <= BEVEL_STEPS; step++) {
        const float angle = Math::PI / 2 * step / BEVEL_STEPS;
        const auto dome = [&](const TubeRing& ring, float lean) {
            const Vec3 center = ring.center + ring.frame * Math::UP * lean * ring.radius;
            return TubeRing{center, ring.frame, ring.radius * std::cos(angle), lean};
        };
        rings.insert(rings.begin(), dome(start, -std::sin(angle)));
        rings.push_back(dome(end, std::sin(angle)));
    }
    return rings;
}

/// Of the turn of the light across a side of a corner-lit tube, how far it has gone at the corners within the side.
constexpr float TURNED[] = {0.1f, 0.9f};
/// Radians that a side of a corner-lit tube may turn its light by with no corners within it.
constexpr float GENTLE_TURN = 1.0f;

/// Where the tube's columns lie around it: at each corner `side`, and for a tube lit at its corners also within each
/// side where the light has turned by `TURNED` of the way.
struct TubeColumn {
    int side;
    float turned = 0;
};

std::vector<TubeColumn> TubeColumns(const Shape& shape) {
    const int sides = std::max(shape.segments / 2, 3);
    std::vector<TubeColumn> columns;
    for (int side = 0; side < sides; side++) {
        columns.push_back({side});
        if (!shape.cornerLit) continue;
        for (const float turned : TURNED)
            columns.push_back({side, turned});
    }
    columns.push_back({sides});
    return columns;
}

/// Drops the triangles that have two corners in one place: they cover nothing.
void DropFlatTriangles(Mesh& mesh) {
    std::vector<std::uint32_t> kept;
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const Vec3 a = mesh.vertices[mesh.triangles[i]], b = mesh.vertices[mesh.triangles[i + 1]];
        const Vec3 c = mesh.vertices[mesh.triangles[i + 2]];
        if (a == b || b == c || c == a) continue;
        kept.insert(kept.end(), mesh.triangles.begin() + static_cast<std::ptrdiff_t>(i),
                    mesh.triangles.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    mesh.triangles = std::move(kept);
}

/// Where the chord between two directions `angle` apart points `turned` of the way from the first to the second, as a
/// fraction of the chord.
float AlongChord(float angle, float turned) {
    const float first = std::sin(angle * turned), second = std::sin(angle * (1 - turned));
    return first + second > 0 ? first / (first + second) : turned;
}

Mesh Tube(const Shape& shape) {
    RequirePoints(shape.path.size(), 2, "points in its path");
    const std::vector<TubeRing> rings = TubeRings(shape);
    const std::vector<TubeColumn> columns = TubeColumns(shape);
    const auto sides = static_cast<float>(columns.back().side);
    // Lit per pixel, a side turns its light from one corner's normal to the other's as the shape is placed, which
    // on a squashed tube turn from up to down within a narrow band. The corners within a side lie on it where that
    // light has turned so far, with the normal that the pixel there has once placed.
    const glm::mat3 placing(Math::TRS(Math::ZERO, shape.rotation, shape.scale));
    const glm::mat3 normalPlacing = NormalMatrix(Mat4(placing));
    const auto corner = [&](const TubeRing& ring, int side) {
        const float angle = static_cast<float>(side) / sides * 2 * Math::PI;
        const Vec3 outward(std::sin(angle), 0, -std::cos(angle));
        const Vec3 normal = outward * std::sqrt(std::max(1 - ring.lean * ring.lean, 0.0f)) + Math::UP * ring.lean;
        return std::pair{ring.center + ring.frame * outward * ring.radius, ring.frame * normal};
    };
    Mesh mesh;
    AddSheet(mesh, static_cast<int>(columns.size()), rings.size(), [&](int column, int row) {
        const TubeRing& ring = rings[row];
        const TubeColumn& at = columns[column];
        const auto [place, normal] = corner(ring, at.side);
        if (at.turned == 0)
            return SurfacePoint{place, normal, {static_cast<float>(at.side) / sides, Fraction(row, rings.size())}};
        const auto [nextPlace, nextNormal] = corner(ring, at.side + 1);
        const Vec3 from = Math::Normalized(normalPlacing * normal), to = Math::Normalized(normalPlacing * nextNormal);
        const float angle = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
        // Where the light turns little, lit at the side's corners it looks the same: the corners within lie on those.
        const float along = angle < GENTLE_TURN ? std::round(at.turned) : AlongChord(angle, at.turned);
        const Vec3 placed = Math::Normalized(glm::mix(from, to, along));
        return SurfacePoint{glm::mix(place, nextPlace, along),
                            Math::Normalized(glm::transpose(placing) * placed),
                            {(static_cast<float>(at.side) + along) / sides, Fraction(row, rings.size())}};
    });
    if (shape.cornerLit) DropFlatTriangles(mesh);
    return mesh;
}

/// A flat sheet spanned by two edges.
Mesh Flat(Vec3 right, Vec3 up, Vec3 normal, int rows) {
    Mesh mesh;
    AddSheet(mesh, 2, rows, [&](int column, int row) {
        const Vec2 uv(column, Fraction(row, rows));
        return SurfacePoint{right * (uv.x - 0.5f) + up * (uv.y - 0.5f), normal, uv};
    });
    return mesh;
}

using HeightRows = std::vector<std::vector<float>>;

/// Refines every row and swaps rows with columns; done twice, it refines both ways.
HeightRows RefineAndTranspose(const HeightRows& rows, int steps) {
    HeightRows columns;
    for (const std::vector<float>& row : rows) {
        const std::vector<float> refined = SampleSpline<float>(row, false, steps);
        columns.resize(refined.size());
        for (size_t i = 0; i < refined.size(); i++) {
            columns[i].push_back(refined[i]);
        }
    }
    return columns;
}

Mesh HeightField(const Shape& shape) {
    RequirePoints(shape.heights.size(), 2, "rows of heights");
    RequirePoints(shape.heights[0].size(), 2, "heights in a row");
    if (std::ranges::any_of(shape.heights, [&](const auto& row) { return row.size() != shape.heights[0].size(); })) {
        throw ArgumentException("The rows of heights differ in length");
    }
    const int steps = shape.smooth.value_or(true) ? QuarterSteps(shape) : 1;
    const HeightRows heights = RefineAndTranspose(RefineAndTranspose(shape.heights, steps), steps);
    const size_t rows = heights.size(), columns = heights[0].size();
    Mesh mesh;
    AddSheet(mesh, columns, rows, [&](int column, int row) {
        const Vec2 uv(Fraction(column, columns), Fraction(row, rows));
        return SurfacePoint{Vec3(uv.x - 0.5f, heights[rows - 1 - row][column], uv.y - 0.5f) * shape.size, {}, uv};
    });
    mesh.RecalculateNormals();
    return mesh;
}

}

Mesh BuildSurface(const Shape& shape) {
    if (shape.segments < 3 || shape.segments > 256) throw ArgumentException("A shape has 3 to 256 segments");
    switch (shape.kind) {
    case ShapeKind::Sphere: return Sphere(shape);
    case ShapeKind::Capsule: return Capsule(shape);
    case ShapeKind::Box: return Box(shape);
    case ShapeKind::Cylinder:
    case ShapeKind::Cone: return Cylinder(shape);
    case ShapeKind::Torus: return Torus(shape);
    case ShapeKind::Lathe: return Lathe(shape);
    case ShapeKind::Extrude: return Extrude(shape);
    case ShapeKind::Tube: return Tube(shape);
    case ShapeKind::Quad:
        return Flat(Math::RIGHT * shape.size, Math::UP * shape.size, Math::BACK, StraightSteps(shape) + 1);
    case ShapeKind::Plane: return Flat(Math::RIGHT * shape.size, Math::FORWARD * shape.size, Math::UP, 2);
    case ShapeKind::Disc: return Disc(shape);
    case ShapeKind::HeightField: return HeightField(shape);
    }
    throw ArgumentException("Unknown kind of shape");
}

}

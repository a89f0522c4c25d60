/*
 * Answers containment, overlap, clipping and ray questions for rectangles, boxes and planes, and
 * moves or grows boxes. Rectangles leave out their far edges, whereas boxes count their whole
 * surface as inside. Ray results are multiples of the ray's direction vector, so they are
 * distances only when that vector has length one.
 */
#include "engine/base/Math.h"

#include <algorithm>

namespace WendraGame {

// With the far edges left out, a point on the border between two adjoining rectangles belongs to
// just one of them.
bool Rect::Contains(Vec2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
}

bool Rect::Overlaps(const Rect& other) const {
    return other.x + other.width > x && other.x < x + width && other.y + other.height > y && other.y < y + height;
}

Rect Rect::Intersection(const Rect& other) const {
    const Vec2 min = glm::max(Min(), other.Min());
    // Raising the maximum to at least the minimum gives separate rectangles an intersection of
    // zero size instead of a negative one.
    return FromMinMax(min, glm::max(min, glm::min(Max(), other.Max())));
}

void Rect::AddOutside(const Rect& hole, std::vector<Rect>& into) const {
    const Rect both = Intersection(hole);
    if (both.width <= 0 || both.height <= 0) {
        into.push_back(*this);
        return;
    }
    const Vec2 low = both.Min(), high = both.Max();
    // The first two strips take the full width and the side pieces only the hole's height, so no
    // pieces overlap. A 10 by 10 square at the origin with a 2 by 2 hole at (4, 4) yields areas
    // 40, 40, 8 and 8.
    if (low.y > y) into.push_back({x, y, width, low.y - y});
    if (high.y < Max().y) into.push_back({x, high.y, width, Max().y - high.y});
    if (low.x > x) into.push_back({x, low.y, low.x - x, both.height});
    if (high.x < Max().x) into.push_back({high.x, low.y, Max().x - high.x, both.height});
}

bool Bounds::Contains(Vec3 point) const {
    return ClosestPoint(point) == point;
}

bool Bounds::Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(Min(), other.Max())) && glm::all(glm::lessThanEqual(other.Min(), Max()));
}

Vec3 Bounds::ClosestPoint(Vec3 point) const {
    return glm::clamp(point, Min(), Max());
}

std::optional<float> Bounds::Raycast(const Ray& ray) const {
    const Vec3 toMin = Min() - ray.origin;
    const Vec3 toMax = Max() - ray.origin;
    float enter = 0;
    float leave = Math::INFINITE;
    for (int axis = 0; axis < 3; ++axis) {
        const float speed = ray.direction[axis];
        if (speed == 0) {
            if (toMin[axis] > 0 || toMax[axis] < 0) return std::nullopt;
            continue;
        }
        // Each axis narrows the stretch of the ray inside the box, and a hit needs some stretch
        // left. Starting `enter` at 0 ignores what lies behind and returns 0 from inside.
        enter = std::max(enter, std::min(toMin[axis] / speed, toMax[axis] / speed));
        leave = std::min(leave, std::max(toMin[axis] / speed, toMax[axis] / speed));
    }
    return enter <= leave ? std::optional(enter) : std::nullopt;
}

Bounds Bounds::Transformed(const Mat4& matrix) const {
    Vec3 newSize(0);
    // Summing absolute axis contributions gives an upright box that encloses the turned one: size
    // (2, 4, 6) turned 90 degrees about y becomes (6, 4, 2).
    for (int axis = 0; axis < 3; ++axis)
        newSize += glm::abs(Vec3(matrix[axis]) * size[axis]);
    return {Vec3(matrix * Vec4(center, 1)), newSize};
}

void Bounds::Encapsulate(Vec3 point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

Plane Plane::Through(Vec3 normal, Vec3 point) {
    normal = Math::Normalized(normal);
    return {normal, -glm::dot(normal, point)};
}

std::optional<float> Plane::Raycast(const Ray& ray) const {
    // Positive when the ray runs against the normal. From 6 above the plane with direction (0, -2,
    // 0) and an upward normal, this is 2 and the hit lies at 3.
    const float approach = -glm::dot(ray.direction, normal);
    if (std::abs(approach) < 1e-7f) return std::nullopt;
    const float along = DistanceTo(ray.origin) / approach;
    return along >= 0 ? std::optional(along) : std::nullopt;
}

}

/*
 * Answers ray and point queries for both worlds by walking the roster of enabled colliders,
 * skipping those whose layer is not in the mask and asking the rest for their own hit. Rosters run
 * in ticket order, which is what settles ties. CollectHits sorts as it gathers and serves the
 * queries that return lists as well as the 2D Raycast; the 3D Raycast keeps just the nearest hit,
 * and RaycastEach sorts out colliders by their boxes before casting.
 */
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace WendraGame {

namespace {

/// Nearest first; of equally near hits, the collider that was enabled first.
template <class Shape, class Test>
auto CollectHits(LayerMask mask, Test test) {
    using Hit = typename std::invoke_result_t<Test, Shape&>::value_type;
    std::vector<Hit> hits;
    for (const auto& [ticket, collider] : Roster<Shape>::All()) {
        if (!mask.Contains(collider->sceneObject->layer)) continue;
        // upper_bound inserts behind equal distances, which keeps roster order among ties: a new
        // hit at 1 put into 1, 2 lands between them.
        if (const std::optional<Hit> hit = test(*collider))
            hits.insert(std::ranges::upper_bound(hits, hit->distance, {}, &Hit::distance), *hit);
    }
    return hits;
}

// Relies on the hits being sorted already, as CollectHits returns them.
template <class Hit>
std::optional<Hit> Nearest(const std::vector<Hit>& hits) {
    return hits.empty() ? std::nullopt : std::optional(hits.front());
}

}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask mask) {
    // Each hit shortens the ray for the colliders after it; of equally near ones the first stays, as in RaycastAll.
    std::optional<RaycastHit> nearest;
    for (const auto& [ticket, collider] : Roster<Collider>::All()) {
        if (!mask.Contains(collider->sceneObject->layer)) continue;
        std::optional<RaycastHit> hit = collider->Raycast(ray, nearest ? nearest->distance : maxDistance);
        if (hit && (!nearest || hit->distance < nearest->distance)) nearest = std::move(hit);
    }
    return nearest;
}

std::vector<std::optional<RaycastHit>> Physics::RaycastEach(std::span<const Ray> rays, float maxDistance,
                                                            LayerMask mask) {
    std::vector<std::optional<RaycastHit>> hits(rays.size());
    // An endless ray has no finite box, and a zero component of its direction times infinity is
    // not a number, so these rays are cast one by one.
    if (!std::isfinite(maxDistance)) {
        for (size_t i = 0; i < rays.size(); ++i)
            hits[i] = Raycast(rays[i], maxDistance, mask);
        return hits;
    }
    // The stretch of each ray that a hit may lie on, boxed.
    std::vector<Bounds> reaches;
    reaches.reserve(rays.size());
    for (const Ray& ray : rays) {
        // The box starts as a point at the origin. The direction is normalized because maxDistance
        // is a length: direction (0, 0, 2) with distance 10 reaches 10 along z, not 20.
        Bounds& reach = reaches.emplace_back(ray.origin, Vec3(0));
        reach.Encapsulate(ray.origin + Math::Normalized(ray.direction) * maxDistance);
    }
    // Starts from a real reach, so that the union covers nothing but the rays. Without rays
    // `which` stays empty below and nothing is cast.
    Bounds all = reaches.empty() ? Bounds() : reaches.front();
    for (const Bounds& reach : reaches)
        all.Encapsulate(reach);
    struct Candidate {
        Collider* collider;
        Bounds bounds;
    };
    std::vector<Candidate> candidates;
    for (const auto& [ticket, collider] : Roster<Collider>::All()) {
        if (!mask.Contains(collider->sceneObject->layer)) continue;
        Bounds bounds = collider->WorldBounds();
        // Wider than the box by far more than its rounding, so that no hit on its surface is passed over.
        bounds.Expand(0.01f * (1 + std::max({bounds.size.x, bounds.size.y, bounds.size.z})));
        // A first cut against the union of all reaches. The box is kept, already widened, for the
        // test against each single ray.
        if (bounds.Intersects(all)) candidates.push_back({collider, bounds});
    }
    // Collider after collider, as each ray alone would meet them, each ray shortened by the hits before.
    std::vector<std::uint32_t> which;
    for (const Candidate& candidate : candidates) {
        // Holds indices into `rays`, which are also the indices into `hits`; the vector is reused
        // to save allocations.
        which.clear();
        for (size_t i = 0; i < rays.size(); ++i)
            if (candidate.bounds.Intersects(reaches[i])) which.push_back(static_cast<std::uint32_t>(i));
        if (!which.empty()) candidate.collider->RaycastNearer(rays, which, maxDistance, hits);
    }
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask) {
    return CollectHits<Collider>(mask, [&](Collider& collider) { return collider.Raycast(ray, maxDistance); });
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vec2 origin, Vec2 direction, float maxDistance, LayerMask mask) {
    const auto test = [&](Collider2D& collider) { return collider.Raycast(origin, direction, maxDistance); };
    return Nearest(CollectHits<Collider2D>(mask, test));
}

std::vector<RaycastHit2D> Physics2D::PickAll(const Ray& ray, float maxDistance, LayerMask mask) {
    return CollectHits<Collider2D>(mask, [&](Collider2D& collider) { return collider.Pick(ray, maxDistance); });
}

std::vector<Ref<Collider2D>> Physics2D::OverlapPointAll(Vec2 point, LayerMask mask) {
    const auto test = [&](Collider2D& collider) -> std::optional<RaycastHit2D> {
        if (!collider.OverlapPoint(point)) return std::nullopt;
        // The depth stands in for the distance, so that CollectHits sorts by it: z -1 comes before
        // z 0.
        return RaycastHit2D{.collider = &collider, .distance = collider.transform->Position().z};
    };
    std::vector<Ref<Collider2D>> colliders;
    for (const RaycastHit2D& hit : CollectHits<Collider2D>(mask, test))
        colliders.push_back(hit.collider);
    return colliders;
}

}

#include "engine/visibility/SphereVisibility.h"

#include "engine/render/Camera.h"
#include "engine/scene/Guarded.h"

#include <algorithm>

namespace WendraGame {

namespace {

/// The live services, in the order they were made. Only the main thread touches it.
std::vector<SphereVisibility*>& Services() {
    static std::vector<SphereVisibility*> services;
    return services;
}

bool IsLive(const SphereVisibility* service) {
    return std::ranges::find(Services(), service) != Services().end();
}

bool InView(const std::array<Vec4, 6>& planes, const BoundingSphere& sphere) {
    // The planes are not normalised, so the radius is scaled by the length of each normal.
    return std::ranges::all_of(planes, [&](const Vec4& plane) {
        const Vec3 normal(plane);
        return glm::dot(normal, sphere.position) + plane.w >= -sphere.radius * glm::length(normal);
    });
}

}

SphereVisibility::SphereVisibility(Ref<Camera> camera) : camera(std::move(camera)) {
    Services().push_back(this);
}

SphereVisibility::~SphereVisibility() {
    std::erase(Services(), this);
}

void SphereVisibility::SetBoundingSpheres(std::span<const BoundingSphere> newSpheres) {
    spheres.assign(newSpheres.begin(), newSpheres.end());
    visible.assign(spheres.size(), false);
}

void SphereVisibility::SetBoundingSphere(int index, BoundingSphere sphere) {
    if (index < 0 || index >= Count())
        throw std::out_of_range(fmt::format("No bounding sphere {} of {}", index, Count()));
    spheres[index] = sphere;
}

bool SphereVisibility::IsVisible(int index) const {
    return index >= 0 && index < Count() && visible[index];
}

void SphereVisibility::Update() {
    if (!camera || !camera->IsActiveAndEnabled()) return;
    const std::array<Vec4, 6> planes = camera->ViewFrustum().planes;
    std::vector<SphereVisibilityChange> changes;
    for (int i = 0; i < Count(); i++) {
        const bool now = InView(planes, spheres[i]);
        if (now == visible[i]) continue;
        visible[i] = now;
        changes.push_back({.index = i, .isVisible = now, .wasVisible = !now});
    }
    if (!onStateChanged) return;
    // A callback may replace the spheres or end the service, so the changes are reported from a copy, and only
    // while the service stands and the sphere it names is still in the list.
    const std::function<void(const SphereVisibilityChange&)> report = onStateChanged;
    for (const SphereVisibilityChange& change : changes) {
        if (!IsLive(this)) return;
        if (change.index < Count()) Guarded(nullptr, "a change of sphere visibility", [&] { report(change); });
    }
}

void SphereVisibility::UpdateAll() {
    const std::vector<SphereVisibility*> services = Services();
    for (SphereVisibility* service : services) {
        if (IsLive(service)) service->Update();
    }
}

}

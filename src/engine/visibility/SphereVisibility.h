#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Object.h"

#include <functional>
#include <span>
#include <vector>

namespace WendraGame {

class Camera;

/// A ball around something that may be seen: its centre and radius in world units.
struct BoundingSphere {
    Vec3 position{0};
    float radius = 0;
};

/// What changed for one sphere when the view was tested again.
struct SphereVisibilityChange {
    int index = 0;
    bool isVisible = false;
    bool wasVisible = false;
};

/// Tests a list of bounding spheres against what one camera sees, once a frame before drawing, and reports each
/// sphere that came into view or left it. Many things that only need to know whether they can be seen share one
/// service, instead of each testing itself every frame.
///
/// Spheres start out unseen after they are set; the first test reports every one that is in view. Without a
/// camera, or while it is disabled, nothing changes. The service lives on the main thread; it stops being tested
/// when it is destroyed.
class SphereVisibility {
public:
    explicit SphereVisibility(Ref<Camera> camera);
    SphereVisibility(const SphereVisibility&) = delete;
    SphereVisibility& operator=(const SphereVisibility&) = delete;
    ~SphereVisibility();

    /// Copies the spheres; their indices are those that changes report.
    void SetBoundingSpheres(std::span<const BoundingSphere> spheres);
    /// Moves or resizes one sphere, keeping what is known of its visibility; the next test reports the change.
    void SetBoundingSphere(int index, BoundingSphere sphere);
    int Count() const { return static_cast<int>(spheres.size()); }
    /// False for an index outside the list.
    bool IsVisible(int index) const;

    /// Tests the spheres now and reports the changes. The engine calls it for every service each frame.
    void Update();
    /// Tests every live service, in the order they were made.
    static void UpdateAll();

    Ref<Camera> camera;
    /// Called on the main thread for each sphere whose visibility changed, in the order of the list.
    std::function<void(const SphereVisibilityChange&)> onStateChanged;

private:
    std::vector<BoundingSphere> spheres;
    std::vector<bool> visible;
};

}

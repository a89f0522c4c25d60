#include "engine/visibility/SphereVisibility.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <memory>

namespace WendraGame {
namespace {

/// A camera at the origin looking along z with a 60-degree view, and a service with three spheres: one ahead, one
/// behind, and one just beside the view whose radius reaches into it.
class SphereVisibilityTest : public testing::Test {
protected:
    SphereVisibilityTest() {
        harness.StartSceneText(R"(
- name: Camera
  tag: MainCamera
  Camera: {fieldOfView: 60, nearClip: 0.1, farClip: 100}
)");
        camera = harness.Find("Camera")->GetComponent<Camera>();
        service = std::make_unique<SphereVisibility>(camera);
        service->onStateChanged = [this](const SphereVisibilityChange& change) { changes.push_back(change); };
        // The side sphere's centre lies 2 beyond the edge of the view at 10 ahead; its radius reaches back in.
        const float edge = camera->HalfViewSize(10).x;
        spheres = {{{0, 0, 10}, 1}, {{0, 0, -10}, 1}, {{edge + 2, 0, 10}, 2.5f}};
        service->SetBoundingSpheres(spheres);
    }

    std::vector<int> Reported(bool visible) const {
        std::vector<int> indices;
        for (const SphereVisibilityChange& change : changes)
            if (change.isVisible == visible) indices.push_back(change.index);
        return indices;
    }

    Harness harness;
    Ref<Camera> camera;
    std::unique_ptr<SphereVisibility> service;
    std::vector<BoundingSphere> spheres;
    std::vector<SphereVisibilityChange> changes;
};

TEST_F(SphereVisibilityTest, TheFirstFrameReportsWhatIsInViewCountingTheRadiusAndLaterFramesOnlyChanges) {
    EXPECT_FALSE(service->IsVisible(0));
    harness.Step();
    EXPECT_EQ(Reported(true), (std::vector<int>{0, 2}));
    EXPECT_TRUE(Reported(false).empty());
    EXPECT_TRUE(service->IsVisible(0));
    EXPECT_FALSE(service->IsVisible(1));
    EXPECT_TRUE(service->IsVisible(2));
    EXPECT_FALSE(service->IsVisible(3));
    EXPECT_FALSE(service->IsVisible(-1));
    changes.clear();
    harness.Step(3);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SphereVisibilityTest, TurningTheCameraAroundHidesWhatWasAheadAndShowsWhatWasBehind) {
    harness.Step();
    changes.clear();
    camera->transform->SetRotation(Math::Euler({0, 180, 0}));
    harness.Step();
    EXPECT_EQ(Reported(false), (std::vector<int>{0, 2}));
    EXPECT_EQ(Reported(true), (std::vector<int>{1}));
    ASSERT_FALSE(changes.empty());
    EXPECT_TRUE(changes.front().wasVisible);
    changes.clear();
    camera->transform->SetRotation(Math::NO_ROTATION);
    harness.Step();
    EXPECT_EQ(Reported(true), (std::vector<int>{0, 2}));
    EXPECT_EQ(Reported(false), (std::vector<int>{1}));
}

TEST_F(SphereVisibilityTest, NewSpheresStartUnseenAndADisabledCameraOrAnEndedServiceChangesNothing) {
    harness.Step();
    service->SetBoundingSpheres(std::span(spheres).first(1));
    EXPECT_EQ(service->Count(), 1);
    EXPECT_FALSE(service->IsVisible(0));
    changes.clear();
    camera->SetEnabled(false);
    harness.Step();
    EXPECT_TRUE(changes.empty());
    camera->SetEnabled(true);
    harness.Step();
    EXPECT_EQ(Reported(true), (std::vector<int>{0}));

    // A callback that ends its own service stops the reports there, within the frame.
    service->SetBoundingSpheres(spheres);
    changes.clear();
    service->onStateChanged = [this](const SphereVisibilityChange& change) {
        changes.push_back(change);
        service.reset();
    };
    harness.Step();
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(service, nullptr);
    harness.Step();
}

}
}

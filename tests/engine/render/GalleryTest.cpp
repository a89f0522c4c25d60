/*
 * Draws the ShapeGallery scene at three window widths, with a bent elbow and a full smile, saving
 * a screenshot of each.
 */
#include "engine/platform/Screen.h"
#include "engine/render/Rendering.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace WendraGame {
namespace {

TEST(ShapeGallery, DrawsAtEveryAspect) {
    Harness harness;
    harness.StartScene("ShapeGallery");
    harness.Find("Elbow")->transform->SetLocalEulerAngles({0, 15, 60});
    const auto head = harness.Find("Head")->GetComponent<MeshRenderer>();
    head->SetBlendShapeWeight(head->BlendShapeIndex("Smile"), 100);

    // At a height of 720 these are aspects of 4:3, 16:9 and 20:9.
    for (const int width : {960, 1280, 1600}) {
        Screen::SetResolution(width, 720, false);
        harness.Step();
        harness.SaveScreenshot(fmt::format("shape-gallery-{}", width));
        EXPECT_GT(Rendering::Statistics().triangles, 10'000);
    }
}

}
}

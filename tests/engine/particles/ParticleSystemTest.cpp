/*
 * Starts a scene with one particle system, runs it for set times and checks its particles by
 * count, by position and by the pixels of a screenshot. Start builds the scene from the fields a
 * test passes in, so each test states the settings it depends on. The view is 200 by 200 pixels,
 * and the pixel checks rest on that size.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace WendraGame {
namespace {

class Particles : public testing::Test {
protected:
    // `fields` goes inside the ParticleSystem's braces and `object` beside it on the scene object.
    // An empty `object` leaves a comma before the closing brace, which YAML allows.
    Ref<ParticleSystem> Start(const std::string& fields, const std::string& object = "") {
        harness.StartSceneText("- {name: Camera, position: [0, 0, -10], Camera: {orthographic: true}}\n"
                               "- {name: Effect, ParticleSystem: {" +
                               fields + "}, " + object + "}");
        return harness.Find("Effect")->GetComponent<ParticleSystem>();
    }

    Harness harness{200, 200};
};

TEST_F(Particles, AOneOffEffectPlaysUntilItsLastParticleIsGone) {
    const auto effect = Start("playOnEnable: false, loop: false, startDelay: 0.5, duration: 1, rate: 20, burst: 5, "
                              "startLifetime: 2",
                              "children: [{name: Child, ParticleSystem: {playOnEnable: false}}]");
    EXPECT_FALSE(effect->IsPlaying());
    effect->Play();
    EXPECT_TRUE(harness.Find("Child")->GetComponent<ParticleSystem>()->IsPlaying());
    harness.Run(0.4);
    EXPECT_EQ(effect->ParticleCount(), 0);
    harness.Run(1.6);
    // At 2.0 seconds emission has run from 0.5 to 1.5, which gives 20 * 1 + 5 = 25 particles. The
    // first were born at 0.5 and live until 2.5, so none has gone yet.
    EXPECT_NEAR(effect->ParticleCount(), 25, 1);
    EXPECT_TRUE(effect->IsPlaying());
    harness.Run(1.6);
    // The last particle is born at about 1.5 and gone by 3.5; the time is now 3.6.
    EXPECT_FALSE(effect->IsPlaying());
}

TEST_F(Particles, StopLetsThemLiveClearDoesNotAndTheLimitHolds) {
    const auto effect = Start("prewarm: true, rate: 100, maxParticles: 30");
    EXPECT_EQ(effect->ParticleCount(), 30);
    effect->Stop();
    harness.Step();
    EXPECT_GT(effect->ParticleCount(), 0);
    effect->Clear();
    // Emission was stopped before the clear, so nothing fills the system again.
    harness.Run(0.5);
    EXPECT_EQ(effect->ParticleCount(), 0);
}

TEST_F(Particles, EmittedOnesTakeTheGivenValuesAndFallAtTheSimulationSpeed) {
    const auto effect = Start("playOnEnable: false, space: world, gravity: 0.1, simulationSpeed: 0.5");
    effect->Emit(
        {.position = Vec3(0.5f, 0.5f, 0), .velocity = Math::ZERO, .size = 0.3f, .lifetime = 5, .color = Color::RED});
    // In world space an emitted particle stays where it is when its system moves away. The view
    // shows 100 pixels to a unit, so 0.5 from the centre is pixel 100 + 50 = 150.
    effect->transform->SetPosition({9, 0, 0});
    EXPECT_EQ(Rendering::Screenshot().At(150, 150), Color32::From(Color::RED));

    harness.Run(2);
    ASSERT_EQ(effect->ParticleCount(), 1);
    // Two seconds at half speed are one simulated second. Gravity is 0.1 * 9.81 = 0.981, so the
    // fall is 0.981 / 2.
    EXPECT_NEAR(effect->Particles()[0].position.y, 0.5f - 0.981f / 2, 0.01f);
}

// A box of each particle lets a still background be drawn again around scattered particles alone: each must hold
// all that its particle draws, however the system is placed, scaled and its particles turned.
TEST_F(Particles, EachParticlesBoxHoldsAllThatItDraws) {
    const auto effect = Start("playOnEnable: false, sprite: builtin/square, startRotation: [30, 60], startColor: red",
                              "position: [0.1, -0.05, 0], scale: 0.8");
    for (const Vec3& place : {Vec3(-1.0f, 0.9f, 0), Vec3(0.9f, -0.9f, 0), Vec3(0.2f, 0.3f, 0)})
        effect->Emit({.position = place, .size = 0.25f});
    const std::vector<Bounds> boxes = effect->ParticleBounds();
    ASSERT_EQ(boxes.size(), 3u);
    const Camera& camera = *harness.Find("Camera")->GetComponent<Camera>();
    std::vector<Rect> pixels;
    float area = 0;
    for (const Bounds& box : boxes) {
        const Vec2 low(camera.WorldToScreenPoint(box.Min())), high(camera.WorldToScreenPoint(box.Max()));
        // One pixel is added on each side for pixels that a particle's edge covers in part.
        pixels.push_back(Rect::FromMinMax(low - 1.0f, high + 1.0f));
        area += box.size.x * box.size.y;
    }
    // Boxes as large as the whole system would pass the pixel check below, so their total area is
    // limited first.
    EXPECT_LT(area, effect->WorldBounds().size.x * effect->WorldBounds().size.y / 8);

    const Picture shown = Rendering::Screenshot();
    const Color32 background = Color32::From(camera.backgroundColor);
    int drawn = 0;
    for (int y = 0; y < shown.height; y++) {
        for (int x = 0; x < shown.width; x++) {
            if (shown.At(x, y) == background) continue;
            drawn++;
            const Vec2 centre(x + 0.5f, y + 0.5f);
            EXPECT_TRUE(std::ranges::any_of(pixels, [&](const Rect& box) { return box.Contains(centre); }))
                << x << ", " << y;
        }
    }
    // A blank picture would pass the loop above without testing anything.
    EXPECT_GT(drawn, 3 * 100);
}

TEST_F(Particles, LeaveTheGamesRandomNumbersAlone) {
    Random::Seed(7);
    const auto expected = Random::NextBits();
    Random::Seed(7);
    // Random speeds and noise make the system draw random numbers; were they taken from the seeded
    // sequence, the next bits would differ.
    Start("rate: 100, startSpeed: [0, 1], noiseStrength: 1");
    harness.Run(1);
    EXPECT_EQ(Random::NextBits(), expected);
}

}
}

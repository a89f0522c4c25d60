/*
 * Pins down the conventions of the math, curve, colour and random helpers: handedness, rotation
 * order, rounding, and the answers for degenerate input. Callers can depend on each of these, so a
 * changed expectation here means changed behaviour elsewhere.
 */
#include "engine/base/Math.h"

#include "engine/base/Curve.h"
#include "engine/base/Palette.h"
#include "engine/base/Random.h"

#include <gmock/gmock.h>

namespace WendraGame {

// Compares by distance, so it serves vectors whose components carry small rounding errors.
MATCHER_P(IsNear, expected, fmt::format("is near {}", expected)) {
    return glm::distance(arg, expected) < 1e-3f;
}

TEST(Math, RotationsAreLeftHandedAndTurnAboutZThenXThenY) {
    EXPECT_THAT(Math::Euler(0, 90, 0) * Math::FORWARD, IsNear(Math::RIGHT));
    EXPECT_THAT(Math::Euler(90, 0, 0) * Math::FORWARD, IsNear(Math::DOWN));
    // Right turns to up about Z, up to forward about X, and forward back to right about Y. Another
    // order would end elsewhere.
    EXPECT_THAT(Math::Euler(90, 90, 90) * Math::RIGHT, IsNear(Math::RIGHT));
    // Angles come back between 0 and 360, so -30 reads as 330.
    EXPECT_THAT(Math::EulerAngles(Math::Euler(-30, 200, -1)), IsNear(Vec3(330, 200, 359)));
    // Looking straight down, yaw and roll turn about the same line; the whole turn is reported as
    // yaw.
    EXPECT_THAT(Math::EulerAngles(Math::Euler(90, 40, 0)), IsNear(Vec3(90, 40, 0)));
    EXPECT_THAT(Math::EulerAngles(Math::Euler(0, 360, 0)), IsNear(Math::ZERO));
    EXPECT_THAT(Math::EulerAngles(Math::LookRotation({-1, 0, 0})), IsNear(Vec3(0, 270, 0)));
}

TEST(Math, DegenerateDirectionsGiveUsableAnswers) {
    EXPECT_EQ(Math::LookRotation(Math::ZERO), Math::NO_ROTATION);
    EXPECT_THAT(Math::LookRotation(Math::UP) * Math::FORWARD, IsNear(Math::UP));
    // Opposite directions have a zero cross product, so the turning axis cannot be taken from it.
    EXPECT_THAT(Math::FromToRotation(Math::LEFT, Math::RIGHT) * Math::LEFT, IsNear(Math::RIGHT));
    EXPECT_EQ(Math::Normalized(Math::ZERO), Math::ZERO);
}

TEST(Math, SmoothDampSurvivesAZeroStepAndNeverOvershoots) {
    float velocity = 0;
    // A step of zero must not divide by the elapsed time and poison the velocity, which is carried
    // into the next calls.
    float position = Math::SmoothDamp(0, 10, velocity, 0.2f, 0);
    EXPECT_EQ(position, 0);
    for (int frame = 0; frame < 100; ++frame) {
        position = Math::SmoothDamp(position, 10, velocity, 0.2f, 0.05f);
        ASSERT_LE(position, 10);
    }
    EXPECT_NEAR(position, 10, 1e-3);
}

TEST(Math, HalvesRoundToEven) {
    EXPECT_EQ(Math::RoundToInt(2.5f), 2);
    EXPECT_EQ(Math::RoundToInt(-3.5f), -4);
    EXPECT_EQ(Math::RoundToInt(NAN), INT32_MIN);
}

TEST(Math, RaysHitBoxesAndPlanesInFrontOnly) {
    const Bounds box{{0, 0, 5}, {2, 2, 2}};
    // The box is two wide around z = 5, so its near face is at 4.
    EXPECT_EQ(box.Raycast({}), 4.0f);
    EXPECT_FALSE(box.Raycast({Math::ZERO, Math::BACK}));
    EXPECT_FALSE(box.Raycast({{2, 0, 0}, Math::FORWARD}));
    EXPECT_EQ(Plane::Through(Math::UP, {0, -2, 0}).Raycast({Math::ZERO, Math::DOWN}), 2.0f);
}

TEST(Curves, ASmoothCurvePassesItsPointsWithoutOvershoot) {
    const auto curve = AnimationCurve::Smooth({{0, 0}, {0.1f, 0.9f}, {1, 1}, {2, 0}});
    EXPECT_FLOAT_EQ(curve.Evaluate(0.1f), 0.9f);
    // The range from 0 to 1 must hold between the keys, where the steep first rise invites
    // overshoot, and also before the first and after the last.
    for (float time = -1; time < 3; time += 0.01f)
        ASSERT_NEAR(curve.Evaluate(time), 0.5f, 0.5001f);
    EXPECT_FLOAT_EQ(AnimationCurve::Linear(0, 0, 2, 4).Evaluate(0.5f), 1);
    EXPECT_EQ((Gradient{{{0, Color::BLACK}, {2, Color::WHITE}}}.Evaluate(1)), Color::GRAY);
}

TEST(Colors, AreReadFromHexAndNames) {
    EXPECT_EQ(Color::Parse("#f00"), Color::RED);
    EXPECT_EQ(Color::Parse("#12345678")->ToHex(true), "12345678");
    EXPECT_EQ(Color::Parse("White"), Color::WHITE);
    EXPECT_EQ(Palette::Find("ink"), Color::Parse("#2B2A4C"));
    for (const char* bad : {"", "#", "#12345", "#12345g", "reddish"})
        EXPECT_FALSE(Color::Parse(bad)) << bad;
}

TEST(Random, ASeedRepeatsAndIntegerRangesExcludeTheirTop) {
    const auto draw = [] {
        // Seeding inside the lambda restarts the sequence, so both draws must match.
        Random::Seed(7);
        std::vector<int> numbers(200);
        std::ranges::generate(numbers, [] { return Random::Range(-1, 2); });
        return numbers;
    };
    const std::vector<int> numbers = draw();
    EXPECT_EQ(numbers, draw());
    // The set drops repeats and sorts, leaving the distinct values: -1 is included, 2 is not.
    EXPECT_THAT(std::set(numbers.begin(), numbers.end()), testing::ElementsAre(-1, 0, 1));
    EXPECT_EQ(Random::Range(4, 4), 4);
}

}

/*
 * Checks visual components in small scenes against numbers worked out by hand. A test starts a
 * scene from text, steps it by frames of a sixtieth of a second, unless it sets its own rate, and
 * reads the components back. Where the look itself matters, a screenshot is compared with one of
 * the same picture drawn whole, and PictureCorners traces the geometry behind it. Where drawing
 * must be saved, a FramePacer is asked before each frame and told after it. Checks build on the
 * state that earlier lines of their test left, so their order matters.
 */
#include "ViewFixture.h"
#include "core/run/Game.h"
#include "engine/Engine.h"
#include "engine/canvas/Image.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Light.h"
#include "engine/render/Picture.h"
#include "engine/render/Rendering.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "shell/watchers/QualityMonitor.h"
#include "support/game/ScreenCheck.h"
#include "ui/visuals/cameras/CameraFrustumPlanes.h"
#include "ui/visuals/cameras/CameraMotion.h"
#include "ui/visuals/effects/TurningImage.h"
#include "ui/visuals/geometry/SpriteLineRenderer.h"
#include "ui/visuals/lighting/LightmapManager.h"
#include "ui/visuals/lighting/ShadowSwitches.h"
#include "ui/visuals/motion/Followers.h"
#include "ui/visuals/motion/Interpolation.h"
#include "ui/visuals/motion/Movers.h"
#include "ui/visuals/motion/Orientation.h"
#include "ui/visuals/motion/PulseAnimation.h"
#include "ui/visuals/scenery/Clouds.h"

namespace WendraGame {
namespace {

using Visuals = ViewFixture;

TEST_F(Visuals, PointsAreTestedAgainstEverySideOfBothKindsOfView) {
    // The rect leaves Eye 1000 of the 2000 pixels across, so its view is square and has the same
    // limit on all four sides. A field of view of 60 degrees puts that limit at 5 * tan(30°) =
    // 2.887 at depth 5, between the 2.8 and 2.9 tested here. The last two points lie beyond the
    // far clip and before the near one.
    Start("- {name: Eye, Camera: {nearClip: 1, farClip: 10, rect: [0, 0, 0.5, 1]}}");
    const std::pair<Vec3, bool> cases[] = {{{0, 0, 5}, true},      {{2.8f, -2.8f, 5}, true}, {{0, 2.9f, 5}, false},
                                           {{0, -2.9f, 5}, false}, {{2.9f, 0, 5}, false},    {{-2.9f, 0, 5}, false},
                                           {{0, 0, 10.1f}, false}, {{0, 0, 0}, false}};
    for (const auto& [point, inside] : cases)
        EXPECT_EQ(CameraFrustumPlanes::IsInsideFrustum(On<Camera>("Eye"), point), inside) << fmt::format("{}", point);
    // The flat view reaches 10 units sideways and 5 up and down, whatever the depth.
    EXPECT_TRUE(CameraFrustumPlanes::IsInsideFrustum(*Camera::Main(), {9.9f, -4.9f, 0}));
    EXPECT_FALSE(CameraFrustumPlanes::IsInsideFrustum(*Camera::Main(), {10.1f, 0, 0}));
}

TEST_F(Visuals, ACameraGlidesAndZoomsAndThenLetsGo) {
    Start(
        "- {name: Eye, Camera: {orthographicSize: 2}, CameraMove2D: {enabled: false}, CameraZoom2D: {enabled: false}}");
    On<CameraMove2D>("Eye").MoveTo({4, 2, 0}, 1);
    // ZoomTo takes a factor, not a size: 2 grows to 2 * 3 = 6, and is at 4 after 30 frames, half
    // of the one second.
    On<CameraZoom2D>("Eye").ZoomTo(3, 1);
    harness.Step(30);
    EXPECT_TRUE(Near(PositionOf("Eye"), {2, 1}));
    EXPECT_NEAR(On<Camera>("Eye").orthographicSize, 4, 0.01f);
    harness.Run(1);
    EXPECT_EQ(On<Camera>("Eye").orthographicSize, 6);
    // A mover that stayed enabled after arriving could go on holding the camera in place.
    EXPECT_FALSE(On<CameraMove2D>("Eye").Enabled());
}

TEST_F(Visuals, AMotionFollowsItsTargetStandsStillInAPauseAndLetsGoAtTheEnd) {
    Start("- {name: Bee, Interpolation: {}}\n- {name: Flower, position: [1, 0]}");
    // The goal is the flower's position plus the offset, (1, 1). After 30 frames a quarter of the
    // two seconds is over, and a smooth step gives 3 * 0.25² - 2 * 0.25³ = 0.15625 of the way on
    // both axes. The 30 frames at a time scale of 0 must add nothing to that.
    On<Interpolation>("Bee").SmoothStep(harness.Find("Flower"), 2, {0, 1, 0});
    harness.Step(30);
    Time::timeScale = 0;
    harness.Step(30);
    EXPECT_TRUE(Near(PositionOf("Bee"), Vec2(0.15625f)));
    Time::timeScale = 1;
    // The target is read while the motion runs, so moving it midway shifts the end to (3, 0) plus
    // the offset, (3, 1).
    On<Transform>("Flower").SetPosition({3, 0, 0});
    harness.Run(2);
    EXPECT_EQ(PositionOf("Bee"), Vec3(3, 1, 0));
    // A motion that still held the bee would pull it back to (3, 1) in the next frame.
    On<Transform>("Bee").SetPosition(Math::ZERO);
    harness.Step();
    EXPECT_EQ(PositionOf("Bee"), Math::ZERO);
}

// A hundred pixels to the unit: what the sea draws reaches two units to either side of its middle.
TEST_F(Visuals, AFollowerInStepsTakesItsTargetsPoseOnlyOnceThatShowsHalfAPixel) {
    Start(R"(
- {name: Swell, position: [1, 0]}
- {name: Sea, FollowInSteps: {target: Swell}, SpriteRenderer: {sprite: builtin/square, size: [4, 1]}}
)");
    EXPECT_EQ(PositionOf("Sea"), Vec3(1, 0, 0)) << "it starts where its target is";
    struct Case {
        Vec3 position;
        float degrees;
        bool follows;
    };
    // Half a pixel is 0.005 units, measured from the pose the sea last took, not from the swell's
    // last one. So 0.004 is too little and 0.006 enough, and 0.003 sideways from there is too
    // little again. Two units from the middle, a turn of 0.1 degrees moves the edge by 0.0035
    // units and one of 0.2 degrees by 0.007. Turning back from 0.2 to 0 counts just as much.
    const Case cases[] = {{{1, 0.004f, 0}, 0, false},    {{1, 0.006f, 0}, 0, true},    {{1.003f, 0.006f, 0}, 0, false},
                          {{1, 0.006f, 0}, 0.1f, false}, {{1, 0.006f, 0}, 0.2f, true}, {{1, 0.006f, 0}, 0, true}};
    for (const Case& step : cases) {
        const Transform& before = On<Transform>("Sea");
        // Copies, since the reference would show the pose after the step.
        const Vec3 position = before.LocalPosition();
        const Quat rotation = before.LocalRotation();
        On<Transform>("Swell").SetLocalPosition(step.position);
        On<Transform>("Swell").SetLocalEulerAngles({0, 0, step.degrees});
        harness.Step();
        SCOPED_TRACE(fmt::format("to {} turned {}", step.position, step.degrees));
        if (step.follows) {
            EXPECT_EQ(On<Transform>("Sea").LocalPosition(), step.position);
            // The dot product of two unit quaternions is 1 when they stand for the same turn.
            EXPECT_NEAR(glm::dot(On<Transform>("Sea").LocalRotation(), On<Transform>("Swell").LocalRotation()), 1,
                        1e-6f);
        } else {
            EXPECT_EQ(On<Transform>("Sea").LocalPosition(), position);
            EXPECT_EQ(On<Transform>("Sea").LocalRotation(), rotation);
        }
    }
}

/// The corners of the triangles and quads of one picture that the screen would show, where they lie and which part of
/// the picture each shows.
class PictureCorners final : public TracingPainter {
public:
    explicit PictureCorners(const Texture* picture) : picture(picture) {}

    std::vector<Vertex> corners;
    /// Of its triangles, in pixels.
    float area = 0;

    void BeginView(const Camera&) override {}
    void BeginPixelView() override {}
    const Camera* CurrentCamera() const override { return nullptr; }
    Vec2 Size() const override { return Vec2(Screen::Width(), Screen::Height()); }
    // Adds to the corners and to the area, while DrawQuads adds to the corners only: a picture
    // drawn as quads has an area of 0 here.
    void DrawTriangles(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> drawn,
                       std::span<const std::uint32_t> indices, Color) override {
        Note(brush, toWorld, drawn);
        if (brush.texture != picture) return;
        for (size_t first = 0; first + 2 < indices.size(); first += 3) {
            const auto at = [&](size_t i) { return Vec2(Math::MultiplyPoint(toWorld, drawn[indices[i]].position)); };
            const Vec2 a = at(first), b = at(first + 1), c = at(first + 2);
            // Half the cross product of two sides, without its sign, so the winding does not
            // matter. Triangles that overlap are counted twice.
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        }
    }
    void DrawQuads(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> drawn, Color,
                   std::uint64_t) override {
        Note(brush, toWorld, drawn);
    }
    void DrawMesh(const MeshDrawing&) override {}
    void PushClip(const Rect&, const Mat4&) override {}
    void PopClip() override {}
    void PushMask(const Brush&, const Mat4&, std::span<const Vertex>) override {}
    void PopMask() override {}

private:
    // Keeps only what is drawn with the watched texture, compared by address. Two images with the
    // same sprite therefore both count, and a test has to make one of them clear to measure the
    // other.
    void Note(const Brush& brush, const Mat4& toWorld, std::span<const Vertex> drawn) {
        if (brush.texture != picture) return;
        // Taken by value, so that the position can be moved to world space while the uv stays as
        // drawn.
        for (Vertex corner : drawn) {
            corner.position = Math::MultiplyPoint(toWorld, corner.position);
            corners.push_back(corner);
        }
    }

    const Texture* picture;
};

TEST_F(Visuals, ATurningPictureTurnsWithinItsStillRectangleInStepsOnTheCalmBeat) {
    // Plain shows the same picture as an ordinary image and starts clear. It serves as the model
    // for how the picture looks when drawn whole.
    Start("- {name: Canvas, Canvas: {}, children: [{name: Rays, RectTransform: {size: 400}, TurningImage: "
          "{sprite: sprites/rewards/rays, degreesPerSecond: -15}}, {name: Plain, RectTransform: {size: 400}, Image: "
          "{sprite: sprites/rewards/rays, color: [1, 1, 1, 0]}}]}");
    const TurningImage& rays = On<TurningImage>("Rays");
    const auto traced = [&] {
        PictureCorners painter(rays.sprite->texture.get());
        Rendering::Trace(painter);
        return painter.corners;
    };
    // Must be traced before the first step of the turn: the check at the end turns these uvs by
    // the whole angle shown, not by a difference.
    const std::vector<Vertex> first = traced();
    // A plain quad would have four corners, so more of them mean that the picture is cut to a
    // shape.
    ASSERT_GT(first.size(), 4u);
    // Only the round within the rectangle is drawn, where the picture is not clear, and all of it: as the picture
    // drawn whole over the rectangle shows it.
    const auto box = [](std::span<const Vertex> corners) {
        // The limits start inside out, so that the first corner sets both of them.
        Vec2 low(Math::INFINITE), high(-Math::INFINITE);
        for (const Vertex& corner : corners) {
            low = glm::min(low, Vec2(corner.position));
            high = glm::max(high, Vec2(corner.position));
        }
        return Rect::FromMinMax(low, high);
    };
    // No frame is stepped between the two screenshots, so the rays stand at the same angle in both
    // and only the way of drawing differs.
    const Picture shaped = Rendering::Screenshot();
    On<TurningImage>("Rays").color.a = 0;
    On<Image>("Plain").color.a = 1;
    const Picture whole = Rendering::Screenshot();
    const std::vector<Vertex> quad = traced();
    EXPECT_TRUE(Near(box(first).Min(), box(quad).Min(), 0.01f) && Near(box(first).Max(), box(quad).Max(), 0.01f))
        << "no further than the rectangle";
    On<Image>("Plain").color.a = 0;
    On<TurningImage>("Rays").color.a = 1;
    ASSERT_EQ(shaped.pixels.size(), whole.pixels.size());
    EXPECT_EQ(PixelsDifferingByMoreThan(shaped, whole, 1), 0) << "beyond a step of 8 bits";

    // Each step as a calm beat begins, by as far as the picture turned since the last: the beats fall between frames,
    // five or seven frames apart now and then, but the turn keeps its speed.
    std::vector<std::pair<double, float>> steps;
    float before = rays.ShownDegrees();
    for (int frame = 0; frame < 120; frame++) {
        // The beat is read on both sides of the step, to tell whether this very frame began a new
        // one.
        const std::int64_t beat = PictureProbe::BeatAt(Engine::PresentationTime());
        harness.Step();
        const bool newBeat = PictureProbe::BeatAt(Engine::PresentationTime()) != beat;
        EXPECT_EQ(rays.ShownDegrees() != before, newBeat) << "a step as each calm beat begins, and only then";
        if (rays.ShownDegrees() == before) continue;
        const double now = Engine::PresentationTime();
        // The first step has no earlier one to be timed from, so it is only stored. After that, a
        // step that comes 0.1 seconds after the last must turn by -1.5 degrees.
        if (!steps.empty())
            EXPECT_NEAR(Math::DeltaAngle(before, rays.ShownDegrees()), -15 * (now - steps.back().first), 0.01f);
        steps.emplace_back(now, rays.ShownDegrees());
        before = rays.ShownDegrees();
    }
    // 120 frames are two seconds, and at about six frames to a beat that makes 20 steps, give or
    // take one at the ends.
    ASSERT_GE(steps.size(), 19u);
    EXPECT_LE(steps.size(), 21u);
    EXPECT_NEAR(steps.back().second - steps.front().second, -15 * (steps.back().first - steps.front().first), 0.05f)
        << "turned clockwise at its speed";

    // The corners stay where they were; the picture within them is turned clockwise about its middle.
    const std::vector<Vertex> turned = traced();
    ASSERT_EQ(turned.size(), first.size());
    const float radians = glm::radians(rays.ShownDegrees());
    for (size_t i = 0; i < first.size(); i++) {
        EXPECT_EQ(turned[i].position, first[i].position);
        const Vec2 from = first[i].uv - Vec2(0.5f);
        // Turns the uv the opposite way to the picture, since it says which point of the picture a
        // fixed corner shows. At -90 degrees, a quarter turn clockwise, the corner with uv (1,
        // 0.5) shows (0.5, 1).
        const Vec2 shows = Vec2(std::cos(radians) * from.x + std::sin(radians) * from.y,
                                std::cos(radians) * from.y - std::sin(radians) * from.x) +
                           Vec2(0.5f);
        EXPECT_TRUE(Near(turned[i].uv, shows, 1e-4f)) << "corner " << i;
    }
}

TEST_F(Visuals, TurningRaysAreDrawnAloneWithoutTheGapsAndLookAsTheWholeRoundAtEveryStepShown) {
    // The same rays twice, turning alike: drawn as their twelve spokes, and as the whole round. So large that a step
    // of their rim is a little over a calm step of motion.
    Start(
        "- {name: Canvas, Canvas: {}, children: [{name: Spokes, RectTransform: {size: 250}, TurningImage: "
        "{sprite: sprites/rewards/rays, degreesPerSecond: -15, spokes: 12, spokeDegrees: 15.2}}, {name: Round, "
        "RectTransform: {size: 250}, TurningImage: {sprite: sprites/rewards/rays, degreesPerSecond: -15, color: [1, 1, "
        "1, 0]}}]}");
    TurningImage& spokes = On<TurningImage>("Spokes");
    TurningImage& round = On<TurningImage>("Round");
    const auto traced = [&] {
        // Returns the whole painter, as this test needs the area and not the corners.
        PictureCorners painter(spokes.sprite->texture.get());
        Rendering::Trace(painter);
        return painter;
    };
    const auto shown = [&](TurningImage& image) {
        // Both are cleared first, so that exactly the image asked for is left visible, and stays
        // so after the call.
        spokes.color.a = round.color.a = 0;
        image.color.a = 1;
        return Rendering::Screenshot();
    };
    // Across the turn from one spoke to the next.
    for (int step = 0; step < 6; step++) {
        SCOPED_TRACE(fmt::format("turned {}", spokes.ShownDegrees()));
        ASSERT_EQ(spokes.ShownDegrees(), round.ShownDegrees());
        round.color.a = 0;
        // Measured while the round is clear. The call to shown(round) below then swaps the two, so
        // the same trace gives the round's area in the next check.
        const float drawn = traced().area;
        const Picture whole = shown(round);
        // Twelve spokes of 15.2 degrees cover 182.4 of 360 degrees, about 0.51 of the round.
        EXPECT_LT(drawn, 0.6f * traced().area) << "the spokes, not the round";
        EXPECT_EQ(PixelsDifferingByMoreThan(shown(spokes), whole, 1), 0) << "beyond a step of 8 bits";
        // At 15 degrees a second this turns the rays by about 5.5 degrees. The six angles tested
        // thus spread over nearly all of the 30 degrees between two spokes.
        harness.Run(0.37f);
    }

    // Each step is shown by the frames that a window draws, as the round's are: none waits for the next.
    round.color.a = 0;
    FramePacer pacer;
    // NAN differs from every angle, so the first frame drawn always counts as showing a step. That
    // is why stepsShown may exceed steps.
    float drawnAt = NAN;
    int steps = 0, stepsShown = 0;
    for (int frame = 0; frame < 180; frame++) {
        const float before = spokes.ShownDegrees();
        harness.Step();
        steps += spokes.ShownDegrees() != before;
        // A skipped frame leaves drawnAt alone. If two steps passed before the next drawing, they
        // would count as one shown, and stepsShown would fall behind.
        if (!pacer.ShouldDraw(Time::realTime)) continue;
        Rendering::DrawFrame(pacer.ChangedAreas());
        pacer.Drawn(Time::realTime);
        stepsShown += spokes.ShownDegrees() != drawnAt;
        drawnAt = spokes.ShownDegrees();
    }
    // Three seconds at ten steps a second make about 30.
    EXPECT_GE(steps, 29);
    EXPECT_GE(stepsShown, steps);
}

TEST_F(Visuals, PulsesAndShakesPutTheirObjectBack) {
    Start("- {name: Card, position: [1, 2], scale: 2, PulseAnimation: {enabled: false}, Shake: {}}");
    // The shake runs from the start and has already moved the card in the two frames that Start
    // steps.
    EXPECT_NE(PositionOf("Card"), Vec3(1, 2, 0));
    On<PulseAnimation>("Card").SetEnabled(true);
    harness.Step(15);
    // The pulse works on the object's own scale: 2 * 1.05 = 2.1, not 1.05.
    EXPECT_NEAR(ScaleOf("Card").x, 2.1f, 0.01f);
    On<PulseAnimation>("Card").SetEnabled(false);
    harness.Run(1);
    // Compared exactly: the old scale and position have to be put back, not just approached.
    EXPECT_EQ(ScaleOf("Card"), Vec3(2));
    EXPECT_EQ(PositionOf("Card"), Vec3(1, 2, 0));
    EXPECT_FALSE(On<Shake>("Card").Enabled());
}

TEST_F(Visuals, AViewThatCanShakeIsLeftUndrawnWhileItIsStill) {
    Start("- {name: Square, scale: 2, SpriteRenderer: {sprite: builtin/square}}");
    harness.Find("Camera")->AddComponent<CameraShake>();
    FramePacer pacer;
    // Counts how many of the given frames the pacer wants drawn. Each of those is drawn and
    // reported back to it, or it would go on asking for the same change.
    const auto drawn = [&](int frames) {
        int count = 0;
        for (int frame = 0; frame < frames; ++frame) {
            harness.Step();
            if (!pacer.ShouldDraw(Time::realTime)) continue;
            Rendering::DrawFrame(pacer.ChangedAreas());
            pacer.Drawn(Time::realTime);
            count++;
        }
        return count;
    };
    // The first frames of a new scene may need drawing, so they are not counted.
    drawn(5);
    EXPECT_EQ(drawn(60), 0) << "before the shake";
    On<CameraShake>("Camera").Shake(0.5f, false);
    EXPECT_GE(drawn(30), 25) << "during the shake";
    // Gives the shake time to die out before the still frames are counted.
    drawn(10);
    EXPECT_EQ(drawn(60), 0) << "after the shake";
}

TEST_F(Visuals, ABillboardTurnsAboutItsPivotAndCanGiveItUp) {
    Start(R"(
- name: Tree
  position: [3, 0]
  SpriteRenderer: {sprite: builtin/square, size: 2}
  FaceCamera: {createPivot: true, pivotPoint: BottomCenter}
)");
    // The pivot is a new parent at the middle of the tree's lower edge. The sprite is 2 units
    // high, so the tree's own middle stands 1 above the pivot at (3, 0).
    EXPECT_TRUE(Near(PositionOf("Tree - Pivot/Tree"), {3, 1}));
    On<FaceCamera>("Tree").createPivot = false;
    // Once the flag is cleared the parent goes, and the tree gets back the position it had in the
    // scene.
    harness.Step(2);
    EXPECT_FALSE(SceneObject::Find("Tree - Pivot"));
    EXPECT_TRUE(Near(PositionOf("Tree"), {3, 0}));
}

TEST_F(Visuals, AGradientStretchesItsEndColoursToTheEdges) {
    Start("- {name: Sky, GradientMesh: {gradient: [[0.2, sky], [0.8, white]], meshHeight: 2}}");
    const Mesh& mesh = *On<MeshRenderer>("Sky").mesh;
    // Four rows of two vertices, at 0, 0.2, 0.8 and 1 of the height, with three bands of two
    // triangles between them: 18 indices.
    ASSERT_EQ(mesh.vertices.size(), 8u);
    EXPECT_EQ(mesh.triangles.size(), 18u);
    // The rows run from the top down: the second lies at 1 - 0.2 * 2 = 0.6.
    EXPECT_TRUE(Near(mesh.vertices[2], {-0.5f, 0.6f}));
    EXPECT_TRUE(Near(mesh.vertices[7], {0.5f, -1}));
    // The first row repeats the colour of the first key, so the strip above that key is plain; the
    // blend begins at the second row.
    EXPECT_EQ(mesh.colors[0], mesh.colors[2]);
    EXPECT_NE(mesh.colors[2], mesh.colors[4]);
}

TEST_F(Visuals, CombinedMeshesStayWhereTheirPartsWere) {
    Start(R"(
- name: Whole
  position: [5, 0]
  scale: 2
  MeshCombiner: {}
  children:
    - {name: A, position: [-1, 0], MeshRenderer: {mesh: {shape: box}}}
    - {name: B, position: [2, 0], MeshRenderer: {mesh: {shape: box}}}
)");
    EXPECT_FALSE(SceneObject::Find("A"));
    // B's middle lies at 5 + 2 * 2 = 9 and its half width is 0.5 * 2 = 1, which makes 10. Applying
    // the parent's scale twice, or not at all, would miss that.
    EXPECT_TRUE(Near(On<MeshRenderer>("Whole").WorldBounds().Max(), {10, 1}));
}

TEST_F(Visuals, AStringReachesItsEndAndHidesWithoutLength) {
    Start("- {name: Line, SpriteRenderer: {sprite: {image: builtin/square, pivot: [0, 0.5]}}, SpriteLineRenderer: {}}");
    // Without an end point the line has no length, and its renderer is switched off rather than
    // drawn at a scale of 0.
    EXPECT_FALSE(On<SpriteRenderer>("Line").Enabled());
    On<SpriteLineRenderer>("Line").endPoint = {3, 4, 0};
    harness.Step();
    EXPECT_TRUE(On<SpriteRenderer>("Line").Enabled());
    // The sprite's pivot is at its left edge and it is one unit wide, so its right end is the
    // local point (1, 0). The line must be stretched to a length of 5 and turned to bring that
    // point to (3, 4).
    EXPECT_TRUE(Near(On<Transform>("Line").TransformPoint(Math::RIGHT), {3, 4}));
}

TEST_F(Visuals, BackgroundSegmentsLeapAheadOfTheCamera) {
    Start(R"(
- {name: Row, SegmentedBackground: {backgroundCamera: Camera, backgroundSegments: [A, B, C]}}
- {name: A, SpriteRenderer: &segment {sprite: builtin/square, size: 10}}
- {name: B, SpriteRenderer: *segment}
- {name: C, SpriteRenderer: *segment}
)");
    On<Transform>("Camera").SetPosition({25, 0, -10});
    harness.Step();
    // The view now runs from 15 to 35, and segments 10 wide around 15, 25 and 35 cover it. A,
    // whose place in the row is before B at 5, has gone ahead by the row's whole length of 30.
    EXPECT_EQ(Vec3(PositionOf("A").x, PositionOf("B").x, PositionOf("C").x), Vec3(35, 15, 25));
}

TEST_F(Visuals, ACloudComesBackFromTheWindwardEdgeAndNeverFadesAway) {
    Start(R"(
- name: Sky
  PerspectiveCameraCloudSystem: {cloudPrefab: Model, cloudSprites: [builtin/disc], numberOfClouds: 1, windDirection: Left}
- {name: Model, SpriteRenderer: {}, PerspectiveCameraCloud: {}}
)");
    // Repeated so that small losses add up: losing one percent of the alpha each time would leave
    // 0.37 after 100 rounds.
    for (int i = 0; i < 100; ++i)
        On<PerspectiveCameraCloud>("Sky/Model").Init(true);
    EXPECT_GE(On<SpriteRenderer>("Sky/Model").color.a, 0.9f);
    // The wind blows to the left, so the cloud starts over with its left edge on the view's right
    // edge, just out of sight.
    EXPECT_NEAR(On<SpriteRenderer>("Sky/Model").WorldBounds().Min().x, 10, 0.01f);
}

// A backdrop drawn for a view of two units' height can be hung elsewhere and scaled to fill another view, as the
// pirates' is: its clouds still drift across the top of that view, within the band they keep to.
TEST_F(Visuals, TheCloudsOfABackdropHungElsewhereDriftInTheTopOfTheView) {
    Start(R"(
- name: Backdrop
  position: [3, 2, 0]
  scale: 5
  children:
    - {name: Sky, CloudSystem: {cloudPrefab: Model, cloudSprites: [builtin/disc], numberOfClouds: 30,
                                cloudLevelMin: 0.7, cloudLevelMax: 0.94}}
- {name: Model, SpriteRenderer: {size: 0.2}, Cloud: {}}
)");
    const auto clouds = harness.Find("Backdrop/Sky")->GetComponentsInChildren<Cloud>();
    // Thirty clouds, so that places chosen at random are tried across the whole band.
    ASSERT_EQ(clouds.size(), 30u);
    for (const Ref<Cloud>& cloud : clouds) {
        const Bounds bounds = cloud->GetComponent<SpriteRenderer>()->WorldBounds();
        SCOPED_TRACE(fmt::format("a cloud at {}", bounds.center));
        // The view runs from -5 to 5 in y, and from -10 to 10 in x.
        EXPECT_GE(bounds.center.y, 2 - 0.01f);
        // The levels are shares of the view's height, counted from its lower edge: -5 + 0.7 * 10 =
        // 2 and -5 + 0.94 * 10 = 4.4. The backdrop's own height of 2 must not be added to them.
        EXPECT_LE(bounds.center.y, 4.4f + 0.01f);
        // At least a part of each cloud has to be in view, though the backdrop hangs 3 units off
        // the middle.
        EXPECT_LE(bounds.Min().x, 10);
        EXPECT_GT(bounds.Max().x, -10);
    }
}

TEST_F(Visuals, ParticlesSurviveBeingScaledToNothing) {
    Start("- {name: Dust, scale: 0.5, ParticleSystem: {startSpeed: 4}, ParticleScaler: {}}");
    EXPECT_EQ(On<ParticleSystem>("Dust").startSpeed.Constant(), 2);
    // At a scale of 0 the speed is 0 too, and no factor leads back from there. Only a scaler that
    // keeps the speed it began with, 4, can restore it.
    for (const float scale : {0.0f, 1.0f}) {
        On<Transform>("Dust").SetUniformScale(scale);
        harness.Step();
    }
    EXPECT_EQ(On<ParticleSystem>("Dust").startSpeed.Constant(), 4);
}

TEST_F(Visuals, LightingListenersHearOfRealChangesAndGoWithTheScene) {
    Start("- {name: Lights, LightmapManager: {sampleSceneLighting: false, lightingSetups: [{}, {}, {}]}}");
    int changes = 0;
    // The listener holds a reference to a local variable, so it must be gone before the test
    // returns. The second Start sees to that by replacing the scene.
    LightmapManager::OnLightingChanged.Add([&] { ++changes; });
    On<LightmapManager>("Lights").SetActiveLightingIndex(0);
    On<LightmapManager>("Lights").SetActiveLightingIndex(7);
    // Index 0 is already active and reports nothing. Index 7 is brought down to the last setup, 2,
    // and that is the one change.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(On<LightmapManager>("Lights").ActiveLightingIndex(), 2);
    Start("");
    EXPECT_FALSE(LightmapManager::OnLightingChanged.HasListeners());
}

TEST_F(Visuals, ALightDropsItsShadowsOnTheListedPlatformsAtOnceOrAtTheFirstSlowCheck) {
    struct Case {
        const char* platforms;
        bool onlyWhenSlow;
        bool monitored;
        int framesPerSecond;
        /// How long it runs, and whether the light still throws shadows then.
        std::vector<std::pair<double, bool>> checks;
    };
    // The cases count on running under Linux: the first lists other platforms and keeps its
    // shadows. Of those that wait for a slow check, 16 frames a second is slow enough and 32 is
    // not, and without a monitor there is no average to go by, so the shadows stay.
    const Case cases[] = {
        {"[Android, IOS]", false, true, 16, {{0, true}, {20, true}}},
        {"[Linux]", false, true, 60, {{0, false}}},
        // The monitor has its first sample after three seconds; the light looks every five.
        {"[Linux]", true, true, 16, {{5 - 1.0 / 16, true}, {1.0 / 16, false}}},
        {"[Linux]", true, true, 32, {{20, true}}},
        {"[Linux]", true, false, 16, {{20, true}}},
    };
    for (const Case& c : cases) {
        const std::string watch =
            fmt::format("{{disableOnPlatforms: {}, onlyWhenAvgFPSIsLow: {}}}", c.platforms, c.onlyWhenSlow);
        Start("- {name: Sun, Light: {shadows: true}, DisableShadowsOnPlatforms: " + watch + "}");
        if (c.monitored) Game::PersistentObject()->AddComponent<QualityMonitor>();
        for (const auto& [seconds, shadows] : c.checks) {
            // The checks of a case follow on from each other. 5 - 1/16 seconds are 79 frames,
            // which with the two short steps of Start still fall short of five seconds; the one
            // frame of the next check passes them. For 0 seconds nothing runs, and the light is
            // read as Start left it.
            for (int frame = 0; frame < std::lround(seconds * c.framesPerSecond); frame++)
                Engine::Step(1.0 / c.framesPerSecond);
            EXPECT_EQ(On<Light>("Sun").shadows, shadows)
                << watch << " at " << c.framesPerSecond << " frames a second, monitored: " << c.monitored;
        }
        // The persistent object outlasts the scene, so a monitor left on it would go on measuring
        // in the next case, even in the one that is meant to have none.
        if (c.monitored) DestroyNow(Game::PersistentObject()->GetComponent<QualityMonitor>());
    }
}

}
}

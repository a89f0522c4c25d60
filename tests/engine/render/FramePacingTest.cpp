#include "engine/render/FramePacing.h"
#include "engine/base/Palette.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Mask.h"
#include "engine/canvas/RectTransform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/presentation/FramePresentation.h"
#include "engine/render/Camera.h"
#include "engine/render/Quality.h"
#include "engine/render/Rendering.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gpu/ShadowMap.h"
#include "engine/render/mesh/Mesh.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/render/mesh/Shape.h"
#include "engine/routine/Time.h"
#include "engine/text/CanvasLabel.h"
#include "engine/text/WorldLabel.h"
#include "support/Harness.h"

#include <gmock/gmock.h>

namespace WendraGame {
namespace {

/// A view of 320x200 pixels, 100 pixels to a unit, with a backdrop, two squares far apart, a word and a steady
/// stream of particles that live a second each.
constexpr std::string_view SCENE = R"(
- {name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {orthographic: true, backgroundColor: black}}
- {name: Backdrop, SpriteRenderer: {sprite: builtin/square, size: [3.2, 2], color: "#3A6EA5"}}
- {name: Left, position: [-1, 0.4], SpriteRenderer: {sprite: builtin/disc, size: 0.4, color: "#F2C14E", sortingOrder: 1}}
- {name: Right, position: [1.1, -0.5], SpriteRenderer: {sprite: builtin/square, size: 0.3, color: "#E55", sortingOrder: 1}}
- {name: Word, position: [0.3, 0.5], WorldLabel: {text: sun, fontSize: 0.3, sortingOrder: 2}}
- {name: Portrait, position: [0, 0, -10], Camera: {enabled: false, orthographic: true}}
- name: Sparks
  position: [0, -0.6]
  ParticleSystem: {rate: 12, startLifetime: 1, startSpeed: 0.3, startSize: 0.08, maxParticles: 40}
)";

float AreaOf(std::span<const Rect> areas) {
    float area = 0;
    for (const Rect& rect : areas)
        area += rect.width * rect.height;
    return area;
}

/// The largest difference of any channel between two pictures of one size, in steps of 1/255.
int LargestDifference(const Picture& a, const Picture& b) {
    int largest = 0;
    for (size_t i = 0; i < a.pixels.size(); i++) {
        const Color32 p = a.pixels[i];
        const Color32 q = b.pixels[i];
        largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
    return largest;
}

/// The probe takes the picture drawn now as what the screen shows.
void Begin(PictureProbe& probe) {
    Rendering::DrawFrame();
    probe.Measure(Time::realTime);
    probe.Keep(Time::realTime);
}

/// Draws the frame only where the probe finds it changed, and checks it against the frame drawn whole.
PictureChange DrawChangedParts(PictureProbe& probe, int frame) {
    const PictureChange change = probe.Measure(Time::realTime);
    Rendering::DrawFrame(change.areas);
    probe.Keep(Time::realTime);
    const Picture inParts = Rendering::LastFrame();
    Rendering::DrawFrame();
    EXPECT_LE(LargestDifference(inParts, Rendering::LastFrame()), 2) << "frame " << frame;
    return change;
}

/// Draws the frame as the pacer lets it through, where it finds it changed; returns whether it was drawn.
bool Pace(FramePacer& pacer) {
    if (!pacer.ShouldDraw(Time::realTime)) return false;
    Rendering::DrawFrame(pacer.ChangedAreas());
    pacer.Drawn(Time::realTime);
    return true;
}

class FramePacing : public testing::Test {
protected:
    void SetUp() override { harness.StartSceneText(std::string(SCENE)); }

    void Move(std::string_view name, Vec3 by) {
        const Ref<SceneObject> object = harness.Find(name);
        object->transform->SetPosition(object->transform->Position() + by);
    }

    Harness harness{320, 200};
};

TEST_F(FramePacing, APictureDrawnOnlyWhereItChangedIsThePictureDrawnWhole) {
    PictureProbe probe;
    Begin(probe);
    int inPartsCount = 0;
    for (int frame = 0; frame < 40; frame++) {
        harness.Step();
        // Fast enough never to wait for a calm moment.
        Move("Left", {frame % 2 ? 0.1f : -0.09f, frame % 2 ? 0.04f : -0.04f, 0});
        if (frame % 10 == 5) harness.Find("Word")->GetComponent<WorldLabel>()->text = frame % 20 ? "sun" : "run";
        const PictureChange change = DrawChangedParts(probe, frame);
        ASSERT_TRUE(change.due) << frame;
        // The square on the right never moves, and the disc and the sparks cover far less than the screen. (A
        // new word or spark may write new pixels into a texture that everything uses, and all is drawn anew.)
        if (change.areas.empty()) continue;
        inPartsCount++;
        EXPECT_LT(AreaOf(change.areas), 0.5f * 320 * 200) << frame;
        for (const Rect& area : change.areas)
            EXPECT_FALSE(area.Contains(harness.ScreenPointOf(harness.Find("Right")))) << frame;
    }
    EXPECT_GE(inPartsCount, 30);
}

TEST_F(FramePacing, WhatComesOrGoesInTheWorldIsDrawnAnewOnlyWhereItIs) {
    // Over the view, a word in the font of the world's words.
    harness.StartSceneText(std::string(SCENE) + R"(
- {name: Overlay, Canvas: {}, children: [{name: Count, RectTransform: {size: [100, 40]}, CanvasLabel: {text: "0"}}]}
- {name: Sign, position: [-0.4, -0.5], WorldLabel: {text: moon, fontSize: 0.3, sortingOrder: 2}}
- {name: Cart, position: [0.4, -0.4], SpriteRenderer: {sortingOrder: 1}}
)");
    harness.Find("Sparks")->SetActive(false);
    // A picture large enough to be drawn only where it shows anything: the upper half is clear.
    Picture picture(256, 256, Color32::From(Color{0.9f, 0.5f, 0.2f, 1}));
    std::fill(picture.pixels.begin() + 128 * 256, picture.pixels.end(), Color32{0, 0, 0, 0});
    const Ref<SpriteRenderer> cart = harness.Find("Cart")->GetComponent<SpriteRenderer>();
    cart->sprite = Sprite::Create(Texture::FromPicture(std::move(picture)));
    cart->size = {0.5f, 0.5f};
    harness.Step();
    PictureProbe probe;
    Begin(probe);
    ASSERT_FALSE(cart->sprite->texture->Silhouette().empty());
    // Each in turn goes and comes back while the disc moves.
    for (const Ref<SceneObject>& thing : {harness.Find("Sign"), harness.Find("Cart")}) {
        const std::string name = thing->name;
        for (int frame = 0; frame < 4; frame++) {
            harness.Step();
            Move("Left", {frame % 2 ? 0.1f : -0.1f, 0, 0});
            thing->SetActive(frame % 2 == 1);
            const PictureChange change = DrawChangedParts(probe, frame);
            EXPECT_FALSE(change.areas.empty()) << name << " frame " << frame;
            EXPECT_LT(AreaOf(change.areas), 0.5f * 320 * 200) << name << " frame " << frame;
            for (const Rect& area : change.areas)
                EXPECT_FALSE(area.Contains(harness.ScreenPointOf(harness.Find("Right")))) << name << " " << frame;
        }
    }
}

TEST_F(FramePacing, OneOfManyAlikeThatGoesLeavesTheOthersToMoveOnTheSteadyBeat) {
    // Three wheels of one picture roll along, as a train's do, two and a half pixels a frame: a steady motion.
    harness.StartSceneText(std::string(SCENE) + R"(
- {name: WheelA, position: [-1.2, -0.3], SpriteRenderer: {sprite: builtin/disc, size: 0.2, color: ink, sortingOrder: 3}}
- {name: WheelB, position: [-0.4, -0.3], SpriteRenderer: {sprite: builtin/disc, size: 0.2, color: ink, sortingOrder: 3}}
- {name: WheelC, position: [0.4, -0.3], SpriteRenderer: {sprite: builtin/disc, size: 0.2, color: ink, sortingOrder: 3}}
)");
    harness.Find("Sparks")->SetActive(false);
    PictureProbe probe;
    Begin(probe);
    const std::vector<Ref<SceneObject>> wheels = {harness.Find("WheelA"), harness.Find("WheelB"),
                                                  harness.Find("WheelC")};
    const auto roll = [&] {
        for (const Ref<SceneObject>& wheel : wheels)
            wheel->transform->SetPosition(wheel->transform->Position() + Vec3(0.025f, 0, 0));
    };
    // Up to a frame that is not on the steady beat.
    for (int frame = 0; frame < 8 || PictureProbe::SteadyBeatAt(Time::realTime + Time::deltaTime) !=
                                         PictureProbe::SteadyBeatAt(Time::realTime);
         frame++) {
        harness.Step();
        roll();
        DrawChangedParts(probe, frame);
    }
    // The first goes as the others roll on: only where it was is drawn anew at once, and they wait for the beat.
    const Vec2 was = harness.ScreenPointOf(wheels[0]);
    harness.Step();
    roll();
    wheels[0]->SetActive(false);
    const PictureChange change = probe.Measure(Time::realTime);
    ASSERT_TRUE(change.due);
    ASSERT_FALSE(change.areas.empty());
    EXPECT_TRUE(std::ranges::any_of(change.areas, [&](const Rect& area) { return area.Contains(was); }));
    for (const Ref<SceneObject>& wheel : {wheels[1], wheels[2]})
        for (const Rect& area : change.areas)
            EXPECT_FALSE(area.Contains(harness.ScreenPointOf(wheel))) << wheel->name;
    EXPECT_LT(AreaOf(change.areas), 60 * 60);
    Rendering::DrawFrame(change.areas);
    probe.Keep(Time::realTime);
    // On the beat they are shown where they are now, as the frame drawn whole shows them.
    const std::int64_t beat = PictureProbe::SteadyBeatAt(Time::realTime);
    while (PictureProbe::SteadyBeatAt(Time::realTime) == beat) {
        harness.Step();
        roll();
        EXPECT_EQ(DrawChangedParts(probe, 9).due, PictureProbe::SteadyBeatAt(Time::realTime) != beat);
    }
}

TEST_F(FramePacing, WhatChangedTooLittleToSeeIsNotDrawnWholeWhereSomethingMovesOverIt) {
    harness.Find("Sparks")->SetActive(false);
    harness.Find("Backdrop")->GetComponent<SpriteRenderer>()->size = {3.6f, 2.4f}; // its edges out of sight
    PictureProbe probe;
    Begin(probe);
    int inPartsCount = 0;
    for (int frame = 0; frame < 40; frame++) {
        harness.Step();
        Move("Backdrop", {0.001f, 0, 0}); // 6 pixels a second, a tenth of a pixel a frame
        Move("Left", {frame % 2 ? 0.1f : -0.09f, 0, 0});
        const PictureChange change = DrawChangedParts(probe, frame);
        if (change.areas.empty()) continue;
        inPartsCount++;
        EXPECT_LT(AreaOf(change.areas), 0.25f * 320 * 200) << frame;
    }
    // The backdrop is drawn whole only when its drift has added up to something seen, about ten times a second.
    EXPECT_GE(inPartsCount, 25);

    // Drifting faster, but still under a pixel a frame, it is drawn whole on every other frame.
    harness.Find("Backdrop")->GetComponent<SpriteRenderer>()->size = {4.4f, 2.4f};
    harness.Find("Backdrop")->transform->SetPosition({0, 0, 0});
    harness.Step();
    DrawChangedParts(probe, 40);
    inPartsCount = 0;
    for (int frame = 41; frame < 81; frame++) {
        harness.Step();
        Move("Backdrop", {0.008f, 0, 0}); // 48 pixels a second
        Move("Left", {frame % 2 ? 0.1f : -0.1f, 0, 0});
        if (!DrawChangedParts(probe, frame).areas.empty()) inPartsCount++;
    }
    EXPECT_NEAR(inPartsCount, 20, 2);
}

TEST_F(FramePacing, ASeamlessGlowDriftingBehindAFlashingWingIsDrawnAnewThereAloneAndWholeOnItsOwnBeat) {
    // A soft glow over a pale sky drifts 21 pixels a second, a calm step on each calm beat; a wing in front of it
    // changes its colour every fourth frame, which is shown at once. Either way every frame looks as drawn whole.
    harness.StartSceneText(R"(
- {name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {orthographic: true, backgroundColor: sky}}
- {name: Glow, SpriteRenderer: {sprite: builtin/glow, size: 1.6, color: white 0.6}}
- {name: Wing, position: [0.2, 0.1], SpriteRenderer: {sprite: builtin/square, size: 0.15, color: ink, sortingOrder: 1}}
)");
    struct Drawn {
        int wide = 0;
        float area = 0;
    };
    // How many of the wing's frames reach beyond its own part, and the area of all frames.
    const auto drawnFor60Frames = [&](bool seamless) {
        harness.Find("Glow")->transform->SetPosition({0, 0, 0});
        harness.Find("Glow")->GetComponent<SpriteRenderer>()->seamless = seamless;
        const Ref<SpriteRenderer> wing = harness.Find("Wing")->GetComponent<SpriteRenderer>();
        PictureProbe probe;
        harness.Step();
        Begin(probe);
        Drawn drawn;
        for (int frame = 0; frame < 60; frame++) {
            harness.Step();
            Move("Glow", {0.0035f, 0, 0});
            if (frame % 4 == 3) wing->color = frame % 8 == 3 ? Palette::CORAL : Palette::INK;
            const float area = AreaOf(DrawChangedParts(probe, frame).areas);
            drawn.area += area;
            drawn.wide += frame % 4 == 3 && area > 64 * 64;
        }
        return drawn;
    };
    const Drawn plain = drawnFor60Frames(false);
    const Drawn seamless = drawnFor60Frames(true);
    // Each time the wing flashes the plain glow, a pixel or more from where it was drawn, is drawn anew whole; the
    // seamless one only on the beats on which it is due itself, and on each of those.
    EXPECT_GE(plain.wide, 10);
    EXPECT_LE(seamless.wide, 3);
    EXPECT_LT(seamless.area, 0.7f * plain.area);
    EXPECT_GT(seamless.area, 7 * 176.0f * 192);
}

TEST_F(FramePacing, EachGlowOfASeamlessSystemIsShownOnItsOwnStepsNotWithTheFastest) {
    // Two soft glows of one system far apart: one drifts 30 pixels a second, a calm step on each calm beat, the other
    // 2 pixels a second. Every frame looks as drawn whole.
    harness.StartSceneText(R"(
- {name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {orthographic: true, backgroundColor: sky}}
- name: Glows
  ParticleSystem: {sprite: builtin/glow, rate: 0, space: world, startColor: white 0.6, maxParticles: 4}
)");
    const Ref<ParticleSystem> glows = harness.Find("Glows")->GetComponent<ParticleSystem>();
    // How many of 60 frames draw the slow glow anew, and how many the fast one.
    const auto framesDrawing = [&](bool seamless) {
        glows->Clear();
        glows->seamless = seamless;
        glows->Emit({.position = Vec3(-0.9f, 0, 0), .velocity = Vec3(0.3f, 0, 0), .size = 1, .lifetime = 100});
        glows->Emit({.position = Vec3(0.8f, 0, 0), .velocity = Vec3(0.02f, 0, 0), .size = 1, .lifetime = 100});
        PictureProbe probe;
        harness.Step();
        Begin(probe);
        std::pair<int, int> drawing;
        for (int frame = 0; frame < 60; frame++) {
            harness.Step();
            const std::span<const ParticleSystem::Particle> both = glows->Particles();
            const Vec2 fast = Camera::Main()->WorldToScreenPoint(both[0].position);
            const Vec2 slow = Camera::Main()->WorldToScreenPoint(both[1].position);
            const PictureChange change = DrawChangedParts(probe, frame);
            drawing.first += std::ranges::any_of(change.areas, [&](const Rect& area) { return area.Contains(slow); });
            drawing.second += std::ranges::any_of(change.areas, [&](const Rect& area) { return area.Contains(fast); });
        }
        return drawing;
    };
    const auto [slowPlain, fastPlain] = framesDrawing(false);
    const auto [slowSeamless, fastSeamless] = framesDrawing(true);
    // Judged as one, the slow glow is drawn anew with each step of the fast one; each alone, only once it has gone
    // half a pixel, on a beat of the slowest.
    EXPECT_GE(fastPlain, 8);
    EXPECT_GE(slowPlain, 8);
    EXPECT_GE(fastSeamless, 8);
    EXPECT_LE(slowSeamless, 4);
}

TEST_F(FramePacing, WhatIsDrawnUnderAClipIsDrawnAnewOnlyWithinItAsTheClipComesAndGoes) {
    // Two windows over the view, each showing part of a picture larger than itself, in pixels of the screen.
    harness.StartSceneText(std::string(SCENE) + R"(
- name: Overlay
  Canvas: {scaling: ConstantPixels}
  children:
    - name: Window
      RectTransform: {anchor: TopLeft, pivot: [0, 1], at: [100, -50], size: [60, 40]}
      Mask: {}
      children: [{name: Picture, RectTransform: {size: [160, 120]}, Image: {color: "#7B5EA7"}}]
    - name: Hatch
      RectTransform: {anchor: BottomRight, pivot: [1, 0], at: [-20, 20], size: [50, 30]}
      Mask: {}
      children: [{name: Tile, RectTransform: {size: [140, 100]}, Image: {color: "#FF7A6B"}}]
)");
    harness.Find("Sparks")->SetActive(false);
    const Ref<SceneObject> hatch = harness.Find("Hatch");
    harness.Step();
    PictureProbe probe;
    Begin(probe);
    // The hatch opens and shuts: what its clip held comes and goes, and nothing beyond it changes.
    for (int frame = 0; frame < 6; frame++) {
        harness.Step();
        hatch->SetActive(frame % 2 == 1);
        const PictureChange change = DrawChangedParts(probe, frame);
        ASSERT_TRUE(change.due) << frame;
        EXPECT_FALSE(change.areas.empty()) << frame;
        EXPECT_LT(AreaOf(change.areas), 0.1f * 320 * 200) << frame;
    }
    // Once its window no longer clips it, the picture shows whole at once.
    harness.Step();
    harness.Find("Window")->GetComponent<Mask>()->SetEnabled(false);
    const PictureChange change = DrawChangedParts(probe, 6);
    ASSERT_TRUE(change.due);
    if (!change.areas.empty()) EXPECT_GE(AreaOf(change.areas), 160.0f * 120);
}

TEST(WidePacing, SmallThingsFarApartAreEachDrawnAnewInAPartOfTheirOwnAndNearOnesInOne) {
    Harness harness; // 1280x720, 360 pixels to a unit
    std::string scene = R"(
- {name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {orthographic: true, backgroundColor: black}}
- {name: Backdrop, SpriteRenderer: {sprite: builtin/square, size: [3.6, 2], color: "#3A6EA5"}}
)";
    // Seeds of 11 pixels drifting over a backdrop: eight of them 250 pixels or more apart, and a pair 72 apart.
    const Vec2 places[] = {{-1.5f, -0.7f}, {-0.5f, -0.7f}, {0.5f, -0.7f}, {1.5f, -0.7f}, {-1.5f, 0.7f},
                           {-0.5f, 0.7f},  {0.5f, 0.7f},   {1.5f, 0.7f},  {0, 0},        {0.2f, 0}};
    for (size_t i = 0; i < std::size(places); i++)
        scene +=
            fmt::format("- {{name: Seed{}, position: [{}, {}], SpriteRenderer: {{sprite: builtin/disc, size: 0.03, "
                        "sortingOrder: 1}}}}\n",
                        i, places[i].x, places[i].y);
    harness.StartSceneText(scene);
    PictureProbe probe;
    Begin(probe);
    for (int frame = 0; frame < 10; frame++) {
        harness.Step();
        for (size_t i = 0; i < std::size(places); i++) {
            const Ref<SceneObject> seed = harness.Find(fmt::format("Seed{}", i));
            seed->transform->SetPosition(seed->transform->Position() + Vec3(0.025f, frame % 2 ? 0.003f : -0.003f, 0));
        }
        const PictureChange change = DrawChangedParts(probe, frame);
        // A pass over everything drawn costs more than the few pixels between the pair, but not than those between
        // the others.
        EXPECT_EQ(change.areas.size(), std::size(places) - 1) << frame;
        // Each seed where it is and was, with the margin of smoothed edges, on the grid: at most three squares wide.
        EXPECT_LE(AreaOf(change.areas), std::size(places) * 48 * 48) << frame;
    }
}

TEST(WidePacing, PartsThatALargeMeshReachesIntoAreDrawnInOnePassAndOthersApart) {
    // Two seeds of 11 pixels drifting 252 pixels apart. Over a ball of some thousand vertices, which every part that
    // reaches into it would send through the rasteriser again, they are drawn anew in one part; over the backdrop
    // alone, the pixels between them cost more than a pass, and each is drawn in a part of its own.
    for (const bool ball : {true, false}) {
        Harness harness; // 1280x720, 360 pixels to a unit
        std::string scene = R"(
- {name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {orthographic: true, backgroundColor: black}}
- {name: Backdrop, SpriteRenderer: {sprite: builtin/square, size: [3.6, 2], color: "#3A6EA5"}}
- {name: Seed0, position: [-0.35, 0.1], SpriteRenderer: {sprite: builtin/disc, size: 0.03, sortingOrder: 1}}
- {name: Seed1, position: [0.35, 0.1], SpriteRenderer: {sprite: builtin/disc, size: 0.03, sortingOrder: 1}}
)";
        if (ball)
            scene += "- {name: Ball, position: [0, 0, 1], MeshRenderer: {mesh: {shape: sphere, radius: 0.6, segments: "
                     "64}}}\n";
        harness.StartSceneText(scene);
        PictureProbe probe;
        Begin(probe);
        for (int frame = 0; frame < 6; frame++) {
            harness.Step();
            for (const char* name : {"Seed0", "Seed1"}) {
                const Ref<SceneObject> seed = harness.Find(name);
                seed->transform->SetPosition(seed->transform->Position() + Vec3(0.025f, 0, 0));
            }
            const PictureChange change = DrawChangedParts(probe, frame);
            EXPECT_EQ(change.areas.size(), ball ? 1u : 2u) << (ball ? "over the ball, " : "apart, ") << frame;
        }
    }
}

TEST(WidePacing, WhereTheBoxAroundTwoPartsReachesOverAThirdNoPixelIsDrawnAnewTwice) {
    Harness harness; // 1280x720, 360 pixels to a unit
    std::string scene = R"(
- {name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {orthographic: true, backgroundColor: black}}
- {name: Painter, position: [10, 0, -10], Camera: {enabled: false, orthographic: true, backgroundColor: "#3060A0"}}
)";
    // Two bars near enough to be drawn in one part, and a long thin one beside them that their box reaches over, in
    // pixels from the middle of the screen: (left, bottom, right, top).
    const glm::vec4 bars[] = {{198, 198, 218, 250}, {246, 230, 266, 282}, {102, 278, 202, 282}};
    for (size_t i = 0; i < std::size(bars); i++) {
        const glm::vec4 bar = bars[i] / 360.0f;
        scene += fmt::format("- {{name: Bar{}, position: [{}, {}], SpriteRenderer: {{sprite: builtin/square, size: "
                             "[{}, {}], color: \"#F2C14E80\"}}}}\n",
                             i, (bar.x + bar.z) / 2, (bar.y + bar.w) / 2, bar.z - bar.x, bar.w - bar.y);
    }
    harness.StartSceneText(scene);
    // The view starts from a still picture, copied into all its parts at once before they are drawn.
    const Ref<Camera> painter = harness.Find("Painter")->GetComponent<Camera>();
    painter->targetTexture = RenderTexture::Create(1280, 720);
    painter->Render();
    Camera::Main()->stillBackground = painter->targetTexture;
    PictureProbe probe;
    Begin(probe);
    int inParts = 0;
    for (int frame = 0; frame < 6; frame++) {
        harness.Step();
        for (size_t i = 0; i < std::size(bars); i++)
            harness.Find(fmt::format("Bar{}", i))->GetComponent<SpriteRenderer>()->color =
                frame % 2 ? Color::FromHex(0xF2C14E, 0.5f) : Color::FromHex(0x4E9AF2, 0.5f);
        const PictureChange change = DrawChangedParts(probe, frame);
        if (change.areas.empty()) continue;
        inParts++;
        // Each pixel is drawn anew by one part only: a part drawn after another over the same pixels would blend what
        // shows through there twice.
        for (size_t a = 0; a < change.areas.size(); a++)
            for (size_t b = a + 1; b < change.areas.size(); b++)
                EXPECT_FALSE(change.areas[a].Overlaps(change.areas[b]))
                    << frame << ": " << change.areas[a].x << "," << change.areas[a].y << " " << change.areas[a].width
                    << "x" << change.areas[a].height << " and " << change.areas[b].x << "," << change.areas[b].y << " "
                    << change.areas[b].width << "x" << change.areas[b].height;
    }
    EXPECT_GE(inParts, 3);
}

TEST_F(FramePacing, ParticlesBornUnseenThatFadeInCalmlyAreShownAtTheCalmRate) {
    const Ref<ParticleSystem> sparks = harness.Find("Sparks")->GetComponent<ParticleSystem>();
    sparks->rate = 30;
    sparks->maxParticles = 200;
    sparks->startSpeed = 0;
    sparks->startLifetime = 5;
    sparks->colorOverLife = Gradient{{{0, Color::WHITE.WithAlpha(0)}, {1, Color::WHITE}}};
    FramePacer pacer;
    for (int frame = 0; frame < 60; frame++) {
        harness.Step();
        if (pacer.ShouldDraw(Time::realTime)) pacer.Drawn(Time::realTime);
    }
    const std::int64_t drawn = pacer.DrawnFrames();
    for (int frame = 0; frame < 60; frame++) {
        harness.Step();
        if (!pacer.ShouldDraw(Time::realTime)) continue;
        Rendering::DrawFrame(pacer.ChangedAreas());
        pacer.Drawn(Time::realTime);
    }
    // A spark is born every other frame, each as good as unseen, and all of them brighten a fifth of the way a
    // second.
    EXPECT_NEAR(pacer.DrawnFrames() - drawn, PictureProbe::CALM_RATE, 3);
}

/// Ground in a low sun's light, seen from above, with a figure in front on the left and a still post far away on
/// the right, each throwing a shadow onto the ground.
constexpr std::string_view LIT_SCENE = R"(
- {name: Camera, tag: MainCamera, position: [0, 4, -5], rotation: [40, 0, 0], Camera: {fieldOfView: 50}}
- {name: Sun, rotation: [50, 30, 0], Light: {shadows: true}}
- {name: Ground, MeshRenderer: {mesh: {shape: plane, size: [12, 8]}, castShadows: false}}
- {name: Figure, position: [-1.6, 0.4, -1], MeshRenderer: {mesh: {shape: sphere, radius: 0.35}}}
- {name: Post, position: [2, 0.5, 1], MeshRenderer: {mesh: {shape: box, size: [0.3, 1, 0.3]}}}
)";

TEST_F(FramePacing, AMovingShadowIsDrawnAnewOnlyWhereItCanFall) {
    const int level = Quality::Level();
    Quality::SetLevel(2);
    harness.StartSceneText(std::string(LIT_SCENE));
    harness.Step();
    PictureProbe probe;
    Begin(probe);
    const Vec2 post = harness.ScreenPointOf(harness.Find("Post"));
    int dueCount = 0;
    int inPartsCount = 0;
    for (int frame = 0; frame < 30; frame++) {
        harness.Step();
        // Shuffling to and fro, and breathing: the figure's shadow moves over the ground and its outline changes. Its
        // steps to and fro are steady, and shown when they add up to more than a pixel.
        Move("Figure", {frame % 2 ? 0.04f : -0.03f, 0, 0.01f});
        harness.Find("Figure")->transform->SetLocalScale(Vec3(1 + 0.02f * static_cast<float>(frame % 3)));
        const PictureChange change = DrawChangedParts(probe, frame);
        if (!change.due) continue;
        dueCount++;
        if (change.areas.empty()) continue;
        inPartsCount++;
        EXPECT_LT(AreaOf(change.areas), 0.25f * 320 * 200) << frame;
        for (const Rect& area : change.areas)
            EXPECT_FALSE(area.Contains(post)) << frame;
    }
    EXPECT_GE(dueCount, 5);
    EXPECT_GE(inPartsCount, dueCount - 3);
    // A figure that throws no shadow changes only where it is; rising 540 pixels a second, it is drawn every frame.
    harness.Find("Figure")->GetComponent<MeshRenderer>()->castShadows = false;
    harness.Step();
    DrawChangedParts(probe, 30);
    for (int frame = 31; frame < 36; frame++) {
        harness.Step();
        Move("Figure", {0, 0.25f, 0});
        const PictureChange change = DrawChangedParts(probe, frame);
        ASSERT_EQ(change.areas.size(), 1u) << frame;
        EXPECT_TRUE(change.areas[0].Contains(harness.ScreenPointOf(harness.Find("Figure")))) << frame;
        EXPECT_LT(AreaOf(change.areas), 0.08f * 320 * 200) << frame;
    }
    Quality::SetLevel(level);
}

TEST_F(FramePacing, TheShadowMapIsDrawnAnewOnlyUnderCastersThatChanged) {
    const int level = Quality::Level();
    Quality::SetLevel(2);
    harness.StartSceneText(std::string(LIT_SCENE) +
                           "- {name: Wall, position: [-3.5, 0.6, 2.5], MeshRenderer: {mesh: {shape: box, size: [0.4, "
                           "1.2, 0.4]}}}\n- {name: Stone, position: [-1.2, 0.3, -0.5], MeshRenderer: {mesh: {shape: "
                           "box, size: 0.6}}}\n- {name: Rock, position: [1.5, 0.3, -3], MeshRenderer: {mesh: {shape: "
                           "box, size: 0.6}}}\n");
    harness.Step();
    const Camera& camera = *harness.Find("Camera")->GetComponent<Camera>();
    Rendering::DrawFrame();
    const Mat4 fitted = gpu::FitShadows(camera)->worldToClip;
    for (int frame = 0; frame < 24; frame++) {
        harness.Step();
        // Breathing and shuffling about, with a still moment every fourth frame.
        const bool still = frame % 4 == 3;
        if (!still) {
            Move("Figure", {frame % 2 ? 0.04f : -0.03f, 0, 0.01f});
            harness.Find("Figure")->transform->SetLocalScale(Vec3(1 + 0.02f * static_cast<float>(frame % 3)));
        }
        ASSERT_EQ(gpu::FitShadows(camera)->worldToClip, fitted) << "the map keeps its place, frame " << frame;
        Rendering::DrawFrame();
        const Picture kept = Rendering::LastFrame();
        const int calls = Rendering::Statistics().drawCalls;
        // The same frame with a map drawn whole from nothing.
        Rendering::ReleaseUnused();
        Rendering::DrawFrame();
        EXPECT_EQ(LargestDifference(kept, Rendering::LastFrame()), 0) << "frame " << frame;
        // Of the five casters, the map draws the figure and the stone beside it while the figure moves, and nothing
        // while all is still.
        EXPECT_EQ(calls, Rendering::Statistics().drawCalls - (still ? 5 : 3)) << "frame " << frame;
    }
    Quality::SetLevel(level);
}

TEST_F(FramePacing, AFigureOfTrianglesFinerThanTheShadowMapShadesTheSameWhereItIsDrawnAnew) {
    const int level = Quality::Level();
    Quality::SetLevel(2);
    harness.StartSceneText(std::string(LIT_SCENE) +
                           "- {name: Stone, position: [-1.2, 0.3, -0.5], MeshRenderer: {mesh: {shape: box, size: "
                           "0.6}}}\n");
    // A small ball of many segments in the figure's place, most of its triangles narrower than a texel of the map.
    harness.Find("Figure")->GetComponent<MeshRenderer>()->mesh =
        std::make_shared<Mesh>(BuildMesh(Shape{.kind = ShapeKind::Sphere, .radius = 0.12f, .segments = 96}));
    harness.Step();
    Rendering::DrawFrame();
    const std::int64_t ballTriangles =
        std::ssize(harness.Find("Figure")->GetComponent<MeshRenderer>()->PosedMesh()->triangles) / 3;
    const Camera& camera = *harness.Find("Camera")->GetComponent<Camera>();
    // What the map holds, followed alongside it: while it keeps its place, it is drawn anew only where the ball was
    // and where it is.
    std::optional<gpu::ShadowFit> held = gpu::FitShadows(camera);
    int inPart = 0;
    for (int frame = 0; frame < 12; frame++) {
        harness.Step();
        // Along the stone's shadow and back, by less than a texel now and then.
        Move("Figure", {frame % 3 ? 0.05f : 0.003f, 0, frame % 2 ? 0.02f : -0.03f});
        const bool kept = gpu::FitShadows(camera, &*held)->worldToClip == held->worldToClip;
        Rendering::DrawFrame();
        const Picture inParts = Rendering::LastFrame();
        const std::int64_t triangles = Rendering::Statistics().triangles;
        // The same frame with a map drawn whole from nothing, where a fresh fit puts it.
        Rendering::ReleaseUnused();
        Rendering::DrawFrame();
        held = gpu::FitShadows(camera);
        EXPECT_EQ(LargestDifference(inParts, Rendering::LastFrame()), 0) << "frame " << frame;
        if (!kept) continue;
        // Of the ball's triangles, the map draws only those that face away from the sun and cover a texel's centre.
        inPart++;
        EXPECT_LT(triangles, Rendering::Statistics().triangles - ballTriangles / 2) << "frame " << frame;
    }
    EXPECT_GE(inPart, 8);
    Quality::SetLevel(level);
}

TEST_F(FramePacing, TheShadowMapKeepsItsPlaceWhileItsCastersStayWithinIt) {
    const int level = Quality::Level();
    Quality::SetLevel(2);
    harness.StartSceneText(R"(
- {name: Camera, tag: MainCamera, position: [0, 4, -5], rotation: [40, 0, 0], Camera: {fieldOfView: 50}}
- {name: Sun, rotation: [50, 30, 0], Light: {shadows: true}}
- {name: Ground, MeshRenderer: {mesh: {shape: plane, size: [12, 8]}, castShadows: false}}
- name: Crowd
  children:
  - {name: Figure, position: [-1.6, 0.4, -1], MeshRenderer: {mesh: {shape: sphere, radius: 0.35}}}
  - {name: Post, position: [1.2, 0.5, 1], MeshRenderer: {mesh: {shape: box, size: [0.3, 1, 0.3]}}}
  - {name: Stone, position: [0.4, 0.3, 2], MeshRenderer: {mesh: {shape: box, size: 0.6}}}
)");
    harness.Step();
    const Camera& camera = *harness.Find("Camera")->GetComponent<Camera>();
    Rendering::DrawFrame();
    // What the map holds, followed alongside it: a map fitted afresh each frame would have moved in `moved` of them.
    std::optional<gpu::ShadowFit> held = gpu::FitShadows(camera);
    ASSERT_TRUE(held);
    int moved = 0, placed = 0;
    for (int frame = 0; frame < 20; frame++) {
        harness.Step();
        // All casters walk together, so the map's scale stays and its edge nears their shadows.
        Move("Crowd", {0.15f, 0, 0.05f});
        const std::optional<gpu::ShadowFit> fresh = gpu::FitShadows(camera);
        std::optional<gpu::ShadowFit> kept = gpu::FitShadows(camera, &*held);
        ASSERT_TRUE(fresh && kept) << frame;
        EXPECT_EQ(kept->texel, fresh->texel) << frame;
        EXPECT_EQ(kept->near, fresh->near) << frame;
        EXPECT_EQ(kept->far, fresh->far) << frame;
        if (kept->corner != held->corner) {
            EXPECT_EQ(kept->corner, fresh->corner) << "a map that moves is fitted afresh, frame " << frame;
            placed++;
        }
        moved += kept->corner != fresh->corner;
        // Every caster lies clear of the map's edge, where the shaders fade shadows out over a fortieth of its side.
        for (const std::string_view name : {"Figure", "Post", "Stone"}) {
            const Bounds inMap =
                harness.Find(name)->GetComponent<MeshRenderer>()->WorldBounds().Transformed(kept->worldToClip);
            EXPECT_GE(std::min(inMap.Min().x, inMap.Min().y), -0.95f) << name << ", frame " << frame;
            EXPECT_LE(std::max(inMap.Max().x, inMap.Max().y), 0.95f) << name << ", frame " << frame;
        }
        held = std::move(kept);
        Rendering::DrawFrame();
        if (frame % 10 != 9) continue;
        // The same frame with the map drawn whole from nothing, where a fresh fit puts it.
        const Picture keptPicture = Rendering::LastFrame();
        Rendering::ReleaseUnused();
        Rendering::DrawFrame();
        EXPECT_LE(LargestDifference(keptPicture, Rendering::LastFrame()), 1) << "frame " << frame;
        held = gpu::FitShadows(camera);
    }
    EXPECT_GE(moved, 10);
    EXPECT_GE(placed, 2);
    Quality::SetLevel(level);
}

/// A faint shade of one colour lying on lit ground, seen from above at a slant, with a post standing in it and a
/// bowl beside it whose inside shows on one side and whose outside on the other.
constexpr std::string_view SHADE_SCENE = R"(
- {name: Camera, tag: MainCamera, position: [0, 4, -5], rotation: [40, 0, 0], Camera: {fieldOfView: 50}}
- {name: Sun, rotation: [50, 30, 0], Light: {}}
- {name: Ground, MeshRenderer: {mesh: {shape: plane, size: [12, 8]}, material: {color: meadow}}}
- {name: Post, position: [0.3, 0.5, 0.2], MeshRenderer: {mesh: {shape: box, size: [0.2, 1, 0.2]}}}
- name: Shade
  position: [-0.4, 0.05, 0]
  MeshRenderer:
    material: {shading: unlit}
    color: ink 0.5
    mesh: {shape: lathe, points: [[1.6, 0], [1.1, 0], [0.5, 0], [0, 0]], segments: 24, scale: [1.4, 1, 1]}
- name: Bowl
  position: [1.6, 0.6, -1]
  rotation: [60, 0, 0]
  MeshRenderer:
    material: {shading: unlit, doubleSided: true}
    color: coral 0.6
    mesh: {shape: lathe, points: [[0.5, 0.3], [0.3, 0], [0, 0]], segments: 16}
)";

TEST(OutlinePacing, AShadeOfOneColourIsDrawnAnewOnlyWhereItsOutlinePassesAndAPicturedOneWhole) {
    Harness harness; // 1280x720
    // Without the edge filter, which smooths the borders of a part drawn anew from what lies beyond them.
    const int level = Quality::Level();
    Quality::SetLevel(0);
    // How often the shade's middle is drawn anew while it glides; each picture drawn in parts is checked against the
    // whole.
    const auto middleDrawn = [&](bool pictured) {
        harness.StartSceneText(std::string(SHADE_SCENE));
        const Ref<SceneObject> shade = harness.Find("Shade");
        const Ref<SceneObject> bowl = harness.Find("Bowl");
        if (pictured) {
            Picture checks(8, 8);
            for (int i = 0; i < 64; i++)
                checks.pixels[i] = (i + i / 8) % 2 ? Color32{255, 255, 255, 255} : Color32{40, 40, 40, 255};
            shade->GetComponent<MeshRenderer>()->OwnMaterial()->texture = Texture::FromPicture(std::move(checks));
        }
        harness.Step();
        PictureProbe probe;
        Begin(probe);
        int drawn = 0;
        for (int frame = 0; frame < 12; frame++) {
            harness.Step();
            // Lively: gliding, turning and growing, while the bowl rocks so that more or less of its inside shows.
            shade->transform->SetPosition(shade->transform->Position() + Vec3(0.032f, 0, 0.024f));
            shade->transform->SetRotation(Math::Euler(0, 2.0f * static_cast<float>(frame + 1), 0));
            shade->transform->SetLocalScale(Vec3(1 + 0.016f * static_cast<float>(frame + 1)));
            bowl->transform->SetRotation(Math::Euler(60 + 4.0f * static_cast<float>(frame % 4), 0, 0));
            const PictureChange change = DrawChangedParts(probe, frame);
            EXPECT_FALSE(change.areas.empty()) << frame;
            const Vec2 middle = harness.ScreenPointOf(shade);
            drawn += std::ranges::any_of(change.areas, [&](const Rect& area) { return area.Contains(middle); });
        }
        return drawn;
    };
    EXPECT_EQ(middleDrawn(false), 0);
    // A picture moves with the shade, so all of it changes.
    EXPECT_EQ(middleDrawn(true), 12);
    Quality::SetLevel(level);
}

TEST_F(FramePacing, OpaqueMeshesThatSwapPlacesInTheOrderAreJudgedByHowFarTheyMoved) {
    // Without the edge filter, which smooths the borders of a part drawn anew from what lies beyond them.
    const int level = Quality::Level();
    Quality::SetLevel(0);
    harness.StartSceneText(R"(
- {name: Camera, tag: MainCamera, position: [0, 0, -5], Camera: {backgroundColor: black}}
- {name: Near, position: [-1, 0, 0], MeshRenderer: {mesh: {shape: sphere, radius: 0.3}}}
- {name: Far, position: [1, 0, 0], MeshRenderer: {mesh: {shape: sphere, radius: 0.3}}}
- {name: Cut, position: [0, 0.9, 1], MeshRenderer: {material: {blend: cutout}, mesh: {shape: sphere, radius: 0.3}}}
)");
    harness.Step();
    PictureProbe probe;
    Begin(probe);
    // Both glide sideways at 3 pixels a frame, and each frame the nearer of the two is the other one, by less than a
    // pixel's worth: drawn nearest first, they swap places in the order every frame.
    int due = 0;
    for (int frame = 0; frame < 20; frame++) {
        harness.Step();
        const float x = 0.09f * static_cast<float>(frame + 1);
        const float nearer = frame % 2 ? 0.02f : -0.02f;
        harness.Find("Near")->transform->SetPosition({x - 1, 0, nearer});
        harness.Find("Far")->transform->SetPosition({x + 1, 0, -nearer});
        due += DrawChangedParts(probe, frame).due;
    }
    EXPECT_NEAR(due, 10, 1) << "steady, on the steady beat";
    // Swapping places with a mesh that cuts holes in itself, it is drawn at once, as anything that changes its place
    // in the order.
    harness.Find("Near")->transform->SetPosition({0.8f, 0, 1.2f});
    harness.Step();
    DrawChangedParts(probe, 20);
    due = 0;
    for (int frame = 21; frame < 25; frame++) {
        harness.Step();
        Move("Near", {-0.09f, 0, frame % 2 ? -0.4f : 0.4f});
        due += DrawChangedParts(probe, frame).due;
    }
    EXPECT_EQ(due, 4);
    Quality::SetLevel(level);
}

TEST_F(FramePacing, AMeshReshapedWhereItStandsIsDrawnAnewAndAStillOneIsNot) {
    harness.StartSceneText(R"(
- {name: Camera, tag: MainCamera, position: [0, 0, -5], Camera: {backgroundColor: black}}
- {name: Block, rotation: [20, 30, 0], MeshRenderer: {mesh: {shape: box, size: 1}}}
)");
    harness.Step();
    PictureProbe probe;
    Begin(probe);
    const std::shared_ptr<Mesh> mesh = harness.Find("Block")->GetComponent<MeshRenderer>()->OwnMesh();
    for (int frame = 0; frame < 6; frame++) {
        harness.Step();
        // Wider by a half each frame, in the same place and pose.
        for (Vec3& vertex : mesh->vertices)
            vertex.x *= 1.5f;
        mesh->Changed();
        EXPECT_TRUE(DrawChangedParts(probe, frame).due) << frame;
    }
    for (int frame = 0; frame < 3; frame++) {
        harness.Step();
        EXPECT_FALSE(DrawChangedParts(probe, frame).due) << "still, frame " << frame;
    }
}

TEST_F(FramePacing, AFigureThatBendsWithBonesIsDrawnAnewWhereItsLimbWasAndIsAndNowhereElse) {
    harness.StartSceneText(R"(
- {name: Camera, tag: MainCamera, position: [0, 1, -5], Camera: {backgroundColor: black}}
- name: Arm
  SkinnedMeshRenderer: {mesh: {shape: capsule, radius: 0.15, height: 2, position: [0, 1, 0], color: coral}, bones: [Upper, Lower]}
  children: [{name: Upper, children: [{name: Lower, position: [0, 1, 0], children: [{name: Tip, position: [0, 0.9, 0]}]}]}]
- {name: Post, position: [2.2, 1, 0], MeshRenderer: {mesh: {shape: box, size: 0.4}}}
)");
    const Ref<Transform> lower = harness.Find("Lower")->transform;
    harness.Step();
    PictureProbe probe;
    Begin(probe);
    const auto inSomeArea = [](const PictureChange& change, Vec2 point) {
        return std::ranges::any_of(change.areas, [&](const Rect& area) { return area.Contains(point); });
    };
    // The forearm swings from one side to the other and back, so that the arm's box as a whole stays as it was.
    for (int frame = 0; frame < 6; frame++) {
        const Vec2 tipBefore = harness.ScreenPointOf(harness.Find("Tip"));
        harness.Step();
        lower->SetLocalEulerAngles({0, 0, frame % 2 ? 35.0f : -35.0f});
        const Vec2 tipAfter = harness.ScreenPointOf(harness.Find("Tip"));
        const PictureChange change = DrawChangedParts(probe, frame);
        ASSERT_TRUE(change.due) << frame;
        ASSERT_FALSE(change.areas.empty()) << frame;
        EXPECT_TRUE(inSomeArea(change, tipBefore)) << frame;
        EXPECT_TRUE(inSomeArea(change, tipAfter)) << frame;
        EXPECT_FALSE(inSomeArea(change, harness.ScreenPointOf(harness.Find("Post")))) << frame;
        EXPECT_LT(AreaOf(change.areas), 0.4f * 320 * 200) << frame;
    }
    for (int frame = 0; frame < 3; frame++) {
        harness.Step();
        EXPECT_FALSE(DrawChangedParts(probe, frame).due) << "still, frame " << frame;
    }
}

TEST_F(FramePacing, AThingThatKeepsItsShapeIsDrawnAnewWithinItsOutlineAndOneThatTakesANewShapeWhereItChanged) {
    harness.StartSceneText(R"(
- {name: Camera, tag: MainCamera, position: [0, 1, -5], Camera: {backgroundColor: black}}
- {name: Ball, position: [-1, 1, 0], MeshRenderer: {mesh: {shape: sphere, radius: 0.8, color: coral}}}
- {name: Post, position: [2.2, 1, 0], MeshRenderer: {mesh: {shape: box, size: 0.4}}}
)");
    const Ref<SceneObject> ball = harness.Find("Ball");
    const std::shared_ptr<Mesh> mesh = ball->GetComponent<MeshRenderer>()->OwnMesh();
    const Camera& camera = *harness.Find("Camera")->GetComponent<Camera>();
    const auto onScreen = [&](Vec3 vertex) {
        return Vec2(camera.WorldToScreenPoint(ball->transform->LocalToWorld() * Vec4(vertex, 1)));
    };
    // Where the ball's vertices land, grown by how far a part reaches beyond what changed and by a square of the grid
    // that parts are gathered on.
    const auto outline = [&] {
        Vec2 low(INFINITY);
        Vec2 high(-INFINITY);
        for (const Vec3& vertex : mesh->vertices) {
            low = glm::min(low, onScreen(vertex));
            high = glm::max(high, onScreen(vertex));
        }
        return Rect::FromMinMax(low - 20.0f, high + 20.0f);
    };
    const auto inSomeArea = [](const PictureChange& change, Vec2 point) {
        return std::ranges::any_of(change.areas, [&](const Rect& area) { return area.Contains(point); });
    };
    harness.Step();
    PictureProbe probe;
    Begin(probe);
    // Turning where it is, the ball's box turns with it and its corners reach far beyond its outline; what is drawn
    // anew does not.
    for (int frame = 0; frame < 8; frame++) {
        harness.Step();
        ball->transform->SetLocalEulerAngles(
            {17.0f * static_cast<float>(frame + 1), 29.0f * static_cast<float>(frame), 0});
        const PictureChange change = DrawChangedParts(probe, frame);
        ASSERT_TRUE(change.due) << frame;
        ASSERT_FALSE(change.areas.empty()) << frame;
        EXPECT_TRUE(inSomeArea(change, harness.ScreenPointOf(ball))) << frame;
        EXPECT_FALSE(inSomeArea(change, harness.ScreenPointOf(harness.Find("Post")))) << frame;
        for (const Rect& area : change.areas)
            EXPECT_EQ(area.Intersection(outline()), area) << frame;
    }
    // A dent inside its box, facing the eye: the box stays as it was, and the ball is drawn anew where the dent is.
    ball->transform->SetLocalEulerAngles({0, 0, 0});
    harness.Step();
    DrawChangedParts(probe, 8);
    const auto facing = std::ranges::min_element(mesh->vertices, [](const Vec3& a, const Vec3& b) {
        return std::abs(a.z + 0.55f) + std::abs(a.x - 0.3f) < std::abs(b.z + 0.55f) + std::abs(b.x - 0.3f);
    });
    const Bounds box = mesh->LocalBounds();
    *facing *= 0.6f;
    mesh->Changed();
    ASSERT_EQ(mesh->LocalBounds().size, box.size);
    harness.Step();
    const PictureChange dented = DrawChangedParts(probe, 9);
    ASSERT_TRUE(dented.due);
    EXPECT_TRUE(dented.areas.empty() || inSomeArea(dented, onScreen(*facing)));
    EXPECT_FALSE(inSomeArea(dented, harness.ScreenPointOf(harness.Find("Post"))));
    // Once it has kept its new shape a while, it is followed whole again, which draws it anew once.
    int due = 0;
    for (int frame = 10; frame < 60; frame++) {
        harness.Step();
        due += DrawChangedParts(probe, frame).due;
    }
    EXPECT_LE(due, 1);
}

TEST_F(FramePacing, ChangesTooSmallOrCalmEnoughWaitTheirTurn) {
    struct Case {
        float pixels;
        float colour;
        double seconds;
        std::int64_t beats; // since it was drawn, on the first frame of a beat; else 0
        bool slowestBeat;
        std::int64_t steadyBeats; // the same, of the steady beat
        bool due;
    };
    const Case cases[] = {
        {0.3f, 0, 1.0 / 60, 1, true, 1, false},   // too small to see
        {0.3f, 0.004f, 5, 50, true, 9, false},    // still too small, however long it waited
        {9, 0, 1.0 / 60, 0, false, 0, true},      // 540 pixels a second: lively, beat or none
        {3, 0, 1.0 / 60, 0, false, 0, false},     // 180 pixels a second: steady, and between its beats
        {3, 0, 1.0 / 60, 0, false, 1, true},      // on its next beat
        {7, 0, 1.0 / 60, 0, false, 0, false},     // 420 pixels a second (a train, a runner's legs): steady too
        {0.8f, 0, 1.0 / 60, 0, false, 1, false},  // 48 pixels a second, under a pixel yet: it waits a frame
        {1.6f, 0, 2.0 / 60, 0, false, 1, true},   // and is shown on the next steady beat
        {1, 0, 0.05, 1, false, 1, false},         // 20 pixels a second: calm, and not yet a step
        {2, 0, 0.09, 0, false, 2, false},         // a step, but between calm beats
        {2, 0, 0.09, 1, false, 2, true},          // a step, on the next beat
        {1, 0, 0.1, 1, false, 3, false},          // slower still: it waits for a larger step
        {1, 0, 0.2, 2, true, 6, true},            // but not beyond the beat of the slowest
        {1, 0, 0.12, 1, true, 3, true},           // which it keeps whenever it was drawn
        {1, 0, 0.05, 0, true, 1, false},          // though never twice in one beat
        {3, 0, 0.3, 0, false, 0, true},           // still a while, it starts to move: at once
        {0, 0.1f, 1.0 / 60, 0, false, 0, true},   // a quick fade, at once
        {2, 0.1f, 1.0 / 60, 0, false, 0, true},   // and a quick fade that moves steadily
        {2, 0.05f, 1.0 / 60, 0, false, 0, false}, // a spark fading out over a third of a second, between beats
        {2, 0.05f, 1.0 / 60, 0, false, 1, true},  // and on the next steady beat
        {0, 0.02f, 0.05, 0, false, 1, false},     // a slow one, between beats
        {0, 0.02f, 0.05, 1, false, 1, true},      // and on the next
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureProbe::Due(c.pixels, c.colour, c.seconds, c.beats, c.slowestBeat, c.steadyBeats), c.due)
            << c.pixels << " pixels, " << c.colour << " colour after " << c.seconds << " s, " << c.beats << " beats, "
            << c.steadyBeats << " steady beats";
    // Under a pixel from where it is shown and seen further before, it sways there: shown once it waited a second.
    EXPECT_TRUE(PictureProbe::Due(0.7f, 0, 0.4, 4, true, 12, false));
    EXPECT_FALSE(PictureProbe::Due(0.7f, 0, 0.4, 4, true, 12, true));
    EXPECT_TRUE(PictureProbe::Due(0.7f, 0, 1.0, 10, true, 30, true));
}

TEST_F(FramePacing, WhatSwaysByAFractionOfAPixelIsShownAboutOnceASecondAndADriftAsBefore) {
    harness.StartSceneText(
        "- {name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {orthographic: true}}\n"
        "- {name: Backdrop, SpriteRenderer: {sprite: builtin/square, size: [3.6, 2.4], color: \"#3A6EA5\"}}\n"
        "- {name: Disc, SpriteRenderer: {sprite: builtin/disc, size: 0.3, color: \"#F2C14E\", sortingOrder: 1}}\n"
        "- {name: Mark, position: [1, 0], SpriteRenderer: {sprite: builtin/disc, size: 0.1, sortingOrder: 1}}\n");
    const Ref<Transform> disc = harness.Find("Disc")->transform;
    const float unitsPerPixel =
        1 / (harness.ScreenPointOf(harness.Find("Mark")).x - harness.ScreenPointOf(disc->sceneObject).x);
    FramePacer pacer;
    const auto pace = [&] { return Pace(pacer); };
    const auto swayAt = [&](int frame) {
        disc->SetPosition({unitsPerPixel * 0.45f * std::cos(static_cast<float>(frame) * 2 * 3.14159f / 30), 0, 0});
    };
    swayAt(0);
    for (int frame = 0; frame < 10; frame++) {
        harness.Step();
        pace();
    }
    // Nine tenths of a pixel to and fro, twice a second.
    constexpr int FRAMES = 240;
    int drawn = 0;
    for (int frame = 1; frame <= FRAMES; frame++) {
        harness.Step();
        swayAt(frame);
        drawn += pace();
    }
    EXPECT_LE(drawn, FRAMES / 60 + 1);
    // A drift of 3 pixels a second is shown on the beats of the slowest as before, never more than a step behind.
    float shown = disc->Position().x;
    float farthest = 0;
    for (int frame = 1; frame <= FRAMES; frame++) {
        harness.Step();
        disc->SetPosition(disc->Position() + Vec3(unitsPerPixel * 3.0f / 60, 0, 0));
        if (pace()) shown = disc->Position().x;
        farthest = std::max(farthest, (disc->Position().x - shown) / unitsPerPixel);
    }
    EXPECT_LE(farthest, 1.2f);
}

TEST_F(FramePacing, CalmThingsOnClocksOfTheirOwnAreShownTogetherOnOneBeat) {
    // Discs in columns of their own, each drifting up calmly at its own speed from its own moment.
    std::string scene = "- {name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {orthographic: true}}\n"
                        "- {name: Backdrop, SpriteRenderer: {sprite: builtin/square, size: [3.6, 2.4], color: "
                        "\"#3A6EA5\"}}\n";
    const float speeds[] = {5, 8, 13, 19, 27, 36}; // pixels a second
    for (int i = 0; i < 6; i++)
        scene += "- {name: Disc" + std::to_string(i) + ", position: [" + std::to_string(-1.35 + 0.54 * i) +
                 ", -0.6], SpriteRenderer: {sprite: builtin/disc, size: 0.16, color: \"#F2C14E\", sortingOrder: 1}}\n";
    harness.StartSceneText(scene);
    const auto column = [&](const Picture& picture, int i) {
        const int middle = static_cast<int>(harness.ScreenPointOf(harness.Find("Disc" + std::to_string(i))).x);
        std::vector<Color32> pixels;
        for (int y = 0; y < picture.height; y++)
            for (int x = middle - 16; x <= middle + 16; x++)
                pixels.push_back(picture.pixels[static_cast<size_t>(y * picture.width + x)]);
        return pixels;
    };
    FramePacer pacer;
    const auto pace = [&] { return Pace(pacer); };
    for (int frame = 0; frame < 10; frame++) {
        harness.Step();
        pace();
    }
    constexpr int FRAMES = 240;
    Picture shown = Rendering::LastFrame();
    int drawn = 0;
    int lastShown[6] = {-1, -1, -1, -1, -1, -1}; // none before it is first seen
    int longestWait[6] = {};
    for (int frame = 1; frame <= FRAMES; frame++) {
        harness.Step();
        for (int i = 0; i < 6; i++)
            if (frame >= 5 * i) Move("Disc" + std::to_string(i), {0, speeds[i] / 100 / 60, 0});
        if (!pace()) continue;
        drawn++;
        const Picture picture = Rendering::LastFrame();
        for (int i = 0; i < 6; i++) {
            if (column(picture, i) == column(shown, i)) continue;
            if (lastShown[i] >= 0) longestWait[i] = std::max(longestWait[i], frame - lastShown[i]);
            lastShown[i] = frame;
        }
        shown = picture;
    }
    // Each on its own clock, they would be drawn on more than half the frames.
    EXPECT_LE(drawn, PictureProbe::CALM_RATE * FRAMES / 60 + 1);
    for (int i = 0; i < 6; i++) {
        ASSERT_GE(lastShown[i], 0) << speeds[i] << " pixels a second";
        EXPECT_LE(std::max(longestWait[i], FRAMES - lastShown[i]), 60 / PictureProbe::SLOWEST_RATE)
            << speeds[i] << " pixels a second";
    }
    // When they stop, their last steps are shown, and the picture is the one drawn whole.
    for (int frame = 0; frame < 20; frame++) {
        harness.Step();
        pace();
    }
    const Picture inParts = Rendering::LastFrame();
    Rendering::DrawFrame();
    EXPECT_LE(LargestDifference(inParts, Rendering::LastFrame()), 2);
}

/// Over the view: a badge, drawn before all else on the canvas; a panel with a soft shadow and a word on
/// it; a see-through disc. The panel and the word keep their quads from frame to frame.
constexpr std::string_view CANVAS = R"(
- name: Canvas
  Canvas: {scaling: ConstantPixels}
  children:
    - name: Badge
      RectTransform: {anchor: TopLeft, at: [40, -40], size: 40}
      Image: {color: coral, radius: 20}
    - name: Panel
      RectTransform: {anchor: Top, at: [0, -20], size: [180, 70]}
      Image: {color: paper, radius: 20, shadow: 10, shadowColor: ink 0.3}
      children:
        - name: Word
          CanvasLabel: {text: Hei, fontSize: 40, color: ink}
    - name: Disc
      RectTransform: {anchor: Bottom, at: [0, 40], size: 50}
      Image: {color: "#FF7A6B99", radius: 25}
)";

TEST(CanvasPacing, GraphicsThatKeepTheirQuadsAreDrawnAnewExactlyWhereAndWhenTheyChange) {
    Harness harness{320, 200};
    harness.StartSceneText(std::string(SCENE) + std::string(CANVAS));
    harness.Find("Sparks")->SetActive(false);
    const Ref<SceneObject> badge = harness.Find("Canvas/Badge");
    badge->SetActive(false);
    PictureProbe probe;
    Begin(probe);
    int frame = 0;
    // As the pacer does: a frame that shows nothing new is neither drawn nor kept.
    const auto next = [&](const std::function<void()>& change) {
        harness.Step();
        change();
        const PictureChange measured = probe.Measure(Time::realTime);
        if (measured.due) {
            Rendering::DrawFrame(measured.areas);
            probe.Keep(Time::realTime);
            const Picture inParts = Rendering::LastFrame();
            Rendering::DrawFrame();
            EXPECT_LE(LargestDifference(inParts, Rendering::LastFrame()), 2) << "frame " << frame;
        }
        frame++;
        return measured;
    };
    const auto still = [&](std::string_view after) {
        for (int again = 0; again < 3; again++)
            EXPECT_FALSE(next([] {}).due) << after;
    };
    const auto rect = [&](std::string_view name) { return harness.Find(name)->GetComponent<RectTransform>(); };
    const Vec2 disc = harness.ScreenPointOf(harness.Find("Canvas/Disc"));
    struct Step {
        std::string_view what;
        std::function<void()> change;
        /// Whether what follows the changed thing in the order keeps its place there, so that the disc, which did not
        /// change, is left as it is. (Things of one kind that come after one that came or went are paired by kind.)
        bool inPlace = true;
    };
    const Step steps[] = {
        {"the panel recoloured", [&] { harness.Find("Canvas/Panel")->GetComponent<Image>()->color = Palette::PLUM; }},
        {"the word recoloured",
         [&] { harness.Find("Canvas/Panel/Word")->GetComponent<CanvasLabel>()->color = Palette::SUN; }},
        {"the badge shown before all", [&] { badge->SetActive(true); }, false},
        {"a new word", [&] { harness.Find("Canvas/Panel/Word")->GetComponent<CanvasLabel>()->text = "Moi"; }},
        {"the panel moved", [&] { rect("Canvas/Panel")->SetAnchoredPosition({30, -30}); }},
        {"the badge gone", [&] { badge->SetActive(false); }, false},
    };
    still("the first picture");
    for (const Step& step : steps) {
        const PictureChange change = next(step.change);
        EXPECT_TRUE(change.due) << step.what;
        EXPECT_FALSE(change.areas.empty()) << step.what;
        for (const Rect& area : change.areas)
            EXPECT_TRUE(!step.inPlace || !area.Contains(disc)) << step.what;
        // New glyphs in the atlas may show on the frame after.
        next([] {});
        still(step.what);
    }
}

TEST_F(FramePacing, AStillPictureIsNotDrawnAgainAndWhatChangesIsDrawnInTime) {
    harness.Find("Sparks")->SetActive(false);
    FramePacer pacer;
    const auto drawnOver = [&](int frames, const std::function<void()>& change = {}) {
        int drawn = 0;
        for (int frame = 0; frame < frames; frame++) {
            harness.Step();
            if (change) change();
            if (!pacer.ShouldDraw(Time::realTime)) continue;
            Rendering::DrawFrame(pacer.ChangedAreas());
            pacer.Drawn(Time::realTime);
            drawn++;
        }
        return drawn;
    };
    EXPECT_GE(drawnOver(3), 1) << "the first pictures";
    EXPECT_EQ(drawnOver(30), 0) << "nothing moves";
    EXPECT_EQ(drawnOver(2, [&] { Move("Left", {0.002f, 0, 0}); }), 0) << "0.2 pixels a frame, as yet unseen";
    // Found on the first frame of the next steady beat, the first step may seem steady; once it is found fast, it is
    // shown on every frame.
    EXPECT_GE(drawnOver(10, [&] { Move("Left", {0.1f, 0, 0}); }), 8) << "10 pixels a frame, as it starts";
    EXPECT_EQ(drawnOver(10, [&] { Move("Left", {0.1f, 0, 0}); }), 10) << "10 pixels a frame";
    EXPECT_NEAR(drawnOver(20, [&] { Move("Left", {0.025f, 0, 0}); }), 10, 1) << "2.5 pixels a frame: steady";
    EXPECT_NEAR(drawnOver(30, [&] { Move("Left", {-0.022f, 0, 0}); }), 15, 1)
        << "2.2 pixels a frame: steady, in steps of 4.4";
    EXPECT_NEAR(drawnOver(30, [&] { Move("Left", {0.015f, 0, 0}); }), 8, 1)
        << "1.5 pixels a frame: slow, on every other steady beat, in steps of 6";
    EXPECT_NEAR(drawnOver(30, [&] { Move("Left", {0.008f, 0, 0}); }), 8, 1) << "0.8 pixels a frame: in steps of 3.2";
    // Two steady things, the second starting a frame later, are shown together on the steady beat.
    int frame = 0;
    EXPECT_LE(drawnOver(30,
                        [&] {
                            Move("Left", {-0.02f, 0, 0});
                            if (frame++ > 0) Move("Right", {0, 0.015f, 0});
                        }),
              16)
        << "two steady things";
    EXPECT_NEAR(drawnOver(60, [&] { Move("Right", {0, 0.004f, 0}); }), PictureProbe::CALM_RATE, 2)
        << "24 pixels a second: calm";
    EXPECT_LE(drawnOver(20), 1) << "the calm motion's last step, shown within a quarter second";
    EXPECT_EQ(drawnOver(30, [&] { Move("Left", {0, 10, 0}); }), 1) << "out of sight after the first step";
    harness.Find("Word")->GetComponent<WorldLabel>()->text = "run";
    EXPECT_EQ(drawnOver(2), 1) << "a new word";

    // Shown for a number of pictures: each one counts.
    FramePresentation::Present(3, [] {});
    EXPECT_EQ(drawnOver(3), 3);
    harness.Step();

    // A picture drawn live into a texture may show anywhere.
    const Ref<Camera> portrait = harness.Find("Portrait")->GetComponent<Camera>();
    portrait->targetTexture = RenderTexture::Create(16, 16);
    portrait->SetEnabled(true);
    EXPECT_EQ(drawnOver(5), 5);
}

TEST_F(FramePacing, AtRestTheSceneIsLookedAtOnceASteadyBeatAndWhatThePlayerDoesOnItsOwnFrame) {
    harness.Find("Sparks")->SetActive(false);
    FramePacer pacer;
    const auto pace = [&](bool prompted = false) {
        harness.Step();
        if (!pacer.ShouldDraw(Time::realTime, prompted)) return false;
        Rendering::DrawFrame(pacer.ChangedAreas());
        pacer.Drawn(Time::realTime);
        return true;
    };
    // Steps to the last frame of a steady beat, so that the next one shares the beat with the last look.
    const auto toBeatsEnd = [&](std::string_view after) {
        const double frame = 1.0 / 60;
        while (PictureProbe::SteadyBeatAt(Time::realTime + frame) != PictureProbe::SteadyBeatAt(Time::realTime))
            EXPECT_FALSE(pace()) << "nothing moves after " << after;
    };
    for (int frame = 0; frame < 30; frame++)
        pace();
    toBeatsEnd("settling");
    Move("Right", {0, 0.3f, 0});
    EXPECT_FALSE(pace()) << "a leap of 30 pixels within the beat of the last look";
    EXPECT_TRUE(pace()) << "the leap, on the next beat's first frame";
    toBeatsEnd("the first leap");
    Move("Right", {0, -0.3f, 0});
    EXPECT_TRUE(pace(true)) << "a leap on a frame on which the player did something";
    // What answers the player may start a little later, and is shown on its own frame too.
    toBeatsEnd("the prompted leap");
    Move("Right", {0, 0.3f, 0});
    EXPECT_TRUE(pace()) << "a leap soon after";
    harness.Run(FramePacer::ANSWER_SECONDS);
    toBeatsEnd("the leap soon after");
    Move("Right", {0, -0.3f, 0});
    EXPECT_FALSE(pace()) << "a leap long after";
    EXPECT_TRUE(pace());
    for (int frame = 0; frame < 30; frame++)
        pace();
    // A thing that moves steadily is shown on the steady beat; between its beats the scene is not looked at, so a
    // leap there waits for the next beat.
    int drawn = 0;
    bool leapt = false;
    for (int frame = 0; frame < 30; frame++) {
        Move("Left", {0.025f, 0, 0});
        const bool beatsEnd = PictureProbe::SteadyBeatAt(Time::realTime + 2.0 / 60) !=
                              PictureProbe::SteadyBeatAt(Time::realTime + 1.0 / 60);
        if (frame > 10 && !leapt && beatsEnd) {
            leapt = true;
            Move("Right", {0, 0.3f, 0});
            EXPECT_FALSE(pace()) << "a leap between the steady beats";
            continue;
        }
        drawn += pace();
    }
    EXPECT_TRUE(leapt);
    EXPECT_NEAR(drawn, 15, 1) << "2.5 pixels a frame: steady, and the leap with it";
}

// A window's loop sleeps through the frames that the pacer would hold back unseen, so it must know them ahead: at rest
// none is looked at before the next steady beat, whatever moves meanwhile, and that beat's first frame is.
TEST_F(FramePacing, AtRestTheFramesHeldBackUnseenAreKnownAheadAndEndWithTheNextSteadyBeat) {
    harness.Find("Sparks")->SetActive(false);
    FramePacer pacer;
    EXPECT_EQ(pacer.HeldUntil(Time::realTime), Time::realTime) << "nothing is known of a scene never looked at";
    for (int frame = 0; frame < 30; frame++) {
        harness.Step();
        Pace(pacer);
    }
    const double now = Time::realTime;
    const double until = pacer.HeldUntil(now);
    ASSERT_GT(until, now);
    EXPECT_EQ(PictureProbe::SteadyBeatAt(until), PictureProbe::SteadyBeatAt(now) + 1);
    EXPECT_EQ(PictureProbe::SteadyBeatAt(until - 1e-5), PictureProbe::SteadyBeatAt(now)) << "at its first moment";
    Move("Right", {0, 0.3f, 0});
    for (double later = now + 0.002; later < until; later += 0.002)
        EXPECT_FALSE(pacer.ShouldDraw(later)) << "a leap before the beat, " << later - now << " s on";
    EXPECT_TRUE(pacer.ShouldDraw(until)) << "the leap, at the moment the rest ends";
    pacer.Drawn(until);

    // A touch is answered on its own frame, and what answers it may follow on any of the next frames.
    const double touched = until + 0.001;
    EXPECT_FALSE(pacer.ShouldDraw(touched, true));
    EXPECT_EQ(pacer.HeldUntil(touched), touched);
    const double answered = touched + FramePacer::ANSWER_SECONDS;
    EXPECT_FALSE(pacer.ShouldDraw(answered - 0.01));
    EXPECT_EQ(pacer.HeldUntil(answered - 0.01), answered - 0.01);
    EXPECT_FALSE(pacer.ShouldDraw(answered));
    EXPECT_GT(pacer.HeldUntil(answered), answered);

    // Nor is there a rest while something is shown as it comes, or once the screen's picture may be lost.
    harness.Run(answered - Time::realTime + 0.1);
    for (int frame = 0; frame < 6; frame++) {
        harness.Step();
        Move("Left", {0.2f, 0, 0});
        Pace(pacer);
        // The first step is measured from the picture on the screen, long before: slow.
        if (frame > 0)
            EXPECT_EQ(pacer.HeldUntil(Time::realTime), Time::realTime) << "20 pixels a frame, frame " << frame;
    }
    for (int frame = 0; frame < 30; frame++) {
        harness.Step();
        Pace(pacer);
    }
    EXPECT_GT(pacer.HeldUntil(Time::realTime), Time::realTime);
    pacer.Forget();
    EXPECT_EQ(pacer.HeldUntil(Time::realTime), Time::realTime);
}

TEST_F(FramePacing, WhatTheScenesPictureDependsOnIsBroughtUpToDateBeforeEachFrameLookedAtAndOnlyThen) {
    harness.Find("Sparks")->SetActive(false);
    FramePacer pacer;
    int looks = 0;
    int prepared = 0;
    // Whether the frame was prepared for before it was looked at, and drawn.
    const auto pace = [&](bool prompted = false) {
        harness.Step();
        const int before = prepared;
        const bool drawn = pacer.ShouldDraw(Time::realTime, prompted, [&] { prepared++; });
        EXPECT_LE(prepared, before + 1);
        if (drawn) {
            EXPECT_EQ(prepared, before + 1) << "a frame drawn unprepared";
            Rendering::DrawFrame(pacer.ChangedAreas());
            pacer.Drawn(Time::realTime);
        }
        looks += prepared > before;
        return drawn;
    };
    for (int frame = 0; frame < 30; frame++)
        pace();
    // At rest, once a steady beat: half the frames.
    looks = 0;
    for (int frame = 0; frame < 60; frame++)
        EXPECT_FALSE(pace()) << "nothing moves";
    EXPECT_NEAR(looks, PictureProbe::STEADY_RATE, 1);
    // While the player does something, on every frame.
    looks = 0;
    for (int frame = 0; frame < 10; frame++)
        pace(true);
    EXPECT_EQ(looks, 10);
    // A picture drawn whole, as after the window was uncovered.
    harness.Run(1);
    pacer.Forget();
    const int before = prepared;
    EXPECT_TRUE(pace());
    EXPECT_EQ(prepared, before + 1);
}

TEST_F(FramePacing, AClockThatCountsEveryFrameIsShownOnTheSteadyBeatAndAsDrawnWhole) {
    harness.Find("Sparks")->SetActive(false);
    const Ref<WorldLabel> word = harness.Find("Word")->GetComponent<WorldLabel>();
    const auto count = [&](int frame) { word->text = fmt::format("{:02}.{:02}", frame / 100 % 100, frame % 100); };
    PictureProbe probe;
    // Every digit once, so that all of them are among the glyphs before the clock counts.
    for (int frame = 0; frame < 10; frame++) {
        harness.Step();
        count(frame * 111);
        DrawChangedParts(probe, frame);
    }
    int drawn = 0;
    for (int frame = 0; frame < 60; frame++) {
        harness.Step();
        count(frame);
        drawn += DrawChangedParts(probe, frame).due;
    }
    // Its hundredths turn with every frame, but no faster than a steady motion is shown: on every other frame.
    EXPECT_NEAR(drawn, PictureProbe::STEADY_RATE, 2);
    // Stopped, its last turn is shown on the next beat, and then nothing.
    for (int frame = 0; frame < 2; frame++) {
        harness.Step();
        DrawChangedParts(probe, frame);
    }
    for (int frame = 0; frame < 3; frame++) {
        harness.Step();
        EXPECT_FALSE(DrawChangedParts(probe, frame).due) << "stopped, frame " << frame;
    }
    // A digit that turns after a still while is shown within a frame.
    harness.Step();
    count(7);
    const bool first = DrawChangedParts(probe, 0).due;
    harness.Step();
    EXPECT_TRUE(first || DrawChangedParts(probe, 1).due);
}

}
}

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Painter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "engine/scene/Scenes.h"
#include "support/Harness.h"
#include "support/game/ScreenCheck.h"
#include "ui/layout/ScenePositions.h"
#include "ui/visuals/scenery/StillBackdrop.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace WendraGame {
namespace {

constexpr const char* GAME_SCENE = R"(
- name: Camera
  tag: MainCamera
  position: [0, 0, -10]
  Camera: {orthographic: true, backgroundColor: "#FF00FF"}
)";

// A main camera before a still backdrop of a sky and one more layer, painted by a camera of its own; `rest` holds that
// layer's lines, as the backdrop's child, and whatever the scene has besides.
std::string SkyBackdropWith(std::string_view layer, std::string_view skyColour, std::string_view rest) {
    return fmt::format(R"(
- name: Camera
  tag: MainCamera
  position: [0, 0, -10]
  Camera: {{orthographic: true}}
- name: Backdrop
  position: [0, 0, 5]
  StillBackdrop: {{layers: [Sky, {}], painter: Painter}}
  children:
    - {{name: Painter, Camera: {{enabled: false, orthographic: true}}}}
    - {{name: Sky, SpriteRenderer: {{sprite: builtin/square, size: [6, 2], color: {}, sortingLayer: Background}}}}{})",
                       layer, skyColour, rest);
}

/// Counts what is drawn into it in the main camera's view, and how much of it tests depth.
class DepthTally final : public Painter {
public:
    const Camera* CurrentCamera() const override { return Camera::Main().Get(); }
    Vec2 Size() const override { return {1280, 720}; }
    void DrawTriangles(const Brush& brush, const Mat4&, std::span<const Vertex>, std::span<const std::uint32_t>,
                       Color) override {
        Note(brush.depthTest);
    }
    void DrawQuads(const Brush& brush, const Mat4&, std::span<const Vertex>, Color, std::uint64_t) override {
        Note(brush.depthTest);
    }
    void DrawMesh(const MeshDrawing& drawing) override { Note(drawing.material.depthTest); }
    void PushClip(const Rect&, const Mat4&) override {}
    void PopClip() override {}
    void PushMask(const Brush&, const Mat4&, std::span<const Vertex>) override {}
    void PopMask() override {}

    int drawn = 0;
    int testingDepth = 0;

private:
    void Note(bool depthTest) {
        drawn++;
        if (depthTest) testingDepth++;
    }
};

bool ShowsTheCameraColour(const Picture& picture) {
    for (int y = 0; y < picture.height; ++y)
        for (const int x : {0, picture.width / 2, picture.width - 1})
            if (picture.At(x, y) == Color32{255, 0, 255}) return true;
    return false;
}

TEST(Backdrops, EverySceneFillsEveryScreenAndKeepsTheAvatarAtTheSide) {
    Harness harness;
    for (const char* name : {"Farm", "FarmNight", "Park", "ParkNight", "Boat", "Mountains"}) {
        harness.StartSceneText(GAME_SCENE);
        Scenes::Load(name, LoadMode::Additive);
        for (const Resolution size : {Resolution{1024, 768}, Resolution{1280, 720}, Resolution{1600, 720}}) {
            SCOPED_TRACE(fmt::format("{} at {}", name, size.width));
            Screen::SetResolution(size.width, size.height, false);
            harness.Run(0.5);
            const Vec3 feet = FindComponent<ScenePositions>()->avatarPos->Position();
            EXPECT_NEAR(Camera::Main()->WorldToViewportPoint(feet).x, 0.1f, 0.01f);
            EXPECT_FALSE(ShowsTheCameraColour(Rendering::Screenshot()));
            harness.SaveScreenshot(fmt::format("Backdrop{}{}", name, size.width));
        }
    }
}

// Each sky ends a little below where its landscape turns opaque across its whole width. Drawn whole, down to the
// bottom of the screen, it would change no pixel by more than the rounding of its own colours (1 in 255).
TEST(Backdrops, TheSkyEndsOnlyWhereItsLandscapeHidesIt) {
    Harness harness;
    for (const char* name : {"Farm", "FarmNight", "Park", "ParkNight", "Boat", "Mountains"}) {
        harness.StartSceneText(GAME_SCENE);
        Scenes::Load(name, LoadMode::Additive);
        harness.Run(0.1);
        harness.Find("Backdrop")->GetComponent<StillBackdrop>()->SetEnabled(false);
        SpriteRenderer& sky = *harness.Find("Backdrop/Sky")->GetComponent<SpriteRenderer>();
        const std::shared_ptr<Sprite> ending = sky.sprite;
        const Vec2 endingSize = sky.size;
        ASSERT_LT(ending->UvRect().height, 0.9f) << name;
        const std::shared_ptr<Sprite> whole = Sprite::Create(ending->texture, ending->pivot);
        for (const Resolution size : {Resolution{1024, 768}, Resolution{1280, 720}, Resolution{2560, 1440}}) {
            SCOPED_TRACE(fmt::format("{} at {}", name, size.width));
            Screen::SetResolution(size.width, size.height, false);
            harness.Run(0.5);
            const Picture shown = Rendering::Screenshot();
            sky.sprite = whole;
            sky.size = {endingSize.x, 2.1f};
            const Picture drawnWhole = Rendering::Screenshot();
            sky.sprite = ending;
            sky.size = endingSize;
            EXPECT_EQ(PixelsDifferingByMoreThan(shown, drawnWhole, 1), 0);
        }
    }
}

// The sky and the landscape are shown as one picture painted for the view. It must be what they would paint
// themselves, at every screen size, while clouds, birds and stars pass behind the landscape and the sea rocks behind
// the deck, and after a layer moves. A sky is drawn as bands of its colours, each within a step of a read of its
// picture, both whole and around what lies between the layers; the boat's sea, its sun and its clouds cut those parts
// into many, so there the two may differ by two steps.
/// How many pixels of the screen as shown differ by more than `step` from what the backdrop's layers paint themselves.
/// The game steps once after, so that the picture is painted again.
int PixelsOffWhatTheLayersPaint(Harness& harness, StillBackdrop& backdrop, int step) {
    const Picture shown = Rendering::Screenshot();
    backdrop.SetEnabled(false);
    const Picture painted = Rendering::Screenshot();
    backdrop.SetEnabled(true);
    harness.Step();
    return PixelsDifferingByMoreThan(shown, painted, step);
}

TEST(Backdrops, TheStillPictureIsWhatItsLayersWouldPaint) {
    Harness harness;
    for (const char* name : {"Farm", "Park", "Mountains", "FarmNight", "ParkNight", "Boat"}) {
        harness.StartSceneText(GAME_SCENE);
        Scenes::Load(name, LoadMode::Additive);
        harness.Run(0.1);
        StillBackdrop& backdrop = *harness.Find("Backdrop")->GetComponent<StillBackdrop>();
        SpriteRenderer& land = *harness.Find("Backdrop/Land")->GetComponent<SpriteRenderer>();
        EXPECT_TRUE(backdrop.Enabled()) << name;
        const auto expectSamePictureAsTheLayers = [&](const std::string& when) {
            SCOPED_TRACE(fmt::format("{} {}", name, when));
            EXPECT_TRUE(backdrop.Shows(land));
            EXPECT_EQ(PixelsOffWhatTheLayersPaint(harness, backdrop, name == std::string_view("Boat") ? 2 : 1), 0);
        };
        for (const Resolution size : {Resolution{1024, 768}, Resolution{1280, 720}, Resolution{1600, 720}}) {
            Screen::SetResolution(size.width, size.height, false);
            harness.Run(0.5);
            expectSamePictureAsTheLayers(fmt::format("at {}", size.width));
        }
        for (int moment = 0; moment < 4; moment++) {
            harness.Run(15);
            expectSamePictureAsTheLayers(fmt::format("after {} s", 15 * (moment + 1)));
        }
        land.transform->SetLocalPosition(land.transform->LocalPosition() + Vec3(0.05f, 0.02f, 0));
        harness.Step();
        expectSamePictureAsTheLayers("once the landscape moved");
    }
}

// A backdrop's layers may reach above the default layer, as a game's sign over its stage does. The screen's own
// canvases sort there too, and their boxes, in pixels, reach over much of the world's view; but they are drawn over the
// view, not between its layers, so no layer is drawn again for them.
TEST(Backdrops, TheScreensOwnCanvasesLieBetweenNoLayers) {
    Harness harness;
    harness.StartSceneText(SkyBackdropWith("Sign", "sky", R"(
    - name: Sign
      position: [0, 0.4, -2]
      SpriteRenderer: {sprite: builtin/disc, size: [1.6, 0.6], color: paper, sortingLayer: Decorators}
- {name: Screen, layer: UI, Canvas: {sortingOrder: 9}}
)"));
    harness.Run(0.5);
    const StillBackdrop& backdrop = *harness.Find("Backdrop")->GetComponent<StillBackdrop>();
    for (const char* name : {"Backdrop/Sky", "Backdrop/Sign"}) {
        const Renderer& layer = *harness.Find(name)->GetComponent<Renderer>();
        EXPECT_TRUE(backdrop.Shows(layer)) << name;
        EXPECT_TRUE(backdrop.BoxesBetweenLayers(*Camera::Main(), layer).empty()) << name;
    }
}

// A glow named among the layers is painted into the picture with its see-through colour, as it would draw itself; one
// found under the roots may be fading as it comes or goes, so the layers draw themselves while it is in view.
TEST(Backdrops, ASeeThroughLayerJoinsThePictureOnlyWhereItIsNamed) {
    Harness harness;
    harness.StartSceneText(SkyBackdropWith("Glow", "meadow", R"(
    - name: Glow
      position: [0.3, -0.2, -1]
      SpriteRenderer: {sprite: builtin/glow, size: [1.4, 1.4], color: sun 0.3, sortingLayer: Background, sortingOrder: 1}
)"));
    StillBackdrop& backdrop = *harness.Find("Backdrop")->GetComponent<StillBackdrop>();
    ExpectTheStillPictureIsWhatItsLayersPaint(harness, backdrop);
    const Ref<Renderer> glow = harness.Find("Backdrop/Glow")->GetComponent<Renderer>();
    std::erase(backdrop.layers, glow);
    backdrop.roots.push_back(glow->sceneObject);
    harness.Step();
    EXPECT_FALSE(Camera::Main()->stillBackground);
    EXPECT_FALSE(backdrop.Shows(*glow));
}

/// Loads the boat with its sea between the layers of its still picture, rather than among them: the sea and all on it
/// then move between the sky and the deck, as a sea that rocked smoothly would.
StillBackdrop& LoadBoatWithTheSeaBetweenTheLayers(Harness& harness) {
    harness.StartSceneText(GAME_SCENE);
    Scenes::Load("Boat", LoadMode::Additive);
    harness.Step();
    StillBackdrop& backdrop = *harness.Find("Backdrop")->GetComponent<StillBackdrop>();
    std::erase_if(backdrop.layers,
                  [](const Ref<Renderer>& layer) { return layer->sceneObject->Path().starts_with("Backdrop/Sea"); });
    EXPECT_EQ(backdrop.layers.size(), 3u);
    return backdrop;
}

// The boat's open water is opaque and drawn after the sky: under it neither the sky nor the view's colour is drawn
// again, while the deck in front of it is, and the frame is still what the layers would paint (above).
TEST(Backdrops, UnderOpenWaterOnlyTheLayersInFrontAreDrawnAgain) {
    Harness harness;
    const StillBackdrop& backdrop = LoadBoatWithTheSeaBetweenTheLayers(harness);
    harness.Run(0.5);
    Rendering::DrawFrame(); // a picture is known to be opaque once it has been drawn
    const SpriteRenderer& sky = *harness.Find("Backdrop/Sky")->GetComponent<SpriteRenderer>();
    const SpriteRenderer& land = *harness.Find("Backdrop/Land")->GetComponent<SpriteRenderer>();
    const Bounds water = harness.Find("Backdrop/Sea")->GetComponent<SpriteRenderer>()->WorldBounds();
    const auto drawnAgainAt = [&](const SpriteRenderer& layer, Vec2 point) {
        const std::vector<Rect> boxes = backdrop.BoxesBetweenLayers(*Camera::Main(), layer);
        return std::ranges::any_of(boxes, [&](const Rect& box) { return box.Contains(point); });
    };
    const Vec2 middle = Vec2(water.center), top(water.center.x, water.Max().y), bottom(water.center.x, water.Min().y);
    EXPECT_FALSE(drawnAgainAt(sky, middle));
    EXPECT_TRUE(drawnAgainAt(land, middle));
    // At its edges what lies under it shows through its filtered edge, and above it its islands stand on the sky.
    EXPECT_TRUE(drawnAgainAt(sky, top + Vec2(0, 0.02f)));
    EXPECT_TRUE(drawnAgainAt(sky, bottom + Vec2(0, 0.001f)));
}

// The islands on the boat's horizon are a wide picture that is mostly clear: the layers are drawn again only within
// the bands of its silhouette that show something (the lighthouse's, up to its top), not over its whole box, and the
// frame is still what the layers would paint. It stays so in a frame where the islands' picture is first drawn, after
// the sky's patches and before the deck's: every layer then keeps the islands' whole box.
TEST(Backdrops, AroundIslandsOnTheHorizonTheLayersAreDrawnAgainOnlyWhereTheyShow) {
    Harness harness;
    StillBackdrop& backdrop = LoadBoatWithTheSeaBetweenTheLayers(harness);
    Screen::SetResolution(1280, 720, false);
    harness.Run(0.5);
    Rendering::DrawFrame(); // a picture's silhouette is known once it has been drawn, from the next frame on
    harness.Step();
    const SpriteRenderer& sky = *harness.Find("Backdrop/Sky")->GetComponent<SpriteRenderer>();
    const SpriteRenderer& islands = *harness.Find("Backdrop/Sea/Islands")->GetComponent<SpriteRenderer>();
    const Bounds water = harness.Find("Backdrop/Sea")->GetComponent<SpriteRenderer>()->WorldBounds();
    const Bounds box = islands.WorldBounds();
    const Rect aboveWater = Rect::FromMinMax(Vec2(box.Min().x, water.Max().y), Vec2(box.Max()));
    const auto drawnAgain = [&](const Rect& within) {
        float area = 0;
        for (const Rect& part : backdrop.BoxesBetweenLayers(*Camera::Main(), sky)) {
            const Rect both = part.Intersection(within);
            if (both.width > 0 && both.height > 0) area += both.width * both.height;
        }
        return area / (within.width * within.height);
    };
    EXPECT_LT(drawnAgain(aboveWater), 0.5f);
    // The middle of the band of the picture that reaches highest: a band shows what lies within both its cuts.
    const std::span<const SilhouetteCut> cuts = islands.sprite->texture->Silhouette();
    ASSERT_GE(cuts.size(), 2u);
    size_t highest = 0;
    const auto top = [&](size_t band) { return std::min(cuts[band].shown.y, cuts[band + 1].shown.y); };
    for (size_t band = 1; band + 1 < cuts.size(); band++)
        if (top(band) > top(highest)) highest = band;
    const float bottom = std::max(cuts[highest].shown.x, cuts[highest + 1].shown.x);
    const Vec2 share((static_cast<float>(highest) + 0.5f) / static_cast<float>(cuts.size() - 1),
                     (bottom + top(highest)) / 2);
    const Vec2 lighthouse = Vec2(box.Min()) + share * Vec2(box.size);
    EXPECT_GT(drawnAgain(Rect::FromMinMax(lighthouse - 0.01f, lighthouse + 0.01f)), 0.99f);

    const auto expectSamePictureAsTheLayers = [&](const char* when) {
        SCOPED_TRACE(when);
        const Picture shown = Rendering::Screenshot();
        backdrop.SetEnabled(false);
        const Picture painted = Rendering::Screenshot();
        backdrop.SetEnabled(true);
        harness.Step();
        EXPECT_EQ(PixelsDifferingByMoreThan(shown, painted, 2), 0);
    };
    expectSamePictureAsTheLayers("with the islands' silhouette known");
    harness.Step();
    // Its pixels set anew, the picture is drawn again as if for the first time, and its silhouette found again.
    islands.sprite->texture->SetPixels(islands.sprite->texture->ReadPixels());
    expectSamePictureAsTheLayers("while the islands' picture is first drawn");
}

// The boat's sea rocks so slowly that it moves a pixel in a second or two. It takes its swell's pose in steps of two
// pixels, and stands still in between among the layers of the still picture, which is painted anew around it at each
// step: a few times in ten seconds over a part of the view, rather than drawn again in every frame.
TEST(Backdrops, TheBoatsSeaRocksInStepsAmongTheLayersOfTheStillPicture) {
    Harness harness;
    harness.StartSceneText(GAME_SCENE);
    Scenes::Load("Boat", LoadMode::Additive);
    Screen::SetResolution(1280, 720, false);
    harness.Run(0.5);
    Rendering::DrawFrame(); // the pictures are known once they have been drawn
    harness.Step();
    const StillBackdrop& backdrop = *harness.Find("Backdrop")->GetComponent<StillBackdrop>();
    const Camera& painter = *harness.Find("Backdrop/Painter")->GetComponent<Camera>();
    const Transform& sea = *harness.Find("Backdrop/Sea")->transform;
    const int paintings = backdrop.Paintings();
    int steps = 0;
    for (int frame = 0; frame < 10 * 60; frame++) {
        const Mat4 pose = sea.LocalToWorld();
        harness.Step();
        if (sea.LocalToWorld() != pose) {
            steps++;
            float area = 0;
            for (const Rect& part : painter.partsToDraw)
                area += part.width * part.height;
            EXPECT_GT(area, 0) << "at frame " << frame;
            EXPECT_LT(area, 0.75f * 1280 * 720) << "at frame " << frame;
        }
        Rendering::DrawFrame();
        ASSERT_TRUE(backdrop.Shows(*sea.GetComponent<SpriteRenderer>())) << "at frame " << frame;
    }
    EXPECT_GE(steps, 3);
    EXPECT_LE(steps, 20);
    EXPECT_EQ(backdrop.Paintings() - paintings, steps);
}

/// A flat view of a sky and a hill, the layers of a still backdrop, and what `more` adds to the scene, at 1280x720 once
/// the backdrop's picture has been painted.
StillBackdrop& StartSkyAndHill(Harness& harness, const std::string& more) {
    harness.StartSceneText(R"(
- name: Camera
  tag: MainCamera
  position: [0, 0, -10]
  Camera: {orthographic: true, backgroundColor: "#FF00FF"}
- name: Sky
  SpriteRenderer: {sprite: builtin/square, size: [6, 3], color: sky}
- name: Hill
  position: [-1.2, -0.6, 0]
  SpriteRenderer: {sprite: builtin/glow, size: [3, 1.5], color: meadow, sortingOrder: 2}
- name: Backdrop
  StillBackdrop: {layers: [Sky, Hill], painter: Painter}
- name: Painter
  Camera: {enabled: false, orthographic: true})" +
                           more);
    Screen::SetResolution(1280, 720, false);
    harness.Run(0.5);
    Rendering::DrawFrame(); // the pictures are known once they have been drawn
    harness.Step();
    return *harness.Find("Backdrop")->GetComponent<StillBackdrop>();
}

// A view that pans across the layers by whole pixels shows the picture moved, and the layers draw the strips that came
// into view in the frame, with what lies between them drawn in its place: it must look as the layers would paint.
TEST(Backdrops, AViewThatPansByWholePixelsShowsThePictureMovedWithTheStripsDrawnInTheFrame) {
    Harness harness;
    StillBackdrop& backdrop = StartSkyAndHill(harness, R"(
- name: Sun
  position: [-1.65, 0.8, 0]
  SpriteRenderer: {sprite: builtin/disc, size: [0.4, 0.4], color: sun 0.8, sortingOrder: 1}
)");
    const SpriteRenderer& hill = *harness.Find("Hill")->GetComponent<SpriteRenderer>();
    Transform& camera = *Camera::Main()->transform;
    const float pixel = 2 * Camera::Main()->orthographicSize / 720;
    for (int look = 0; look < 3; look++) {
        SCOPED_TRACE(fmt::format("look {}", look));
        const int paintings = backdrop.Paintings(), moves = backdrop.MovesShown();
        for (int step = 0; step < 4; step++) {
            camera.SetPosition(camera.Position() + Vec3(-3 * pixel, (look - 1) * 2 * pixel, 0));
            harness.Step();
            Rendering::DrawFrame();
        }
        EXPECT_EQ(backdrop.MovesShown() - moves, 4);
        EXPECT_EQ(backdrop.Paintings(), paintings) << "not painted";
        ASSERT_TRUE(backdrop.Shows(hill));
        EXPECT_FALSE(ShowsTheCameraColour(Rendering::Screenshot()));
        EXPECT_EQ(PixelsOffWhatTheLayersPaint(harness, backdrop, 1), 0);
        Rendering::DrawFrame();
    }
}

// The pacer looks at the layers themselves, not at the patches that put them back over the picture around what lies
// between them: the parts it has drawn anew around a bird that flies between the sky and the hill, in steady steps and
// in leaps, still show what the layers and the bird paint themselves.
TEST(Backdrops, ABirdFlyingBetweenTheLayersIsDrawnInPartsAsTheLayersWouldPaintIt) {
    Harness harness;
    StillBackdrop& backdrop = StartSkyAndHill(harness, R"(
- name: Bird
  position: [-1.5, -0.5, 0]
  SpriteRenderer: {sprite: builtin/disc, size: [0.3, 0.2], color: plum, sortingOrder: 1}
)");
    const SpriteRenderer& hill = *harness.Find("Hill")->GetComponent<SpriteRenderer>();
    Transform& bird = *harness.Find("Bird")->transform;
    FramePacer pacer;
    int drawn = 0;
    for (int frame = 0; frame < 150; frame++) {
        // Across the hill and back, now steadily and now in a leap.
        const float step = frame % 50 == 49 ? 0.3f : 0.01f;
        bird.Translate(Vec3(frame < 75 ? step : -step, 0.002f, 0));
        harness.Step();
        if (!pacer.ShouldDraw(Time::realTime)) continue;
        Rendering::DrawFrame(pacer.ChangedAreas());
        pacer.Drawn(Time::realTime);
        drawn += !pacer.ChangedAreas().empty();
        ASSERT_TRUE(backdrop.Shows(hill)) << "at frame " << frame;
    }
    EXPECT_GE(drawn, 30) << "in parts";
    // A last leap is shown by the next frame measured, so that the frame shows the bird where it is.
    bird.Translate(Vec3(0.5f, 0.2f, 0));
    int waited = 0;
    do {
        harness.Step();
    } while (!pacer.ShouldDraw(Time::realTime) && ++waited < 3);
    ASSERT_LT(waited, 3);
    ASSERT_FALSE(pacer.ChangedAreas().empty());
    Rendering::DrawFrame(pacer.ChangedAreas());
    pacer.Drawn(Time::realTime);
    const Picture parts = Rendering::LastFrame();
    backdrop.SetEnabled(false);
    EXPECT_EQ(PixelsDifferingByMoreThan(parts, Rendering::Screenshot(), 1), 0);
}

// Where a solid mesh stands in the view, the strips that a pan uncovers are drawn in the frame, without depth, only
// while the mesh lies clear of them; one that reaches into them has the picture painted moved. Pans that come before
// a frame is drawn are painted as one move from the picture before.
TEST(Backdrops, APanShowsThePictureMovedBesideASolidMeshAndPaintsItMovedWhereTheMeshReachesTheStrips) {
    Harness harness;
    StillBackdrop& backdrop = StartSkyAndHill(harness, R"(
- name: Box
  position: [0, 0, -1]
  MeshRenderer: {mesh: {shape: box, size: [0.5, 0.5, 0.5]}}
)");
    Transform& camera = *Camera::Main()->transform;
    Transform& box = *harness.Find("Box")->transform;
    const float pixel = 2 * Camera::Main()->orthographicSize / 720;
    // Panned to the right, the view has strips come in at its right edge.
    const auto pan = [&](int steps, int drawnEvery) {
        for (int step = 0; step < steps; step++) {
            camera.SetPosition(camera.Position() + Vec3(3 * pixel, 0, 0));
            box.SetPosition(box.Position() + Vec3(3 * pixel, 0, 0));
            harness.Step();
            if (step % drawnEvery == drawnEvery - 1) Rendering::DrawFrame();
        }
    };
    int paintings = backdrop.Paintings(), moves = backdrop.Moves(), shown = backdrop.MovesShown();
    pan(4, 1);
    EXPECT_EQ(backdrop.MovesShown() - shown, 4) << "in the middle";
    EXPECT_EQ(backdrop.Paintings(), paintings) << "in the middle";
    // Nothing drawn in the strips tests depth: a sky clipped to a strip would otherwise have the depth wiped under all
    // of it first, which is the whole view.
    DepthTally strips;
    for (Renderer* renderer : Renderer::All())
        if (dynamic_cast<const StillBackdropPatches*>(renderer)) renderer->Trace(strips);
    EXPECT_GT(strips.drawn, 0);
    EXPECT_EQ(strips.testingDepth, 0);
    EXPECT_EQ(PixelsOffWhatTheLayersPaint(harness, backdrop, 1), 0) << "in the middle";
    // At the right edge, the box reaches into every strip that comes in.
    box.SetPosition(box.Position() + Vec3(Camera::Main()->HalfViewSize(0).x - 0.2f, 0, 0));
    harness.Step();
    Rendering::DrawFrame();
    paintings = backdrop.Paintings(), moves = backdrop.Moves(), shown = backdrop.MovesShown();
    pan(8, 2);
    EXPECT_EQ(backdrop.MovesShown(), shown) << "at the edge";
    EXPECT_EQ(backdrop.Moves() - moves, 4) << "at the edge, once for each frame drawn";
    EXPECT_EQ(backdrop.Paintings() - paintings, 4) << "at the edge, never whole";
    EXPECT_EQ(PixelsOffWhatTheLayersPaint(harness, backdrop, 1), 0) << "at the edge";
}

// A layer that slides in frame after frame would have the picture painted anew for every frame, at the cost of the
// frame and a copy more: the layers draw themselves while it moves, and the picture stands for them again once they
// have rested for a moment.
TEST(Backdrops, WhileALayerKeepsMovingTheLayersDrawThemselvesUntilTheyRest) {
    Harness harness;
    harness.StartSceneText(GAME_SCENE);
    Scenes::Load("Farm", LoadMode::Additive);
    harness.Run(0.5);
    StillBackdrop& backdrop = *harness.Find("Backdrop")->GetComponent<StillBackdrop>();
    SpriteRenderer& land = *harness.Find("Backdrop/Land")->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(backdrop.Shows(land));
    const int paintings = backdrop.Paintings();
    for (int frame = 0; frame < 30; frame++) {
        land.transform->SetLocalPosition(land.transform->LocalPosition() + Vec3(0.002f, 0, 0));
        harness.Step();
    }
    EXPECT_FALSE(backdrop.Shows(land));
    EXPECT_FALSE(Camera::Main()->stillBackground);
    EXPECT_LE(backdrop.Paintings(), paintings + 1) << "painted only for the first step";
    harness.Run(0.5);
    EXPECT_TRUE(backdrop.Shows(land));
    EXPECT_EQ(backdrop.Paintings(), paintings + 2);
}

// Behind a child who is thinking, a backdrop's calm motion should leave most frames undrawn: a butterfly, birds or
// petals that move faster than calm motion goes would have the screen drawn in every frame.
TEST(Backdrops, EverySceneLeavesMostFramesUndrawnWhileNothingHappens) {
    Harness harness;
    for (const char* name : {"Farm", "FarmNight", "Park", "ParkNight", "Boat", "Mountains"}) {
        SCOPED_TRACE(name);
        harness.StartSceneText(GAME_SCENE);
        Scenes::Load(name, LoadMode::Additive);
        harness.Run(2);
        Rendering::DrawFrame(); // the window's first picture, which paints the still backdrop
        FramePacer pacer;
        constexpr int FRAMES = 20 * 60;
        int drawn = 0;
        for (int frame = 0; frame < FRAMES; frame++) {
            harness.Step();
            if (!pacer.ShouldDraw(Time::realTime)) continue;
            pacer.Drawn(Time::realTime);
            drawn++;
        }
        EXPECT_LT(drawn, FRAMES * 2 / 5);
    }
}

TEST(Backdrops, EveryPictureThatALevelMayAskForIsShipped) {
    Harness harness;
    for (const char* name : {"Field", "HauntedHouse", "Hills", "Island", "Nature"})
        EXPECT_TRUE(Resources::Exists<Sprite>(std::string("Backgrounds/") + name)) << name;
    EXPECT_TRUE(Resources::Exists<Sprite>("DefaultBackgrounds/AssessmentBG.jpg"));
    EXPECT_TRUE(Resources::LoadTemplate("DefaultBackgrounds/BlueGradientBackground"));
    EXPECT_TRUE(Resources::LoadTemplate("DefaultBackgrounds/YellowGradientBackground"));
}

}
}

#include "engine/base/Exceptions.h"
#include "engine/platform/ThreadPool.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Light.h"
#include "engine/render/Quality.h"
#include "engine/render/Rendering.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gpu/GlPainter.h"
#include "engine/render/gpu/ShadowMap.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "support/Harness.h"

#include <gmock/gmock.h>

#include <array>
#include <map>

namespace WendraGame {
namespace {

/// A view of 200x200 pixels from -1 to 1, so that a unit is 100 pixels.
constexpr std::string_view CAMERA = R"(
- {name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {orthographic: true, backgroundColor: black}}
)";

MATCHER_P(Shows, expected, fmt::format("is about {}", expected)) {
    *result_listener << fmt::format("which is {}", arg);
    const Color difference = arg - expected;
    return glm::length(Vec4(difference.r, difference.g, difference.b, difference.a)) < 0.03f;
}

/// How many pixels of two pictures differ by more than one step in a channel, and by how much they differ at most.
std::pair<int, int> Differences(const Picture& one, const Picture& other) {
    std::pair<int, int> found;
    for (size_t i = 0; i < one.pixels.size(); i++) {
        const Color32 a = one.pixels[i], b = other.pixels[i];
        const int most = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        found = {found.first + (most > 1), std::max(found.second, most)};
    }
    return found;
}

/// The pixels of the picture within the part, less a margin on each side.
std::vector<Color32> Within(const Picture& picture, const Rect& part, int margin) {
    return picture
        .Cropped(static_cast<int>(part.x) + margin, static_cast<int>(part.y) + margin,
                 static_cast<int>(part.width) - 2 * margin, static_cast<int>(part.height) - 2 * margin)
        .pixels;
}

/// Red and blue columns a texel wide.
Picture Stripes() {
    Picture stripes(64, 64);
    for (int y = 0; y < 64; y++) {
        for (int x = 0; x < 64; x++) {
            stripes.At(x, y) = x % 2 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255};
        }
    }
    return stripes;
}

/// How far apart red and blue are where they are furthest apart along the frame's middle row, between two columns.
int MostApart(int from, int to) {
    const Picture frame = Rendering::Screenshot();
    int most = 0;
    for (int x = from; x < to; x++)
        most = std::max(most, std::abs(frame.At(x, 100).r - frame.At(x, 100).b));
    return most;
}

class Drawing : public testing::Test {
protected:
    void Start(std::string_view objects) { harness.StartSceneText(std::string(CAMERA).append(objects)); }

    /// The colour on the screen at a point of the world.
    static Color At(float x, float y) { return Rendering::Screenshot().At(100 + x * 100, 100 + y * 100); }

    template <class T>
    Ref<T> Get(std::string_view name) {
        return harness.Find(name)->GetComponent<T>();
    }

    /// The frame drawn without the edge filter and with it.
    static std::pair<Picture, Picture> UnfilteredAndFiltered() {
        Quality::SetLevel(0);
        Picture unfiltered = Rendering::Screenshot();
        Quality::SetLevel(1);
        Picture filtered = Rendering::Screenshot();
        Quality::SetLevel(0);
        return {std::move(unfiltered), std::move(filtered)};
    }

    Harness harness{200, 200};
};

TEST_F(Drawing, SpritesSortByLayerThenOrderThenDistanceThenFileOrder) {
    Start(R"(
- {name: Red, SpriteRenderer: {sprite: builtin/square, color: "#F00"}}
- {name: Blue, SpriteRenderer: {sprite: builtin/square, color: "#00F"}}
)");
    EXPECT_THAT(At(0, 0), Shows(Color::BLUE));
    harness.Find("Red")->transform->SetPosition({0, 0, -1});
    EXPECT_THAT(At(0, 0), Shows(Color::RED));
    Get<Renderer>("Blue")->sortingOrder = 1;
    EXPECT_THAT(At(0, 0), Shows(Color::BLUE));
    Get<Renderer>("Red")->sortingLayer = SortingLayer::Items;
    EXPECT_THAT(At(0, 0), Shows(Color::RED));
    Get<Renderer>("Red")->color.a = 0.5f;
    EXPECT_THAT(At(0, 0), Shows(Color{0.5f, 0, 0.5f}));
    EXPECT_EQ(Rendering::Statistics().drawCalls, 1);
}

TEST_F(Drawing, AGroupSortsAsOneThing) {
    Start(R"(
- name: Group
  SortingGroup: {}
  children: [{name: Red, SpriteRenderer: {sprite: builtin/square, color: "#F00", sortingOrder: 9}}]
- {name: Blue, SpriteRenderer: {sprite: builtin/square, color: "#00F", sortingOrder: 1}}
)");
    EXPECT_THAT(At(0, 0), Shows(Color::BLUE));
    Get<SortingGroup>("Group")->SetEnabled(false);
    EXPECT_THAT(At(0, 0), Shows(Color::RED));
}

TEST_F(Drawing, SpriteMasksCutInsideAndOutsideButOnlyWithinTheirGroup) {
    Start(R"(
- name: Group
  SortingGroup: {}
  children:
    - {name: Mask, SpriteMask: {sprite: builtin/disc}}
    - {name: In, SpriteRenderer: {sprite: builtin/square, size: 2, color: "#F00", maskInteraction: inside}}
    - {name: Out, SpriteRenderer: {sprite: builtin/square, size: 2, color: "#00F", maskInteraction: outside}}
- {name: Stranger, SpriteRenderer: {sprite: builtin/square, sortingOrder: 1, maskInteraction: inside}}
)");
    EXPECT_THAT(At(0, 0), Shows(Color::RED));
    EXPECT_THAT(At(0.45f, 0.45f), Shows(Color::BLUE));
}

TEST_F(Drawing, RaisingAMasksThresholdWipesAlongItsSpritesFade) {
    Start(R"(
- name: Group
  SortingGroup: {}
  children:
    - {name: Mask}
    - {name: In, SpriteRenderer: {sprite: builtin/square, size: 2, color: "#F00", maskInteraction: inside}}
)");
    // Opaque at the left edge, clear at the right one, two units wide.
    Picture fade(100, 10);
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 100; x++)
            fade.At(x, y) = {255, 255, 255, static_cast<std::uint8_t>(255 - x * 255 / 99)};
    const Ref<SpriteMask> mask = harness.Find("Mask")->AddComponent<SpriteMask>();
    mask->sprite = Sprite::Create(Texture::FromPicture(fade));
    mask->sprite->pixelsPerUnit = 50;
    const struct {
        float threshold, shownUpTo;
    } cases[] = {{0, 1}, {0.25f, 0.5f}, {0.5f, 0}, {0.75f, -0.5f}};
    for (const auto& [threshold, shownUpTo] : cases) {
        SCOPED_TRACE(threshold);
        mask->threshold = threshold;
        EXPECT_THAT(At(-0.95f, 0), Shows(Color::RED));
        if (shownUpTo < 0.9f) EXPECT_THAT(At(shownUpTo + 0.1f, 0), Shows(Color::BLACK));
        EXPECT_THAT(At(shownUpTo - 0.1f, 0), Shows(Color::RED));
    }
    EXPECT_THAT(At(0, 0.5f), Shows(Color::BLACK)) << "the quad is only as tall as the sprite";
}

TEST_F(Drawing, SpritesFlipAboutTheirPivotAndKeepTheirBordersWhenSliced) {
    Start("- {name: Sprite, SpriteRenderer: {}}");
    Picture picture(100, 100, Color32::From(Color::BLUE));
    for (int y = 0; y < 100; y++) {
        std::fill_n(&picture.At(0, y), 20, Color32::From(Color::RED));
    }
    const auto renderer = Get<SpriteRenderer>("Sprite");
    renderer->sprite = Sprite::Create(Texture::FromPicture(picture), {0, 0.5f});
    renderer->flipX = true;
    EXPECT_THAT(At(-0.1f, 0), Shows(Color::RED));
    EXPECT_THAT(At(0.1f, 0), Shows(Color::BLACK));
    EXPECT_EQ(renderer->WorldBounds().Min(), Vec3(-1, -0.5f, 0));

    renderer->size = {3, 1};
    EXPECT_THAT(At(-0.3f, 0), Shows(Color::RED));
    renderer->sprite->border = {20, 0, 20, 0};
    renderer->drawMode = SpriteDrawMode::Sliced;
    EXPECT_THAT(At(-0.15f, 0), Shows(Color::RED));
    EXPECT_THAT(At(-0.3f, 0), Shows(Color::BLUE));
}

TEST_F(Drawing, SkippingTheEmptyPartOfALargeSpriteLosesNothing) {
    Start("- {name: Star, rotation: 20, SpriteRenderer: {sprite: builtin/ring, size: 1.8}}");
    const Picture whole = Rendering::Screenshot();
    const Picture trimmed = Rendering::Screenshot();
    ASSERT_GT(Rendering::Statistics().triangles, 2);
    for (size_t i = 0; i < whole.pixels.size(); i++) {
        ASSERT_NEAR(whole.pixels[i].r, trimmed.pixels[i].r, 8) << "pixel " << i;
    }
}

/// A landscape too large for mipmaps: opaque below its hills, with a clear hole and a half-clear patch in that part.
Picture Landscape() {
    Picture picture(1100, 1000);
    for (int y = 0; y < picture.height; y++) {
        for (int x = 0; x < picture.width; x++) {
            const float hill = 600 + 150 * std::sin(x / 90.0f);
            const float alpha = std::clamp((hill - y) / 4, 0.0f, 1.0f);
            const bool hole = glm::distance(Vec2(x, y), Vec2(520, 300)) < 40;
            const bool patch = x >= 800 && x < 860 && y >= 100 && y < 180;
            picture.At(x, y) = {static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y * 2),
                                static_cast<std::uint8_t>(x ^ y),
                                static_cast<std::uint8_t>(hole    ? 0
                                                          : patch ? 128
                                                                  : std::lround(alpha * 255))};
        }
    }
    return picture;
}

TEST_F(Drawing, TheOpaquePartOfALargePictureLooksTheSameDrawnWithoutBlendingHolesIncludedHoweverItChanges) {
    Start(R"(
- {name: Behind, position: [0, 0, 1], SpriteRenderer: {sprite: builtin/square, color: "#F00", size: 2}}
- {name: Land, SpriteRenderer: {size: [1.76, 1.6]}}
)");
    const auto land = Get<SpriteRenderer>("Land");
    land->sprite = Sprite::Create(Texture::FromPicture(Landscape()));
    // Drawn split and, sliced without borders, as one blended quad.
    const auto splitAndBlended = [&](const std::string& when) {
        SCOPED_TRACE(when);
        Rendering::DrawFrame(); // the outline is found when the picture is first drawn
        land->drawMode = SpriteDrawMode::Simple;
        Picture split = Rendering::Screenshot();
        EXPECT_EQ(Rendering::Statistics().drawCalls, 3) << "its opaque part is drawn by itself";
        land->drawMode = SpriteDrawMode::Sliced;
        const Picture blended = Rendering::Screenshot();
        land->drawMode = SpriteDrawMode::Simple;
        EXPECT_EQ(Differences(split, blended).first, 0);
        return split;
    };
    for (const float turn : {0.0f, 20.0f, 90.0f}) {
        harness.Find("Land")->transform->SetLocalEulerAngles({0, 0, turn});
        const Picture split = splitAndBlended(fmt::format("turned {}", turn));
        if (turn == 0) {
            EXPECT_THAT(Color(split.At(95, 68)), Shows(Color::RED)) << "through the hole";
            // Half of the red behind shows through the half-clear patch.
            EXPECT_EQ(split.At(145, 42).a, 255);
            EXPECT_GT(split.At(145, 42).r, 180);
        }
    }
    land->size = {1.2f, 1.9f};
    splitAndBlended("stretched");
    land->flipY = true;
    splitAndBlended("flipped");
    Picture hills = Landscape();
    std::ranges::reverse(hills.pixels);
    land->sprite->texture->SetPixels(std::move(hills));
    splitAndBlended("with its hills at the top");
}

TEST_F(Drawing, APictureDecodedAheadOnAWorkerLooksAsOneDecodedWhenFirstDrawnAndTakesNewPixelsGivenMeanwhile) {
    Start(R"(
- {name: Behind, position: [0, 0, 1], SpriteRenderer: {sprite: builtin/square, color: "#F00", size: 2}}
- {name: Land, position: [-0.5, 0, 0], SpriteRenderer: {size: [0.88, 0.8]}}
- {name: Small, position: [0.5, 0, 0], SpriteRenderer: {size: 0.3}}
)");
    const std::vector<std::uint8_t> land = Landscape().EncodePng(), stripes = Stripes().EncodePng();
    const auto show = [&](bool ahead) {
        const auto landTexture = Texture::FromEncoded(land), stripesTexture = Texture::FromEncoded(stripes);
        if (ahead) {
            Texture::DecodeAhead(landTexture);
            Texture::DecodeAhead(stripesTexture);
            ThreadPool::WaitUntilIdle();
        }
        Get<SpriteRenderer>("Land")->sprite = Sprite::Create(landTexture);
        Get<SpriteRenderer>("Small")->sprite = Sprite::Create(stripesTexture);
        Rendering::DrawFrame(); // the outline is found when the picture is first drawn
        Picture frame = Rendering::Screenshot();
        return std::pair(std::move(frame), Rendering::Statistics().drawCalls);
    };
    const auto [whenDrawn, callsWhenDrawn] = show(false);
    const auto [decodedAhead, callsAhead] = show(true);
    EXPECT_EQ(Differences(whenDrawn, decodedAhead).first, 0);
    EXPECT_EQ(callsAhead, callsWhenDrawn) << "the opaque part is still drawn by itself";

    // Pixels replaced while the worker may still be decoding the old ones are the ones shown.
    const auto texture = Texture::FromEncoded(stripes);
    Texture::DecodeAhead(texture);
    texture->SetPixels(Picture(64, 64, Color32{0, 255, 0, 255}));
    ThreadPool::WaitUntilIdle();
    Get<SpriteRenderer>("Small")->sprite = Sprite::Create(texture);
    EXPECT_THAT(At(0.5f, 0), Shows(Color::GREEN));
}

TEST_F(Drawing, APictureOfOneColourARowLooksTheSameDrawnAsBandsOfItsColours) {
    Start(R"(
- {name: Behind, position: [0, 0, 1], SpriteRenderer: {sprite: builtin/square, color: "#36C", size: 2}}
- {name: Sky, rotation: [0, 0, 30], SpriteRenderer: {size: [1.2, 1.5], flipY: true, color: "#EEDDFF"}}
)");
    // Steps and slopes of colour, fading out at the top; the sprite shows rows 5 to 40 alone.
    Picture sky(4, 48);
    for (int y = 0; y < sky.height; y++) {
        const auto level = static_cast<std::uint8_t>(y < 20 ? y * 12 : 255 - (y % 3) * 60);
        const Color32 colour{level, static_cast<std::uint8_t>(255 - level), 128,
                             static_cast<std::uint8_t>(y < 30 ? 255 : 255 - (y - 30) * 12)};
        for (int x = 0; x < sky.width; x++)
            sky.At(x, y) = colour;
    }
    // The same picture with a row of two colours, far above the rows shown, is read texel by texel.
    Picture unbanded = sky;
    unbanded.At(0, 47) = {0, 0, 0, 255};
    const auto renderer = Get<SpriteRenderer>("Sky");
    const auto show = [&](const Picture& picture) {
        renderer->sprite = Sprite::Create(Texture::FromPicture(picture));
        renderer->sprite->rect = {0, 5, 4, 35};
        return Rendering::Screenshot();
    };
    const Picture read = show(unbanded);
    ASSERT_EQ(Rendering::Statistics().triangles, 2 + 2);
    const Picture banded = show(sky);
    // A band between rows where the colour turns, and one over the rows where it runs straight.
    EXPECT_GT(Rendering::Statistics().triangles, 2 + 2 * 15);
    EXPECT_LT(Rendering::Statistics().triangles, 2 + 2 * 30);
    int differing = 0;
    for (size_t i = 0; i < read.pixels.size(); i++) {
        const Color32 a = read.pixels[i], b = banded.pixels[i];
        differing += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 2;
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(Drawing, AShrunkenPictureShowsItsColoursMixedAndAFullSizeOneShowsThemApart) {
    Start("- {name: Stripes, SpriteRenderer: {}}");
    const auto renderer = Get<SpriteRenderer>("Stripes");
    renderer->sprite = Sprite::Create(Texture::FromPicture(Stripes()));
    renderer->size = {0.64f, 0.64f};
    const Picture full = Rendering::Screenshot();
    EXPECT_THAT(Color(full.At(100, 100)), testing::AnyOf(Shows(Color::RED), Shows(Color::BLUE)));
    EXPECT_NE(full.At(100, 100), full.At(101, 100));

    renderer->size = {0.08f, 0.08f};
    EXPECT_THAT(At(0, 0), Shows(Color{0.5f, 0, 0.5f}));
    // Squeezed across the stripes alone, it is shrunk all the same.
    renderer->size = {0.08f, 1.28f};
    EXPECT_THAT(At(0, 0), Shows(Color{0.5f, 0, 0.5f}));
}

// Two sprites of one picture are drawn together, yet each is read as its own size asks: the small one far off does not
// blur the other.
TEST_F(Drawing, ASpriteReadsItsPictureAtTheDetailOfItsOwnSizeWhateverSpriteIsDrawnWithIt) {
    Start(R"(
- {name: Near, position: [-0.4, 0, 0], SpriteRenderer: {size: [0.42, 0.42]}}
- {name: Far, position: [0.6, 0.6, 0], SpriteRenderer: {size: [0.08, 0.08]}}
)");
    const std::shared_ptr<Sprite> stripes = Sprite::Create(Texture::FromPicture(Stripes()));
    Get<SpriteRenderer>("Near")->sprite = stripes;
    const auto mostApart = [] { return MostApart(45, 75); };
    // About one and a half texels to a pixel: read among the mipmaps, every pixel would be mostly their mixture.
    const int alone = mostApart();
    EXPECT_GT(alone, 160);
    Get<SpriteRenderer>("Far")->sprite = stripes;
    EXPECT_EQ(mostApart(), alone);
    EXPECT_THAT(At(0.6f, 0.6f), Shows(Color{0.5f, 0, 0.5f}));
}

TEST_F(Drawing, AMeshOfFewTrianglesReadsItsPictureFullSizeUpToWhereASpriteWould) {
    Start(R"(
- name: Card
  MeshRenderer: {mesh: {shape: quad, size: [1, 1]}, material: {shading: unlit, smoothEdges: false}}
)");
    const std::shared_ptr<Material> material = Get<MeshRenderer>("Card")->OwnMaterial();
    material->texture = Texture::FromPicture(Stripes());
    const auto mostApart = [] { return MostApart(60, 140); };
    // About one and a half texels to a pixel across the stripes: read among the mipmaps, every pixel would be mostly
    // their mixture.
    material->textureScale = {2.4f, 1};
    EXPECT_GT(mostApart(), 160);
    // Five to a pixel: mixed.
    material->textureScale = {8, 1};
    EXPECT_LT(mostApart(), 40);
}

TEST_F(Drawing, OverlayClipsAndMasksNest) {
    Start("");
    const auto quad = [](float from, float to) {
        return std::vector<Vertex>{{{from, 0, 0}}, {{from, 200, 0}}, {{to, 200, 0}}, {{to, 0, 0}}};
    };
    Rendering::AddOverlay([&](Painter& painter) {
        painter.PushClip({0, 0, 200, 150}, Mat4(1));
        painter.PushMask({}, Mat4(1), quad(0, 120));
        painter.DrawQuads({}, Mat4(1), quad(0, 200), Color::BLUE);
        painter.PushMask({}, Mat4(1), quad(80, 200));
        painter.DrawQuads({}, Mat4(1), quad(0, 200), Color::RED);
        painter.PopMask();
        painter.PopMask();
        painter.PopClip();
        painter.DrawQuads({}, Mat4(1), quad(180, 200), Color::GREEN);
    });
    EXPECT_THAT(At(0, 0), Shows(Color::RED));
    EXPECT_THAT(At(-0.5f, 0), Shows(Color::BLUE));
    EXPECT_THAT(At(0.5f, 0), Shows(Color::BLACK));
    EXPECT_THAT(At(0, 0.8f), Shows(Color::BLACK));
    EXPECT_THAT(At(0.9f, 0.8f), Shows(Color::GREEN));
}

// Outside a view that fills only part of the screen, the screen is black, frame after frame, whatever the last frame
// laid over it there.
TEST_F(Drawing, WhatNoViewCoversIsBlackBeneathTheOverlays) {
    Start(R"(
- {name: Square, SpriteRenderer: {sprite: builtin/square, color: "#F00", size: 4}}
)");
    Camera::Main()->rect = {0, 0, 1, 0.75f};
    Camera::Main()->backgroundColor = Color::WHITE;
    bool overlaid = true;
    const int overlay = Rendering::AddOverlay([&](Painter& painter) {
        if (!overlaid) return;
        const std::vector<Vertex> top{{{0, 150, 0}}, {{0, 200, 0}}, {{200, 200, 0}}, {{200, 150, 0}}};
        painter.DrawQuads({}, Mat4(1), top, Color::BLUE);
    });
    for (const bool shown : {true, false, true, false}) {
        overlaid = shown;
        const Picture frame = Rendering::Screenshot();
        EXPECT_THAT(Color(frame.At(100, 180)), Shows(shown ? Color::BLUE : Color::BLACK));
        EXPECT_THAT(Color(frame.At(100, 50)), Shows(Color::RED));
    }
    Rendering::RemoveOverlay(overlay);
}

// The first view, over part of the screen, is wiped with all of it at once: each view still shows only its own colour
// and meshes, and the screen between them is black, frame after frame.
TEST_F(Drawing, ViewsOverPartsOfTheScreenShowTheirOwnAndBlackBetweenThem) {
    Start(R"(
- {name: Wall, MeshRenderer: {mesh: {shape: quad, size: 0.5}, material: {shading: unlit, tint: _Paint, _Paint: "#F00"}}}
- name: Upper
  position: [0, 0, -10]
  Camera: {orthographic: true, rect: [0, 0.6, 1, 0.4], backgroundColor: "#00F", depth: 1}
)");
    Camera::Main()->rect = {0, 0, 1, 0.5f};
    Camera::Main()->backgroundColor = Color::WHITE;
    for (int frame = 0; frame < 3; frame++) {
        SCOPED_TRACE(fmt::format("frame {}", frame));
        const Picture shown = Rendering::Screenshot();
        EXPECT_THAT(Color(shown.At(100, 50)), Shows(Color::RED));
        EXPECT_THAT(Color(shown.At(10, 10)), Shows(Color::WHITE));
        EXPECT_THAT(Color(shown.At(100, 110)), Shows(Color::BLACK));
        EXPECT_THAT(Color(shown.At(100, 160)), Shows(Color::RED));
        EXPECT_THAT(Color(shown.At(10, 190)), Shows(Color::BLUE));
    }
}

TEST_F(Drawing, MeshesHideWhatIsBehindThemEvenWhenMirrored) {
    Start(R"(
- name: Wall
  scale: [-1, 1, 1]
  MeshRenderer: {mesh: {shape: quad}, material: {shading: unlit, tint: _Paint, _Paint: "#F00"}}
- {name: Behind, position: [0, 0, 1], SpriteRenderer: {sprite: builtin/square, size: 2, sortingLayer: Top}}
)");
    EXPECT_THAT(At(0, 0), Shows(Color::RED));
    EXPECT_THAT(At(0.8f, 0), Shows(Color::WHITE));
    Get<Renderer>("Wall")->OwnMaterial()->SetFloat("_SliceAmount", 1);
    EXPECT_THAT(At(0, 0), Shows(Color::WHITE));
    Get<Renderer>("Wall")->OwnMaterial()->SetFloat("_SliceAmount", 0);
    harness.Find("Wall")->transform->SetEulerAngles({0, 180, 0});
    EXPECT_THAT(At(0, 0), Shows(Color::WHITE)) << "its back is not drawn";
}

// The depth is wiped only around the meshes drawn, and what lies away from them is drawn without testing it: a mesh
// that moves leaves no depth behind to hide what is drawn where it was, whether that lies partly near it now or not
// at all, and whether it is drawn in one batch with what lies near it or apart.
TEST_F(Drawing, AMeshHidesWhatIsBehindItWhereItIsNowAndNothingWhereItWas) {
    for (const std::string_view farSprite : {"builtin/square", "builtin/disc"}) {
        Start(fmt::format(R"(
- {{name: Wall, position: [-0.5, 0, 0], MeshRenderer: {{mesh: {{shape: quad, size: 0.4}}, material: {{shading: unlit, tint: _Paint, _Paint: "#F00"}}}}}}
- {{name: Near, position: [-0.5, 0, 1], SpriteRenderer: {{sprite: builtin/square, size: [0.6, 0.3], sortingLayer: Top}}}}
- {{name: Far, position: [0.5, 0.5, 1], SpriteRenderer: {{sprite: {}, size: 0.3, sortingLayer: Top}}}}
)",
                          farSprite));
        EXPECT_THAT(At(-0.5f, 0), Shows(Color::RED)) << farSprite;
        EXPECT_THAT(At(-0.75f, 0), Shows(Color::WHITE)) << farSprite;
        EXPECT_THAT(At(0.5f, 0.5f), Shows(Color::WHITE)) << farSprite;
        harness.Find("Wall")->transform->SetPosition({-0.1f, 0, 0});
        EXPECT_THAT(At(-0.25f, 0), Shows(Color::RED)) << farSprite;
        EXPECT_THAT(At(-0.5f, 0), Shows(Color::WHITE)) << farSprite << ": where the wall was";
        EXPECT_THAT(At(0.5f, 0.5f), Shows(Color::WHITE)) << farSprite;
        harness.Find("Wall")->transform->SetPosition({0.5f, 0.5f, 0});
        EXPECT_THAT(At(0.5f, 0.5f), Shows(Color::RED)) << farSprite;
        EXPECT_THAT(At(-0.25f, 0), Shows(Color::WHITE)) << farSprite << ": where the wall was";
    }
}

// A view's depth is wiped first over what its meshes reached in the frame before, whole where that was much of it, and
// a veil of sprites over the whole view is hidden only behind the meshes: shrunk to a corner, the wall leaves no depth
// behind in the frame after, nor in the ones after that, and grown again it hides the veil at once.
TEST_F(Drawing, AMeshThatShrinksOrGrowsHidesTheVeilBehindItOnlyWhereItIsInEveryFrame) {
    Start(R"(
- {name: Wall, MeshRenderer: {mesh: {shape: quad, size: 1.8}, material: {shading: unlit, tint: _Paint, _Paint: "#F00"}}}
- {name: Veil, position: [0, 0, 1], SpriteRenderer: {sprite: builtin/square, size: 2, color: "#00F", sortingLayer: Top}}
)");
    const Ref<Transform> wall = harness.Find("Wall")->transform;
    EXPECT_THAT(At(0.5f, 0.5f), Shows(Color::RED));
    EXPECT_THAT(At(0.95f, 0.95f), Shows(Color::BLUE));
    wall->SetPosition({-0.8f, -0.8f, 0});
    wall->SetLocalScale({0.1f, 0.1f, 1});
    for (int frame = 0; frame < 3; frame++) {
        EXPECT_THAT(At(-0.8f, -0.8f), Shows(Color::RED)) << frame;
        EXPECT_THAT(At(0.5f, 0.5f), Shows(Color::BLUE)) << frame << ": where the wall was";
        EXPECT_THAT(At(-0.6f, -0.8f), Shows(Color::BLUE)) << frame << ": beside the wall";
    }
    wall->SetPosition({0, 0, 0});
    wall->SetLocalScale({1, 1, 1});
    EXPECT_THAT(At(0.5f, 0.5f), Shows(Color::RED));
    EXPECT_THAT(At(0.95f, 0.95f), Shows(Color::BLUE));
}

// A view that opaque surfaces are known to cover starts from what the screen held, without a clear, but only while
// the camera shows that very view: where nothing is drawn, the last frame's colour stays until the camera moves.
TEST_F(Drawing, AViewKnownToBeCoveredStartsWithoutAClearOnlyWhileTheCameraShowsIt) {
    Start(R"(
- {name: Board, MeshRenderer: {mesh: {shape: quad, size: 2}, material: {shading: unlit, tint: _Paint, _Paint: "#F00"}}}
)");
    const Ref<Camera> camera = Camera::Main();
    EXPECT_THAT(At(0.5f, 0), Shows(Color::RED));
    harness.Find("Board")->transform->SetPosition({-1, 0, 0});
    camera->coveredView = camera->ProjectionMatrix() * camera->ViewMatrix();
    EXPECT_THAT(At(-0.5f, 0), Shows(Color::RED));
    EXPECT_THAT(At(0.5f, 0), Shows(Color::RED)) << "not cleared";
    camera->transform->SetPosition({0.01f, 0, -10});
    EXPECT_THAT(At(0.5f, 0), Shows(Color::BLACK)) << "cleared, in another view";
}

// A backdrop's plain sky over a view that its camera clears to the same colour is not drawn, as it would change no
// pixel: not while the meshes drawn before it all lie in front of it. Where a mesh lies behind it, or a sprite was
// drawn before it, it is drawn and hides them.
TEST_F(Drawing, APlainColourOverTheWholeViewThatTheClearPaintedIsLeftOutUnlessItHidesWhatWasDrawn) {
    struct Case {
        const char* what;
        float wallAt;
        const char* skyColour;
        bool withSprite;
        Color atWall;
        int draws;
    };
    // Drawn: the wall, the sprite where there is one, and the sky where it is drawn, which takes five draws: one over
    // the wall's depth and four around it.
    for (const Case& example : {Case{"a wall in front", 0, "#336699", false, Color::RED, 1},
                                Case{"a sky of another colour", 0, "#6699CC", false, Color::RED, 6},
                                Case{"a wall behind the sky", 8, "#336699", false, Color::FromHex(0x336699), 6},
                                Case{"a sprite drawn before the sky", 0, "#336699", true, Color::RED, 7}}) {
        harness.StartSceneText(fmt::format(R"(
- {{name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {{orthographic: true, backgroundColor: "#336699"}}}}
- {{name: Wall, position: [0, 0, {}], MeshRenderer: {{mesh: {{shape: quad, size: 0.4}}, material: {{shading: unlit, color: "#F00"}}}}}}
- name: Backdrop
  Canvas: {{mode: Camera, planeDistance: 15, sortingLayer: Background}}
  children:
    - {{name: Sky, Image: {{color: "{}"}}}}
- {{name: Sprite, active: {}, position: [0.6, 0.6, 0], SpriteRenderer: {{sprite: builtin/square, size: 0.3, sortingLayer: Background, sortingOrder: -1}}}}
)",
                                           example.wallAt, example.skyColour, example.withSprite));
        EXPECT_THAT(At(0, 0), Shows(example.atWall)) << example.what;
        EXPECT_THAT(At(0.6f, 0.6f), Shows(Color::FromHex(example.skyColour[1] == '3' ? 0x336699 : 0x6699CC)))
            << example.what;
        EXPECT_EQ(Rendering::Statistics().drawCalls, example.draws) << example.what;
    }
}

TEST_F(Drawing, LightsReachTheSideThatFacesThemOnTheirOwnLayers) {
    Start(R"(
- {name: Ball, MeshRenderer: {mesh: {shape: sphere, radius: 0.9, color: gray}, material: {gloss: 0, rim: 0}}}
- {name: Sun, rotation: [0, 90, 0], Light: {}, Environment: {ambient: black, groundAmbient: black}}
- {name: Lamp, position: [1.5, 0, -1], Light: {type: point, color: "#00F", range: 4, cullingMask: UI}}
)");
    EXPECT_GT(At(-0.7f, 0).r, 0.1f);
    EXPECT_THAT(At(0.7f, 0), Shows(Color::BLACK));
    Get<Light>("Lamp")->cullingMask = {};
    EXPECT_GT(At(0.7f, 0).b, 0.1f);
    EXPECT_EQ(At(0.7f, 0).r, 0);

    Environment::Current() = {.fog = true, .fogColor = Color::GREEN, .fogStart = 0, .fogEnd = 5};
    EXPECT_THAT(At(0, 0), Shows(Color::GREEN));
}

TEST_F(Drawing, FogFallsOnlyBeyondItsStartAlsoOnAMeshThatBeginsNearer) {
    // Tilted, so that its nearer end lies 18.6 units from the camera along the view and its farther end 20.4.
    Start(R"(
- {name: Slope, position: [0, 0, 9.5], rotation: [60, 0, 0], MeshRenderer: {mesh: {shape: quad, size: 2},
                                                                    material: {shading: unlit, color: "#F00"}}}
- {name: Near, position: [0.7, 0, 5], MeshRenderer: {mesh: {shape: quad, size: 0.4},
                                                    material: {shading: unlit, color: "#F00"}}}
)");
    Environment::Current() = {.fog = true, .fogColor = Color::GREEN, .fogStart = 20, .fogEnd = 20.5f};
    const Color top = At(0, 0.45f), bottom = At(0, -0.45f);
    EXPECT_GT(std::max(top.g, bottom.g), 0.5f) << "the far end is in the fog";
    EXPECT_EQ(std::min(top.g, bottom.g), 0) << "the near end is not";
    EXPECT_THAT(At(0.7f, 0), Shows(Color::RED));
    Environment::Current().fogStart = 10;
    Environment::Current().fogEnd = 30;
    EXPECT_THAT(At(0.7f, 0), Shows(Color{0.75f, 0.25f, 0}));
}

TEST_F(Drawing, ShadowsAndSmoothEdgesGoWithTheQualityLevel) {
    Start(R"(
- {name: Wall, position: [0, 0, 1], MeshRenderer: {mesh: {shape: quad, size: 2}}}
- {name: Ball, position: [-0.5, 0, 0], MeshRenderer: {mesh: {shape: sphere, radius: 0.3, color: black},
                                                      material: {shading: unlit}}}
- {name: Sun, rotation: [0, 45, 0], Light: {shadows: true}}
)");
    const auto shadesAroundBall = [] {
        std::set<int> shades;
        for (const Color32 pixel : Rendering::Screenshot().Cropped(10, 60, 40, 80).pixels) {
            shades.insert(pixel.g / 32);
        }
        return shades.size();
    };
    for (const int level : {3, 2}) {
        Quality::SetLevel(level);
        EXPECT_LT(At(0.5f, 0).g, At(0.5f, 0.6f).g - 0.1f) << Quality::Current().name;
        EXPECT_GT(shadesAroundBall(), 3u) << Quality::Current().name;
    }
    Quality::SetLevel(0);
    EXPECT_THAT(At(0.5f, 0), Shows(At(0.5f, 0.6f)));
    EXPECT_EQ(shadesAroundBall(), 2u);
}

TEST_F(Drawing, GroundWhereNoShadowCanFallIsDrawnWithoutLookingAndShowsTheSame) {
    // The same flat ground as two triangles, which look shadows up all over, and as a fine grid, whose triangles
    // beyond every caster's shadow are drawn without looking; and the grid once more under a figure and a post that
    // throw no shadow. The figure stands in front on the left, the post far away on the right.
    const auto scene = [](int rows, bool shadows) {
        std::vector<std::string> heights(rows, fmt::format("[{}]", fmt::join(std::vector<int>(rows, 0), ", ")));
        return fmt::format(R"(
- {{name: Camera, tag: MainCamera, position: [0, 4, -5], rotation: [40, 0, 0], Camera: {{fieldOfView: 50}}}}
- {{name: Sun, rotation: [50, 30, 0], Light: {{shadows: true}}}}
- name: Ground
  MeshRenderer: {{mesh: {{shape: heightField, heights: [{}], smooth: false, size: [12, 1, 8]}}, castShadows: false}}
- {{name: Figure, position: [-1.6, 0.4, -1], MeshRenderer: {{mesh: {{shape: sphere, radius: 0.35}}, castShadows: {}}}}}
- {{name: Post, position: [2, 0.5, 1], MeshRenderer: {{mesh: {{shape: box, size: [0.3, 1, 0.3]}}, castShadows: {}}}}}
)",
                           fmt::join(heights, ", "), shadows, shadows);
    };
    struct Look {
        int rows;
        bool shadows;
        std::vector<Picture> pictures{};
        int drawCalls = 0;
    };
    Look looks[] = {{2, true}, {24, true}, {24, false}};
    Quality::SetLevel(2);
    for (Look& look : looks) {
        harness.StartSceneText(scene(look.rows, look.shadows));
        harness.Step();
        look.pictures.push_back(Rendering::Screenshot());
        look.drawCalls = Rendering::Statistics().drawCalls;
        // The figure's shadow moves onto ground that lay beyond it.
        harness.Find("Figure")->transform->SetPosition({0.5f, 0.4f, 0});
        harness.Step();
        look.pictures.push_back(Rendering::Screenshot());
        // Held still for a while, and back where it stood.
        harness.Run(3);
        harness.Find("Figure")->transform->SetPosition({-1.6f, 0.4f, -1});
        harness.Step();
        look.pictures.push_back(Rendering::Screenshot());
    }
    Quality::SetLevel(0);
    // The grid's ground takes one draw with look-ups and one without; the two triangles take one for each run of the
    // screen's squares, with look-ups where a caster may shade them or without.
    EXPECT_GT(looks[0].drawCalls, looks[1].drawCalls);
    for (size_t shot = 0; shot < 2; shot++) {
        // Both triangulations of a flat ground interpolate the same places, within rounding.
        EXPECT_LE(Differences(looks[0].pictures[shot], looks[1].pictures[shot]).second, 1) << shot;
        EXPECT_GT(Differences(looks[1].pictures[shot], looks[2].pictures[shot]).first, 100) << shot << ": no shadows";
    }
    EXPECT_GT(Differences(looks[1].pictures[0], looks[1].pictures[1]).first, 100) << "the figure's shadow did not move";
    for (const Look& look : looks)
        EXPECT_EQ(Differences(look.pictures[0], look.pictures[2]).first, 0) << look.rows << ": not as it stood before";
}

/// Makes the casters of a map of 64 texels reach only the square `cell` along both ways, at a depth of 0.5.
void CastOnlyOnSquare(gpu::Shadows& shadows, int cell) {
    shadows.size = 64;
    const int cells = shadows.size / gpu::Shadows::CELL;
    shadows.castUpTo.resize(static_cast<size_t>(cells * cells));
    shadows.nearest.assign(static_cast<size_t>(cells * cells), Math::INFINITE);
    for (int y = 0; y < cells; y++)
        for (int x = 0; x < cells; x++)
            shadows.castUpTo[static_cast<size_t>(y * cells + x)] = x >= cell && y == cell;
    shadows.nearest[static_cast<size_t>(cell * cells + cell)] = 0.5f;
}

TEST(ShadowLookUps, ATriangleIsLookedUpOnlyWhereASquareThatACasterReachesLiesNearItselfAndNearerTheLight) {
    // Texels 32 to 36 both ways.
    gpu::Shadows shadows;
    CastOnlyOnSquare(shadows, 32 / gpu::Shadows::CELL);
    struct Case {
        Vec2 a, b, c;
        float reach;
        float deepest;
        bool shaded;
    };
    const Case cases[] = {
        {{10, 10}, {30, 10}, {10, 30}, 1.5f, 1, false},    // far from it
        {{16, 16}, {40, 16}, {16, 40}, 1.5f, 1, false},    // its box holds the square; its long side passes 5.7 texels
                                                           // short
        {{16, 40}, {40, 16}, {16, 16}, 1.5f, 1, false},    // the same, its corners turning the other way
        {{16, 16}, {40, 16}, {16, 40}, 4.0f, 1, true},     // reaching that far
        {{40, 40}, {16, 40}, {40, 16}, 1.5f, 1, true},     // the other half of the box, over the square
        {{30, 30}, {31, 31}, {32, 32}, 0.0f, 1, true},     // no area: as its box
        {{40, 40}, {16, 40}, {40, 16}, 1.5f, 0.5f, false}, // over the square, but no deeper than what is cast there
        {{40, 40}, {16, 40}, {40, 16}, 1.5f, 0.51f, true}, // a little deeper
    };
    for (const Case& test : cases) {
        EXPECT_EQ(shadows.MayShade(test.a, test.b, test.c, test.reach, test.deepest), test.shaded)
            << test.a.x << "," << test.a.y << " " << test.b.x << "," << test.b.y << " reach " << test.reach
            << " deepest " << test.deepest;
    }
}

TEST(ShadowLookUps, TrianglesNearWhereACasterMovedAreSortedAgain) {
    // A map whose texels are units of the world and whose caster reaches one square; and two triangles at a depth
    // of 0.8, one near each corner of the map.
    const auto castAt = [](int cell, std::uint64_t generation, Rect changed) {
        gpu::Shadows shadows{.worldToMap = Math::TRS(Vec3(0), Math::NO_ROTATION, Vec3(1.0f / 64, 1.0f / 64, 1)),
                             .generation = generation,
                             .changed = changed,
                             .changedAll = generation == 1};
        CastOnlyOnSquare(shadows, cell);
        return shadows;
    };
    Mesh mesh;
    mesh.vertices = {{6, 6, 0.8f}, {14, 6, 0.8f}, {6, 14, 0.8f}, {44, 44, 0.8f}, {52, 44, 0.8f}, {44, 52, 0.8f}};
    mesh.triangles = {0, 1, 2, 3, 4, 5};
    mesh.Changed();
    const std::pair<int, int> runs[] = {{0, 6}};
    const std::vector<std::uint32_t> near = {0, 1, 2}, far = {3, 4, 5};
    const auto sides = [&](gpu::ShadowMap& map, const gpu::Shadows& shadows) {
        const auto [plain, shaded] = map.SortTriangles(shadows, mesh, Mat4(1), runs, 1.5f);
        return std::pair{std::vector(plain.begin(), plain.end()), std::vector(shaded.begin(), shaded.end())};
    };
    gpu::ShadowMap map;
    EXPECT_EQ(sides(map, castAt(2, 1, {})), std::pair(far, near));
    // The caster moves a little within its square: nothing changes side.
    EXPECT_EQ(sides(map, castAt(2, 2, {8, 8, 4, 4})), std::pair(far, near));
    // It moves under the other triangle.
    EXPECT_EQ(sides(map, castAt(12, 3, {8, 8, 44, 44})), std::pair(near, far));
}

TEST(ShadowLookUps, AFlatMeshsSquaresAreEachDrawnOnceLookedUpWhereTheyMayBeShadedInFewerDrawsTheMoreADrawCosts) {
    // Rows from the top: S may be shaded, L lit, . where the mesh is not. Each square holds 100 pixels.
    struct Case {
        std::vector<std::string> grid;
        float drawCost;
        int draws;
        int litLookedUp;
    };
    const Case cases[] = {
        // Without a shade, one draw without look-ups, and none where the mesh is not.
        {{"LLLL", "LLLL"}, 1, 1, 0},
        {{"LL..", "LL.."}, 1, 1, 0},
        // Cheap draws spare every look-up of a lit square; a gap where the mesh is not is joined to its neighbours.
        {{"LSLS", "LSLS"}, 1, 4, 0},
        {{"S.S.", "LLLL"}, 1, 2, 0},
        // Gaps of few pixels between shaded squares are looked up with them, at the row's ends fewer still.
        {{"SLSLL", "SLSLL"}, 60, 2, 2},
        {{"SLSLL", "LLLLL"}, 250, 2, 3},
        // Where one draw that looks up all over costs as little, none.
        {{"SLLLLLL", "LLLLLLL"}, 1000, 0, 0},
        {{"SSSS", "SSSS"}, 1, 0, 0},
    };
    for (const Case& test : cases) {
        const auto columns = static_cast<int>(test.grid.front().size());
        std::vector<gpu::SquareShade> squares;
        for (auto row = test.grid.rbegin(); row != test.grid.rend(); row++) {
            for (const char square : *row)
                squares.push_back(square == 'S'   ? gpu::SquareShade::MayBeShaded
                                  : square == 'L' ? gpu::SquareShade::Lit
                                                  : gpu::SquareShade::Empty);
        }
        const std::vector<float> pixels(squares.size(), 100);
        const std::vector<gpu::SquaresDraw> draws = gpu::ChooseSquaresDraws(squares, pixels, columns, test.drawCost);
        const std::string name = fmt::format("{} at {}", fmt::join(test.grid, "/"), test.drawCost);
        EXPECT_EQ(std::ssize(draws), test.draws) << name;
        if (draws.empty()) continue;
        std::vector<int> times(squares.size()), lookedUp(squares.size());
        for (const gpu::SquaresDraw& draw : draws) {
            for (int y = draw.y0; y < draw.y1; y++) {
                for (int x = draw.x0; x < draw.x1; x++) {
                    times[static_cast<size_t>(y * columns + x)]++;
                    lookedUp[static_cast<size_t>(y * columns + x)] += draw.looksUp;
                }
            }
        }
        int litLookedUp = 0;
        for (size_t square = 0; square < squares.size(); square++) {
            if (squares[square] == gpu::SquareShade::Empty) {
                EXPECT_LE(times[square], 1) << name << ", square " << square;
                continue;
            }
            EXPECT_EQ(times[square], 1) << name << ", square " << square;
            if (squares[square] == gpu::SquareShade::MayBeShaded) EXPECT_TRUE(lookedUp[square]) << name << square;
            litLookedUp += squares[square] == gpu::SquareShade::Lit && lookedUp[square];
        }
        EXPECT_EQ(litLookedUp, test.litLookedUp) << name;
    }
}

TEST_F(Drawing, AWallSeenAslantFromTheSunMayShadeOnlyAlongItselfNotAllOverItsBoxInTheMap) {
    // A long thin wall turned across the sun's rays lies along a diagonal of its box in the shadow map: the ground
    // whose look-ups fall in a far corner of that box takes no shadow, and is known to take none.
    Start(R"(
- {name: Camera, tag: MainCamera, position: [0, 8, -10], rotation: [40, 0, 0], Camera: {fieldOfView: 50}}
- {name: Sun, rotation: [50, 0, 0], Light: {shadows: true}}
- {name: Ground, MeshRenderer: {mesh: {shape: plane, size: [30, 1, 30]}, castShadows: false}}
- {name: Wall, position: [0, 1, 0], rotation: [0, 45, 0], MeshRenderer: {mesh: {shape: box, size: [0.2, 2, 12]}}}
)");
    Quality::SetLevel(2);
    harness.Step();
    const gpu::Shadows* shadows = gpu::Device::Instance().shadowMap.Draw(*Camera::Main());
    Quality::SetLevel(0);
    ASSERT_TRUE(shadows);
    const auto inMap = [&](Vec3 place) {
        const Vec4 texel = shadows->worldToMap * Vec4(place, 1);
        return Vec2(texel) * static_cast<float>(shadows->size);
    };
    // The wall's ends, at its top, and a corner of their box away from them.
    const float along = 6 / std::sqrt(2.0f);
    const Vec2 one = inMap({along, 2, along}), other = inMap({-along, 2, -along});
    const auto around = [](Vec2 texel) { return Rect::FromMinMax(texel - 2.0f, texel + 2.0f); };
    EXPECT_TRUE(shadows->MayShade(around((one + other) / 2.0f)));
    EXPECT_FALSE(shadows->MayShade(around({one.x, other.y})));
    EXPECT_FALSE(shadows->MayShade(around({other.x, one.y})));
}

TEST_F(Drawing, GroundOverWhatIsSunkInItShowsTheSameWhereverItIsLookedUp) {
    // Flat ground over a ball sunk wholly beneath it and a bush sunk to half its height: the light meets the ground
    // before it meets what lies under it, so the fine grid, which looks up only where a shadow may fall, takes no
    // look-up over the ball nor on the sun's side of the bush, and shows what two triangles that look up all over show.
    const auto scene = [](int rows, bool bush) {
        std::vector<std::string> heights(rows, fmt::format("[{}]", fmt::join(std::vector<int>(rows, 0), ", ")));
        return fmt::format(
            R"(
- {{name: Camera, tag: MainCamera, position: [0, 4, -5], rotation: [40, 0, 0], Camera: {{fieldOfView: 50}}}}
- {{name: Sun, rotation: [50, 30, 0], Light: {{shadows: true}}}}
- name: Ground
  MeshRenderer: {{mesh: {{shape: heightField, heights: [{}], smooth: false, size: [12, 1, 8]}}, castShadows: false}}
- {{name: Ball, position: [-1.6, -1, -1], MeshRenderer: {{mesh: {{shape: sphere, radius: 0.35}}}}}}
{}
)",
            fmt::join(heights, ", "),
            bush ? "- {name: Bush, position: [1, 0, 0], MeshRenderer: {mesh: {shape: sphere, radius: 0.5}}}" : "");
    };
    Quality::SetLevel(2);
    std::vector<Picture> pictures;
    for (const auto [rows, bush] : {std::pair{2, true}, {24, true}, {24, false}}) {
        harness.StartSceneText(scene(rows, bush));
        harness.Step();
        pictures.push_back(Rendering::Screenshot());
    }
    Quality::SetLevel(0);
    // Both triangulations of a flat ground interpolate the same places, within rounding.
    EXPECT_LE(Differences(pictures[0], pictures[1]).second, 1);
    EXPECT_GT(Differences(pictures[1], pictures[2]).first, 100) << "no bush and its shadow";
}

TEST_F(Drawing, TheSideOfACasterThatFacesTheSunTakesTheShadowOfWhatStandsOverIt) {
    // A fine ball, which is looked up triangle by triangle, under the noon sun and a board above the view.
    Start(R"(
- {name: Ball, MeshRenderer: {mesh: {shape: sphere, radius: 0.9, segments: 64}}}
- {name: Board, position: [0, 1.6, 0], MeshRenderer: {mesh: {shape: box, size: [0.6, 0.1, 2]}}}
- {name: Sun, rotation: [90, 0, 0], Light: {shadows: true, shadowStrength: 1}}
)");
    Quality::SetLevel(2);
    const Color under = At(0, 0.85f), beside = At(0.7f, 0.3f);
    harness.Find("Board")->SetActive(false);
    harness.Step();
    EXPECT_GT(At(0, 0.85f).g, under.g + 0.1f) << "the board's shadow on the top of the ball";
    EXPECT_THAT(At(0.7f, 0.3f), Shows(beside));
    Quality::SetLevel(0);
}

TEST_F(Drawing, AFlatMattePictureLitAtItsCornersLooksAsLitAtEveryPixelInSunAndInShadow) {
    // A table of many colours under a ball's shadow, matte and without a rim, so that its light is the same all over
    // and its corners carry it; and the same table with a gloss too faint to see, which is lit at every pixel. The
    // shade still deepens each colour of the picture as its own. The picture's colours run up and back each way, so
    // that a read a hair's breadth either side of where it repeats finds about the same colour; the table's edges are
    // not smoothed, as the filter's threshold would make a step of rounding into several.
    Picture colours(16, 16);
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 16; x++) {
            const int across = std::min(x, 15 - x), down = std::min(y, 15 - y);
            colours.At(x, y) =
                Color32{static_cast<std::uint8_t>(32 * across), static_cast<std::uint8_t>(255 - 32 * down),
                        static_cast<std::uint8_t>(96 + 16 * ((across + down) % 8)), 255};
        }
    }
    const std::shared_ptr<Texture> picture = Texture::FromPicture(colours);
    Quality::SetLevel(2);
    std::vector<Picture> pictures;
    for (const float gloss : {0.0f, 1e-4f}) {
        Start(fmt::format(R"(
- {{name: Camera, tag: MainCamera, position: [0, 4, -4], rotation: [45, 0, 0], Camera: {{fieldOfView: 50}}}}
- {{name: Sun, rotation: [55, -30, 0], Light: {{shadows: true, shadowStrength: 0.7}}}}
- name: Table
  MeshRenderer:
    mesh: {{shape: plane, size: [6, 1, 6]}}
    castShadows: false
    material: {{gloss: {}, rim: 0, textureScale: [3, 3], smoothEdges: false}}
- {{name: Ball, position: [0, 0.6, 0], MeshRenderer: {{mesh: {{shape: sphere, radius: 0.5}}}}}}
)",
                          gloss));
        Get<MeshRenderer>("Table")->OwnMaterial()->texture = picture;
        Rendering::DrawFrame();
        pictures.push_back(Rendering::Screenshot());
        harness.Find("Ball")->SetActive(false);
        Rendering::DrawFrame();
        pictures.push_back(Rendering::Screenshot());
    }
    Quality::SetLevel(0);
    EXPECT_GT(Differences(pictures[0], pictures[1]).first, 500) << "no shadow of the ball";
    EXPECT_LE(Differences(pictures[0], pictures[2]).second, 1) << "with the ball";
    EXPECT_LE(Differences(pictures[1], pictures[3]).second, 1) << "without the ball";
}

TEST_F(Drawing, ALargeFlatQuadLooksItsShadowsUpOnlyInTheSquaresACasterMayShadeAndLooksAsGroundOfSortedTriangles) {
    // A ball's shadow on a sheet of two triangles, which is drawn in runs of the screen's squares, with the shadows'
    // look-up only where the ball may shade it; and on ground of 512 triangles, whose triangles are sorted by where a
    // shadow may fall. Both look as if they looked up at every pixel, so they look the same; without the ball the
    // sheet is drawn in one draw.
    std::string row = "[0", heights;
    for (int corner = 1; corner <= 16; corner++)
        row += ", 0";
    row += "]";
    for (int rows = 0; rows <= 16; rows++)
        heights += (rows ? ", " : "") + row;
    Quality::SetLevel(2);
    std::vector<Picture> pictures;
    std::vector<int> draws;
    for (const std::string& mesh : {std::string("{shape: plane, size: [6, 1, 6]}"),
                                    fmt::format("{{shape: heightField, size: [6, 1, 6], heights: [{}]}}", heights)}) {
        Start(fmt::format(R"(
- {{name: Camera, tag: MainCamera, position: [0, 4, -4], rotation: [45, 0, 0], Camera: {{fieldOfView: 50}}}}
- {{name: Sun, rotation: [55, -30, 0], Light: {{shadows: true, shadowStrength: 0.7}}}}
- name: Ground
  MeshRenderer: {{mesh: {}, castShadows: false, material: {{color: "#7CC96B", gloss: 0, rim: 0, smoothEdges: false}}}}
- {{name: Ball, position: [-0.4, 0.6, 0.3], MeshRenderer: {{mesh: {{shape: sphere, radius: 0.4}}}}}}
)",
                          mesh));
        Rendering::DrawFrame();
        pictures.push_back(Rendering::Screenshot());
        draws.push_back(Rendering::Statistics().drawCalls);
        harness.Find("Ball")->SetActive(false);
        Rendering::DrawFrame();
        pictures.push_back(Rendering::Screenshot());
        draws.back() -= Rendering::Statistics().drawCalls;
    }
    Quality::SetLevel(0);
    EXPECT_GT(Differences(pictures[0], pictures[1]).first, 200) << "no shadow of the ball";
    EXPECT_LE(Differences(pictures[0], pictures[2]).second, 1) << "with the ball";
    EXPECT_LE(Differences(pictures[1], pictures[3]).second, 1) << "without the ball";
    EXPECT_GT(draws[0], draws[1]) << "the sheet in runs of squares, the ground in two lists";
}

TEST_F(Drawing, AMeshOfManyTrianglesForItsPixelsLooksItsShadowsUpInOneDrawAndShowsThemAsSortedTriangles) {
    // A ball under the noon sun, its top in the shadow of a board above the view: with 4,096 triangles over its 180 px
    // it is drawn in one draw that looks up at every pixel, with 576 in two, its triangles sorted by where a shadow
    // may fall; the shadow map takes the same draws for both. Either way the board shades its top and nothing else.
    Quality::SetLevel(2);
    std::map<int, int> draws;
    for (const int segments : {64, 24}) {
        Start(fmt::format(R"(
- {{name: Ball, MeshRenderer: {{mesh: {{shape: sphere, radius: 0.9, segments: {}}}}}}}
- {{name: Board, position: [0, 1.6, 0], MeshRenderer: {{mesh: {{shape: box, size: [0.6, 0.1, 2]}}}}}}
- {{name: Sun, rotation: [90, 0, 0], Light: {{shadows: true, shadowStrength: 1}}}}
)",
                          segments));
        Get<MeshRenderer>("Ball")->OwnMesh()->Changed(); // an edited mesh keeps all its segments
        Rendering::DrawFrame();
        draws[segments] = Rendering::Statistics().drawCalls;
        const Color under = At(0, 0.85f), beside = At(0.7f, 0.3f);
        harness.Find("Board")->SetActive(false);
        harness.Step();
        EXPECT_GT(At(0, 0.85f).g, under.g + 0.1f) << segments << ": the board's shadow on the top of the ball";
        EXPECT_THAT(At(0.7f, 0.3f), Shows(beside)) << segments;
    }
    Quality::SetLevel(0);
    EXPECT_EQ(draws[64] + 1, draws[24]);
}

TEST_F(Drawing, AShadeLaidOverTheGroundLooksAsADiscDrawnOverItAndIsDrawnAnewWhereItMoves) {
    // Seen from above: ground of 3,200 triangles that takes shadows and throws none, a post standing on it, and over
    // both a shade, once drawn as a see-through disc lying on the ground and once laid over the ground. The disc's
    // rim is not smoothed, as that of a shade too faint for the edge filter is not.
    std::string row = "[0";
    for (int corner = 1; corner <= 40; corner++)
        row += ", 0";
    row += "]";
    std::string heights = row;
    for (int rows = 1; rows <= 40; rows++)
        heights += ", " + row;
    const auto scene = [&](bool laid) {
        return fmt::format(R"(
- {{name: Camera, tag: MainCamera, position: [0, 10, 0], rotation: [90, 0, 0],
   Camera: {{orthographic: true, backgroundColor: black}}}}
- {{name: Ground, MeshRenderer: {{castShadows: false, material: {{lightPerVertex: true, gloss: 0, rim: 0, smoothEdges: false}},
   mesh: {{shape: heightField, size: [2.4, 1, 2.4], color: "#7CC96B", heights: [{}]}}}}}}
- {{name: Post, position: [0.2, 0.15, 0.1], MeshRenderer: {{mesh: {{shape: box, size: 0.2}}}}}}
- {{name: Shade, position: [-0.1, 0.01, 0.1], MeshRenderer: {{castShadows: false, receiveShadows: false, color: ink 0.4,
   material: {{shading: unlit, blend: alpha, smoothEdges: false, shadesGround: {}}},
   mesh: {{shape: lathe, points: [[0.4, 0], [0, 0]], segments: 96, scale: [1.5, 1, 1]}}}}}}
)",
                           heights, laid);
    };
    Start(scene(false));
    const Picture drawn = Rendering::Screenshot();
    Start(scene(true));
    const Picture laid = Rendering::Screenshot();
    // The same but for some pixels along the rim (about 320 round), where the disc's sides run inside the ellipse.
    EXPECT_LT(Differences(drawn, laid).first, 150);
    const Color under = At(-0.4f, 0.1f), post = At(0.2f, 0.1f), beside = At(-0.4f, -0.7f);
    EXPECT_THAT(At(0.6f, 0.1f), Shows(beside)) << "beyond its rim";
    const Ref<SceneObject> shade = harness.Find("Shade");
    shade->SetActive(false);
    harness.Step();
    EXPECT_LT(under.g, At(-0.4f, 0.1f).g - 0.05f) << "the shade darkens the ground";
    EXPECT_THAT(post, Shows(At(0.2f, 0.1f))) << "but not what stands on it";
    EXPECT_THAT(beside, Shows(At(-0.4f, -0.7f)));
    shade->SetActive(true);

    // Drawn only where the frame changed, as a window draws it at rest, the ground under it follows its moves.
    PictureProbe probe;
    Rendering::DrawFrame();
    probe.Measure(Time::realTime);
    probe.Keep(Time::realTime);
    int drawnInParts = 0;
    for (int step = 1; step <= 6; step++) {
        shade->transform->SetPosition({-0.1f + 0.03f * static_cast<float>(step), 0.01f, 0.1f});
        harness.Step();
        const PictureChange change = probe.Measure(Time::realTime);
        if (change.areas.empty()) continue;
        drawnInParts++;
        Rendering::DrawFrame(change.areas);
        probe.Keep(Time::realTime);
        const Picture inParts = Rendering::LastFrame();
        Rendering::DrawFrame();
        EXPECT_EQ(Differences(inParts, Rendering::LastFrame()).first, 0) << step;
    }
    EXPECT_GE(drawnInParts, 2);
    EXPECT_LT(At(0.6f, 0.1f).g, beside.g - 0.05f) << "the shade moved";
}

TEST_F(Drawing, APartDrawnAnewTakesOnlyTheTrianglesOfALargeMeshThatReachIntoItAndShowsTheWholeFramesPicture) {
    Start(R"(
- {name: Ball, MeshRenderer: {mesh: {shape: sphere, radius: 0.9, segments: 64}, material: {gloss: 0.5}}}
- {name: Sun, rotation: [30, 45, 0], Light: {shadows: true}}
- {name: Mark, position: [0.7, 0.7, -1], SpriteRenderer: {sprite: builtin/disc, size: 0.1, color: "#F2C14E"}}
)");
    Get<MeshRenderer>("Ball")->OwnMesh()->Changed(); // an edited mesh keeps all its segments, however small it is
    for (const int level : {0, 2}) {
        Quality::SetLevel(level);
        harness.Find("Mark")->transform->SetPosition({0.7f, 0.7f, -1});
        Rendering::DrawFrame();
        const int wholeTriangles = Rendering::Statistics().triangles;
        // The mark moves within the ball's box, beside the ball's outline.
        harness.Find("Mark")->transform->SetPosition({0.74f, 0.72f, -1});
        const Rect part{155, 155, 30, 30};
        Rendering::DrawFrame(std::span(&part, 1));
        const int partTriangles = Rendering::Statistics().triangles;
        const Picture inParts = Rendering::LastFrame();
        Rendering::DrawFrame();
        const Picture whole = Rendering::LastFrame();
        // Where the edge filter meets the pixels kept from the last frame, along the part's own edge, it may differ.
        EXPECT_TRUE(inParts.Cropped(156, 156, 28, 28).pixels == whole.Cropped(156, 156, 28, 28).pixels)
            << Quality::Current().name;
        if (level == 0) EXPECT_TRUE(inParts.pixels == whole.pixels);
        EXPECT_GT(wholeTriangles, 3000) << Quality::Current().name;
        EXPECT_LT(partTriangles, wholeTriangles / 4) << Quality::Current().name;
    }
}

TEST_F(Drawing, PartsDrawnAnewTogetherEachShowTheWholeFramesPictureAndLeaveThePixelsBetweenThemAsTheyWere) {
    // A see-through bar crosses both parts, where the ball's outline passes through them too.
    Start(R"(
- {name: Ball, MeshRenderer: {mesh: {shape: sphere, radius: 0.9, segments: 64}, material: {gloss: 0.5}}}
- {name: Sun, rotation: [30, 45, 0], Light: {shadows: true}}
- {name: Bar, position: [0, 0, -1.5], rotation: [0, 0, 45],
   SpriteRenderer: {sprite: builtin/square, size: [3, 0.08], color: "#FFFFFF80"}}
- {name: Top, position: [0.7, 0.7, -1], SpriteRenderer: {sprite: builtin/disc, size: 0.1, color: "#F2C14E"}}
- {name: Bottom, position: [-0.7, -0.7, -1], SpriteRenderer: {sprite: builtin/disc, size: 0.1, color: "#7B5EA7"}}
)");
    Get<MeshRenderer>("Ball")->OwnMesh()->Changed();
    const Rect parts[] = {{155, 155, 30, 30}, {15, 15, 30, 30}};
    const auto inAPart = [&](int x, int y) {
        return std::ranges::any_of(parts, [&](const Rect& part) { return part.Contains(Vec2(x, y) + 0.5f); });
    };
    for (const int level : {0, 2}) {
        Quality::SetLevel(level);
        harness.Find("Top")->transform->SetPosition({0.7f, 0.7f, -1});
        harness.Find("Bottom")->transform->SetPosition({-0.7f, -0.7f, -1});
        Rendering::DrawFrame();
        const Picture before = Rendering::LastFrame();
        const int wholeTriangles = Rendering::Statistics().triangles;
        harness.Find("Top")->transform->SetPosition({0.74f, 0.72f, -1});
        harness.Find("Bottom")->transform->SetPosition({-0.74f, -0.72f, -1});
        Rendering::DrawFrame(parts);
        const int partTriangles = Rendering::Statistics().triangles;
        const Picture inParts = Rendering::LastFrame();
        Rendering::DrawFrame();
        const Picture whole = Rendering::LastFrame();
        for (const Rect& part : parts) {
            // Where the edge filter meets the pixels kept from the last frame, along the part's own edge, it may
            // differ.
            const int margin = level == 0 ? 0 : 1;
            EXPECT_TRUE(Within(inParts, part, margin) == Within(whole, part, margin))
                << Quality::Current().name << " " << part.x;
            EXPECT_FALSE(Within(inParts, part, margin) == Within(before, part, margin))
                << "the marks moved within " << part.x;
        }
        int kept = 0, between = 0;
        for (int y = 0; y < inParts.height; y++)
            for (int x = 0; x < inParts.width; x++) {
                if (inAPart(x, y)) continue;
                between++;
                kept += inParts.At(x, y) == before.At(x, y);
            }
        EXPECT_EQ(kept, between) << Quality::Current().name;
        EXPECT_LT(partTriangles, wholeTriangles / 2) << Quality::Current().name;
    }
}

TEST_F(Drawing, APartDrawnAnewSendsEachDrawAsFewTimesAsItsDepthAllowsAndShowsTheWholeFramesPicture) {
    // The bar is tested against the ball's depth over the ball's box and drawn untested in strips beside it: a part
    // within the box takes the bar once, tested, and a part beside the box, across two strips, once untested.
    Start(R"(
- {name: Ball, MeshRenderer: {mesh: {shape: sphere, radius: 0.15, segments: 32}, material: {gloss: 0.5}}}
- {name: Sun, rotation: [30, 45, 0], Light: {}}
- {name: Bar, position: [0, 0, -1.5], rotation: [0, 0, 45],
   SpriteRenderer: {sprite: builtin/square, size: [3, 0.08], color: "#FFFFFF80"}}
)");
    const Rect within{92, 92, 16, 16}, beside{60, 60, 20, 30};
    const Rect both[] = {within, beside};
    const struct {
        std::span<const Rect> parts;
        int draws;
        const char* what;
    } cases[] = {
        {std::span(&within, 1), 2, "the ball and the bar over it, once each"},
        {both, 3, "and the bar beside the ball once more"},
    };
    Quality::SetLevel(0);
    for (const auto& example : cases) {
        Rendering::DrawFrame();
        const int wholeDraws = Rendering::Statistics().drawCalls;
        Rendering::DrawFrame(example.parts);
        const int partDraws = Rendering::Statistics().drawCalls;
        const Picture inParts = Rendering::LastFrame();
        Rendering::DrawFrame();
        EXPECT_TRUE(inParts.pixels == Rendering::LastFrame().pixels) << example.what;
        EXPECT_EQ(partDraws, example.draws) << example.what << ", of " << wholeDraws;
    }
}

// The parts of a frame are bands of the screen, which a figure may reach across; side by side, they fill a box.
TEST_F(Drawing, AMeshAcrossPartsThatFillABoxTogetherIsSentOnceAndShowsTheWholeFramesPictureInEach) {
    Start(R"(
- {name: Ball, MeshRenderer: {mesh: {shape: sphere, radius: 0.4, segments: 12}, material: {gloss: 0.5}}}
- {name: Sun, rotation: [30, 45, 0], Light: {}}
)");
    Get<MeshRenderer>("Ball")->OwnMesh()->Changed();
    const Rect sideBySide[] = {{40, 40, 120, 60}, {40, 100, 120, 60}};
    const Rect apart[] = {{40, 40, 120, 50}, {40, 110, 120, 50}};
    const std::pair<std::span<const Rect>, int> cases[] = {{sideBySide, 1}, {apart, 2}};
    for (const int level : {0, 2}) {
        Quality::SetLevel(level);
        Rendering::DrawFrame();
        const Picture whole = Rendering::LastFrame();
        const int ballTriangles = Rendering::Statistics().triangles;
        for (const auto& [parts, sends] : cases) {
            Rendering::DrawFrame(parts);
            EXPECT_EQ(Rendering::Statistics().triangles, sends * ballTriangles) << Quality::Current().name;
            const Picture inParts = Rendering::LastFrame();
            // Where the edge filter meets the pixels kept from the last frame, along the parts' outer edges, it may
            // differ; so it may within its reach of the gap between parts apart, where the ball's outline crosses it.
            if (level != 0 && sends > 1) continue;
            for (const Rect& part : parts) {
                const int margin = level == 0 ? 0 : 1;
                EXPECT_TRUE(Within(inParts, part, margin) == Within(whole, part, margin))
                    << Quality::Current().name << " " << sends << " " << part.y;
            }
        }
    }
}

TEST_F(Drawing, APartDrawnAnewLeavesOutTheRunsOfAMeshThatLieBehindTheCameraAndShowsTheWholeFramesPicture) {
    // A long path on the ground that runs on behind the camera, which looks down along it from above, to its left.
    std::vector<std::string> points;
    for (int step = 0; step <= 50; step++)
        points.push_back(fmt::format("[0.6, 0, {}]", -40 + step));
    harness.StartSceneText(fmt::format(R"(
- {{name: Camera, tag: MainCamera, position: [0, 4, -5], rotation: [40, 0, 0], Camera: {{fieldOfView: 50}}}}
- {{name: Path, MeshRenderer: {{mesh: {{shape: tube, path: [{}], radius: 0.3, segments: 8}}, material: {{gloss: 0}}}}}}
)",
                                       fmt::join(points, ", ")));
    harness.Step();
    Get<MeshRenderer>("Path")->OwnMesh()->Changed(); // all its triangles, however far
    for (const int level : {0, 2}) {
        Quality::SetLevel(level);
        Rendering::DrawFrame();
        const Picture whole = Rendering::LastFrame();
        const int wholeTriangles = Rendering::Statistics().triangles;
        // Far to the left of the path, and then where it passes under the camera.
        const Rect beside{0, 120, 50, 50};
        Rendering::DrawFrame(std::span(&beside, 1));
        EXPECT_EQ(Rendering::Statistics().triangles, 0) << Quality::Current().name;
        const Rect under{100, 0, 100, 60};
        Rendering::DrawFrame(std::span(&under, 1));
        const int underTriangles = Rendering::Statistics().triangles;
        const Picture inParts = Rendering::LastFrame();
        EXPECT_GT(wholeTriangles, 700) << Quality::Current().name;
        EXPECT_GT(underTriangles, 0) << Quality::Current().name;
        EXPECT_LT(underTriangles, wholeTriangles) << Quality::Current().name;
        // Where the edge filter meets the pixels kept from the last frame, along the part's own edge, it may differ.
        EXPECT_TRUE(inParts.Cropped(104, 4, 92, 52).pixels == whole.Cropped(104, 4, 92, 52).pixels)
            << Quality::Current().name;
        if (level == 0) EXPECT_TRUE(inParts.pixels == whole.pixels);
    }
}

TEST_F(Drawing, TheEdgeFilterSmoothsTheOutlineOfEveryMeshButThoseOfGroundThatFillsTheView) {
    // A and B lie close, with boxes that overlap; C lies apart; D stands on a ground whose outline needs no smoothing.
    Start(R"(
- {name: Ground, position: [0.45, -0.45, 1], rotation: [0, 0, 30],
   MeshRenderer: {mesh: {shape: quad, size: 0.8}, material: {shading: unlit, color: "#33AA77", smoothEdges: false}}}
- {name: A, position: [-0.55, 0.45, 0], MeshRenderer: {mesh: {shape: sphere, radius: 0.25}, material: {shading: unlit}}}
- {name: B, position: [-0.15, 0.6, 0], MeshRenderer: {mesh: {shape: sphere, radius: 0.25}, material: {shading: unlit}}}
- {name: C, position: [-0.45, -0.4, 0], MeshRenderer: {mesh: {shape: sphere, radius: 0.2}, material: {shading: unlit}}}
- {name: D, position: [0.45, -0.45, 0], MeshRenderer: {mesh: {shape: sphere, radius: 0.12}, material: {shading: unlit}}}
)");
    // The left half of each ball's outline, and a corner of the ground, in pixels.
    struct Crop {
        std::string_view name;
        int x, y, width, height;
    };
    constexpr Crop BALLS[] = {
        {"A", 15, 115, 30, 60}, {"B", 55, 135, 30, 50}, {"C", 30, 40, 30, 40}, {"D", 128, 46, 20, 18}};
    constexpr Crop GROUND{"Ground", 150, 85, 25, 30};
    const auto shades = [](const Picture& picture, const Crop& crop) {
        std::set<int> found;
        for (const Color32 pixel : picture.Cropped(crop.x, crop.y, crop.width, crop.height).pixels) {
            found.insert(pixel.r / 16);
        }
        return found.size();
    };
    Quality::SetLevel(0);
    const Picture jagged = Rendering::Screenshot();
    Quality::SetLevel(2);
    const Picture smoothed = Rendering::Screenshot();
    for (const Crop& ball : BALLS) {
        EXPECT_EQ(shades(jagged, ball), 2u) << ball.name;
        EXPECT_GT(shades(smoothed, ball), 2u) << ball.name;
    }
    EXPECT_GT(shades(jagged, GROUND), 1u);
    EXPECT_TRUE(smoothed.Cropped(GROUND.x, GROUND.y, GROUND.width, GROUND.height).pixels ==
                jagged.Cropped(GROUND.x, GROUND.y, GROUND.width, GROUND.height).pixels);
    Quality::SetLevel(0);
}

TEST_F(Drawing, TheEdgeFilterFollowsALongThinMeshAndLeavesWhatLiesWithinItsBoxButAwayFromItAsDrawn) {
    // A thin path across the view from corner to corner, whose box is the whole view, and a tile of ground whose
    // outline needs no smoothing, well away from the path.
    std::vector<std::string> points;
    for (int step = 0; step <= 20; step++)
        points.push_back(fmt::format("[{0}, {0}, 0]", -0.9f + 0.09f * static_cast<float>(step)));
    Start(fmt::format(R"(
- {{name: Ground, position: [0.55, -0.55, 1], rotation: [0, 0, 30],
   MeshRenderer: {{mesh: {{shape: quad, size: 0.5}}, material: {{shading: unlit, color: "#33AA77", smoothEdges: false}}}}}}
- {{name: Path, MeshRenderer: {{mesh: {{shape: tube, path: [{}], radius: 0.05, segments: 8}}, material: {{shading: unlit}}}}}}
)",
                      fmt::join(points, ", ")));
    const auto shades = [](const Picture& picture, int x, int y, int size) {
        std::set<int> found;
        for (const Color32 pixel : picture.Cropped(x, y, size, size).pixels) {
            found.insert(pixel.r / 16);
        }
        return found.size();
    };
    Quality::SetLevel(0);
    const Picture jagged = Rendering::Screenshot();
    Quality::SetLevel(2);
    const Picture smoothed = Rendering::Screenshot();
    Quality::SetLevel(0);
    // Across the middle of the path.
    EXPECT_EQ(shades(jagged, 90, 90, 20), 2u);
    EXPECT_GT(shades(smoothed, 90, 90, 20), 2u);
    const Picture ground = jagged.Cropped(115, 5, 80, 80);
    EXPECT_GT(std::ranges::count(ground.pixels, jagged.At(155, 45)), 1000);
    EXPECT_TRUE(smoothed.Cropped(115, 5, 80, 80).pixels == ground.pixels);
}

TEST_F(Drawing, TheEdgeFilterLeavesTextCrisp) {
    Start(R"(
- {name: Board, position: [0, 0, 1], MeshRenderer: {mesh: {shape: box, size: [1.8, 1.8, 1]}, material: {shading: unlit}}}
- {name: Word, WorldLabel: {text: kissa, fontSize: 0.3}}
)");
    const auto wordAt = [](int level) {
        Quality::SetLevel(level);
        return Rendering::Screenshot().Cropped(40, 60, 120, 80).pixels;
    };
    const std::vector<Color32> unfiltered = wordAt(0);
    EXPECT_LT(std::ranges::count(unfiltered, Color32{}), std::ssize(unfiltered));
    EXPECT_TRUE(wordAt(1) == unfiltered);
}

// The filter may wait past text drawn away from what it smooths, but not past text drawn within its reach.
TEST_F(Drawing, TextFarFromTheFilteredEdgesLetsTheFilterWaitAndTextNearThemStaysCrisp) {
    Start(R"(
- {name: Board, position: [-0.4, 0, 1], rotation: [0, 0, 20],
   MeshRenderer: {mesh: {shape: box, size: [0.9, 0.9, 1]}, material: {shading: unlit}}}
- {name: Far, position: [0.7, 0.7, 0.5], WorldLabel: {text: "<color=coral>o</color>", fontSize: 0.2}}
- {name: Near, position: [-0.4, 0, 0], WorldLabel: {text: ki, fontSize: 0.2}}
)");
    const auto [jagged, smoothed] = UnfilteredAndFiltered();
    for (const auto& [x, y, width, height] : {std::array{40, 85, 40, 30}, std::array{155, 153, 30, 30}}) {
        const std::vector<Color32> word = jagged.Cropped(x, y, width, height).pixels;
        EXPECT_LT(std::ranges::count(word, word.front()), std::ssize(word) - 20) << x;
        EXPECT_TRUE(smoothed.Cropped(x, y, width, height).pixels == word) << x;
    }
    // The board's edges were smoothed all the same.
    EXPECT_FALSE(smoothed.pixels == jagged.pixels);
}

// Nor past a sprite drawn after it was due: one far from its edges lets it wait, one within its reach is drawn over
// what it smoothed, as it is drawn.
TEST_F(Drawing, SpritesDrawnAfterTheFilterWasDueStayAsDrawnNearItsEdgesAndFarFromThem) {
    Start(R"(
- {name: Board, position: [-0.4, 0, 1], rotation: [0, 0, 20],
   MeshRenderer: {mesh: {shape: box, size: [0.9, 0.9, 1]}, material: {shading: unlit}}}
- {name: Word, position: [0.7, -0.7, 0.5], WorldLabel: {text: "<color=coral>o</color>", fontSize: 0.2}}
- {name: Far, position: [0.7, 0.7, 0.5],
   SpriteRenderer: {sprite: builtin/square, size: 0.2, color: plum, sortingOrder: 10}}
- {name: Near, position: [0.05, 0.3, 0.5],
   SpriteRenderer: {sprite: builtin/square, size: 0.2, color: coral, sortingOrder: 10}}
)");
    const auto [jagged, smoothed] = UnfilteredAndFiltered();
    // Each sprite, over the sky and over the board's edge, to its outline.
    for (const auto& [x, y, colour] : {std::tuple{160, 160, Palette::PLUM}, std::tuple{95, 120, Palette::CORAL}}) {
        const std::vector<Color32> sprite = smoothed.Cropped(x, y, 20, 20).pixels;
        EXPECT_EQ(std::ranges::count(sprite, Color32::From(colour)), std::ssize(sprite)) << x;
    }
    EXPECT_FALSE(smoothed.pixels == jagged.pixels);
}

TEST_F(Drawing, LaterCamerasDrawTheirLayersOverEarlierOnesBetweenTheirHooks) {
    Start(R"(
- {name: Top, position: [0, 0, -10], Camera: {orthographic: true, depth: 1, clear: depth, cullingMask: UI}}
- {name: Box, MeshRenderer: {mesh: {shape: box, color: "#F00"}, material: {shading: unlit}}}
- {name: Badge, layer: UI, position: [0, 0, 5], SpriteRenderer: {sprite: builtin/square, size: 0.2}}
)");
    std::string calls;
    Get<Camera>("Top")->beforeRender.Add([&] { calls += "<"; });
    Get<Camera>("Top")->afterRender.Add([&] { calls += ">"; });
    Camera::Main()->afterRender.Add([&] { calls += "main"; });
    EXPECT_THAT(At(0, 0), Shows(Color::WHITE));
    EXPECT_EQ(calls, "main<>");
    EXPECT_THAT(At(0.3f, 0), Shows(Color::RED));
}

TEST_F(Drawing, ARenderTextureIsDrawnOnDemandReadBackAndShown) {
    Start(R"(
- {name: Portrait, position: [10, 0, -10], Camera: {enabled: false, orthographic: true, backgroundColor: black 0}}
- {name: Sitter, position: [10, 0.5, 0], SpriteRenderer: {sprite: builtin/square, color: "#FF000080"}}
- {name: Frame, SpriteRenderer: {size: 2}}
)");
    const auto camera = Get<Camera>("Portrait");
    camera->targetTexture = RenderTexture::Create(32, 32);
    camera->Render();
    Rendering::ReleaseUnused();

    const Picture picture = Picture::Decode(camera->targetTexture->ReadPixels().EncodePng());
    EXPECT_THAT(Color(picture.At(16, 24)), Shows(Color::RED.WithAlpha(0.5f)));
    EXPECT_EQ(picture.At(16, 8).a, 0);
    const std::vector<std::uint8_t> jpeg = picture.EncodeJpeg(100);
    ASSERT_GT(jpeg.size(), 4u);
    EXPECT_EQ(std::vector(jpeg.begin(), jpeg.begin() + 2), std::vector<std::uint8_t>({0xFF, 0xD8}));
    EXPECT_EQ(std::vector(jpeg.end() - 2, jpeg.end()), std::vector<std::uint8_t>({0xFF, 0xD9}));

    Get<SpriteRenderer>("Frame")->sprite = Sprite::Create(camera->targetTexture);
    EXPECT_THAT(At(0, 0.5f), Shows(Color{0.5f, 0, 0}));
}

// A still background is copied into the view in place of its clear colour, in a part drawn anew as in a whole frame;
// a multisampled view, which cannot take a copy, has it drawn over instead. Either way it shows pixel for pixel.
TEST_F(Drawing, AViewStartsFromItsStillBackgroundWholeOrInPartsAndMultisampled) {
    Start(R"(
- {name: Painter, position: [10, 0, -10], Camera: {enabled: false, orthographic: true, backgroundColor: "#3060A0"}}
- {name: Painted, position: [10.3, 0.2, 0], SpriteRenderer: {sprite: builtin/disc, size: 0.8, color: "#F2C14E"}}
- {name: Mark, position: [-0.5, -0.5, -1], SpriteRenderer: {sprite: builtin/square, size: 0.3, color: "#20A040"}}
- {name: Ball, position: [0.6, 0.6, 0], MeshRenderer: {mesh: {shape: sphere, radius: 0.2}, material: {shading: unlit}}}
)");
    const auto painter = Get<Camera>("Painter");
    painter->targetTexture = RenderTexture::Create(200, 200);
    painter->Render();
    const Picture background = painter->targetTexture->ReadPixels();
    Get<Camera>("Camera")->stillBackground = painter->targetTexture;
    // Away from the mark (which moves from x -0.5 to -0.4) and the ball, the screen is the background.
    const auto differingFromTheBackground = [&](const Picture& shown) {
        int differing = 0;
        for (int y = 0; y < shown.height; y++) {
            for (int x = 0; x < shown.width; x++) {
                const bool nearMark = x >= 25 && x < 85 && y >= 25 && y < 75;
                const bool nearBall = x >= 130 && x < 190 && y >= 130 && y < 190;
                const Color32 a = shown.At(x, y), b = background.At(x, y);
                if (!nearMark && !nearBall &&
                    std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)}) >
                        1) {
                    differing++;
                }
            }
        }
        return differing;
    };
    EXPECT_THAT(Color(background.At(130, 120)), Shows(Color::FromHex(0xF2C14E)));
    for (const int level : {0, 3}) {
        Quality::SetLevel(level);
        harness.Find("Mark")->transform->SetPosition({-0.5f, -0.5f, -1});
        Rendering::DrawFrame();
        EXPECT_EQ(differingFromTheBackground(Rendering::LastFrame()), 0) << Quality::Current().name;
        EXPECT_THAT(At(-0.5f, -0.5f), Shows(Color::FromHex(0x20A040)));
        harness.Find("Mark")->transform->SetPosition({-0.4f, -0.5f, -1});
        const Rect part{30, 30, 50, 40};
        Rendering::DrawFrame(std::span(&part, 1));
        const Picture inParts = Rendering::LastFrame();
        Rendering::DrawFrame();
        EXPECT_TRUE(inParts.pixels == Rendering::LastFrame().pixels) << Quality::Current().name;
        EXPECT_EQ(differingFromTheBackground(inParts), 0) << Quality::Current().name;
    }
}

TEST_F(Drawing, LinesJoinTheirPointsAndTrailsFade) {
    Start(R"(
- {name: Line, LineRenderer: {positions: [[-0.8, 0.5], [0.8, 0.5]], width: 0.2, color: "#F00"}}
- {name: Comet, position: [-0.8, -0.5], TrailRenderer: {time: 1, width: 0.2, endColor: white}}
)");
    harness.Find("Comet")->transform->SetPosition({0.8f, -0.5f, 0});
    harness.Step();
    EXPECT_THAT(At(0, 0.58f), Shows(Color::RED));
    EXPECT_THAT(At(0, 0.62f), Shows(Color::BLACK));
    EXPECT_THAT(At(0, -0.5f), Shows(Color::WHITE));
    harness.Run(1.1);
    EXPECT_THAT(At(0, -0.5f), Shows(Color::BLACK));
}

TEST_F(Drawing, ClonesShareAMaterialUntilOneTakesItsOwn) {
    Start("- {name: Box, MeshRenderer: {mesh: {shape: box}, material: {color: \"#F00\"}}}");
    const auto original = Get<MeshRenderer>("Box");
    EXPECT_EQ(Clone(original)->SharedMaterial(), original->SharedMaterial());
    original->OwnMaterial()->color = Color::BLUE;
    const auto copy = Clone(original);
    original->OwnMaterial()->color = Color::GREEN;
    EXPECT_EQ(copy->SharedMaterial()->color, Color::BLUE);
}

TEST_F(Drawing, VisibilityIsReportedWithoutDrawing) {
    Start("- {name: Cloud, position: [3, 0], SpriteRenderer: {sprite: builtin/square}}");
    std::vector<bool> reports;
    Get<Renderer>("Cloud")->visibilityChanged.Add([&](bool visible) { reports.push_back(visible); });
    for (const float x : {1.6f, 1.4f, 0.0f, -1.6f}) {
        harness.Find("Cloud")->transform->SetPosition({x, 0, 0});
        harness.Step();
    }
    EXPECT_THAT(reports, testing::ElementsAre(true, false));
}

TEST(CameraPoints, ConvertBothWaysInEitherProjection) {
    Harness harness(800, 400);
    harness.StartSceneText(
        "- {name: Eye, position: [1, 2, 3], rotation: [0, 90, 0], scale: 3, Camera: {fieldOfView: 90}}");
    const auto camera = harness.Find("Eye")->GetComponent<Camera>();
    const auto isNear = [](Vec3 a, Vec3 b) { return glm::distance(a, b) < 1e-3f; };

    const Vec3 point(5, 3, 1);
    EXPECT_PRED2(isNear, camera->WorldToScreenPoint(point), Vec3(500, 250, 4));
    camera->rect = {0.5f, 0, 0.5f, 1};
    for (const bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        const Vec3 onScreen = camera->WorldToScreenPoint(point);
        EXPECT_PRED2(isNear, camera->ScreenToWorldPoint(onScreen), point);
        const Ray ray = camera->ScreenPointToRay(onScreen);
        EXPECT_PRED2(isNear, ray.GetPoint(glm::distance(ray.origin, point)), point);
    }
}

TEST(OpeningTheWindow, SaysWhatIsMissing) {
    const auto problem = [] {
        try {
            Window::Open("Test", 640, 480);
        } catch (const NotSupportedException& exception) {
            return std::string(exception.what());
        }
        return std::string();
    };
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) {
        unsetenv(variable);
    }
    EXPECT_THAT(problem(), testing::HasSubstr("needs a display"));
    setenv("SDL_VIDEODRIVER", "dummy", true);
    EXPECT_THAT(problem(), testing::HasSubstr("needs OpenGL ES 3.0"));
}

}
}

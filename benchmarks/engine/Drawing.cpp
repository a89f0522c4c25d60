#include "engine/particles/ParticleSystem.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Quality.h"
#include "engine/render/Rendering.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scenes.h"
#include "engine/text/WorldLabel.h"
#include "support/Harness.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace WendraGame {
namespace {

constexpr const char* FLAT_CAMERA = "- {name: Camera, position: [0, 0, -10], Camera: {orthographic: true}}\n";

/// Whole frames at 1280x720. "own_ms" is the part of one that is not spent in the graphics driver.
void RunFrames(benchmark::State& state, Harness& harness, const std::function<void()>& animate = [] {}) {
    // Shaders are compiled and textures decoded on first use.
    for (int frame = 0; frame < 3; frame++) {
        Rendering::DrawFrame();
        Rendering::Present();
    }
    double ownSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        animate();
        harness.Step();
        ownSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Rendering::DrawFrame();
        Rendering::Present();
        ownSeconds += Rendering::Statistics().ownSeconds;
    }
    state.counters["own_ms"] = benchmark::Counter(ownSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["draw_calls"] = Rendering::Statistics().drawCalls;
    state.counters["triangles"] = Rendering::Statistics().triangles;
}

Ref<SceneObject> PlaceAt(Vec3 position) {
    const Ref<SceneObject> object = SceneObject::Create("Thing");
    object->transform->SetPosition(position);
    return object;
}

void TwoThousandSpritesOfOneAtlas(benchmark::State& state) {
    Harness harness;
    harness.StartSceneText(FLAT_CAMERA);
    const auto atlas = Resources::Load<Sprite>("builtin/star");
    for (int i = 0; i < 2000; i++) {
        const Vec3 place{Random::Range(-1.7f, 1.7f), Random::Range(-1.0f, 1.0f), Random::Value()};
        const auto renderer = PlaceAt(place)->AddComponent<SpriteRenderer>();
        renderer->sprite = std::make_shared<Sprite>(*atlas);
        renderer->sprite->rect = {i % 2 * 64.0f, i / 2 % 2 * 64.0f, 64, 64};
        renderer->size = {0.08f, 0.08f};
        renderer->sortingOrder = i % 7;
    }
    RunFrames(state, harness);
}

/// A background, a lit character that moves and blinks, 30 labels and 500 particles.
void TypicalGameFrame(benchmark::State& state) {
    Harness harness;
    harness.StartScene("ShapeGallery");
    const Ref<SceneObject> bear = harness.Find("Bear");
    Scenes::KeepAcrossScenes(bear);
    bear->transform->SetPosition({0, -0.9f, 0});
    bear->transform->SetUniformScale(0.45f);
    harness.StartSceneText(std::string(FLAT_CAMERA) + R"(
- {name: Background, position: [0, 0, 5], SpriteRenderer: {size: [3.6, 2]}}
- name: Sparkles
  position: [0, 0, -2]
  ParticleSystem: {sprite: builtin/star, prewarm: true, rate: 600, shape: circle, radius: 0.8, startSize: 0.06}
)");
    harness.Find("Background")->GetComponent<SpriteRenderer>()->sprite =
        Sprite::Create(Texture::FromPicture(Picture(1600, 900, {140, 200, 240, 255})));
    for (int i = 0; i < 30; i++) {
        const auto label = PlaceAt({i % 6 * 0.58f - 1.45f, i / 6 * 0.4f - 0.8f, -1})->AddComponent<WorldLabel>();
        label->text = "kissa";
    }
    const auto head = harness.Find("Head")->GetComponent<MeshRenderer>();
    const auto elbow = harness.Find("Elbow")->transform;
    RunFrames(state, harness, [&] {
        head->SetBlendShapeWeight(0, Random::Range(1.0f, 100.0f));
        elbow->SetLocalEulerAngles({0, 0, Random::Range(0.0f, 60.0f)});
    });
}

/// A screen full of meshes, with fog and shadows, at each quality level.
void Meadow(benchmark::State& state) {
    Quality::SetLevel(state.range(0));
    Harness harness;
    harness.StartScene("ShapeGallery");
    RunFrames(state, harness);
}

/// A wall of 200 blocks, 20 of which are being wiped away, each through a mask of its own.
void TwentyWipedBlocks(benchmark::State& state) {
    Harness harness;
    harness.StartSceneText(FLAT_CAMERA);
    Picture ramp(64, 64);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            ramp.At(x, y) = {255, 255, 255, static_cast<std::uint8_t>(255 - x * 4)};
    const auto wipe = Sprite::Create(Texture::FromPicture(ramp));
    wipe->pixelsPerUnit = 64 / 0.17f;
    std::vector<Ref<SpriteMask>> masks;
    for (int i = 0; i < 200; i++) {
        const Ref<SceneObject> block = PlaceAt({i % 20 * 0.17f - 1.6f, i / 20 * 0.17f - 0.8f, 0});
        const auto renderer = block->AddComponent<SpriteRenderer>();
        renderer->sprite = Resources::Load<Sprite>("builtin/square");
        renderer->size = {0.17f, 0.17f};
        if (i % 10 != 0) continue;
        block->AddComponent<SortingGroup>();
        renderer->maskInteraction = MaskInteraction::Inside;
        const Ref<SceneObject> holder = SceneObject::Create("Mask");
        holder->SetParent(block, Keep::LocalPose);
        masks.push_back(holder->AddComponent<SpriteMask>());
        masks.back()->sprite = wipe;
    }
    float progress = 0;
    RunFrames(state, harness, [&] {
        progress = std::fmod(progress + 0.01f, 1.0f);
        for (const Ref<SpriteMask>& mask : masks)
            mask->threshold = progress;
    });
}

/// So many debug lines over a flat background.
void DebugLinesOverABackground(benchmark::State& state) {
    Harness harness;
    harness.StartSceneText(R"(
- {name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {orthographic: true}}
- {name: Background, position: [0, 0, 5], SpriteRenderer: {sprite: builtin/square, size: [3.6, 2]}}
)");
    DebugLines::Show(true);
    for (int i = 0; i < state.range(0); i++)
        DebugLines::Draw({Random::Range(-1.7f, 1.7f), Random::Range(-1.0f, 1.0f), 0},
                         {Random::Range(-1.7f, 1.7f), Random::Range(-1.0f, 1.0f), 0}, Color::GREEN, 1e6f);
    RunFrames(state, harness);
    DebugLines::Show(false);
}

/// A picture of `width` by `height` with some grain, opaque below `opaqueRows` and fading above.
std::shared_ptr<Texture> GrainyPicture(int width, int height, int opaqueRows) {
    Picture picture(width, height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const auto alpha = y < opaqueRows ? 255 : std::max(0, 255 - (y - opaqueRows) * 4);
            picture.At(x, y) = {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5),
                                static_cast<std::uint8_t>((x ^ y) & 255), static_cast<std::uint8_t>(alpha)};
        }
    return Texture::FromPicture(std::move(picture));
}

/// A sky of 16x256 pixels, each row of one colour, from a deep blue at the top through a paler one to a warm one
/// at the horizon, its lowest 40 rows of that colour.
std::shared_ptr<Texture> SkyPicture() {
    Picture picture(16, 256);
    const Vec3 deep(0.36f, 0.62f, 0.93f), pale(0.75f, 0.88f, 0.98f), warm(0.99f, 0.9f, 0.8f);
    for (int y = 0; y < picture.height; y++) {
        const float up = std::max(y - 40, 0) / 215.0f;
        const Vec3 colour = up < 0.6f ? glm::mix(warm, pale, up / 0.6f) : glm::mix(pale, deep, (up - 0.6f) / 0.4f);
        for (int x = 0; x < picture.width; x++)
            picture.At(x, y) = Color32::From(Color{colour.r, colour.g, colour.b});
    }
    return Texture::FromPicture(std::move(picture));
}

/// Layers over the whole 1280x720 screen: 0 none (only the clear), 1 an opaque 1280x720 picture at its own size,
/// 2 an opaque 2048x1152 picture shrunk to the screen, 3 an untextured quad, 4 a 2048x900 landscape opaque below 40 %
/// of its height over an untextured sky, 5 a sky of one colour a row.
void FullScreenLayers(benchmark::State& state) {
    Harness harness;
    harness.StartSceneText(FLAT_CAMERA);
    const int kind = static_cast<int>(state.range(0));
    const auto layer = [&](std::shared_ptr<Texture> texture, float z, Vec2 size, Vec3 place = {}) {
        const auto renderer = PlaceAt({place.x, place.y, z})->AddComponent<SpriteRenderer>();
        renderer->sprite = texture ? Sprite::Create(std::move(texture)) : Resources::Load<Sprite>("builtin/square");
        renderer->size = size;
        if (!texture) renderer->color = Color(0.6f, 0.8f, 0.95f);
    };
    const Vec2 screen(1280.0f / 360, 2);
    if (kind == 1) layer(GrainyPicture(1280, 720, 720), 5, screen);
    if (kind == 2) layer(GrainyPicture(2048, 1152, 1152), 5, screen);
    if (kind == 3) layer(nullptr, 5, screen);
    if (kind == 5) layer(SkyPicture(), 5, screen);
    if (kind == 4) {
        layer(nullptr, 6, screen);
        layer(GrainyPicture(2048, 900, 360), 5, {screen.x, screen.x * 900 / 2048}, {0, -1 + screen.x * 450 / 2048, 0});
    }
    RunFrames(state, harness);
}

BENCHMARK(TwoThousandSpritesOfOneAtlas)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(TypicalGameFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(DebugLinesOverABackground)
    ->Arg(0)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(TwentyWipedBlocks)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(FullScreenLayers)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(Meadow)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}
}

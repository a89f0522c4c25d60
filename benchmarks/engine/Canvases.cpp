/*
 * Measures text and canvas work: making glyph distance fields, setting sentences, finding words
 * under taps, and stepping and drawing a whole gallery scene. Each benchmark begins by calling
 * Gallery, which starts the scene again on the one harness they share. The text benchmarks then
 * use the font and typesetter directly, while the last two time the scene's logic and its drawing
 * separately.
 */
#include "engine/render/Rendering.h"
#include "engine/text/DistanceField.h"
#include "engine/text/Label.h"
#include "engine/text/Typesetter.h"
#include "support/Harness.h"

#include <benchmark/benchmark.h>

namespace WendraGame {
namespace {

Harness& Gallery() {
    // Allocated once and never deleted, so the harness outlives every benchmark and is not torn
    // down at exit.
    static Harness& harness = *new Harness;
    harness.StartScene("CanvasGallery");
    return harness;
}

/// What the first sight of the alphabet costs.
void AlphabetDistanceFields(benchmark::State& state) {
    Gallery();
    const Font& font = Font::Default();
    for (auto _ : state) {
        for (const ShapedGlyph& glyph : font.Shape(u"abcdefghijklmnopqrstuvwxyz")) {
            std::vector<Contour> contours = font.Outline(glyph.id);
            // Scales the outline by 72 and moves its origin to (9, 27) in the field: the point
            // (0.5, 0) lands at (45, 27).
            for (Contour& contour : contours)
                for (Vec2& point : contour)
                    point = point * 72.0f + Vec2(9, 27);
            benchmark::DoNotOptimize(MakeDistanceField(contours, 72, 96, 9));
        }
    }
}
BENCHMARK(AlphabetDistanceFields)->Unit(benchmark::kMillisecond);

void AutoSizedSentence(benchmark::State& state) {
    Gallery();
    for (auto _ : state) {
        // Built inside the loop, so that constructing the typesetter is timed along with fitting
        // the size.
        const Typesetter typesetter("This is a <b>quite long</b> sentence which should take several lines.",
                                    {.autoSize = true});
        benchmark::DoNotOptimize(typesetter.Set({0, 0, 500, 200}));
    }
}
BENCHMARK(AutoSizedSentence)->Unit(benchmark::kMicrosecond);

/// What a reading game asks of a sentence when it is shown: its layout, then the word under each of a few taps.
void SentenceWordQueries(benchmark::State& state) {
    Gallery();
    const Typesetter typesetter("Mark all the words, that are before punctuation marks. Correct: maybe?",
                                {.fontSize = 48});
    for (auto _ : state) {
        const TextLayout layout = typesetter.Set({-400, -150, 800, 300});
        int found = 0;
        // Eleven taps, from x = -400 to 400 in steps of 80. Their results are summed so that the
        // queries are not optimized away.
        for (float x = -400; x <= 400; x += 80)
            found += layout.NearestWord({x, 0});
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(SentenceWordQueries)->Unit(benchmark::kMicrosecond);

/// Layout and pointer work with that many more rows in the gallery's list.
void CanvasLogicFrame(benchmark::State& state) {
    Harness& harness = Gallery();
    const Ref<SceneObject> row = harness.Find("Day");
    for (int i = 0; i < state.range(0); ++i)
        Clone(row, row->Parent());
    // The pointer rests over the list, so each step has something under it to find.
    harness.MoveMouse(harness.ScreenPointOf(harness.Find("Days")));
    for (auto _ : state)
        harness.Step();
}
BENCHMARK(CanvasLogicFrame)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond);

void GalleryDrawnFrame(benchmark::State& state) {
    Gallery();
    Rendering::Screenshot(); // compiles the shaders
    for (auto _ : state) {
        Rendering::DrawFrame();
        Rendering::Present();
    }
    state.counters["drawCalls"] = Rendering::Statistics().drawCalls;
    state.counters["ownMs"] = Rendering::Statistics().ownSeconds * 1000;
}
BENCHMARK(GalleryDrawnFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}
}

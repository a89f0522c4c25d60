/*
 * Measures how long different adaptations take to choose the next trial for a player who knows
 * half of 2000 made-up words. The words are generated once per run, written into the bench's level
 * files and used again to set what the player knows; then one adaptation is started and asked for
 * trials while a simulated child answers them. The benchmarks share one static bench, so each run
 * sets up files, player and settings again before it starts its level.
 */
#include "support/game/LearningBench.h"

#include <benchmark/benchmark.h>

namespace WendraGame {

namespace {

constexpr int WORD_COUNT = 2000;
constexpr int WORDS_IN_ROW = 20;

const std::vector<std::string> CONSONANTS = Text::Units("ktslmnprvh");
const std::vector<std::string> VOWELS = Text::Units("aeiou");

std::vector<std::string> MakeWords() {
    std::vector<std::string> syllables;
    for (const std::string& consonant : CONSONANTS) {
        for (const std::string& vowel : VOWELS)
            syllables.push_back(consonant + vowel);
    }
    // Ten consonants by five vowels give 50 syllables, so 2500 pairs are possible and the 2000
    // words are all different. Index 51 takes syllables 1 and 1, "ke-ke". More than 2500 words
    // would index past the syllables.
    std::vector<std::string> words;
    for (size_t index = 0; index < WORD_COUNT; index++)
        words.push_back(syllables[index / syllables.size()] + "-" + syllables[index % syllables.size()]);
    return words;
}

/// A child who knows the letters and the first half of the words.
void Prepare(LearningBench& bench, const std::vector<std::string>& words) {
    const std::string letters = Text::Join("\n", CONSONANTS) + "\n" + Text::Join("\n", VOWELS);
    std::string rows;
    for (int index = 0; index < WORD_COUNT; index++)
        rows += Text::Replace(words[index], "-", "") + ((index + 1) % WORDS_IN_ROW == 0 ? "\n" : " ");
    bench.UseFiles({{"levels/letters.txt", letters},
                    {"levels/words.txt", "CV-CV " + Text::Join(" ", words)},
                    {"levels/letter_contents.txt", letters},
                    {"levels/word_contents.txt", rows},
                    {"levels/dimensions.txt", "Letters|levels/letters.txt\nWords|levels/word_contents.txt"},
                    {"levels/irregular1.txt", ""},
                    {"levels/irregular2.txt", ""}});

    bench.NewPlayer();
    std::vector<std::string> known = Text::SplitWords(letters + " " + rows);
    // The 15 letters come first and the 2000 words after them, so cutting 1000 from the end leaves
    // 1015 items: the letters and words 0 to 999.
    known.resize(known.size() - WORD_COUNT / 2);
    bench.Know(known);
    for (const std::string& item : known)
        PlayerKnowledge::SetDistractorsCount(item, 4);
}

/// Times the choice of a trial; answering it, which keeps the adaptation moving, is left out.
void ChooseTrial(benchmark::State& state, AdaptationType type) {
    static LearningBench bench;
    const std::vector<std::string> words = MakeWords();
    Prepare(bench, words);
    bench.settings.adaptationSettings.trialCount = std::numeric_limits<int>::max();
    bench.SetAdaptationParam(DimensionAdaptationParams::onlyDimension, 2);
    bench.SetAdaptationParam(GeneralDimensionAdaptationParams::onlyContentsType, ContentType::Words);
    // The general adaptation is started with an empty list; the others get the words themselves.
    const bool readsLevel = type != AdaptationType::GeneralDimensionAdaptation;
    const auto adaptation = bench.StartLevel(type, readsLevel ? words : std::vector<std::string>());

    const SimulatedChild child(SimulatedChild::RightWithChance(0.8f));
    for (auto _ : state) {
        if (!adaptation->GetNextTrial()) return state.SkipWithError("The adaptation ran out of trials");
        state.PauseTiming();
        child.Answer(*adaptation);
        state.ResumeTiming();
    }
}

void Settings(benchmark::internal::Benchmark* benchmark) {
    // Each answer changes what the next choice works from, so a fixed count keeps runs comparable.
    benchmark->Unit(benchmark::kMicrosecond)->Iterations(500);
}

}

BENCHMARK_CAPTURE(ChooseTrial, Dimension, AdaptationType::DimensionAdaptation)->Apply(Settings);
BENCHMARK_CAPTURE(ChooseTrial, GeneralDimension, AdaptationType::GeneralDimensionAdaptation)->Apply(Settings);
BENCHMARK_CAPTURE(ChooseTrial, Spelling, AdaptationType::DravikDimensionAdaptation)->Apply(Settings);
BENCHMARK_CAPTURE(ChooseTrial, BeginnerWords, AdaptationType::PimoraWordAdaptation)->Apply(Settings);
BENCHMARK_CAPTURE(ChooseTrial, PseudoRandom, AdaptationType::PseudoRandomAdaptation)->Apply(Settings);

}

/*
 * Measures the parsing of a large levels file, which is generated as text in memory before the
 * timing starts, so that only the loading itself is timed.
 */
#include "content/GameLevels.h"
#include "content/templates/LevelTemplates.h"
#include "shell/settings/GameSettings.h"

#include <benchmark/benchmark.h>

namespace WendraGame {
namespace {

/// Every template in turn, in streams of 50 levels; every other stream has defaults, which bypass the template cache.
std::string MakeLevelsFile(int levelCount) {
    const auto templates = LevelTemplates::GetTemplateNames();
    std::string text = "[DefaultSettings]\n$vowels = a,e,i,o,u,ä\ntrialSettings.hourglassVisible: true\n";
    for (int level = 0; level < levelCount; ++level) {
        const int stream = level / 50;
        // Streams are 50 levels long, so this gives settings to the even ones: level 100 opens
        // stream 2 with them, while level 50 opens stream 1 without. 2000 levels make 40 streams,
        // 20 of them with settings.
        if (level % 100 == 0) text += fmt::format("[StreamSettings:Stream {}]\nsoundFolder: sound/words\n", stream);
        text +=
            fmt::format("\n#Stream {}:Level {}\ntemplate: {}\n", stream, level, templates[level % templates.size()]);
        text += "visibleName: Tärkeä taso\ninstructions: listen\nadaptationSettings.maxItems: 4\nlevelTimeOut: 90\n"
                "content:\n$vowels\n";
        for (int line = 0; line < 8; ++line)
            text += "kis-sa,koi-ra,pöl-lö\n";
    }
    return text;
}

/// The budget is 50 ms.
void LoadTwoThousandLevels(benchmark::State& state) {
    GameSettings::LoadSettings(GameID::Pimora);
    const std::string text = MakeLevelsFile(2000);
    for (auto _ : state) {
        // A new object for each iteration keeps levels from piling up; its destruction is timed
        // too.
        GameLevels levels;
        levels.Load(text, "benchmark");
        benchmark::DoNotOptimize(levels);
    }
}
BENCHMARK(LoadTwoThousandLevels)->Unit(benchmark::kMillisecond);

}
}

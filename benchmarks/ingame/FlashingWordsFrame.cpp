#include "GameFrame.h"

#include "ingame/GameHandler.h"
#include "shell/Tolvani.h"

#include <fstream>

namespace {

double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
    return 0;
}

/// The robot plays the test level ten times over; the resident set after the second level and after the tenth.
void TenLevels(benchmark::State& state) {
    using namespace WendraGame;
    Harness harness;
    std::vector<double> resident;
    for (auto _ : state) {
        for (int level = 0; level < 10; ++level) {
            harness.StartScene("FlashingWordsGame");
            if (!harness.RunUntil([] { return GameModule::FindModule<BaseTrialGame>()->HasIngameItems(); }))
                return state.SkipWithError("No trial began");
            Tolvani::TolvaniInstance()->SetTestRobotActive(true);
            if (!harness.RunUntil([] { return GameModule::FindModule<BaseTrialGame>()->levelEnded(); }, 600))
                return state.SkipWithError("The level did not end");
            resident.push_back(ResidentMiB());
            harness.Run(8); // the same scene is not started again within moments of the last start
            GameHandler::Instance().CurrentLevel = nullptr; // the scene's own test level, not the next one chosen
        }
    }
    state.counters["rss_after_2_MiB"] = resident.at(1);
    state.counters["rss_after_10_MiB"] = resident.back();
    state.counters["growth_MiB"] = resident.back() - resident.at(1);
}

}

BENCHMARK_CAPTURE(GameFrame, FlashingWords, "FlashingWordsGame")->Apply(GameFrameOptions);
BENCHMARK(TenLevels)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

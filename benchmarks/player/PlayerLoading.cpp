/*
 * Times loading one player's local data after a long history of play. The untimed set-up records
 * 2000 levels and 2000 items and saves them once; the timed loop then only loads.
 */
#include "player/PlayerHandler.h"
#include "player/records/AnalysisData.h"
#include "player/records/PlayerProgress.h"
#include "support/game/PlayerFixture.h"

#include <benchmark/benchmark.h>

namespace WendraGame {
namespace {

/// The budget is 20 ms.
void LoadPlayerWithTwoThousandLevelsAndItems(benchmark::State& state) {
    PlayerSession session;
    session.player->readOnly = true; // Spares the set-up a write of the counter for every level.
    for (int index = 0; index < 2000; ++index) {
        // Fifty levels share a stream, so index 120 gives "Stream 2:Level 120" and the streams run
        // from 0 to 39.
        const std::string level = fmt::format("Stream {}:Level {}", index / 50, index);
        session.player->playedLevels()->AddTimes(level, 3, 1);
        for (int attempt = 0; attempt < 3; ++attempt)
            session.player->playedLevels()->LevelPlayed(level, 9, 1, 1'700'000'000'000 + index);

        const std::string item = fmt::format("word{}", index);
        const auto knowledge = session.player->analysisData()->GetItemKnowledge(item);
        knowledge->itemKnowledge = 0.5f;
        knowledge->shownCount = 12;
        session.player->analysisData()->SetItemKnowledge(item, knowledge);
    }
    session.player->SaveLocalData();

    for (auto _ : state) {
        // Without this, later passes could find the player in the cache and measure no loading.
        PlayerHandler::ClearLoadedPlayerCache();
        PlayerHandler::LoadPlayer(PlayerSession::PLAYER_ID)->LoadLocalData();
    }
}
BENCHMARK(LoadPlayerWithTwoThousandLevelsAndItems)->Unit(benchmark::kMillisecond)->UseRealTime();

}
}

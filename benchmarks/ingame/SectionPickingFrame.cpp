#include "GameFrame.h"

#include "ingame/games/sectionpicking/SectionPicking.h"

namespace {

/// While the child picks words of the first sentence of the test level.
void SectionPickingFrame(benchmark::State& state) {
    using namespace WendraGame;
    GameFrameWhen(state, "SectionPicking", [] {
        const Ref<SectionPicking> game = GameModule::FindModule<SectionPicking>();
        return game && game->sectionPickHandler && game->sectionPickHandler->Enabled();
    });
}

}

BENCHMARK(SectionPickingFrame)->Apply(GameFrameOptions);

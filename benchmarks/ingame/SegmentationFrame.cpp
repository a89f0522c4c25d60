#include "GameFrame.h"

#include "ingame/games/segmentation/SegmentationTask.h"

namespace {

/// While the child places pins in the first sentence of the test level.
void SegmentationFrame(benchmark::State& state) {
    using namespace WendraGame;
    GameFrameWhen(state, "SegmentationTask", [] {
        const Ref<SegmentationTask> game = GameModule::FindModule<SegmentationTask>();
        return game && game->AllowAdjustPins();
    });
}

}

BENCHMARK(SegmentationFrame)->Apply(GameFrameOptions);

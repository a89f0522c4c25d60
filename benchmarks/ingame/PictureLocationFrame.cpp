#include "GameFrame.h"
#include "ingame/games/picturelocation/PictureLocationGame.h"

namespace WendraGame {
namespace {

/// Once the intro card is closed and the first object waits for its place.
void PictureLocationFrame(benchmark::State& state) {
    GameFrameWhen(state, "PictureLocationGame", [] {
        const Ref<PictureLocationGame> game = GameModule::FindModule<PictureLocationGame>();
        if (game && game->intro && game->intro->ActiveSelf()) game->ContinueClicked();
        return game && game->activeTrial() && game->TargetItem();
    });
}
BENCHMARK(PictureLocationFrame)->Apply(GameFrameOptions);

}
}

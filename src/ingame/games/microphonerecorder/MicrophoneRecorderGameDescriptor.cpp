/*
 * Registers the game as a single kind that pairs its ingame module with its scene.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind MICROPHONE_RECORDER_KINDS[] = {
    {IngameModule::MicrophoneRecorderGame, SceneName::MicrophoneRecorderGame}};

}

WENDRA_GAME(MicrophoneRecorderGame, {.kinds = MICROPHONE_RECORDER_KINDS});

}

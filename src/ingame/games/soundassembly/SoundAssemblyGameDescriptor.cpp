/*
 * Registers the sound assembly game with one kind: its module and its scene.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind SOUND_ASSEMBLY_KINDS[] = {
    {IngameModule::SoundAssemblyGame, SceneName::SoundAssemblyGame},
};

}

WENDRA_GAME(SoundAssemblyGame, {.kinds = SOUND_ASSEMBLY_KINDS});

}

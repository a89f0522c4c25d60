/*
 * Declares Karaoke with one module and scene pair, and a default-built KaraokeParams for its
 * parameters.
 */
#include "content/games/GameDescriptor.h"
#include "content/params/ModuleParams.h"

namespace WendraGame {

namespace {

constexpr GameKind KARAOKE_KINDS[] = {{IngameModule::Karaoke, SceneName::Karaoke}};

}

WENDRA_GAME(Karaoke, {.kinds = KARAOKE_KINDS, .params = DeclaredParams(KaraokeParams{})});

}

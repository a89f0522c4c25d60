/*
 * Registers the game with one kind, module and scene, and declares PhonologyTaskUIParams as the
 * parameters its levels may set.
 */
#include "content/games/GameDescriptor.h"
#include "ingame/games/phonologytask/PhonologyTaskUIParams.h"

namespace WendraGame {

namespace {

constexpr GameKind PHONOLOGY_TASK_KINDS[] = {{IngameModule::PhonologyTaskUI, SceneName::PhonologyTaskUI}};

}

WENDRA_GAME(PhonologyTaskUI, {.kinds = PHONOLOGY_TASK_KINDS, .params = DeclaredParams(PhonologyTaskUIParams{})});

}

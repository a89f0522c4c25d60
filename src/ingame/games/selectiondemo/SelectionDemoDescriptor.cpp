/*
 * Registers the selection demonstration as one kind, tied to its scene.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind SELECTION_DEMO_KINDS[] = {{IngameModule::SelectionDemo, SceneName::SelectionDemo}};

}

WENDRA_GAME(SelectionDemo, {.kinds = SELECTION_DEMO_KINDS});

}

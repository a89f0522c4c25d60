/*
 * Registers the section picking game, tying its one module to its scene.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind SECTION_PICKING_KINDS[] = {
    {IngameModule::SectionPicking, SceneName::SectionPicking},
};

}

WENDRA_GAME(SectionPicking, {.kinds = SECTION_PICKING_KINDS});

}

/*
 * Registers one kind of the picture location game, pairing its module with its scene.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind PICTURE_LOCATION_KINDS[] = {
    {IngameModule::PictureLocationGame, SceneName::PictureLocationGame},
};

}

WENDRA_GAME(PictureLocationGame, {.kinds = PICTURE_LOCATION_KINDS});

}

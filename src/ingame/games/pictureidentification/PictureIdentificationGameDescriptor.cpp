/*
 * Registers one game under a single module and scene pair, declaring no level parameters.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind PICTURE_IDENTIFICATION_KINDS[] = {
    {IngameModule::PictureIdentificationGame, SceneName::PictureIdentificationGame},
};

}

WENDRA_GAME(PictureIdentificationGame, {.kinds = PICTURE_IDENTIFICATION_KINDS});

}

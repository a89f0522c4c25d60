/*
 * Registers the picture matching game with its single kind, a module and its scene, and its
 * default parameters.
 */
#include "content/games/GameDescriptor.h"
#include "content/params/PictureMatchingGameParams.h"

namespace WendraGame {

namespace {

constexpr GameKind PICTURE_MATCHING_KINDS[] = {
    {IngameModule::PictureMatchingGame, SceneName::PictureMatchingGame},
};

}

WENDRA_GAME(PictureMatchingGame,
            {.kinds = PICTURE_MATCHING_KINDS, .params = DeclaredParams(PictureMatchingGameParams{})});

}

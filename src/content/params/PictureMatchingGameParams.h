#pragma once

#include "content/params/Param.h"

namespace WendraGame {

// Declared here and not in the game's folder because the picture-matching adaptation reads them too.

/// What the cards of the picture-matching game show.
WENDRA_ENUM(MatchingItemType, int32_t, Image, TextAndImage, TextAndImageFading, Text);

// clang-format off
WENDRA_PARAMS(PictureMatchingGameParams,
    (ItemType, MatchingItemType))

// clang-format on

}

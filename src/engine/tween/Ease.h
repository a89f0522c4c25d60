#pragma once

#include "engine/base/Enum.h"

namespace WendraGame {

WENDRA_ENUM(Ease, int, Linear, SineIn, SineOut, SineInOut, QuadIn, QuadOut, QuadInOut, CubicIn, CubicOut, CubicInOut,
            QuartIn, QuartOut, QuartInOut, QuintIn, QuintOut, QuintInOut, ExpoIn, ExpoOut, ExpoInOut, CircIn, CircOut,
            CircInOut, BackIn, BackOut, BackInOut, ElasticIn, ElasticOut, ElasticInOut, BounceIn, BounceOut,
            BounceInOut);

/// 0 at 0 and 1 at 1; the back and elastic eases overshoot in between.
float Eased(Ease ease, float progress);

}

#pragma once

#include "engine/scene/Object.h"

#include <functional>

namespace WendraGame {
class Card;
}

namespace WendraGame::ScreenExits {

/// A map card chosen outside the maps, to be played when a map next opens. It lives on the persistent object.
inline Ref<Card> mapCardQueue;

}

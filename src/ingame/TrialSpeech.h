#pragma once

#include "engine/scene/Object.h"

namespace WendraGame {

class BaseSoundEngine;

/// The engine that speaks in this scene: the running trial game's own, or else the global one.
Ref<BaseSoundEngine> CurrentSpeechEngine();

}

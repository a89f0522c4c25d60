#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

/// The base of a game's scripted sequences.
class Cinematic : public Component {
public:
    using CinematicEnded = DefaultDelegate;

    /// Stored when a sequence starts, and called when it ends.
    CinematicEnded cinematicEndListener;
};

}

#pragma once

#include "engine/base/Color.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Component.h"

#include <memory>

namespace WendraGame {

class MapScreenGrid;

namespace stargame {
class StarPattern;
struct StarPatternAsset;
}

/// Toggles the frame-rate overlay once, before its first frame: a scene that carries it starts with the overlay
/// shown, or hidden when it was already on.
class ShowFPS : public Component {
public:
    static void Describe(Description<ShowFPS>& d) {}

protected:
    void OnStart() override;
};

/// In a debug build, a key that brings the star game's pattern to one star short of complete.
class DebugStarPattern : public Component {
public:
    static void Describe(Description<DebugStarPattern>& d);

    /// Held with `key` (AltGr); None needs nothing held.
    KeyCode keyModifier = KeyCode::RightAlt;
    KeyCode key = KeyCode::H;
    Ref<stargame::StarPattern> pattern;
    /// Its name chooses the pattern; without one the pattern on show stays.
    std::shared_ptr<stargame::StarPatternAsset> patternFile;

protected:
    void OnUpdate() override;
};

/// A screen-density test switch that this build does not offer: it removes itself when it is made.
class DPISimulator : public Component {
public:
    static void Describe(Description<DPISimulator>& d);

    static inline Ref<DPISimulator> instance;

    float forceTestingDPI = 0;
    float prevDPI = 0;

protected:
    void OnCreate() override;
};

/// Names a map-screen grid for developers; it draws nothing.
class GridDebugDraw : public Component {
public:
    static void Describe(Description<GridDebugDraw>& d);

    Ref<MapScreenGrid> m_grid;
    Color gridColor = Color::RED;
};

}

#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class BaseTrialGame;

/// A component that does one part of a trial game's work, on the game's own object.
class BaseBehaviour : public Component {
public:
    /// Set before any OnCreate. The game has its level once its own OnCreate has run, so list it first in the scene.
    Ref<BaseTrialGame> baseModule;

protected:
    void OnWired() override;
    /// Throws when the object carries no trial game.
    void OnCreate() override;
};

}

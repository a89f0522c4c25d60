#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class Button;
class PlayerSelector;

/// The player selector's way into the player manager, behind the parental gate.
class PlayerManagerButton : public Component {
public:
    static void Describe(Description<PlayerManagerButton>& d);

    void StartPlayerManager();
};

/// Keeps the manager's button from being pressed while the selector is loading a player.
class PlayerManagerButtonVisibility : public Component {
public:
    static void Describe(Description<PlayerManagerButtonVisibility>& d);

    bool CanShowPlayerManager() const;

    Ref<Button> playerManagerButton;

private:
    void OnEnable() override;
    void OnUpdate() override;

    Ref<PlayerSelector> playerSelector;
};

}

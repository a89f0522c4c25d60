#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace WendraGame {

/// Keeps a list of objects active exactly while cheats are on.
class ToggleWithCheats : public Component {
public:
    static void Describe(Description<ToggleWithCheats>& d);

    void CheatsToggled(bool cheatsOn);
    /// Takes the object out of the list, to stay as it is whatever the cheats; a DebugOnly on it lets it be too.
    void Release(Ref<SceneObject> object);

    std::vector<Ref<SceneObject>> toggleObjects;

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;
};

/// Keeps its object only in a debug build, or also while cheats are on when `cheatToo` is set.
class DebugOnly : public Component {
public:
    static void Describe(Description<DebugOnly>& d);

    bool cheatToo = false;

protected:
    void OnEnable() override;
};

/// Ctrl+Shift+L adds coins to the current player, while something keeps this object active; it deactivates itself
/// when created. A release build has no such key.
class AddMoney : public Component {
public:
    static void Describe(Description<AddMoney>& d);

    int deltaCoinCount = 100;

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

/// Opens the cheat panel: always in a debug build, and in a release build only where the code pad has codes.
class CheatPanelButton : public Component {
public:
    static void Describe(Description<CheatPanelButton>& d);

    void Open();

protected:
    void OnCreate() override;
};

}

#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class CanvasGroup;
class Selectable;

/// The base of components that follow the game's pause from their first frame on, active or not.
class PauseFollower : public Component {
protected:
    void OnStart() override;
    virtual void PauseListener(bool paused) = 0;
};

/// Holds a set of controls non-interactable, and then gives each its own state back.
class DisableUI : public PauseFollower {
public:
    static void Describe(Description<DisableUI>& d);

    void SetUIEnabled(bool value);

    /// True while the controls are held.
    bool processing = false;

private:
    void PauseListener(bool paused) override;

    std::vector<Ref<CanvasGroup>> canvasGroups;
    std::vector<Ref<Selectable>> selectables;
    bool disableOnPause = false;
    std::vector<DefaultDelegate> restorers;
};

class CanvasGroupDisableOnPause : public PauseFollower {
public:
    static void Describe(Description<CanvasGroupDisableOnPause>& d);

private:
    void PauseListener(bool paused) override;

    bool toggleInteractable = true;
    bool toggleBlocksRaycasts = true;
};

/// Hides its object during a pause.
class DisableOnPause : public PauseFollower {
    void PauseListener(bool paused) override;

    bool wasActive = true;
};

/// Lets the pointer through some canvas groups while it is enabled.
class CanvasGroupDisabler : public Component {
public:
    static void Describe(Description<CanvasGroupDisabler>& d);

private:
    void OnEnable() override { SetGroupsEnabled(false); }
    void OnDisable() override { SetGroupsEnabled(true); }
    void SetGroupsEnabled(bool value);

    std::vector<Ref<CanvasGroup>> canvasGroups;
};

}

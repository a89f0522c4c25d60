#pragma once

#include "engine/scene/Component.h"
#include "player/ProgressID.h"

namespace WendraGame {

/// Shows hints over a button until the child has pressed it once, which the player's progress then remembers.
class TutorialButton : public Component {
public:
    static void Describe(Description<TutorialButton>& d);

    /// Records the hint as seen, and removes it for good.
    void Close();

    TutorialKey key = TutorialKey::NONE;
    /// A hint that must have been seen first.
    TutorialKey prereqKey = TutorialKey::NONE;
    std::vector<Ref<SceneObject>> tutorialObjectPrefabs;
    /// Whether the button can be pressed now; by default its dispatcher or widget is asked.
    std::function<bool()> isClickableMethod;

private:
    void OnCreate() override;
    void OnEnable() override { OnUpdate(); }
    void OnUpdate() override;
    void OnPressed();
    void ShowHints(bool shown);

    std::vector<Ref<SceneObject>> tutorialObjectInstances;
    bool tutorialObjectsActive = false;
};

/// Glides its object to a target, and then shows a pointer.
class TutorialSelection : public Component {
public:
    static void Describe(Description<TutorialSelection>& d);

    Ref<Transform> target;
    float moveTime = 1;
    Ref<SceneObject> pointer;

private:
    void OnStart() override;
};

}

#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

/// Lets a background scene be looked at by itself: where no game's camera shows it, as when the scene is the only one
/// loaded, it switches on a camera of its own. Inside a game it leaves that camera off.
class SceneryCamera : public Component {
public:
    static void Describe(Description<SceneryCamera>& d);

    /// Off in the file; placed where a game's camera would stand.
    Ref<SceneObject> ownCamera;

private:
    void OnCreate() override;
};

}

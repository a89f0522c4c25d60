#pragma once

#include "engine/scene/Transform.h"

namespace WendraGame {

class Camera;

/// A marker in a background scene: one place for a trial game's avatar, and the view that goes with it.
class ScenePositions : public Component {
public:
    static void Describe(Description<ScenePositions>& d);

    Ref<Transform> avatarPos;
    /// Where the game's own camera goes when the marker has none.
    Ref<Transform> cameraPos;
    Ref<Camera> sceneCamera;
    /// The avatar becomes a child of `avatarPos`, and so takes on its scale and its motion.
    bool reparentAvatar = false;
    /// Optional; the game decides whether these two show.
    Ref<SceneObject> extraProps;
    Ref<SceneObject> backgroundObject;
};

}

/*
 * Registers the marker and names its fields for the scene description; it has no behaviour of its
 * own, as it only holds references and a flag to be read.
 */
#include "ui/layout/ScenePositions.h"

#include "engine/render/Camera.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(ScenePositions);

void ScenePositions::Describe(Description<ScenePositions>& d) {
    d.Field("avatarPos", &ScenePositions::avatarPos);
    d.Field("cameraPos", &ScenePositions::cameraPos);
    d.Field("sceneCamera", &ScenePositions::sceneCamera);
    d.Field("reparentAvatar", &ScenePositions::reparentAvatar);
    d.Field("extraProps", &ScenePositions::extraProps);
    d.Field("backgroundObject", &ScenePositions::backgroundObject);
}

}

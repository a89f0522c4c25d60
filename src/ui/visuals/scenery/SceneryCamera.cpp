#include "ui/visuals/scenery/SceneryCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(SceneryCamera);

void SceneryCamera::Describe(Description<SceneryCamera>& d) {
    d.Field("ownCamera", &SceneryCamera::ownCamera);
}

void SceneryCamera::OnCreate() {
    // A game loads its background scenes after its own, so its camera is there by now.
    if (ownCamera && !Camera::Main()) ownCamera->SetActive(true);
}

}

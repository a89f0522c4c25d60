/*
 * Finds or makes the one light for the UI layer, and animates a separate coloured light. UILight
 * keeps its choice in a static reference, so an instance that starts while it is set neither
 * searches nor creates. LightUpdater blends from prevColor to nextColor by its timer, and takes
 * its throb and turn from the game clock instead.
 */
#include "ui/visuals/lighting/Lights.h"

#include "core/util/ColorExtensions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Light.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {
namespace {

Ref<Light> CreateUILight() {
    const Ref<SceneObject> object = SceneObject::Create("UILight");
    object->layer = Layers::UI;
    object->transform->SetEulerAngles({55, 0, 0});
    const Ref<Light> light = object->AddComponent<Light>();
    light->cullingMask = LayerMask::Only(Layers::UI);
    return light;
}

}

WENDRA_COMPONENT(UILight);

void UILight::OnStart() {
    if (uiLight) return;
    for (const Ref<Light>& light : FindComponents<Light>()) {
        // The mask need only include the UI layer, so a light that also reaches other layers
        // counts.
        if (!light->cullingMask.Contains(Layers::UI) || light->sceneObject->tag == "EditorOnly") continue;
        if (uiLight)
            Log::Error("Multiple lights affecting UI layer: {}", light->sceneObject->name);
        else
            uiLight = light;
    }
    if (!uiLight) uiLight = CreateUILight();
}

WENDRA_COMPONENT(LightUpdater);

void LightUpdater::Describe(Description<LightUpdater>& d) {
    d.Requires<Light>();
    d.Field("colors", &LightUpdater::colors);
    d.Field("colorChangeTime", &LightUpdater::colorChangeTime);
}

void LightUpdater::OnCreate() {
    light = sceneObject->GetOrAddComponent<Light>();
    nextColor = Random::Pick(colors);
    ChooseNextColor();
}

void LightUpdater::ChooseNextColor() {
    constexpr int MAX_DRAWS = 10;
    prevColor = nextColor;
    timer = 0;
    // The two colours start out equal, so it draws at least once. The limit ends the loop when the
    // list holds a single colour.
    for (int draw = 0; draw < MAX_DRAWS && ColorExtensions::CloseEnough(nextColor, prevColor); ++draw)
        nextColor = Random::Pick(colors);
}

void LightUpdater::OnUpdate() {
    const auto now = static_cast<float>(Time::time);
    light->color = Color::Lerp(prevColor, nextColor, timer / colorChangeTime);
    // Swings between 0.5 and 2.5, once in about 3.14 seconds.
    light->intensity = std::sin(2 * now) + 1.5f;
    timer += Time::deltaTime;
    if (timer > colorChangeTime) ChooseNextColor();
    transform->SetLocalEulerAngles(Vec3(80, 60, 0) * now);
}

}

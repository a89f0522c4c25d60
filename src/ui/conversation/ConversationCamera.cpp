/*
 * Draws one model into a texture by lending its renderers the camera's target layer for the length
 * of a render. SetupRenderering lists the renderers, the camera's before and after callbacks swap
 * the layers, and origLayers runs parallel to modelRenderers by index. The swapped flag tells
 * whether any layers are out on loan.
 */
#include "ui/conversation/ConversationCamera.h"

#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

WENDRA_COMPONENT(ConversationCamera);

void ConversationCamera::Describe(Description<ConversationCamera>& d) {
    d.Field("portraitMaterial", &ConversationCamera::portraitMaterial);
    d.Field("cam", &ConversationCamera::cam);
}

void ConversationCamera::OnCreate() {
    if (!cam) cam = sceneObject->GetComponent<Camera>();
    if (!cam) return;
    cam->SetEnabled(false);
    cam->backgroundColor.a = 1;
    cam->beforeRender.Add(this, &ConversationCamera::SwapLayersIn);
    cam->afterRender.Add(this, &ConversationCamera::SwapLayersBack);
}

void ConversationCamera::OnDestroy() {
    SwapLayersBack();
    modelRenderers.clear();
    origLayers.clear();
}

void ConversationCamera::SetRT(std::shared_ptr<RenderTexture> texture) {
    if (cam) cam->targetTexture = std::move(texture);
}

void ConversationCamera::SetTargetLayer(int layer) {
    targetLayer = layer;
    if (cam) cam->cullingMask = LayerMask::Only(layer);
}

void ConversationCamera::SetupRenderering(Ref<SceneObject> participant) {
    // Must come before the lists change: restoring by index needs the layers of the renderers that
    // were swapped.
    SwapLayersBack();
    modelRenderers = participant->GetComponentsInChildren<Renderer>(Inactive::Include);
    origLayers.clear();
    for (const Ref<Renderer>& renderer : modelRenderers)
        origLayers.push_back(renderer->sceneObject->layer);
    if (cam) cam->SetEnabled(true);
}

void ConversationCamera::StopRendering() {
    if (cam) cam->SetEnabled(false);
}

void ConversationCamera::SwapLayersIn() {
    // With no texture nothing is swapped and the flag stays false, so the callback after drawing
    // leaves the layers alone.
    if (!cam || !cam->targetTexture) return;
    for (std::size_t i = 0; i < modelRenderers.size(); ++i) {
        if (!modelRenderers[i]) continue;
        // The layers may have changed since the set-up: remember them afresh each time.
        origLayers[i] = modelRenderers[i]->sceneObject->layer;
        modelRenderers[i]->sceneObject->layer = targetLayer;
    }
    swapped = true;
}

void ConversationCamera::SwapLayersBack() {
    if (!swapped) return;
    // Renderers on layers 0 and 5 with target layer 8 were both on 8 while drawn, and go back to 0
    // and 5 here. An empty reference is skipped, but its index still counts.
    for (std::size_t i = 0; i < modelRenderers.size(); ++i)
        if (modelRenderers[i]) modelRenderers[i]->sceneObject->layer = origLayers[i];
    swapped = false;
}

}

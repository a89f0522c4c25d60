/*
 * Writes camera, sorting and queue settings to the components on an object at fixed moments:
 * canvases at creation, a renderer's sorting on enabling and through the setters, material queues
 * once at start. Nothing watches the values in between, so a later write by other code stands
 * until the next such moment.
 */
#include "ui/layout/RenderOrder.h"

#include "engine/canvas/Canvas.h"
#include "engine/scene/Description.h"
#include "ui/layout/ResolutionChange.h"

namespace WendraGame {

WENDRA_COMPONENT(CanvasRenderOrderSetter);

void CanvasRenderOrderSetter::OnCreate() {
    GetComponent<Canvas>()->overrideSorting = true;
}

WENDRA_COMPONENT(UseGUICamera);

void UseGUICamera::OnCreate() {
    const Ref<Canvas> canvas = GetComponent<Canvas>();
    // A camera that is already assigned is kept, and falling back to the main one is not logged.
    if (canvas && !canvas->camera) canvas->camera = ResolutionChange::GUIOrMainCamera(false);
}

WENDRA_COMPONENT(SortingLayerOverride);

void SortingLayerOverride::Describe(Description<SortingLayerOverride>& d) {
    d.Field("sortingLayer", &SortingLayerOverride::sortingLayer);
    d.Field("sortingOrder", &SortingLayerOverride::sortingOrder, &SortingLayerOverride::Apply);
}

void SortingLayerOverride::SetLayer(SortingLayer value) {
    sortingLayer = value;
    Apply();
}

void SortingLayerOverride::SetOrder(int value) {
    sortingOrder = value;
    Apply();
}

void SortingLayerOverride::Apply() {
    // Looked up on each call, so a renderer that was added or exchanged is found the next time.
    const Ref<Renderer> renderer = GetComponentInChildren<Renderer>();
    if (!renderer) return;
    renderer->sortingLayer = sortingLayer;
    renderer->sortingOrder = sortingOrder;
}

WENDRA_COMPONENT(SetRenderQueue);

void SetRenderQueue::Describe(Description<SetRenderQueue>& d) {
    d.Field("queue", &SetRenderQueue::queue);
    d.Field("queues", &SetRenderQueue::queues);
}

void SetRenderQueue::OnStart() {
    const Ref<Renderer> renderer = GetComponent<Renderer>();
    if (!renderer || !renderer->SharedMaterial()) return;
    renderer->SharedMaterial()->renderQueue = queue;
    // The shorter list sets the end: with three materials and two entries, the third material
    // keeps its queue. Entry 0 replaces the value just written from `queue`.
    for (int i = 0; i < std::min<int>(queues.size(), renderer->MaterialCount()); ++i)
        if (const auto material = renderer->SharedMaterial(i)) material->renderQueue = queues[i];
}

}

/*
 * Runs a timed fade to zero alpha, stepped once per update, for several kinds of visible
 * component. Fade asks the subclass through BeginFade for the starting alpha and enables the
 * component; OnUpdate then scales that alpha down through SetAlpha until EndFade closes the fade.
 * The isFading flag ties these together: it blocks a second Fade, and it tells OnDisable whether a
 * disable interrupts anything.
 */
#include "ingame/items/effects/ItemFadeOut.h"

#include "engine/base/Exceptions.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"

namespace WendraGame {

void ItemFadeOut::Fade(float time, bool destroy, float wait, bool includeChildren) {
    if (isFading) return;
    // Runs before any state changes, so a BeginFade that throws leaves the component idle and
    // ready for another Fade.
    origAlpha = BeginFade(includeChildren);
    isFading = true;
    destroyAtEnd = destroy;
    fadeTime = time;
    // The wait is stored as negative time: with a wait of 1 the timer starts at -1 and the fade
    // begins once it reaches 0. A negative wait counts as none.
    timer = -std::max(wait, 0.0f);
    SetEnabled(true);
}

void ItemFadeOut::OnUpdate() {
    if (!isFading) return SetEnabled(false);
    timer += Time::deltaTime;
    if (timer < 0) return;
    // Always computed from the starting alpha, so no error builds up: from 0.8 over 2 seconds, a
    // timer of 0.5 gives 0.8 * 0.75 = 0.6. A fadeTime of 0 never gets here, which also avoids
    // dividing by it.
    if (timer < fadeTime) return SetAlpha(origAlpha * (1 - timer / fadeTime));
    EndFade();
    FadedOut();
}

void ItemFadeOut::OnDisable() {
    if (!isFading) return;
    if (EndsWhenInterrupted())
        EndFade();
    else
        isFading = Enabled(); // one that is merely hidden goes on when it is shown again
}

void ItemFadeOut::EndFade() {
    // Cleared before SetEnabled, so that an OnDisable caused by that call returns at its first
    // check instead of ending the fade again.
    isFading = false;
    SetEnabled(false);
    SetAlpha(0);
    if (destroyAtEnd) Destroy(sceneObject);
}

void ItemFadeOut::SetTextAlpha(float alpha) {
    const Ref<SceneObject> child = sceneObject->FindChild("Text");
    if (const Ref<Label> label = child ? child->GetComponent<Label>() : nullptr) label->color.a = alpha;
}

WENDRA_COMPONENT(SpriteItemFadeOut);

float SpriteItemFadeOut::BeginFade(bool includeChildren) {
    spriteRenderers = includeChildren ? GetComponentsInChildren<SpriteRenderer>() : GetComponents<SpriteRenderer>();
    if (spriteRenderers.empty()) throw InvalidOperationException("No sprite renderer in " + sceneObject->name);
    // The first renderer's alpha stands for all of them; from the first fading step the others and
    // the text take values scaled from it.
    return spriteRenderers.front()->color.a;
}

void SpriteItemFadeOut::SetAlpha(float alpha) {
    for (const Ref<SpriteRenderer>& renderer : spriteRenderers)
        if (renderer) renderer->color.a = alpha;
    SetTextAlpha(alpha);
}

WENDRA_COMPONENT(MeshItemFadeOut);

float MeshItemFadeOut::BeginFade(bool includeChildren) {
    meshes = includeChildren ? GetComponentsInChildren<MeshRenderer>() : GetComponents<MeshRenderer>();
    // Meshes start from full alpha whatever their colour holds. Finding none is no error here, and
    // the text still fades.
    return 1;
}

void MeshItemFadeOut::SetAlpha(float alpha) {
    for (const Ref<MeshRenderer>& mesh : meshes)
        if (mesh) mesh->color.a = alpha;
    SetTextAlpha(alpha);
}

void MeshItemFadeOut::FadedOut() {
    sceneObject->SetParent(nullptr);
}

WENDRA_COMPONENT(GUIFadeOut);

float GUIFadeOut::Alpha() const {
    return GetComponent<Graphic>()->color.a;
}

void GUIFadeOut::SetAlpha(float alpha) {
    GetComponent<Graphic>()->color.a = alpha;
}

WENDRA_COMPONENT(CanvasGroupItemFadeOut);

void CanvasGroupItemFadeOut::Describe(Description<CanvasGroupItemFadeOut>& d) {
    d.Field("canvasGroup", &CanvasGroupItemFadeOut::canvasGroup);
}

void CanvasGroupItemFadeOut::OnWired() {
    if (!canvasGroup) canvasGroup = GetComponent<CanvasGroup>();
}

float CanvasGroupItemFadeOut::BeginFade(bool) {
    return canvasGroup->alpha;
}

void CanvasGroupItemFadeOut::SetAlpha(float alpha) {
    canvasGroup->alpha = alpha;
}

WENDRA_COMPONENT(RichTextFadeOut);

void RichTextFadeOut::Describe(Description<RichTextFadeOut>& d) {
    d.Field("text", &RichTextFadeOut::text);
}

void RichTextFadeOut::OnWired() {
    if (!text) text = GetComponent<Label>();
}

float RichTextFadeOut::BeginFade(bool) {
    return text->color.a;
}

void RichTextFadeOut::SetAlpha(float alpha) {
    text->color.a = alpha;
}

}

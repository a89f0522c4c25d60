#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class CanvasGroup;
class Graphic;
class Label;
class MeshRenderer;
class SpriteRenderer;

/// Fades its object out. It is enabled only while it does so; each kind knows what there is to fade.
class ItemFadeOut : public Component {
public:
    /// Waits, fades evenly to nothing, and then destroys the object if asked to. Ignored while a fade runs.
    void Fade(float time, bool destroy, float wait, bool includeChildren);
    bool IsFading() const { return isFading; }
    virtual void SetAlpha(float alpha) = 0;

protected:
    void OnCreate() override { SetEnabled(isFading); }
    void OnUpdate() override;
    void OnDisable() override;

    /// Finds what is to fade, and returns its alpha.
    virtual float BeginFade(bool includeChildren) = 0;
    /// Whether a fade that is disabled or hidden half-way jumps to its end, or leaves the alpha where it is.
    virtual bool EndsWhenInterrupted() const { return true; }
    /// When a fade has run its whole time.
    virtual void FadedOut() {}

    /// The label of the child named "Text", if there is one.
    void SetTextAlpha(float alpha);

private:
    void EndFade();

    bool isFading = false;
    bool destroyAtEnd = false;
    /// Below 0 during the wait.
    float timer = 0;
    float fadeTime = 0;
    float origAlpha = 1;
};

/// Fades sprites, and the label of the child "Text". Throws when there is no sprite renderer.
class SpriteItemFadeOut : public ItemFadeOut {
public:
    void SetAlpha(float alpha) override;

private:
    float BeginFade(bool includeChildren) override;

    std::vector<Ref<SpriteRenderer>> spriteRenderers;
};

/// Fades meshes, and the label of the child "Text". The faded object leaves its parent.
class MeshItemFadeOut : public ItemFadeOut {
public:
    void SetAlpha(float alpha) override;

private:
    float BeginFade(bool includeChildren) override;
    void FadedOut() override;

    std::vector<Ref<MeshRenderer>> meshes;
};

/// Fades the object's own graphic.
class GUIFadeOut : public ItemFadeOut {
public:
    float Alpha() const;
    void SetAlpha(float alpha) override;

private:
    float BeginFade(bool) override { return Alpha(); }
};

class CanvasGroupItemFadeOut : public ItemFadeOut {
public:
    static void Describe(Description<CanvasGroupItemFadeOut>& d);

    void SetAlpha(float alpha) override;

    /// The object's own unless another is named.
    Ref<CanvasGroup> canvasGroup;

private:
    void OnWired() override;
    float BeginFade(bool includeChildren) override;
    bool EndsWhenInterrupted() const override { return false; }
};

class RichTextFadeOut : public ItemFadeOut {
public:
    static void Describe(Description<RichTextFadeOut>& d);

    void SetAlpha(float alpha) override;

    /// The object's own unless another is named.
    Ref<Label> text;

private:
    void OnWired() override;
    float BeginFade(bool includeChildren) override;
    bool EndsWhenInterrupted() const override { return false; }
};

}

#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Material;
struct Sprite;
class SpriteRenderer;

/// Changes an answer's look under the pointer. It is enabled and disabled with its object's clickability.
class ItemHighlighter : public Component {
protected:
    /// Subscribes the four calls below, which are made only while the highlighter is enabled.
    void ListenToPointer();

    virtual void PointerEntered(bool pressed) = 0;
    virtual void PointerLeft() = 0;
    virtual void PointerPressed() {}
    virtual void PointerReleased() {}
};

class MeshItemHighlighter : public ItemHighlighter {
public:
    static void Describe(Description<MeshItemHighlighter>& d);

    std::shared_ptr<Material> baseMaterial;
    std::shared_ptr<Material> highlightMaterial;

private:
    void OnStart() override { ListenToPointer(); }
    void PointerEntered(bool pressed) override;
    void PointerLeft() override;
};

/// Tints sprites.
class SpriteColorHighlighter : public ItemHighlighter {
public:
    static void Describe(Description<SpriteColorHighlighter>& d);

    void SetSpriteColors(Color color);

    /// A transparent one is replaced by the first renderer's own colour.
    Color baseColor = Color::WHITE;
    /// Transparent for no look under the pointer.
    Color highlightColor = Color::WHITE;
    /// Shown only if it is transparent: it hides a resting object while that is disabled.
    Color disabledColor = Color::GRAY;
    /// Transparent for no pressed look.
    Color pressedColor = Color::CLEAR;
    bool useChildRenderers = false;
    /// Children whose names occur in this text are not tinted.
    std::string ignoredRenderers;
    std::vector<Ref<SpriteRenderer>> renderers;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void PointerEntered(bool pressed) override;
    void PointerLeft() override { SetSpriteColors(baseColor); }
    void PointerPressed() override;
    void PointerReleased() override;
    bool HasPressedLook() const { return pressedColor.a > 0; }
};

/// Swaps the object's sprite.
class SpriteItemHighlighter : public ItemHighlighter {
public:
    static void Describe(Description<SpriteItemHighlighter>& d);

    bool MonitorMouseEvents() const { return monitorMouseEvents; }
    /// False also puts back the sprite of an object at rest.
    void SetMonitorMouseEvents(bool value);

    /// The first two are required.
    std::shared_ptr<Sprite> baseSprite;
    std::shared_ptr<Sprite> highlightSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> disabledSprite;
    /// Otherwise `disabledSprite` only ever replaces `baseSprite`.
    bool alwaysChangeToDisabled = false;

private:
    void OnCreate() override;
    void OnEnable() override { Show(baseSprite); }
    void OnDisable() override;
    void PointerEntered(bool pressed) override;
    void PointerLeft() override;
    void PointerPressed() override;
    void PointerReleased() override;
    /// A missing sprite leaves the present one.
    void Show(const std::shared_ptr<Sprite>& sprite);

    Ref<SpriteRenderer> spriteRenderer;
    bool monitorMouseEvents = true;
};

}

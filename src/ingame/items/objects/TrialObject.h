// Answer objects among the sprites and meshes of a scene. They need a collider to be clicked.
#pragma once

#include "engine/base/Color.h"
#include "ingame/items/objects/BaseTrialObject.h"

namespace WendraGame {

class ItemFadeOut;
class SpriteItemHighlighter;
class SpriteRenderer;
struct Sprite;

/// An answer with a WorldLabel, which factories expect on a child named "Text".
class TrialObject : public BaseTrialObject {
protected:
    void OnCreate() override;
    void Activate() override;
    void Disable() override;
    void Deactivate() override;

    /// Stops the pulse, and forgets the item and its text.
    void ClearAnswer();
};

/// Returns to the pool at its first size, and without any of its pointer listeners.
class SimpleTrialObject : public TrialObject {
public:
    void ResetTrialObject() override;

    Vec3 origScale{1};

protected:
    void OnCreate() override;
};

/// An answer whose own sprite is its back, a card or a bubble, and which shows its item's picture on a child named
/// "Image". The back is greyed while the answer is disabled.
class SpriteTrialObject : public TrialObject {
public:
    void SetItem(TrialItemPtr item) override;
    void ResetTrialObject() override;

    bool IsDisabled() const { return disabled; }
    void SetIsDisabled(bool value);
    bool IgnoreDisabledGreyout() const { return ignoreDisabledGreyout; }
    void SetIgnoreDisabledGreyout(bool value);

    std::shared_ptr<Sprite> BackSprite() const;
    void SetBackSprite(std::shared_ptr<Sprite> sprite);
    Color BackSpriteColor() const { return backColor; }
    void SetBackSpriteColor(Color color);

    std::shared_ptr<Sprite> FrontSprite() const;
    /// Null hides the picture.
    void SetFrontSprite(std::shared_ptr<Sprite> sprite);
    Color FrontSpriteColor() const { return frontColor; }
    void SetFrontSpriteColor(Color color);

    /// The back that a reset restores; given by the factory.
    std::shared_ptr<Sprite> baseSprite;
    /// Either may be empty.
    Ref<SpriteRenderer> backSpriteRenderer;
    Ref<SpriteRenderer> frontSpriteRenderer;

protected:
    void OnCreate() override;
    void Activate() override;
    void Disable() override;

private:
    void UpdateColors();

    Ref<ItemFadeOut> fader;
    Ref<SpriteItemHighlighter> spriteHighlighter;
    Color backColor = Color::CLEAR;
    Color originalBackColor = Color::CLEAR;
    Color frontColor = Color::CLEAR;
    bool disabled = false;
    bool ignoreDisabledGreyout = false;
};

}

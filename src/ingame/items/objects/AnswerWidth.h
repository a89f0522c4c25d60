#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class BoxCollider2D;
class RectTransform;
class SpriteRenderer;

/// Lets an answer grow sideways until a text fits on its face, keeping its height and its rounded ends: the face is a
/// sliced sprite, and its collider and its label's rectangle grow with it. Widths are in the object's own units, which
/// its label shares.
class AnswerWidth : public Component {
public:
    static void Describe(Description<AnswerWidth>& d);

    /// Never narrower than the template made it.
    void FitText(float width);
    void Restore() { FitText(0); }

    /// The face's room beside its label, both sides together.
    float frame = 0.2f;

private:
    void OnCreate() override;

    Ref<SpriteRenderer> face;
    Ref<BoxCollider2D> collider;
    Ref<RectTransform> textRect;
    float faceWidth = 0;
    float textWidth = 0;
    float colliderMargin = 0;
};

}

/*
 * Records the template's widths once, when the object is created, and works out each later width
 * of the face, the collider and the label's rectangle from those records, so that one fit never
 * builds on the one before.
 */
#include "ingame/items/objects/AnswerWidth.h"

#include "engine/canvas/RectTransform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(AnswerWidth);

void AnswerWidth::Describe(Description<AnswerWidth>& d) {
    d.Field("frame", &AnswerWidth::frame);
}

void AnswerWidth::OnCreate() {
    face = GetComponent<SpriteRenderer>();
    collider = GetComponent<BoxCollider2D>();
    if (const Ref<Label> label = GetComponentInChildren<Label>(Inactive::Include)) {
        textRect = label->rectTransform;
        textWidth = textRect->Size().x;
    }
    faceWidth = face->ShownSize().x;
    // The size starts as what is already shown, so later changes to size.x alone keep the height.
    face->size = face->ShownSize();
    if (collider) colliderMargin = faceWidth - collider->size.x;
}

void AnswerWidth::FitText(float width) {
    // With a face 2 wide and a frame of 0.2, a text of 2.5 gives 2.7, and a text of 1 leaves 2.
    const float shown = std::max(faceWidth, width + frame);
    face->size.x = shown;
    if (collider) collider->size.x = shown - colliderMargin;
    if (textRect) textRect->SetSize(HORIZONTAL, std::max(textWidth, shown - frame));
}

}

/*
 * Draws a label plainly or, while an edit state is set, clipped to its rectangle, shifted by the
 * scroll and with the marks painted under the text. The pointer test asks for the nearest click,
 * press, drag or hover handler, and one of them is enough.
 */
#include "engine/text/CanvasLabel.h"

#include "engine/canvas/Quads.h"
#include "engine/input/Handlers.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(CanvasLabel);

void CanvasLabel::Draw(const GraphicContext& context) {
    if (!editing) {
        DrawText(context.painter, context.toWorld, context.tint);
        return;
    }
    // The margin leaves room for a caret at either end.
    context.painter.PushClip(Quads::Grown(rectTransform->LocalRect(), 2), context.toWorld);
    // The clip takes the unscrolled matrix, so the window stays put while marks and text move
    // together.
    const Mat4 scrolled = glm::translate(context.toWorld, Vec3(editing->scroll, 0));
    std::vector<Vertex> quads;
    for (const Editing::Mark& mark : editing->marks)
        Quads::AddRect(quads, mark.box, {}, mark.color);
    if (!quads.empty()) context.painter.DrawQuads({}, scrolled, quads, context.tint);
    DrawText(context.painter, scrolled, context.tint);
    context.painter.PopClip();
}

bool CanvasLabel::CatchesPointer() const {
    return raycastTarget &&
           (Handlers::Nearest<ClickHandler>(sceneObject) || Handlers::Nearest<PressHandler>(sceneObject) ||
            Handlers::Nearest<DragHandler>(sceneObject) || Handlers::Nearest<HoverHandler>(sceneObject));
}

}

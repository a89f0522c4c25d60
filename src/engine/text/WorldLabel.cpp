/*
 * Puts a label's text into the scene through a second component: the label owns the text and its
 * settings, and the renderer looks it up on its own object whenever bounds or drawing are asked
 * for. Sorting values read from data wait in the label until wiring has found or added the
 * renderer.
 */
#include "engine/text/WorldLabel.h"

#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(LabelRenderer);

Bounds LabelRenderer::LocalBounds() const {
    const Ref<WorldLabel> label = GetComponent<WorldLabel>();
    return label ? label->TextBounds() : Bounds{};
}

void LabelRenderer::Draw(Painter& painter) {
    const Ref<WorldLabel> label = GetComponent<WorldLabel>();
    if (label && label->Enabled()) label->DrawText(painter, transform->LocalToWorld(), FlatColor() * label->Tint());
}

WENDRA_COMPONENT(WorldLabel);

void WorldLabel::Describe(Description<WorldLabel>& d) {
    d.Base<Label>();
    d.Requires<LabelRenderer>();
    d.Shorthand("sortingLayer", [](WorldLabel& label, const DataNode& node, const ReadContext&) {
        Codec::Read(label.writtenLayer, node);
    });
    d.Shorthand("sortingOrder", [](WorldLabel& label, const DataNode& node, const ReadContext&) {
        Codec::Read(label.writtenOrder, node);
    });
}

WorldLabel::WorldLabel() {
    fontSize = 0.2f;
    fontSizeMin = 0.04f;
    fontSizeMax = 0.4f;
}

void WorldLabel::OnWired() {
    Label::OnWired();
    renderer = sceneObject->GetOrAddComponent<LabelRenderer>();
    // Only values that were written are copied, so a renderer otherwise keeps its own sorting.
    if (writtenLayer) renderer->sortingLayer = *writtenLayer;
    if (writtenOrder) renderer->sortingOrder = *writtenOrder;
}

}

#pragma once

#include "engine/render/Renderer.h"
#include "engine/text/Label.h"

namespace WendraGame {

/// Draws the WorldLabel on its object, and holds its sorting and its bounds. Disable it to hide the text.
class LabelRenderer final : public Renderer {
public:
    Bounds LocalBounds() const override;

protected:
    void Draw(Painter& painter) override;
};

/// A label among the sprites and meshes of a scene. Its font size is in local units.
class WorldLabel : public Label {
public:
    /// Set before OnCreate.
    Ref<LabelRenderer> renderer;

    static void Describe(Description<WorldLabel>& d);

    WorldLabel();

    bool CatchesPointer() const override { return false; }

protected:
    void OnWired() override;

private:
    friend class LabelRenderer;

    // Sorting that a file wrote on the label, on its way to the renderer.
    std::optional<SortingLayer> writtenLayer;
    std::optional<int> writtenOrder;
};

}

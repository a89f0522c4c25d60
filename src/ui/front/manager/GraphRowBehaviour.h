#pragma once

#include "engine/base/DateTime.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"
#include "engine/text/TextFormat.h"
#include "player/stats/LearningGraphs.h"

namespace WendraGame {

class Material;
class RawImage;
class RectTransform;

/// A row of the expanded card that charts one series of a player's statistics: a band per day or month, their
/// labels, and a dot or a bar per point. The bands and lines are drawn once into a texture whose pixels are the
/// row's local units; the markers and labels are live objects over it. Hovering or tapping near a day shows the
/// nearest point's date, value and notes.
class GraphRowBehaviour : public Component, public HoverHandler, public ClickHandler {
public:
    static constexpr int TEXTURE_WIDTH = 1024;

    struct GraphPointI {
        Ref<SceneObject> bullet;
        GraphPoint datapoint;
        std::string tooltipText;
    };

    static void Describe(Description<GraphRowBehaviour>& d);

    void PopulateWithGraph(GraphData graph, float heightMultiplier);
    static float GetGraphX(DateTime date, DateTime firstDate, DateTime lastDate, const Rect& graphArea);
    static float GetGraphY(float y, float yMax, const Rect& graphArea);
    /// The day slot under a screen point, or -1 when no point is near enough.
    int FindClosestDay(Vec2 screenPoint) const;
    void ShowToolTip(int index);
    void HideTooltip();

    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;

    // What the tests look at.
    int SlotCount() const { return static_cast<int>(graphPoints.size()); }
    /// The index of the graph point that a slot refers to, or -1.
    int SlotPoint(int slot) const;
    std::vector<std::string> LabelTexts() const;
    const std::vector<GraphPointI>& Points() const { return points; }
    Ref<SceneObject> Heading() const { return heading; }

    Ref<RawImage> image;
    std::shared_ptr<Material> lineMaterial;
    std::shared_ptr<Material> rectMaterial;
    Ref<SceneObject> bullet;

private:
    void OnCreate() override;
    void OnUpdate() override;

    void AddText(const Rect& rect, const std::string& text, TextAlignment alignment);
    void DrawBands(class Painter& painter, float labelHeight, const Rect& graphArea);
    void AddPoints(Painter& painter, const GraphData& graph, float labelHeight, const Rect& graphArea);
    void RaiseHeading();
    std::string TooltipFor(const GraphPoint& point, const GraphData& graph) const;

    Ref<RectTransform> rectTransform;
    DateTime firstDate;
    DateTime lastDate;
    double span = 0;
    /// Into `points`; -1 for an empty slot.
    std::vector<int> graphPoints;
    std::vector<GraphPointI> points;
    std::vector<Ref<SceneObject>> labels;
    /// The month over a daily axis, in the chart's top left corner, where the dots of high values also go.
    Ref<SceneObject> heading;
    Vec2 lastPointerPosition{-1};
    bool pointerOn = false;
    int focusedGraphPoint = -1;
};

}

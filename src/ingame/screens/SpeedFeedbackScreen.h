#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/canvas/Graphic.h"
#include "ingame/screens/QueuedScreen.h"

namespace WendraGame {

class GridLayoutGroup;
class Label;
class ScrollView;
class SpeedFeedbackGraph;
struct Sprite;

/// Shows how much faster the child has become: a small graph for each word or syllable of the fluency levels.
class SpeedFeedbackScreen : public QueuedScreen {
public:
    struct Speed {
        /// In lower case.
        std::string name;
        /// Answers a second, newest first.
        std::vector<float> data;
    };

    /// As many times as a fluency level asks one syllable.
    static constexpr int maxDataPoints = 30;

    static void Describe(Description<SpeedFeedbackScreen>& d);

    /// The current player's speeds, the word that was last answered first.
    static OrderedMap<std::string, Speed> LoadLogs();
    /// Whether some word has enough speeds to make a graph worth showing.
    static bool CanShow();

private:
    void OnStart() override;
    void OnUpdate() override { CheckVisibility(); }
    /// Draws the graphs that are in the view or about to come into it.
    void CheckVisibility();

    Ref<SpeedFeedbackGraph> panelTemplate;
    /// Two rows, filled column by column.
    Ref<GridLayoutGroup> graphs;
    Ref<ScrollView> scrollRect;
    /// How many columns fit across the view.
    float xCount = 3.5f;

    /// In the grid's order.
    std::vector<Ref<SpeedFeedbackGraph>> graphElements;
};

/// A line through points of its own rectangle, measured from the bottom left corner, with a dot on each.
class GraphLine : public Graphic {
public:
    static void Describe(Description<GraphLine>& d);

    void Draw(const GraphicContext& context) override;

    std::vector<Vec2> points;

private:
    /// A disc; its middle column also makes the line.
    std::shared_ptr<Sprite> lineTexture;
    float width = 6;
};

/// One word's panel on the speed screen.
class SpeedFeedbackGraph : public Component {
public:
    static void Describe(Description<SpeedFeedbackGraph>& d);

    /// Draws the graph, unless that has been done.
    void MakeReadyForDrawing();

    SpeedFeedbackScreen::Speed datapoint;
    /// The speed at the top of every graph of the screen.
    float maxValue = 0;

private:
    Ref<Label> label;
    Ref<GraphLine> line;
    /// Sits on the newest speed.
    Ref<RectTransform> marker;

    bool ready = false;
};

}

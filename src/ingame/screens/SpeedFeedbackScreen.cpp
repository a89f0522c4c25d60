/*
 * Draws one small graph of reading speed for each word, from the correct answers in the fluency
 * logs. LoadLogs collects the speeds newest first, and OnStart hands them to panels that share one
 * vertical scale. The panels stay undrawn until CheckVisibility, which runs every frame, finds
 * their column near the view and calls MakeReadyForDrawing. That turns the speeds round to run
 * from old to new and gives them as points to GraphLine, which draws them as textured quads.
 */
#include "ingame/screens/SpeedFeedbackScreen.h"

#include "adaptation/TrialItem.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "player/PlayerHandler.h"
#include "player/logs/MiniLogs.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

WENDRA_COMPONENT(SpeedFeedbackScreen);
WENDRA_COMPONENT(SpeedFeedbackGraph);
WENDRA_COMPONENT(GraphLine);

namespace {

using Speeds = OrderedMap<std::string, SpeedFeedbackScreen::Speed>;

/// A quicker answer was not read.
constexpr float LEAST_READING_SECONDS = 0.2f;
// Two rows of three columns, which fit into the default view of 3.5 columns.
constexpr int PANELS_WITHOUT_SCROLLING = 6;

/// Lets the screen be laid out when it is opened without any data.
Speeds SampleSpeeds() {
    Speeds speeds;
    for (int i = 0; i < 500; i++) {
        const std::string word = fmt::format("a {}", i);
        // The random length can leave a word with too few speeds for a panel, just as real logs
        // can.
        std::vector<float> data(Random::Range(0, SpeedFeedbackScreen::maxDataPoints));
        std::ranges::generate(data, [] { return static_cast<float>(Random::Range(0, 7)); });
        speeds[word] = {word, std::move(data)};
    }
    return speeds;
}

}

void SpeedFeedbackScreen::Describe(Description<SpeedFeedbackScreen>& d) {
    d.Base<GameModule>();
    d.Field("panelTemplate", &SpeedFeedbackScreen::panelTemplate);
    d.Field("graphs", &SpeedFeedbackScreen::graphs);
    d.Field("scrollRect", &SpeedFeedbackScreen::scrollRect);
    d.Field("xCount", &SpeedFeedbackScreen::xCount);
}

Speeds SpeedFeedbackScreen::LoadLogs() {
    Speeds speeds;
    const MiniLogList& logs = PlayerHandler::CurrentPlayer()->MiniLogs()->miniLogs();
    for (auto log = logs.rbegin(); log != logs.rend(); ++log) {
        // A log without a level name counts as not being a fluency level.
        if (!(*log)->levelName.value_or("").starts_with("Fluency")) continue;
        for (auto trial = (*log)->trials.rbegin(); trial != (*log)->trials.rend(); ++trial) {
            if (!trial->answerWasCorrect || !trial->target) continue;
            const std::string word = Text::ToLower(*trial->target);
            // Creates the entry even if the time is refused below, so a word can end up without
            // any speeds.
            Speed& speed = speeds[word];
            speed.name = word;
            // As the newest trials come first, the limit drops the oldest ones. The least time
            // also keeps the divisor well above zero: 0.5 seconds give 2 answers a second, and no
            // speed reaches 5.
            if (speed.data.size() < maxDataPoints && trial->trialSelectableTime > LEAST_READING_SECONDS)
                speed.data.push_back(1 / trial->trialSelectableTime);
        }
    }
    return speeds;
}

bool SpeedFeedbackScreen::CanShow() {
    const Speeds speeds = LoadLogs();
    // One word with at least four speeds is enough. OnStart then also shows words that have only
    // two or three.
    return std::any_of(speeds.begin(), speeds.end(), [](const auto& word) { return word.second.data.size() > 3; });
}

void SpeedFeedbackScreen::OnStart() {
    Speeds speeds = LoadLogs();
    if (speeds.empty()) speeds = SampleSpeeds();
    float maxValue = 0;
    for (const auto& [word, speed] : speeds)
        if (!speed.data.empty()) maxValue = std::max(maxValue, std::ranges::max(speed.data));

    Canvas::UpdateAll();
    const Ref<RectTransform> grid = graphs->GetComponent<RectTransform>();
    // Dividing by a fractional number of columns leaves the last one cut off at the edge of the
    // view. The height is shared by two rows.
    graphs->cellSize = {grid->ParentRect()->Width() / xCount, grid->Height() / 2};
    for (const auto& [word, speed] : speeds) {
        // A line needs two points, and MakeReadyForDrawing relies on there being at least one.
        if (speed.data.size() < 2) continue;
        const Ref<SpeedFeedbackGraph> graph = graphElements.emplace_back(Clone(panelTemplate, graphs->sceneObject));
        graph->datapoint = speed;
        graph->maxValue = maxValue;
    }
    if (graphElements.size() <= PANELS_WITHOUT_SCROLLING) {
        scrollRect->horizontal = false;
        std::exchange(scrollRect->horizontalScrollbar, nullptr)->sceneObject->SetActive(false);
    }
    Canvas::UpdateAll();
}

void SpeedFeedbackScreen::CheckVisibility() {
    const int panels = static_cast<int>(graphElements.size());
    // The columns that scrolling can bring in. 20 panels fill 10 columns, of which 3 fit whole, so
    // 7 remain.
    const float hiddenColumns = std::max(0.0f, std::ceil(static_cast<float>(panels) / 2 - std::floor(xCount)));
    const int column = static_cast<int>(Math::Clamp01(scrollRect->HorizontalPosition()) * hiddenColumns);
    // Each column holds two panels, and some columns on either side are included. In the example,
    // half-way along, column is 3, so panels 2 to 15 are made ready. The loop cuts the range to
    // the panels that exist.
    const int first = 2 * (column - 2);
    const int last = 2 * (column + Math::CeilToInt(xCount)) + 1;
    for (int i = std::max(0, first); i <= last && i < panels; i++)
        graphElements[i]->MakeReadyForDrawing();
}

void SpeedFeedbackGraph::Describe(Description<SpeedFeedbackGraph>& d) {
    d.Field("label", &SpeedFeedbackGraph::label);
    d.Field("line", &SpeedFeedbackGraph::line);
    d.Field("marker", &SpeedFeedbackGraph::marker);
}

void SpeedFeedbackGraph::MakeReadyForDrawing() {
    // CheckVisibility calls this every frame for the same panels. Without the flag the points
    // would be added again each time.
    if (std::exchange(ready, true)) return;
    label->sceneObject->Parent()->SetActive(true);
    label->text = HandleCase(datapoint.name, PlayerHandler::CurrentPlayer()->progress()->GetLetterCase());

    const Vec2 frame = line->rectTransform->ParentRect()->Size();
    // The margin is a tenth of the frame but never more than 25: a side of 200 leaves 180, and one
    // of 400 leaves 375.
    const Vec2 area = glm::max(frame - 25.0f, frame * 0.9f);
    for (auto speed = datapoint.data.rbegin(); speed != datapoint.data.rend(); ++speed) {
        // The place depends on the points added so far, on a scale that is the same for all
        // panels. 30 speeds reach the right end, while 10 stop at 9/29 of the width.
        const float x = static_cast<float>(line->points.size()) / (SpeedFeedbackScreen::maxDataPoints - 1);
        line->points.push_back(area * Vec2(x, maxValue > 0 ? *speed / maxValue : 0));
    }
    // The speeds were added oldest first, so the last point is the newest.
    marker->SetAnchoredPosition(line->points.back());
}

void GraphLine::Describe(Description<GraphLine>& d) {
    d.Base<Graphic>();
    d.Field("lineTexture", &GraphLine::lineTexture);
    d.Field("width", &GraphLine::width);
}

void GraphLine::Draw(const GraphicContext& context) {
    std::vector<Vertex> corners;
    // Adds the four corners of a quad that runs between two points and reaches as far as side to
    // both sides. The u values choose the columns of the texture that it spans.
    const auto addQuad = [&](Vec2 from, Vec2 to, Vec2 side, float fromU, float toU) {
        corners.insert(corners.end(), {{Vec3(from - side, 0), {fromU, 0}, {}},
                                       {Vec3(from + side, 0), {fromU, 1}, {}},
                                       {Vec3(to + side, 0), {toU, 1}, {}},
                                       {Vec3(to - side, 0), {toU, 0}, {}}});
    };

    const Vec2 origin = rectTransform->LocalRect().Min();
    const float radius = width / 2;
    for (size_t i = 0; i < points.size(); i++) {
        const Vec2 point = origin + points[i];
        // A square with the whole texture, which shows the disc. The discs also cover the joints
        // between the segments.
        addQuad(point - Vec2(radius, 0), point + Vec2(radius, 0), {0, radius}, 0, 1);
        if (i == 0) continue;
        // Half the line's width in the direction of the segment. Turned by a right angle it gives
        // the side: (3, 0) becomes (0, 3). Both u values are 0.5, so the disc's middle column is
        // stretched along the segment.
        const Vec2 along = Math::Normalized(points[i] - points[i - 1]) * radius;
        addQuad(origin + points[i - 1], point, {-along.y, along.x}, 0.5f, 0.5f);
    }
    // Discs and segments overlap in one plane, so they are drawn without a depth test.
    const Brush brush{.texture = lineTexture->texture.get(), .depthTest = false};
    context.painter.DrawQuads(brush, context.toWorld, corners, context.tint * color);
}

}

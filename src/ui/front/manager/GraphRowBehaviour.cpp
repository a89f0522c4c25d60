/*
 * Charts one series by painting its still parts into a texture once and laying live markers and
 * labels over it. PopulateWithGraph fixes the date range and plot area; DrawBands and AddPoints
 * then place dates through the same GetGraphX, so the two layers line up. AddPoints also fills
 * graphPoints, a table of day slots that hold indices into points. Pointer handling reads that
 * table: FindClosestDay turns a screen position into a slot, and ShowToolTip turns the slot into a
 * point.
 */
#include "ui/front/manager/GraphRowBehaviour.h"

#include "core/LaunchConfig.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/platform/Platform.h"
#include "engine/render/Material.h"
#include "engine/render/Rendering.h"
#include "engine/render/Texture.h"
#include "engine/scene/Description.h"
#include "engine/text/CanvasLabel.h"
#include "ui/controls/Tooltip.h"
#include "ui/input/GInput.h"
#include "ui/menus/MenuManager.h"
#include "ui/visuals/geometry/GraphicsTools.h"

#include <cmath>

namespace WendraGame {

WENDRA_COMPONENT(GraphRowBehaviour);

namespace {

constexpr float WIDTH = GraphRowBehaviour::TEXTURE_WIDTH;
constexpr Color32 EVEN_BAND{234, 246, 246, 255};
/// Room above and below the chart, for the markers at its top.
constexpr float ROW_PADDING = 24;
/// In ems.
constexpr float HEADING_RIM = 0.08f;

// The cast drops a part day, so 1.9 days count as 1.
int WholeDays(DateTime from, DateTime to) {
    return static_cast<int>((to - from).TotalDays());
}

DateTime Midpoint(DateTime a, DateTime b) {
    return DateTime{(a.ticks + b.ticks) / 2};
}

// March 2024 gives 3/2024, or 3/24 with twoDigitYear.
std::string MonthAndYear(DateTime date, bool twoDigitYear) {
    const std::string year = std::to_string(date.Year());
    return fmt::format("{}/{}", date.Month(), twoDigitYear && year.size() > 2 ? year.substr(2) : year);
}

}

void GraphRowBehaviour::Describe(Description<GraphRowBehaviour>& d) {
    d.Base<Component>();
    d.Field("image", &GraphRowBehaviour::image);
    d.Field("lineMaterial", &GraphRowBehaviour::lineMaterial);
    d.Field("rectMaterial", &GraphRowBehaviour::rectMaterial);
    d.Field("bullet", &GraphRowBehaviour::bullet);
}

void GraphRowBehaviour::OnCreate() {
    rectTransform = GetComponent<RectTransform>();
}

// Places a date in proportion to whole days: on an axis of 14 days and 1024 units, day 7 lands at
// 512. The range must cover at least one whole day, since its length is the divisor.
float GraphRowBehaviour::GetGraphX(DateTime date, DateTime firstDate, DateTime lastDate, const Rect& graphArea) {
    const auto days = static_cast<float>(WholeDays(firstDate, date));
    const auto all = static_cast<float>(WholeDays(firstDate, lastDate));
    return graphArea.x + days / all * graphArea.width;
}

float GraphRowBehaviour::GetGraphY(float y, float yMax, const Rect& graphArea) {
    return graphArea.y + y / yMax * graphArea.height;
}

// Lays out the row, then draws it. AddPoints and AddText append to points and labels, so both
// lists are expected to be empty on entry.
void GraphRowBehaviour::PopulateWithGraph(GraphData graph, float heightMultiplier) {
    if (bullet) bullet->SetActive(false);
    const int height = static_cast<int>(heightMultiplier * 256);
    rectTransform->SetSize({WIDTH, static_cast<float>(height)});
    if (const Ref<LayoutElement> row = sceneObject->Parent()->GetComponent<LayoutElement>())
        row->preferredHeight = static_cast<float>(height) * transform->LocalScale().y + ROW_PADDING;
    // With heightMultiplier 1 the height is 256, the label strip takes 51 of it, and the area for
    // dots runs from 51 to 243.2. Bars may use the full height.
    const float labelHeight = std::max(40.0f, static_cast<float>(static_cast<int>(static_cast<float>(height) * 0.2f)));
    const float areaTop =
        graph.graphType == GraphData::GraphType::bars ? static_cast<float>(height) : static_cast<float>(height) * 0.95f;
    const Rect graphArea{0, labelHeight, WIDTH, areaTop - labelHeight};

    // The two spare days at each end keep the range four days long even when startDate equals
    // endDate, so GetGraphX has a divisor.
    firstDate = graph.startDate.AddDays(-2);
    lastDate = graph.endDate.AddDays(2);
    span = (lastDate - firstDate).TotalDays();
    // Data from 1 to 11 January is padded to 30 December to 13 January, which gives a span of 14
    // and 14 slots, each -1 until AddPoints claims it.
    graphPoints.assign(static_cast<size_t>(std::max(0.0f, std::ceil(static_cast<float>(span)))), -1);

    const std::shared_ptr<RenderTexture> texture = RenderTexture::Create(TEXTURE_WIDTH, height);
    // The order matters: the lines go over the bands, and the heading is raised after the markers
    // have been added.
    Rendering::PaintInto(*texture, Color::WHITE, [&](Painter& painter) {
        DrawBands(painter, labelHeight, graphArea);
        AddPoints(painter, graph, labelHeight, graphArea);
        RaiseHeading();
    });
    image->texture = texture;
}

// DrawBands sets heading on a daily axis only, so on a monthly one this does nothing.
void GraphRowBehaviour::RaiseHeading() {
    // Over the dots and lines that pass through the corner, with a rim that keeps its letters readable there.
    if (!heading) return;
    const Ref<CanvasLabel> label = heading->GetComponent<CanvasLabel>();
    label->bold = true;
    label->outline = HEADING_RIM;
    label->outlineColor = Color::WHITE;
    heading->SetAsLastSibling();
}

// Steps by day, or by calendar month once the range passes 60 days. A monthly walk that begins on
// 20 January has its first step end on 1 February, so the first and last bands may be partial
// months.
void GraphRowBehaviour::DrawBands(Painter& painter, float labelHeight, const Rect& graphArea) {
    const bool monthly = span > 60;
    DateTime cursor = firstDate;
    while (cursor <= lastDate) {
        DateTime next = monthly ? DateTime::FromDate(cursor.Year(), cursor.Month(), 1).AddMonths(1) : cursor.AddDays(1);
        // Moves the last step past lastDate so that the loop ends; the band itself is cut at WIDTH
        // below.
        if (next > lastDate) next = lastDate.AddDays(1);
        const float x0 = GetGraphX(cursor, firstDate, lastDate, graphArea);
        const float x1 = std::min(WIDTH, GetGraphX(next, firstDate, lastDate, graphArea));
        const float w = x1 - x0;
        const Color color = (monthly ? cursor.Month() : cursor.Day()) % 2 == 0 ? Color(EVEN_BAND) : Color::WHITE;
        GraphicsTools::DrawRectangle(painter, {x0, labelHeight, w, graphArea.height}, color, rectMaterial.get());
        GraphicsTools::DrawRectangle(painter, {x0, 0, w, labelHeight}, color * 0.95f, rectMaterial.get());

        // On an axis of 100 days or more, a partial month of 20 days or less goes unlabelled.
        if ((next - cursor).TotalDays() > 20 || span < 100) {
            std::optional<std::string> text;
            bool widened = false;
            if (monthly && span > 1000) {
                if (cursor.Month() == 1) text = std::to_string(cursor.Year());
            } else if (monthly && span > 360) {
                // Labels one month in k, counted from January: 720 days give k = 4 and months 1, 5
                // and 9. The month after a labelled one is then free, so the text may spread over
                // two bands.
                int k = static_cast<int>(span * 2 / 360);
                if (k >= 7) k = 12;
                if (cursor.Month() % k == 1 % k) text = MonthAndYear(cursor, true);
                widened = next <= lastDate;
            } else if (monthly) {
                text = MonthAndYear(cursor, span > 180);
            } else {
                if (cursor == firstDate) {
                    AddText({x0, 0, WIDTH, labelHeight + graphArea.height}, MonthAndYear(cursor, false),
                            TextAlignment::TopLeft);
                    // AddText appends to labels, so back() is the heading just made.
                    heading = labels.back();
                }
                if (span > 20) {
                    // Over 40 days this labels days 1, 4, 7 and so on; from there down to 20 it
                    // labels the odd days.
                    const int k = span > 40 ? 3 : 2;
                    if (cursor.Day() % k == 1) text = std::to_string(cursor.Day());
                    widened = next <= lastDate;
                } else {
                    text = std::to_string(cursor.Day());
                }
            }
            if (text) {
                const float width = widened ? std::min(WIDTH - x0, 2 * w) : w;
                AddText({x0, 0, width, labelHeight}, *text, TextAlignment::BottomLeft);
            }
        }
        cursor = next;
    }
}

// Index i goes into graphPoints and is later used on points, so both must keep the order of data.
// Dates are expected to ascend, because the slot ranges come from midpoints between neighbours.
void GraphRowBehaviour::AddPoints(Painter& painter, const GraphData& graph, float labelHeight, const Rect& graphArea) {
    const std::vector<GraphPoint>& data = graph.graphPoints;
    const auto position = [&](const GraphPoint& point) {
        return Vec2(GetGraphX(point.date, firstDate, lastDate, graphArea), GetGraphY(point.y, graph.yMax, graphArea));
    };
    const int slots = static_cast<int>(graphPoints.size());
    for (size_t i = 0; i < data.size(); ++i) {
        const GraphPoint& point = data[i];
        const Vec2 p = position(point);
        const Ref<SceneObject> marker = Clone(bullet, sceneObject);
        const Ref<RectTransform> rect = marker->GetComponent<RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        if (graph.graphType != GraphData::GraphType::dots) {
            // A bar is one day wide but at least 15 units: a span of 14 gives 1024 / 14, rounded
            // up to 74. It rises from the label strip to p.y, hence the position halfway up.
            const float barWidth =
                std::max(15.0f, std::ceil(graphArea.width / static_cast<float>(static_cast<int>(span))));
            const float barHeight = p.y - labelHeight;
            rect->SetSize({barWidth, barHeight});
            rect->SetAnchoredPosition({p.x, labelHeight + barHeight * 0.5f});
        } else {
            float scale = 1;
            // With zMin 10 and zMax 30, a z of 20 gives a scale of 1.5 and a dot of 30 units. The
            // scale stays between 1 and 3.
            if (point.z > 0)
                scale = std::min(3.0f, std::max(0.0f, (point.z - graph.zMin) / (graph.zMax - graph.zMin)) + 1);
            rect->SetSize(Vec2(20 * scale));
            rect->SetAnchoredPosition(p);
        }
        marker->SetActive(true);
        points.push_back({marker, point, TooltipFor(point, graph)});

        if (graph.graphType == GraphData::GraphType::dots && i + 1 < data.size())
            GraphicsTools::DrawLine(painter, p, position(data[i + 1]), Color::BLACK, 5);

        // Each point takes the slots up to halfway to its neighbours, and the outer points also
        // take the ends. Points on days 2, 6 and 12 of 14 slots get 0 to 4, 4 to 9 and 9 to 13; a
        // shared slot goes to the later point, which overwrites it.
        const int from = i == 0 ? 0 : WholeDays(firstDate, Midpoint(data[i - 1].date, point.date));
        const int to = i + 1 == data.size() ? slots - 1 : WholeDays(firstDate, Midpoint(point.date, data[i + 1].date));
        for (int slot = std::max(0, from); slot <= std::min(to, slots - 1); ++slot)
            graphPoints[static_cast<size_t>(slot)] = static_cast<int>(i);
    }
}

// yName is a composite format that receives the value, whereas zName simply follows its number.
std::string GraphRowBehaviour::TooltipFor(const GraphPoint& point, const GraphData& graph) const {
    std::string text = point.date.ToString(LaunchConfig::Instance().ShortDatePattern);
    if (!graph.yName.empty()) text += "\n" + Format::Composite(graph.yName, point.y);
    if (!point.extraInfo.empty()) text += "\n" + point.extraInfo;
    if (point.z > 0 && !graph.zName.empty()) text += "\n" + Format::Number(point.z) + " " + graph.zName;
    return text;
}

// The rectangle's minimum is the label's lower left corner. Text is sized between 12 and 35 to fit
// and truncated beyond that; it is no raycast target, so it does not take pointer events from the
// row.
void GraphRowBehaviour::AddText(const Rect& rect, const std::string& text, TextAlignment alignment) {
    const Ref<SceneObject> object = SceneObject::Create("Txt", sceneObject);
    const Ref<CanvasLabel> label = object->AddComponent<CanvasLabel>();
    label->alignment = alignment;
    label->autoSize = true;
    label->fontSizeMin = 12;
    label->fontSizeMax = 35;
    label->overflow = TextOverflow::Truncate;
    label->color = Color::BLACK;
    label->raycastTarget = false;
    label->text = text;
    const Ref<RectTransform> labelRect = object->GetComponent<RectTransform>();
    labelRect->SetPivot({0, 0});
    labelRect->SetAnchors({0, 0}, {0, 0});
    labelRect->SetSize(rect.Size());
    labelRect->SetAnchoredPosition(rect.Min());
    labels.push_back(object);
}

int GraphRowBehaviour::SlotPoint(int slot) const {
    return slot >= 0 && slot < SlotCount() ? graphPoints[static_cast<size_t>(slot)] : -1;
}

std::vector<std::string> GraphRowBehaviour::LabelTexts() const {
    std::vector<std::string> texts;
    for (const Ref<SceneObject>& label : labels)
        texts.push_back(label->GetComponent<CanvasLabel>()->text);
    return texts;
}

int GraphRowBehaviour::FindClosestDay(Vec2 screenPoint) const {
    if (graphPoints.empty() || span <= 0) return -1;
    const Vec2 local = rectTransform->ScreenToLocal(screenPoint);
    const Rect area = rectTransform->LocalRect();
    const float fraction = (local.x - area.x) / area.width;
    // Positions beyond the row fall into the first or last slot. The check for an empty table
    // above keeps the upper limit from dropping below the lower one, which std::clamp does not
    // allow.
    const int index =
        std::clamp(static_cast<int>(fraction * static_cast<float>(static_cast<int>(span))), 0, SlotCount() - 1);
    const int point = graphPoints[static_cast<size_t>(index)];
    if (point < 0) {
        Log::Warning("No graph point at slot {} of {}", index, SlotCount());
        return -1;
    }
    // The slot's point may still be far away. Day 6 of 14 lies at 0.43, so a pointer at 0.5 is
    // within 0.12 and gets slot 7, while one at 0.6 gets -1.
    const double days = (points[static_cast<size_t>(point)].datapoint.date - firstDate).TotalDays();
    return std::abs(static_cast<float>(days / span) - fraction) < 0.12f ? index : -1;
}

// Takes a slot, not an index into points. Slots that share the focused point return early, so
// moving among them does not show the tooltip again.
void GraphRowBehaviour::ShowToolTip(int index) {
    if (index < 0 || index >= SlotCount()) return HideTooltip();
    const int point = graphPoints[static_cast<size_t>(index)];
    if (point < 0) return HideTooltip();
    if (point == focusedGraphPoint) return;
    focusedGraphPoint = point;
    const GraphPointI& shown = points[static_cast<size_t>(point)];
    // Brings the marker in front of its neighbours, then puts the heading back on top.
    shown.bullet->SetAsLastSibling();
    if (heading) heading->SetAsLastSibling();
    MenuManager::Instance()->ShowTooltip(shown.tooltipText, shown.bullet->GetComponent<RectTransform>(),
                                         TooltipAnchor::AboveTargetCenter, {0, 20, 0}, false);
}

void GraphRowBehaviour::HideTooltip() {
    focusedGraphPoint = -1;
    MenuManager::Instance()->HideTooltip();
}

void GraphRowBehaviour::OnPointerEnter(PointerEvent&) {
    if (Platform::IsMobile()) return;
    pointerOn = true;
}

void GraphRowBehaviour::OnPointerExit(PointerEvent&) {
    // Cleared before the mobile return, so that a later tap on the same point is not skipped by
    // ShowToolTip.
    focusedGraphPoint = -1;
    if (Platform::IsMobile()) return;
    pointerOn = false;
    HideTooltip();
}

void GraphRowBehaviour::OnPointerClick(PointerEvent& event) {
    if (Platform::IsMobile()) ShowToolTip(FindClosestDay(event.pressPosition));
}

void GraphRowBehaviour::OnUpdate() {
    if (!pointerOn) return;
    const Vec2 position = GInput::mousePosition();
    // Only movement triggers a lookup; a resting pointer leaves the tooltip as it is.
    if (glm::length(position - lastPointerPosition) > 0) ShowToolTip(FindClosestDay(position));
    lastPointerPosition = position;
}

}

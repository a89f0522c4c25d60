/*
 * Fills a statistics window for one stream of levels and sorts its rows. Show leads to SetStream,
 * which fills one LevelStats row per level and one ItemStats row per target found in the player's
 * logs. Each level row hands its results to a LevelGraph, whose slider picks the try that the row
 * reports. Rows, blocks and markers are reused between fills: spare ones are hidden behind the
 * shown ones, and reading and sorting rely on the shown ones coming first. Sorting reads the
 * numbers stored in the rows, so a row has to be filled before it is sorted.
 */
#include "levelselector/stats/StreamStats.h"

#include "content/GameLevel.h"
#include "content/GameLevelStream.h"
#include "content/GameLevels.h"
#include "engine/base/Text.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Description.h"
#include "engine/scene/Transform.h"
#include "engine/text/CanvasLabel.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/logs/MiniLogs.h"
#include "player/records/PlayedLevels.h"
#include "ui/input/GInput.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace WendraGame {

WENDRA_COMPONENT(PolylineGraphic);
WENDRA_COMPONENT(ItemStatsTooltip);
WENDRA_COMPONENT(ItemTrialTooltip);
WENDRA_COMPONENT(ItemStats);
WENDRA_COMPONENT(LevelGraph);
WENDRA_COMPONENT(LevelStats);
WENDRA_COMPONENT(TabButtonColor);
WENDRA_COMPONENT(StreamStats);

namespace {

constexpr std::string_view NOT_AVAILABLE = "N/A";

/// Halves go to the even neighbour.
int RoundedPercent(double fraction) {
    // In the default rounding mode 0.125 gives 12 and 0.375 gives 38.
    return static_cast<int>(std::nearbyint(fraction * 100));
}

// Also activates the label, since a reused one may have been hidden by an earlier fill.
void Show(const Ref<CanvasLabel>& label, std::string text) {
    if (!label) return;
    label->text = std::move(text);
    label->sceneObject->SetActive(true);
}

void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

/// Row i of the holder: its i-th child, shown, or a new copy of the template.
template <class Row>
Ref<Row> RowAt(const Ref<SceneObject>& holder, const Ref<Row>& prefab, size_t i) {
    const std::vector<Ref<SceneObject>> children = holder->Children();
    if (i < children.size()) {
        children[i]->SetActive(true);
        return children[i]->GetComponent<Row>();
    }
    const Ref<Row> row = Clone(prefab, holder);
    row->sceneObject->SetActive(true);
    return row;
}

// Spare children are hidden rather than destroyed, so that RowAt can take them up again in a
// longer fill.
void HideFrom(const Ref<SceneObject>& holder, size_t first) {
    const std::vector<Ref<SceneObject>> children = holder->Children();
    for (size_t i = first; i < children.size(); ++i)
        children[i]->SetActive(false);
}

/// The leading run of shown children.
template <class Row>
std::vector<Ref<Row>> ShownRows(const Ref<SceneObject>& holder) {
    std::vector<Ref<Row>> rows;
    if (!holder) return rows;
    for (const Ref<SceneObject>& child : holder->Children()) {
        // Stopping here is right because the fills show the first children and hide the rest, and
        // Reorder keeps the shown ones in front.
        if (!child->ActiveSelf()) break;
        if (const Ref<Row> row = child->GetComponent<Row>()) rows.push_back(row);
    }
    return rows;
}

/// The plain order on a first click, then alternately reversed and plain.
template <class Sorting>
Sorting Toggled(Sorting current, Sorting plain, Sorting reversed) {
    return current == plain ? reversed : plain;
}

template <class Key>
bool Ordered(const Key& a, const Key& b, bool reversed) {
    // Swaps the operands instead of negating the result, so equal keys compare as not less in both
    // directions, as a sort requires.
    return reversed ? b < a : a < b;
}

}

void PolylineGraphic::Describe(Description<PolylineGraphic>& d) {
    d.Base<Graphic>();
    d.Field("width", &PolylineGraphic::width);
}

// The points are fractions of the graphic's box, so (0.5, 1) is halfway across its width and at
// the far end of its height. Each pair of neighbours becomes one quad. With a width of 4, a piece
// from (0, 0) to (10, 0) covers x from -2 to 12 and y from -2 to 2.
void PolylineGraphic::Draw(const GraphicContext& context) {
    if (points.size() < 2 || color.a <= 0) return;
    const Rect box = rectTransform->LocalRect();
    const auto at = [&](Vec2 unit) { return Vec2(box.x + unit.x * box.width, box.y + unit.y * box.height); };
    const Color32 shade = Color32::From(color);
    std::vector<Vertex> quads;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec2 a = at(points[i]);
        const Vec2 b = at(points[i + 1]);
        const Vec2 along = b - a;
        const float length = std::sqrt(Math::SqrMagnitude(along));
        // Two equal points have no direction, and dividing by their distance would spoil the quad.
        if (length <= 0) continue;
        // Each piece reaches half a width past its ends, so that the joints have no gaps.
        const Vec2 forward = along / length * (width / 2);
        const Vec2 side(-forward.y, forward.x);
        const Vec2 from = a - forward;
        const Vec2 to = b + forward;
        for (const Vec2& corner : {from - side, from + side, to + side, to - side})
            quads.push_back({Vec3(corner, 0), {}, shade});
    }
    context.painter.DrawQuads({}, context.toWorld, quads, context.tint * Tint());
}

void ItemStatsTooltip::Describe(Description<ItemStatsTooltip>& d) {
    d.Base<Component>();
    d.Field("targetItem", &ItemStatsTooltip::targetItem);
    d.Field("wrongAnswer", &ItemStatsTooltip::wrongAnswer);
    d.Field("tryNum", &ItemStatsTooltip::tryNum);
    d.Field("selectionPointer", &ItemStatsTooltip::selectionPointer);
    d.Field("correctSelectionColor", &ItemStatsTooltip::correctSelectionColor);
    d.Field("wrongSelectionColor", &ItemStatsTooltip::wrongSelectionColor);
    d.Field("targetColor", &ItemStatsTooltip::targetColor);
}

// One tooltip serves many trials, so both branches set the colours and the visibility that the
// other may have left behind. A right answer needs just the target label; a wrong one shows the
// target and the answer.
void ItemStatsTooltip::SetTrial(const ProtoMiniLogTrial& trial, int tryNumber) {
    Show(tryNum, fmt::format("T{}", tryNumber));
    Show(targetItem, trial.target.value_or(""));
    // There is a single pointer, which moves under the label the player chose. Keeping its local
    // pose gives it the same offset from either label.
    const auto pointTo = [this](const Ref<CanvasLabel>& label, Color color) {
        if (!selectionPointer) return;
        selectionPointer->color = color;
        selectionPointer->sceneObject->SetParent(label->sceneObject, Keep::LocalPose);
        selectionPointer->sceneObject->SetActive(true);
    };
    if (trial.answerWasCorrect) {
        SetShown(wrongAnswer ? wrongAnswer->sceneObject : nullptr, false);
        targetItem->color = correctSelectionColor;
        pointTo(targetItem, correctSelectionColor);
        return;
    }
    targetItem->color = targetColor;
    Show(wrongAnswer, trial.answer.value_or(""));
    wrongAnswer->color = wrongSelectionColor;
    pointTo(wrongAnswer, wrongSelectionColor);
}

void ItemTrialTooltip::Describe(Description<ItemTrialTooltip>& d) {
    d.Base<Component>();
    d.Field("tooltipObj", &ItemTrialTooltip::tooltipObj);
    d.Field("tryNumber", &ItemTrialTooltip::tryNumber);
}

// The tooltip is shared by the blocks, so it is filled from this block's trial before it is shown
// and then moved to the block.
void ItemTrialTooltip::OnPointerDown(PointerEvent&) {
    if (!tooltipObj) return;
    tooltipObj->SetTrial(trial, tryNumber);
    tooltipObj->sceneObject->SetActive(true);
    tooltipObj->sceneObject->transform->SetPosition(sceneObject->transform->Position());
}

void ItemTrialTooltip::OnPointerUp(PointerEvent&) {
    if (tooltipObj) tooltipObj->sceneObject->SetActive(false);
}

void ItemStats::Describe(Description<ItemStats>& d) {
    d.Base<Component>();
    d.Field("graph", &ItemStats::graph);
    d.Field("itemNameObj", &ItemStats::itemNameObj);
    d.Field("timesShownObj", &ItemStats::timesShownObj);
    d.Field("correctPercentageObj", &ItemStats::correctPercentageObj);
    d.Field("correctTrialColor", &ItemStats::correctTrialColor);
    d.Field("wrongTrialColor", &ItemStats::wrongTrialColor);
    d.Field("blockSprite", &ItemStats::blockSprite);
}

// Lays out one block per trial in the order given and sets the summary beside them. Three right
// answers out of four give 75% and x4. The percentage and the count are also stored as numbers,
// which the item comparers read.
void ItemStats::SetItem(const Player&, const std::string& name, const std::vector<ProtoMiniLogTrial>& trials,
                        Ref<ItemStatsTooltip> tooltip, const Gradient& gradient) {
    itemNameObj->text = name;
    const std::vector<Ref<SceneObject>> blocks = graph->Children();
    int right = 0;
    for (size_t k = 0; k < trials.size(); ++k) {
        Ref<SceneObject> block = k < blocks.size() ? blocks[k] : nullptr;
        if (!block) {
            block = SceneObject::Create("ColorBlock", graph);
            const Ref<Image> image = block->AddComponent<Image>();
            image->sprite = blockSprite;
            image->radius = 4;
            // Long histories squeeze their blocks rather than run off the row.
            const Ref<LayoutElement> layout = block->AddComponent<LayoutElement>();
            layout->minWidth = 3;
            layout->preferredWidth = 18;
            block->AddComponent<ItemTrialTooltip>();
        }
        block->SetActive(true);
        const ProtoMiniLogTrial& trial = trials[k];
        block->GetComponent<Image>()->color = trial.answerWasCorrect ? correctTrialColor : wrongTrialColor;
        // The trial is written again on reused blocks too, or a press would show the tooltip of an
        // item that had the row before.
        const Ref<ItemTrialTooltip> tip = block->GetComponent<ItemTrialTooltip>();
        tip->trial = trial;
        tip->tryNumber = static_cast<int>(k) + 1;
        tip->tooltipObj = tooltip;
        if (trial.answerWasCorrect) ++right;
    }
    // An item without trials counts as 0%, which avoids dividing by zero.
    percentage = trials.empty() ? 0 : RoundedPercent(static_cast<double>(right) / static_cast<double>(trials.size()));
    if (correctPercentageObj) correctPercentageObj->text = fmt::format("{}%", percentage);
    timesShown = static_cast<int>(trials.size());
    if (timesShownObj) timesShownObj->text = fmt::format("x{}", timesShown);
    // The name's parent serves as its background; 75% takes the gradient's colour at 0.75.
    if (const Ref<SceneObject> back = itemNameObj->sceneObject->Parent())
        if (const Ref<Image> image = back->GetComponent<Image>())
            image->color = gradient.Evaluate(static_cast<float>(percentage) / 100);
    HideFrom(graph, trials.size());
}

std::string ItemStats::ItemName() const {
    return itemNameObj ? itemNameObj->text : "";
}

std::vector<Ref<Image>> ItemStats::Blocks() const {
    return ShownRows<Image>(graph);
}

void LevelGraph::Describe(Description<LevelGraph>& d) {
    d.Base<Component>();
    d.Field("graphPointPrefab", &LevelGraph::graphPointPrefab);
    d.Field("graphPointsHolder", &LevelGraph::graphPointsHolder);
    d.Field("lineRenderer", &LevelGraph::lineRenderer);
    d.Field("slider", &LevelGraph::slider);
    d.Field("tryNum", &LevelGraph::tryNum);
    d.Field("levelStats", &LevelGraph::levelStats);
}

void LevelGraph::OnCreate() {
    if (slider)
        slider->onValueChanged.Add(this, [this](float value) {
            if (!levelResults.empty()) SetCurrentLevelIndex(static_cast<int>(std::lround(value)));
        });
}

// Shows the tries of a level as a line and selects the latest one. The graph appears only from two
// tries on, but a single try still has its numbers written into the row. Without a try the row
// keeps the placeholders that LevelStats::SetLevel has put there.
void LevelGraph::SetLevel(std::shared_ptr<Player> newPlayer, const GameLevel& level) {
    player = std::move(newPlayer);
    // Switched on again only at the end, so the slider stays locked when there is nothing to
    // choose from.
    if (slider) slider->SetInteractable(false);
    const std::vector<ProtoPlayedLevelResult>* results = player->playedLevels()->GetLevelResults(level.FullName());
    // A null pointer means no results and becomes an empty list. The results are copied, so later
    // slider moves read the list as it was at this fill.
    levelResults = results ? *results : std::vector<ProtoPlayedLevelResult>{};
    const size_t n = levelResults.size();
    if (n == 0) {
        sceneObject->SetActive(false);
        return;
    }
    // One try makes no line, and the spacing below would divide by n - 1, which is 0.
    if (n == 1) {
        SetCurrentLevelIndex(0);
        sceneObject->SetActive(false);
        return;
    }
    sceneObject->SetActive(true);
    std::vector<Vec2> points;
    // Spreads the tries evenly: three of them lie at 0, 0.5 and 1. The height is the share of
    // right answers as a fraction.
    for (size_t i = 0; i < n; ++i)
        points.emplace_back(static_cast<float>(i) / static_cast<float>(n - 1), levelResults[i].Percentage());
    if (lineRenderer) lineRenderer->points = points;
    // A marker on each try but the last, which the slider's handle marks.
    const std::vector<Ref<SceneObject>> markers = graphPointsHolder->Children();
    for (size_t i = 0; i + 1 < n; ++i) {
        const Ref<SceneObject> marker = i < markers.size() ? markers[i] : Clone(graphPointPrefab, graphPointsHolder);
        marker->SetActive(true);
        const Ref<RectTransform> rect = marker->GetComponent<RectTransform>();
        // Both anchors on the point with no offset put the marker at the same fraction of its
        // holder as the line's point is of its box.
        rect->SetAnchors(points[i], points[i]);
        rect->SetAnchoredPosition({});
    }
    HideFrom(graphPointsHolder, n - 1);
    if (slider) {
        slider->maxValue = static_cast<float>(n - 1);
        // The handler is not notified, because the index is set directly below; maxValue goes
        // first so that the new value is within the range.
        slider->SetValueWithoutNotify(static_cast<float>(n - 1));
    }
    SetCurrentLevelIndex(static_cast<int>(n - 1));
    if (slider) slider->SetInteractable(true);
}

// Writes the chosen try into the row that levelStats refers to, both as text and as numbers. The
// time and percentage comparers read those numbers, so moving the slider changes where the row
// lands at the next sort. An index outside the results is ignored.
void LevelGraph::SetCurrentLevelIndex(int index) {
    if (index < 0 || static_cast<size_t>(index) >= levelResults.size()) return;
    const ProtoPlayedLevelResult& result = levelResults[static_cast<size_t>(index)];
    if (tryNum) tryNum->text = fmt::format("T{}", index + 1);
    LevelStats& row = *levelStats;
    // The result itself is used for the percentage; the time comes from the log with the same time
    // stamp, which may be missing.
    const std::shared_ptr<ProtoMiniLog> log = player->MiniLogs()->FindMiniLog(result.timeStamp);
    if (log) {
        const float t = log->GetLevelTime();
        const int minutes = static_cast<int>(t / 60);
        // The fraction of a second is dropped: 125.7 becomes 2m 5s.
        const int seconds = static_cast<int>(std::fmod(t, 60.0f));
        if (row.levelTime) row.levelTime->text = fmt::format("{}m {}s", minutes, seconds);
        row.time = t;
    } else {
        if (row.levelTime) row.levelTime->text = NOT_AVAILABLE;
        // A try without a log sorts as if it had taken no time.
        row.time = 0;
    }
    row.percentage = RoundedPercent(result.Percentage());
    if (row.levelPercentage) row.levelPercentage->text = fmt::format("{}%", row.percentage);
}

std::vector<Ref<SceneObject>> LevelGraph::Markers() const {
    std::vector<Ref<SceneObject>> markers;
    for (const Ref<RectTransform>& rect : ShownRows<RectTransform>(graphPointsHolder))
        markers.push_back(rect->sceneObject);
    return markers;
}

void LevelStats::Describe(Description<LevelStats>& d) {
    d.Base<Component>();
    d.Field("graph", &LevelStats::graph);
    d.Field("levelName", &LevelStats::levelName);
    d.Field("timesPlayed", &LevelStats::timesPlayed);
    d.Field("levelTime", &LevelStats::levelTime);
    d.Field("levelPercentage", &LevelStats::levelPercentage);
    d.Field("passedTint", &LevelStats::passedTint);
    d.Field("notPassedTint", &LevelStats::notPassedTint);
}

// Puts placeholders and zeros in first, so that a reused row keeps nothing of its former level.
// The graph comes last because it replaces them with the latest try's values.
void LevelStats::SetLevel(std::shared_ptr<Player> player, const GameLevel& level) {
    // The title the level has in the edition's language, as every other screen shows it.
    levelName->text = level.VisibleName();
    levelTime->text = NOT_AVAILABLE;
    levelPercentage->text = NOT_AVAILABLE;
    time = 0;
    percentage = 0;
    const PlayedLevels& played = *player->playedLevels();
    this->played = played.GetTimesTried(level.FullName());
    if (this->played >= 1)
        Show(timesPlayed, fmt::format("x{}", this->played));
    else
        SetShown(timesPlayed->sceneObject, false);
    if (const Ref<Image> back = sceneObject->GetComponent<Image>())
        back->color = played.IsPassed(level) ? passedTint : notPassedTint;
    // The player is given away here, at its last use; `played` above refers to data reached
    // through it.
    graph->SetLevel(std::move(player), level);
}

void TabButtonColor::Describe(Description<TabButtonColor>& d) {
    d.Base<Component>();
    d.Field("activeColor", &TabButtonColor::activeColor);
    d.Field("inactiveColor", &TabButtonColor::inactiveColor);
    d.Operation("SetActive", &TabButtonColor::SetActive);
    d.Operation("SetInactive", &TabButtonColor::SetInactive);
}

void TabButtonColor::SetActive(Ref<Image> image) {
    if (image) image->color = activeColor;
}

void TabButtonColor::SetInactive(Ref<Image> image) {
    if (image) image->color = inactiveColor;
}

bool LevelStatsOriginalIndexComparer::operator()(const LevelStats& a, const LevelStats& b) const {
    return Ordered(a.index, b.index, reversed);
}

// The index breaks ties, so levels with equal times follow the stream's order. Reversing turns the
// ties round as well: rows 1 and 3 with equal times come as 3, then 1.
bool LevelStatsTimeComparer::operator()(const LevelStats& a, const LevelStats& b) const {
    return Ordered(std::pair(a.time, a.index), std::pair(b.time, b.index), reversed);
}

bool LevelStatsPercentageComparer::operator()(const LevelStats& a, const LevelStats& b) const {
    return Ordered(std::pair(a.percentage, a.index), std::pair(b.percentage, b.index), reversed);
}

bool LevelStatsTimesPlayedComparer::operator()(const LevelStats& a, const LevelStats& b) const {
    return Ordered(std::pair(a.played, a.index), std::pair(b.played, b.index), reversed);
}

// Without a second key, items of equal percentage keep the order they had before, since Reorder
// sorts stably.
bool ItemStatsPercentageComparer::operator()(const ItemStats& a, const ItemStats& b) const {
    return Ordered(a.percentage, b.percentage, reversed);
}

bool ItemStatsTimesComparer::operator()(const ItemStats& a, const ItemStats& b) const {
    return Ordered(a.timesShown, b.timesShown, reversed);
}

void StreamStats::Describe(Description<StreamStats>& d) {
    d.Base<Component>();
    d.Field("levelStatsPrefab", &StreamStats::levelStatsPrefab);
    d.Field("levelStatsHolder", &StreamStats::levelStatsHolder);
    d.Field("itemStatsPrefab", &StreamStats::itemStatsPrefab);
    d.Field("itemStatsHolder", &StreamStats::itemStatsHolder);
    d.Field("tooltip", &StreamStats::tooltip);
    d.Field("percentageGradient", &StreamStats::percentageGradient);
    d.Field("scrollViews", &StreamStats::scrollViews);
    d.Operation("Hide", &StreamStats::Hide);
    d.Operation("TestShow", &StreamStats::TestShow);
    d.Operation("SortLevelsByIndex", &StreamStats::SortLevelsByIndex);
    d.Operation("SortLevelsByTime", &StreamStats::SortLevelsByTime);
    d.Operation("SortLevelsByPercentage", &StreamStats::SortLevelsByPercentage);
    d.Operation("SortLevelsByTimes", &StreamStats::SortLevelsByTimes);
    d.Operation("SortItemsByName", &StreamStats::SortItemsByName);
    d.Operation("SortItemsByPercentage", &StreamStats::SortItemsByPercentage);
    d.Operation("SortItemsByTimes", &StreamStats::SortItemsByTimes);
}

void StreamStats::Show(std::shared_ptr<GameLevelStream> shown) {
    sceneObject->SetActive(true);
    SetStream(std::move(shown));
}

void StreamStats::Hide() {
    sceneObject->SetActive(false);
}

void StreamStats::TestShow() {
    const auto& streams = GameLevels::Instance().GetStreamsReference();
    if (!streams.empty()) Show(streams.front());
}

void StreamStats::OnEnable() {
    GInput::OnEscapePressedEvent.Add(this, &StreamStats::OnEscape);
}

void StreamStats::OnDisable() {
    GInput::OnEscapePressedEvent.Remove(this);
    // The release that normally hides the tooltip may not reach its block once the window is
    // closed during a press.
    if (tooltip) tooltip->sceneObject->SetActive(false);
}

bool StreamStats::OnEscape() {
    Hide();
    return true;
}

// Without a stream or a current player it stops before the rows are touched, as both fills
// dereference them.
void StreamStats::SetStream(std::shared_ptr<GameLevelStream> shown) {
    stream = std::move(shown);
    if (!stream || !PlayerHandler::CurrentPlayer()) return;
    FillLevels();
    FillItems();
    for (const Ref<ScrollView>& scroll : scrollViews)
        if (scroll) scroll->SetNormalizedPosition({scroll->NormalizedPosition().x, 1});
}

void StreamStats::FillLevels() {
    const std::shared_ptr<Player> player = PlayerHandler::CurrentPlayer();
    const LevelList& levels = stream->streamLevels;
    for (size_t i = 0; i < levels.size(); ++i) {
        // A reused row may have been moved by a sort, so its place in the stream is given again at every fill.
        const Ref<LevelStats> row = RowAt(levelStatsHolder, levelStatsPrefab, i);
        row->index = static_cast<int>(i);
        row->SetLevel(player, *levels[i]);
    }
    HideFrom(levelStatsHolder, levels.size());
}

// Gives each distinct target one row; i counts them as they come, since the container is walked
// without an index, and then marks the first row to hide.
void StreamStats::FillItems() {
    const std::shared_ptr<Player> player = PlayerHandler::CurrentPlayer();
    size_t i = 0;
    for (const auto& [target, trials] : GetStreamItemData(*player, *stream))
        RowAt(itemStatsHolder, itemStatsPrefab, i++)->SetItem(*player, target, trials, tooltip, percentageGradient);
    HideFrom(itemStatsHolder, i);
}

// Gathers the logs of the stream's levels first and then groups their trials by target. Levels
// with another intention than LEVEL and three kinds of module are left out. Trials without a
// target share the empty name. Within a target the trials keep the order of the logs, and that
// order gives the blocks their places and numbers: 3 trials in one log and 2 in the next become T1
// to T5.
StreamStats::ItemData StreamStats::GetStreamItemData(Player& player, const GameLevelStream& stream) {
    MiniLogList logs;
    for (const std::shared_ptr<GameLevel>& level : stream.streamLevels) {
        const IngameModule kind = level->moduleSettings().gameModule;
        if (level->analysisSettings().levelIntention != LevelIntention::LEVEL ||
            kind == IngameModule::BaseWritingGame || kind == IngameModule::WordFormingGame ||
            kind == IngameModule::SentenceForming)
            continue;
        player.MiniLogs()->FindLogsForLevel(level->FullName(), logs);
    }
    ItemData items;
    for (const std::shared_ptr<ProtoMiniLog>& log : logs)
        for (const ProtoMiniLogTrial& trial : log->trials)
            items[trial.target.value_or("")].push_back(trial);
    return items;
}

std::vector<Ref<LevelStats>> StreamStats::LevelRows() const {
    return ShownRows<LevelStats>(levelStatsHolder);
}

std::vector<Ref<ItemStats>> StreamStats::ItemRows() const {
    return ShownRows<ItemStats>(itemStatsHolder);
}

// Sorts references to the shown rows and then moves the rows to match. Sorting stably matters for
// comparers that leave ties open.
template <class Row, class Less>
void StreamStats::Reorder(const Ref<SceneObject>& holder, Less less) {
    std::vector<Ref<Row>> rows = ShownRows<Row>(holder);
    if (rows.size() < 2) return;
    std::ranges::stable_sort(rows, [&](const Ref<Row>& a, const Ref<Row>& b) { return less(*a, *b); });
    // Going upwards from 0 is needed: moving row i to place i shifts only rows at later places, so
    // those already set stay put. The hidden rows end up behind, as ShownRows expects.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->sceneObject->SetSiblingIndex(static_cast<int>(i));
}

// The state changes first, and the comparer then takes its direction from it. Coming from another
// column, the first click gives the stream's order and the next one its reverse.
void StreamStats::SortLevelsByIndex() {
    levelSorting =
        levelSorting == StreamStatsSorting::index ? StreamStatsSorting::indexReversed : StreamStatsSorting::index;
    Reorder<LevelStats>(levelStatsHolder,
                        LevelStatsOriginalIndexComparer{levelSorting == StreamStatsSorting::indexReversed});
}

void StreamStats::SortLevelsByTime() {
    levelSorting = Toggled(levelSorting, StreamStatsSorting::time, StreamStatsSorting::timeReversed);
    Reorder<LevelStats>(levelStatsHolder, LevelStatsTimeComparer{levelSorting == StreamStatsSorting::timeReversed});
}

void StreamStats::SortLevelsByPercentage() {
    levelSorting = Toggled(levelSorting, StreamStatsSorting::percentage, StreamStatsSorting::percentageReversed);
    Reorder<LevelStats>(levelStatsHolder,
                        LevelStatsPercentageComparer{levelSorting == StreamStatsSorting::percentageReversed});
}

// Sorts by the number of tries stored in the row, which is 0 for a level not yet played, so those
// come first in the plain order.
void StreamStats::SortLevelsByTimes() {
    levelSorting = Toggled(levelSorting, StreamStatsSorting::timesPlayed, StreamStatsSorting::timesPlayedReversed);
    Reorder<LevelStats>(levelStatsHolder,
                        LevelStatsTimesPlayedComparer{levelSorting == StreamStatsSorting::timesPlayedReversed});
}

void StreamStats::SortItemsByName() {
    itemSorting = itemSorting == ItemStatsSorting::name ? ItemStatsSorting::nameReversed : ItemStatsSorting::name;
    const bool reversed = itemSorting == ItemStatsSorting::nameReversed;
    // Names padded on the left to one length: shorter names come first, whatever their letters.
    int longest = 0;
    // The length has to be the longest over all shown rows, as padded names compare properly only
    // when they are equally long. With "ab" and "c" it is 2, and "c" is padded to come before
    // "ab".
    for (const Ref<ItemStats>& row : ItemRows())
        longest = std::max(longest, Text::Length(row->ItemName()));
    const auto key = [longest](const ItemStats& row) { return Text::PadLeft(row.ItemName(), longest); };
    // The key is built anew for both rows at each comparison; the lambdas are used up within this
    // call, so capturing locals by reference is fine.
    Reorder<ItemStats>(itemStatsHolder,
                       [&](const ItemStats& a, const ItemStats& b) { return Ordered(key(a), key(b), reversed); });
}

void StreamStats::SortItemsByPercentage() {
    itemSorting = Toggled(itemSorting, ItemStatsSorting::percentage, ItemStatsSorting::percentageReversed);
    Reorder<ItemStats>(itemStatsHolder,
                       ItemStatsPercentageComparer{itemSorting == ItemStatsSorting::percentageReversed});
}

// Items keep their own sorting state, so clicks on the level columns do not affect which direction
// comes next here.
void StreamStats::SortItemsByTimes() {
    itemSorting = Toggled(itemSorting, ItemStatsSorting::times, ItemStatsSorting::timesReversed);
    Reorder<ItemStats>(itemStatsHolder, ItemStatsTimesComparer{itemSorting == ItemStatsSorting::timesReversed});
}

}

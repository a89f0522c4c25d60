#pragma once

#include "data/LearningRecords.h"
#include "data/ProgressRecords.h"
#include "engine/base/Curve.h"
#include "engine/base/Enum.h"
#include "engine/canvas/Graphic.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"

#include <map>

namespace WendraGame {

class CanvasLabel;
class GameLevel;
class GameLevelStream;
class Image;
class Player;
class ScrollView;
class Slider;
struct Sprite;

WENDRA_ENUM(StreamStatsSorting, int32_t, index, indexReversed, time, timeReversed, percentage, percentageReversed,
            timesPlayed, timesPlayedReversed);
WENDRA_ENUM(ItemStatsSorting, int32_t, name, nameReversed, percentage, percentageReversed, times, timesReversed);

/// A line through points of its rectangle's unit square, (0, 0) at the bottom left.
class PolylineGraphic : public Graphic {
public:
    static void Describe(Description<PolylineGraphic>& d);

    std::vector<Vec2> points;
    /// In canvas units.
    float width = 4;

    void Draw(const GraphicContext& context) override;
};

/// The box shown while a trial's block is pressed: the target, and the wrong answer when there was one.
class ItemStatsTooltip : public Component {
public:
    static void Describe(Description<ItemStatsTooltip>& d);

    void SetTrial(const ProtoMiniLogTrial& trial, int tryNumber);

    Ref<CanvasLabel> targetItem;
    Ref<CanvasLabel> wrongAnswer;
    Ref<CanvasLabel> tryNum;
    Ref<Image> selectionPointer;
    Color correctSelectionColor{0, 1, 0, 1};
    Color wrongSelectionColor{1, 0, 0, 1};
    Color targetColor{1, 0.92f, 0.016f, 1};
};

/// One trial's block in an item row.
class ItemTrialTooltip : public Component, public PressHandler {
public:
    static void Describe(Description<ItemTrialTooltip>& d);

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

    Ref<ItemStatsTooltip> tooltipObj;
    ProtoMiniLogTrial trial;
    int tryNumber = 1;
};

/// One target of the stream: a block per trial, the share answered right and how often it was asked.
class ItemStats : public Component {
public:
    static void Describe(Description<ItemStats>& d);

    void SetItem(const Player& player, const std::string& name, const std::vector<ProtoMiniLogTrial>& trials,
                 Ref<ItemStatsTooltip> tooltip, const Gradient& gradient);
    std::string ItemName() const;
    /// The shown blocks, in trial order.
    std::vector<Ref<Image>> Blocks() const;

    Ref<SceneObject> graph;
    Ref<CanvasLabel> itemNameObj;
    Ref<CanvasLabel> timesShownObj;
    Ref<CanvasLabel> correctPercentageObj;
    int percentage = 0;
    int timesShown = 0;
    Color correctTrialColor{0, 1, 0, 1};
    Color wrongTrialColor{1, 0, 0, 1};
    std::shared_ptr<Sprite> blockSprite;
};

class LevelStats;

/// A level row's results over its tries, with a slider to step through them.
class LevelGraph : public Component {
public:
    static void Describe(Description<LevelGraph>& d);

    void SetLevel(std::shared_ptr<Player> player, const GameLevel& level);
    void SetCurrentLevelIndex(int index);
    /// The shown markers, in try order.
    std::vector<Ref<SceneObject>> Markers() const;

    Ref<SceneObject> graphPointPrefab;
    Ref<SceneObject> graphPointsHolder;
    Ref<PolylineGraphic> lineRenderer;
    Ref<Slider> slider;
    std::vector<ProtoPlayedLevelResult> levelResults;
    std::shared_ptr<Player> player;
    Ref<CanvasLabel> tryNum;
    Ref<LevelStats> levelStats;

private:
    void OnCreate() override;
};

/// One level of the stream: its name, how often it was played, and the time and score of the try shown.
class LevelStats : public Component {
public:
    static void Describe(Description<LevelStats>& d);

    void SetLevel(std::shared_ptr<Player> player, const GameLevel& level);

    int index = 0;
    Ref<LevelGraph> graph;
    Ref<CanvasLabel> levelName;
    Ref<CanvasLabel> timesPlayed;
    Ref<CanvasLabel> levelTime;
    Ref<CanvasLabel> levelPercentage;
    Color passedTint;
    Color notPassedTint;
    int played = 0;
    int percentage = 0;
    /// Seconds.
    float time = 0;
};

/// Colours the tab buttons that switch between the level and the item list.
class TabButtonColor : public Component {
public:
    static void Describe(Description<TabButtonColor>& d);

    void SetActive(Ref<Image> image);
    void SetInactive(Ref<Image> image);

    Color activeColor = Color::WHITE;
    Color inactiveColor = Color::WHITE;
};

// Orders of the rows; each holds only whether it is reversed.
struct LevelStatsOriginalIndexComparer {
    bool reversed = false;
    bool operator()(const LevelStats& a, const LevelStats& b) const;
};
struct LevelStatsTimeComparer {
    bool reversed = false;
    bool operator()(const LevelStats& a, const LevelStats& b) const;
};
struct LevelStatsPercentageComparer {
    bool reversed = false;
    bool operator()(const LevelStats& a, const LevelStats& b) const;
};
struct LevelStatsTimesPlayedComparer {
    bool reversed = false;
    bool operator()(const LevelStats& a, const LevelStats& b) const;
};
struct ItemStatsPercentageComparer {
    bool reversed = false;
    bool operator()(const ItemStats& a, const ItemStats& b) const;
};
struct ItemStatsTimesComparer {
    bool reversed = false;
    bool operator()(const ItemStats& a, const ItemStats& b) const;
};

/// For an adult: how each level of one stream went for the current player, try by try, and how each target of
/// the stream's levels was answered. It reads the played levels and the mini-logs and writes nothing.
class StreamStats : public Component {
public:
    using ItemData = std::map<std::string, std::vector<ProtoMiniLogTrial>>;

    static void Describe(Description<StreamStats>& d);

    void SetStream(std::shared_ptr<GameLevelStream> stream);
    void Show(std::shared_ptr<GameLevelStream> stream);
    void Hide();
    /// The first stream of the course.
    void TestShow();

    void SortLevelsByIndex();
    void SortLevelsByTime();
    void SortLevelsByPercentage();
    void SortLevelsByTimes();
    void SortItemsByName();
    void SortItemsByPercentage();
    void SortItemsByTimes();

    /// The trials of every practice level of the stream that asks for single answers, by target.
    static ItemData GetStreamItemData(Player& player, const GameLevelStream& stream);

    /// The shown rows, top to bottom.
    std::vector<Ref<LevelStats>> LevelRows() const;
    std::vector<Ref<ItemStats>> ItemRows() const;
    StreamStatsSorting LevelSorting() const { return levelSorting; }
    ItemStatsSorting ItemSorting() const { return itemSorting; }

    Ref<LevelStats> levelStatsPrefab;
    Ref<SceneObject> levelStatsHolder;
    Ref<ItemStats> itemStatsPrefab;
    Ref<SceneObject> itemStatsHolder;
    Ref<ItemStatsTooltip> tooltip;
    Gradient percentageGradient;
    /// Scrolled back to the top for every stream.
    std::vector<Ref<ScrollView>> scrollViews;

private:
    void OnEnable() override;
    void OnDisable() override;
    bool OnEscape();
    void FillLevels();
    void FillItems();
    template <class Row, class Less>
    void Reorder(const Ref<SceneObject>& holder, Less less);

    StreamStatsSorting levelSorting = StreamStatsSorting::index;
    ItemStatsSorting itemSorting = ItemStatsSorting::name;
    std::shared_ptr<GameLevelStream> stream;
};

}

/*
 * Checks how answer items are placed and reused: the centred rows of LineLayout, pooled sprites
 * that return unfaded, and a canvas grid that is filled up with blanks and survives a pause. The
 * layout tests call Compute directly, while the other two build a small scene from text, let its
 * factory create the items and read their state after time has run or the pause has ended.
 */
#include "core/run/Game.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Selectable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Label.h"
#include "ingame/items/effects/ItemFadeOut.h"
#include "ingame/items/factories/LineLayout.h"
#include "ingame/items/factories/PositioningItemFactory.h"
#include "ingame/items/factories/UIItemFactory.h"
#include "support/game/GameFixture.h"

namespace WendraGame {
namespace {

// With a spacing of 0.36, three items stand at -0.36, 0 and 0.36. Seven are split into 4 and 3,
// and the row of four starts 1.5 spacings left of the middle, at -0.54. In the last case six items
// exceed the limit of 4 by 1 and still get two rows of three.
TEST(LineLayoutTest, ItemsStandInCentredRows) {
    struct Case {
        int items;
        LayoutParameter layout;
        std::vector<int> rows;
        Vec2 first;
    };
    const Case cases[] = {
        {3, {}, {3}, {-0.36f, 0}},
        {6, {}, {3, 3}, {-0.36f, -0.46f}},
        {7, {}, {4, 3}, {-0.54f, -0.46f}},
        {6, {.maxColumns = 4, .maxRows = 1}, {3, 3}, {-0.36f, -0.46f}},
    };
    for (const Case& c : cases) {
        const LineLayout line =
            LineLayout::Compute(c.items, c.layout, 0.36f, PositioningItemFactory::DEFAULT_ITEM_AREA, 16 / 9.0f);
        // Positions with the same y form a row. The map is sorted by y, so the counts begin with
        // the row of the smallest y, which holds the first item.
        std::map<float, int> rows;
        for (const Vec2& position : line.positions)
            ++rows[position.y];
        std::vector<int> counts;
        for (const auto& [y, count] : rows)
            counts.push_back(count);
        EXPECT_EQ(counts, c.rows) << c.items;
        EXPECT_LT(glm::distance(line.positions.front(), c.first), 0.001f) << c.items;
    }
}

// One counter runs through both limits, each from 0 to 3: limit 6 gives 6 % 4 = 2 and 6 / 4 = 1.
// No items must give no positions, and limits that are too small must not drop an item.
TEST(LineLayoutTest, EveryItemGetsAPlaceWhateverTheLimits) {
    Harness harness;
    for (const LayoutOrientation orientation : EnumValues<LayoutOrientation>())
        for (int items = 0; items <= 30; ++items)
            for (int limit = 0; limit < 16; ++limit)
                ASSERT_EQ(std::ssize(LineLayout::Compute(items, {orientation, limit % 4, limit / 4}, 0.36f,
                                                         PositioningItemFactory::DEFAULT_ITEM_AREA, 4 / 3.0f)
                                         .positions),
                          items);
}

using ItemTest = GameFixture;

TEST_F(ItemTest, AnAnswerThatIsPooledHalfFadedComesBackWhole) {
    harness.StartSceneText(R"(
- {name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {orthographic: true}}
- {name: Factory, SpriteItemFactory: {}})");
    SpriteItemFactory& factory = *FindComponent<SpriteItemFactory>();
    const Ref<BaseTrialObject> answer = factory.CreateItem(TrialItem::FromText("a"));
    // After the wait the text is about half transparent, which is the state in which the item goes
    // back to the pool.
    answer->GetComponent<ItemFadeOut>()->Fade(1, false, 0.5f, true);
    harness.Run(1);
    EXPECT_NEAR(answer->text->color.a, 0.5f, 0.05f);

    factory.ResetTrialItems();
    // The rest of the test has a meaning only if the pool hands out the very same object again.
    ASSERT_EQ(factory.CreateItem(TrialItem::FromText("b")), answer);
    // Time runs on before the colours are checked, so a fade left over from the first use would
    // show itself.
    harness.Run(1);
    EXPECT_EQ(answer->text->text, "b");
    EXPECT_EQ(answer->text->color.a, 1);
    EXPECT_EQ(answer->GetComponent<SpriteRenderer>()->color, Color::WHITE);
}

TEST_F(ItemTest, ACanvasGridIsFilledWithBlanksAndComesBackFromAPauseAsItWas) {
    harness.StartSceneText(R"(
- name: Page
  Canvas: {}
  UIItemFactory: {itemTemplate: Cell}
  UIItemPauseDisabler: {restoreItemState: true}
  children:
    - {name: ActiveTrialItems, GridLayoutGroup: {columns: 2, cellSize: 150}}
    - {name: Cell, active: false, Image: {}, Button: {}, UITrialObject: {}, children: [{name: Text, CanvasLabel: {}}]})");
    UIItemFactory& factory = *FindComponent<UIItemFactory>();
    GridLayoutGroup& grid = *FindComponent<GridLayoutGroup>();
    TrialItems items;
    for (const char* letter : {"a", "b", "c", "d", "e"})
        items.push_back(TrialItem::FromText(letter));
    // This cell must stay closed after the pause. It shows that the earlier state is restored, and
    // not that every cell is simply switched on.
    items[0]->canClick = false;

    const std::vector<Ref<UITrialObject>> cells = factory.GenerateGridTrial(items, grid, true);
    // Five items do not fill two columns evenly. The grid becomes 3 by 3 with four blanks, and the
    // cells shrink so that the width stays the same: 2 x 150 = 3 x 100. The blanks are returned
    // among the cells but are not counted as active trial objects.
    EXPECT_EQ(cells.size(), 9u);
    EXPECT_EQ(factory.activeTrialObjects.size(), 5u);
    EXPECT_FLOAT_EQ(grid.cellSize.x, 100);

    // The pause hides the text of the cells, and its end must bring back both the text and the
    // state of each button.
    Game::SetPaused(true, PauseCause::manual);
    EXPECT_FALSE(cells[1]->TextEnabled());
    Game::SetPaused(false, PauseCause::manual);
    EXPECT_TRUE(cells[1]->TextEnabled());
    EXPECT_TRUE(cells[1]->selectable->interactable);
    EXPECT_FALSE(cells[0]->selectable->interactable);
}

}
}

/*
 * Marks the answer cards of a picture matching trial and sizes the grid they lie in. Arrange first
 * fits square cells into the room, then measures the words and turns to ArrangeWide when a
 * readable word needs more width than a cell has. The wide flag keeps FitCells, which also runs on
 * every size change, from undoing that second layout.
 */
#include "ingame/games/picturematching/PictureMatchingCards.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/items/ItemTextResizer.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/items/objects/UITrialObject.h"
#include "ingame/trial/BaseItemBehaviour.h"

namespace WendraGame {
namespace {

// Sets both marks each time, so one left from an earlier answer goes away. The card needs an Image
// and children named RightMark and WrongMark.
void ShowMark(BaseTrialObject& card, Color color, bool right, bool wrong) {
    card.GetComponent<Image>()->color = color;
    card.sceneObject->FindChild("RightMark")->SetActive(right);
    card.sceneObject->FindChild("WrongMark")->SetActive(wrong);
}

}

WENDRA_COMPONENT(PictureMatchingItemBehaviour);
WENDRA_COMPONENT(PictureMatchingContents);

void PictureMatchingItemBehaviour::Describe(Description<PictureMatchingItemBehaviour>& d) {
    d.Base<BaseItemBehaviour>();
    d.Field("correctColor", &PictureMatchingItemBehaviour::correctColor);
    d.Field("wrongColor", &PictureMatchingItemBehaviour::wrongColor);
    d.Field("itemGrid", &PictureMatchingItemBehaviour::itemGrid);
}

void PictureMatchingItemBehaviour::ItemClicked(const BaseEvent& e) {
    BaseItemBehaviour::ItemClicked(e);
    itemGrid->SetEnabled(false);
}

void PictureMatchingItemBehaviour::MarkSelectedItem(Ref<BaseTrialObject> trialObject) {
    if (!trialObject || !trialObject->Item()) return;
    const bool right = trialObject->IsTarget();
    ShowMark(*trialObject, right ? correctColor : wrongColor, right, !right);
}

void PictureMatchingItemBehaviour::ClearMark(BaseTrialObject& card) {
    ShowMark(card, Color::WHITE, false, false);
}

void PictureMatchingContents::Describe(Description<PictureMatchingContents>& d) {
    d.Field("grid", &PictureMatchingContents::grid);
    d.Field("padding", &PictureMatchingContents::padding);
    d.Field("room", &PictureMatchingContents::room);
    d.Field("board", &PictureMatchingContents::board);
}

void PictureMatchingContents::OnCreate() {
    // Kept before Arrange changes the spacing, so the quarter is always of the full value: 40
    // gives 10 on every call, not 2.5 on the second.
    fullSpacing = grid->spacing;
    GetComponent<RectTransform>()->sizeChanged.Add(this, &PictureMatchingContents::FitCells);
}

void PictureMatchingContents::Arrange(const std::vector<Ref<UITrialObject>>& cards,
                                      const std::vector<Ref<Label>>& words) {
    const int cardCount = static_cast<int>(cards.size());
    const int columns = grid->constraintCount;
    // Rounds the rows up, so 5 cards in 2 columns take 3; at least one row avoids a division by
    // zero without cards.
    const Vec2 cells(columns, std::max(1, (cardCount + columns - 1) / columns));
    grid->SetEnabled(true);
    grid->spacing = columns > 2 ? fullSpacing * 0.25f : fullSpacing;
    // Cleared before FitCells, which does nothing while it is set.
    wide = false;

    // The panel is square like the grid, so with a short grid it reaches unseen beyond the room.
    const Vec2 room = Room();
    // Width or height may be the limit: in a room of 1000 by 600 with padding 20, two columns by
    // two rows get 560, four columns in one row 960.
    const float cardsWidth = std::min(room.x - 2 * padding, (room.y - 2 * padding) * cells.x / cells.y);
    GetComponent<RectTransform>()->SetSize(Vec2(cardsWidth + 2 * padding));
    FitCells();
    if (!cards.empty() && !words.empty()) {
        const Vec2 readable = ReadableSize(words);
        if (readable.x > grid->cellSize.x) ArrangeWide(cardCount, readable);
    }
    Layout::Rebuild(sceneObject);
    const Vec2 used(grid->constraintCount,
                    std::max(1, (cardCount + grid->constraintCount - 1) / grid->constraintCount));
    board->SetSize(used * grid->cellSize + (used - 1.0f) * grid->spacing + 2 * padding);
}

/// A square card cannot hold a long word at a size that a beginning reader can read, so the cards of such a trial
/// grow sideways, all alike, and lose some height; where they no longer fit across, a row wraps into more rows, as
/// long as a card stays high enough for its picture and a line of the word.
void PictureMatchingContents::ArrangeWide(int cardCount, Vec2 readable) {
    const Vec2 room = Room() - 2 * padding;
    const Vec2 spacing = grid->spacing;
    const auto across = [&](int columns) { return columns * readable.x + (columns - 1) * spacing.x; };
    const auto rowsOf = [&](int columns) { return (cardCount + columns - 1) / columns; };
    const auto heightOf = [&](int columns) {
        const int rows = rowsOf(columns);
        return std::min(grid->cellSize.y, (room.y - (rows - 1) * spacing.y) / rows);
    };
    int columns = grid->constraintCount;
    // With four cards, a readable width of 300 and gaps of 10, four columns take 1230; in a width
    // of 1000 three fit with 920, provided two rows stay high enough.
    while (columns > 1 && across(columns) > room.x && heightOf(columns - 1) >= readable.y)
        --columns;

    // Set before SetSize, whose size event would otherwise let FitCells make the cells square
    // again.
    wide = true;
    grid->constraintCount = columns;
    // If the loop ends before a row fits, the cells share the available width and stay narrower
    // than readable.
    grid->cellSize = {std::min(readable.x, (room.x - (columns - 1) * spacing.x) / columns), heightOf(columns)};
    const Vec2 cells(columns, rowsOf(columns));
    GetComponent<RectTransform>()->SetSize(cells * grid->cellSize + (cells - 1.0f) * spacing + 2 * padding);
}

// Works back from the label to its parent's size: a text width of 200, a margin of 20 and an
// anchor share of 0.8 need 275. The first word's rectangle stands for all, so the list must not be
// empty.
Vec2 PictureMatchingContents::ReadableSize(const std::vector<Ref<Label>>& words) {
    // The ink of a line with ascenders and descenders, rather than its full leading.
    constexpr float LINE = 1.1f;
    // With a little air beside the word, which the shared size would otherwise leave it.
    constexpr float AIR = 1.05f;
    const RectTransform& rect = *words.front()->rectTransform;
    const Vec2 share = glm::max(rect.AnchorMax() - rect.AnchorMin(), Vec2(0.01f));
    const Vec2 margin = -rect.SizeDelta();
    std::vector<float> sizes;
    for (const Ref<Label>& word : words) {
        // The readable sizes are set just for measuring and put back below.
        sizes.push_back(word->fontSize);
        word->fontSize = ItemTextResizer::ReadableFontSize(*word);
    }
    const Vec2 text(ItemTextResizer::WidestText(words) * AIR, words.front()->fontSize * LINE);
    for (size_t i = 0; i < words.size(); ++i)
        words[i]->fontSize = sizes[i];
    return (text + margin) / share;
}

Vec2 PictureMatchingContents::Room() const {
    constexpr Vec2 USUAL_SCREEN{1280, 720};
    const Ref<Canvas> canvas = GetComponentInParent<Canvas>();
    const Vec2 screen = canvas ? canvas->RootCanvas().GetComponent<RectTransform>()->Size() : USUAL_SCREEN;
    // A screen of 1600 by 720 adds 320 to the width; one smaller than usual takes nothing away.
    return room + glm::max(Vec2(0), screen - USUAL_SCREEN);
}

void PictureMatchingContents::FitCells() {
    if (wide) return;
    const Vec2 size = GetComponent<RectTransform>()->Size();
    const float free = std::min(size.x, size.y) - std::max(grid->spacing.x, grid->spacing.y) - 2 * padding;
    grid->cellSize = Vec2(free / static_cast<float>(grid->constraintCount));
}

}

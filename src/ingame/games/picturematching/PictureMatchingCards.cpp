#include "ingame/games/picturematching/PictureMatchingCards.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/scene/Description.h"

namespace WendraGame {
namespace {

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
    fullSpacing = grid->spacing;
    GetComponent<RectTransform>()->sizeChanged.Add(this, &PictureMatchingContents::FitCells);
}

void PictureMatchingContents::Arrange(int cardCount) {
    const int columns = grid->constraintCount;
    const Vec2 cells(columns, std::max(1, (cardCount + columns - 1) / columns));
    grid->SetEnabled(true);
    grid->spacing = columns > 2 ? fullSpacing * 0.25f : fullSpacing;

    // The panel is square like the grid, so with a short grid it reaches unseen beyond the room.
    const float cardsWidth = std::min(room.x - 2 * padding, (room.y - 2 * padding) * cells.x / cells.y);
    GetComponent<RectTransform>()->SetSize(Vec2(cardsWidth + 2 * padding));
    FitCells();
    Layout::Rebuild(sceneObject);
    board->SetSize(cells * grid->cellSize + (cells - 1.0f) * grid->spacing + 2 * padding);
}

void PictureMatchingContents::FitCells() {
    const Vec2 size = GetComponent<RectTransform>()->Size();
    const float free = std::min(size.x, size.y) - std::max(grid->spacing.x, grid->spacing.y) - 2 * padding;
    grid->cellSize = Vec2(free / static_cast<float>(grid->constraintCount));
}

}

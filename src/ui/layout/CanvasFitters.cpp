/*
 * Fits images, grids and padding to the room they get. The image is fitted once in OnStart and
 * again whenever PerformFit is called, while the two grid components subscribe to sizeChanged in
 * OnCreate and recalculate on each change. SetAutoPadding and the scroll bar check run only when
 * called.
 */
#include "ui/layout/CanvasFitters.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/Description.h"
#include "ui/layout/ResolutionChange.h"

namespace WendraGame {

void HorizontalLayoutGroupExtensions::SetAutoPadding(HorizontalLayoutGroup& group, float contentElementWidth,
                                                     float parentWidth) {
    // Zero or less means that the caller doesn't know the width, so the parent rectangle is
    // measured.
    if (parentWidth <= 0) {
        const Ref<RectTransform> parent = group.GetComponent<RectTransform>()->ParentRect();
        if (!parent) throw InvalidCastException("The parent of " + group.sceneObject->name + " is not a rectangle");
        parentWidth = parent->Width();
    }
    // Equal padding on both sides centres the content: a parent of 1000 and content of 300 give
    // 350 each. Content wider than the parent gives negative padding, so it sticks out equally on
    // both sides.
    group.padding.left = group.padding.right = std::trunc(parentWidth * 0.5f - contentElementWidth * 0.5f);
}

WENDRA_COMPONENT(RawImagePreserveAspect);

void RawImagePreserveAspect::Describe(Description<RawImagePreserveAspect>& d) {
    d.Field("fitIntoArea", &RawImagePreserveAspect::fitIntoArea);
    d.Field("resizeAreaToContent", &RawImagePreserveAspect::resizeAreaToContent);
    d.Field("padding", &RawImagePreserveAspect::padding);
}

void RawImagePreserveAspect::OnStart() {
    // Must come before the first fit, which may resize the area. Later fits measure against this
    // size, so they don't build on each other's result. Until it is set, PerformFit does nothing.
    if (fitIntoArea) originalArea = fitIntoArea->Size();
    PerformFit();
}

void RawImagePreserveAspect::PerformFit() {
    constexpr Vec2 MIDDLE{0.5f, 0.5f};
    const Ref<RawImage> image = GetComponent<RawImage>();
    if (!originalArea || !fitIntoArea || !image || !image->texture) return;

    const Vec2 pixels(image->texture->Width(), image->texture->Height());
    // The smaller ratio lets the whole texture fit without distortion. An area of 400 by 300 and a
    // texture of 800 by 400 give min(0.5, 0.75) = 0.5, shown as 400 by 200. A texture smaller than
    // the area is enlarged.
    const float scale = std::min(originalArea->x / pixels.x, originalArea->y / pixels.y);
    image->rectTransform->SetAnchors(MIDDLE, MIDDLE);
    image->rectTransform->SetSize(pixels);
    transform->SetUniformScale(scale);
    if (!resizeAreaToContent) return;

    // Half of the size as shown, after scaling. In the example above it is (200, 100), and a
    // padding of 10 on each side makes the area 420 by 220.
    const Vec2 half = pixels * scale / 2.0f;
    fitIntoArea->SetAnchors(MIDDLE, MIDDLE);
    fitIntoArea->SetOffsets(-half - Vec2(padding.left, padding.bottom), half + Vec2(padding.right, padding.top));
}

WENDRA_COMPONENT(DynamicGridSize);

void DynamicGridSize::OnCreate() {
    GetComponent<RectTransform>()->sizeChanged.Add(this, &DynamicGridSize::CalculateGridSize);
}

void DynamicGridSize::CalculateGridSize() {
    const ContentSizeFitter& fitter = *GetComponent<ContentSizeFitter>();
    // Exactly one axis must follow the content. The other one then has a given size, from which
    // the number of cells can be worked out.
    if (fitter.fitWidth == fitter.fitHeight) return;
    GridLayoutGroup& grid = *GetComponent<GridLayoutGroup>();
    const Axis fixed = fitter.fitHeight ? HORIZONTAL : VERTICAL;
    const float room = GetComponent<RectTransform>()->Size()[fixed];
    grid.constraint = fixed == HORIZONTAL ? GridConstraint::FixedColumnCount : GridConstraint::FixedRowCount;
    // Each cell is counted together with one spacing: a room of 500 with cells of 100 and a
    // spacing of 10 gives 4. At least one cell remains, however narrow the room.
    grid.constraintCount = std::max(1, Math::TruncateToInt(room / (grid.cellSize[fixed] + grid.spacing[fixed])));
}

WENDRA_COMPONENT(GridColumnResizer);

void GridColumnResizer::Describe(Description<GridColumnResizer>& d) {
    d.Field("maxCellSize", &GridColumnResizer::maxCellSize);
    d.Field("minColumns", &GridColumnResizer::minColumns);
    d.Field("maxColumns", &GridColumnResizer::maxColumns);
    d.Field("cellSizeMinLimitCM", &GridColumnResizer::cellSizeMinLimitCM);
    d.Field("cellMinWidthPercentage", &GridColumnResizer::cellMinWidthPercentage);
    d.Field("cellMaxWidthPercentage", &GridColumnResizer::cellMaxWidthPercentage);
    d.Field("layout", &GridColumnResizer::layout);
}

void GridColumnResizer::OnCreate() {
    if (!layout) layout = GetComponent<GridLayoutGroup>();
    if (layout->constraint != GridConstraint::FixedColumnCount) {
        Log::Error("Grid constraint should be fixed columns!");
        // Resize is never subscribed in this case, so the grid keeps the settings it came with.
        SetEnabled(false);
        return;
    }
    GetComponent<RectTransform>()->sizeChanged.Add(this, &GridColumnResizer::Resize);
}

// What is left for the cells after the padding and the gaps, of which there is one fewer than
// columns. A parent of 1000, a total padding of 20, a spacing of 10 and 4 columns leave 950.
float GridColumnResizer::RoomForCells(float parentWidth) const {
    return parentWidth - layout->padding.Total(HORIZONTAL) - layout->spacing.x * (layout->constraintCount - 1);
}

// Two limits, and missing either is enough: a physical size in centimetres and a share of the
// screen's width. At 400 DPI, 200 pixels are half an inch, or 1.27 cm.
bool GridColumnResizer::IsTooSmall(float cellPixels) const {
    return cellPixels / ScreenDPI::DPI() * ScreenDPI::INCH_TO_CM < cellSizeMinLimitCM ||
           cellPixels < cellMinWidthPercentage * Screen::Width();
}

void GridColumnResizer::Resize() {
    // A reference into the layout, so RoomForCells sees each change at once. Starting from
    // maxColumns makes the result independent of the previous size.
    int& columns = layout->constraintCount;
    columns = maxColumns;
    const float parentWidth = GetComponent<RectTransform>()->ParentRect()->Width();
    if (parentWidth < maxCellSize.x && parentWidth < maxCellSize.y) return;

    const float cellAspect = maxCellSize.x / maxCellSize.y;
    float room = RoomForCells(parentWidth);
    if (const Ref<Canvas> canvas = GetComponentInParent<Canvas>()) {
        // The cell's longer side in screen pixels. For a cell twice as tall as wide the factor is
        // 2, and for a wide one it is 1. It captures by reference, so each call uses the current
        // room and columns.
        const auto longerSide = [&] { return room / columns * std::max(1.0f, 1 / cellAspect) * canvas->ScaleFactor(); };
        // Fewer columns make larger cells. The lower bound of 1 keeps the division by columns
        // valid even if minColumns is zero.
        while (columns > std::max(minColumns, 1) && IsTooSmall(longerSide())) {
            --columns;
            // One column fewer also frees one gap, so the room has to be worked out again.
            room = RoomForCells(parentWidth);
        }
        if (columns == maxColumns - 1 && longerSide() > cellMaxWidthPercentage * Screen::Width()) ++columns;
    }
    const float width = room / columns;
    // Both sides keep the proportions of maxCellSize, so they reach the cap together and the shape
    // is kept: with a maximum of 200 by 100, a width of 250 gives 250 by 125, cut to 200 by 100.
    layout->cellSize = glm::min(Vec2(width, width / cellAspect), maxCellSize);
}

WENDRA_COMPONENT(DisableScrollBar);

void DisableScrollBar::Describe(Description<DisableScrollBar>& d) {
    d.Field("scrollBar", &DisableScrollBar::scrollBar);
    d.Operation("CheckScrollBarVisibility", &DisableScrollBar::CheckScrollBarVisibility);
}

void DisableScrollBar::OnCreate() {
    if (!scrollBar) scrollBar = GetComponent<Scrollbar>();
}

void DisableScrollBar::CheckScrollBarVisibility() {
    // A size of 1 means that the handle fills the bar and there is nothing to scroll.
    scrollBar->sceneObject->SetActive(scrollBar->size < 1);
}

}

// Helpers that fit pictures, grids and lists to the room that a canvas gives them.
#pragma once

#include "engine/canvas/RectTransform.h"

#include <optional>

namespace WendraGame {

class GridLayoutGroup;
class HorizontalLayoutGroup;
class Scrollbar;

namespace HorizontalLayoutGroupExtensions {

/// Pads both ends so that the first and the last element can be scrolled to the middle. Without a `parentWidth` it is
/// that of the group's parent, which must be a rectangle.
void SetAutoPadding(HorizontalLayoutGroup& group, float contentElementWidth, float parentWidth = 0);

}

/// Scales the raw image on its object to fit an area without distortion.
class RawImagePreserveAspect : public Component {
public:
    static void Describe(Description<RawImagePreserveAspect>& d);

    /// Runs at start and whenever it is enabled; call it after changing the texture.
    void PerformFit();

    /// Its size at start is what counts.
    Ref<RectTransform> fitIntoArea;
    /// Shrinks the area to the picture and `padding`.
    bool resizeAreaToContent = false;
    Padding padding;

private:
    void OnStart() override;
    void OnEnable() override { PerformFit(); }

    std::optional<Vec2> originalArea;
};

/// Gives a grid that grows one way, by its ContentSizeFitter, as many columns or rows as fit the other way.
class DynamicGridSize : public Component {
public:
    void CalculateGridSize();

private:
    void OnCreate() override;
    void OnStart() override { CalculateGridSize(); }
};

/// Gives a grid of fixed columns as many as its parent's width allows without the cells becoming too small to touch.
class GridColumnResizer : public Component {
public:
    static void Describe(Description<GridColumnResizer>& d);

    /// Cells keep these proportions.
    Vec2 maxCellSize{100};
    int minColumns = 2;
    int maxColumns = 5;
    float cellSizeMinLimitCM = 5;
    /// Shares of the screen's width.
    float cellMinWidthPercentage = 0;
    float cellMaxWidthPercentage = 1;
    /// The one on the same object unless another is named.
    Ref<GridLayoutGroup> layout;

private:
    void OnCreate() override;
    void OnStart() override { Resize(); }
    void Resize();
    float RoomForCells(float parentWidth) const;
    bool IsTooSmall(float cellPixels) const;
};

/// At start, hides a scroll bar whose content needs no scrolling.
class DisableScrollBar : public Component {
public:
    static void Describe(Description<DisableScrollBar>& d);

    void CheckScrollBarVisibility();

    /// The one on the same object unless another is named.
    Ref<Scrollbar> scrollBar;

private:
    void OnCreate() override;
    void OnStart() override { CheckScrollBarVisibility(); }
};

}

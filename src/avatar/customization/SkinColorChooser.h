#pragma once

#include "engine/input/PointerEvent.h"
#include "engine/render/Picture.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

class Image;
class PlayerAvatar;

/// A strip of blending colours, with a pointer as its first child. What is picked goes to the SkinColorChooser on or
/// above it.
class ColorSlider : public Component, public PressHandler, public DragHandler {
public:
    static void Describe(Description<ColorSlider>& d);

    Color GetColor() const { return color; }
    /// The pointer follows if the strip has exactly that colour.
    void SetColor(Color value);
    /// From 0 at the left end to 1 at the right.
    void PickColor(float percentage);

    void OnPointerDown(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;

protected:
    void OnStart() override { StartRoutine(Initialize()); }

private:
    Routine Initialize();
    Color Sample(float percentage) const;
    void UpdatePointerPosition(float percentage);
    void SetPointerPositionToColor();

    Ref<Image> image;
    /// Left out at each end of the picture.
    int pixelMargin = 4;
    Color color = Color::BLACK;
    /// The middle row of the picture without its margins; empty before the first frame.
    Picture row;
};

class SkinColorChooser : public Component {
public:
    static void Describe(Description<SkinColorChooser>& d);

    void SetColor(Color color);

    Ref<PlayerAvatar> avatar;

protected:
    void OnStart() override;

private:
    Ref<ColorSlider> skinColorSlider;
};

}

#pragma once

#include "engine/base/Color.h"
#include "engine/canvas/RectTransform.h"

namespace WendraGame {

class Canvas;
class Painter;

/// What a graphic is told when it is drawn.
struct GraphicContext {
    Painter& painter;
    Mat4 toWorld;
    /// To multiply every colour by: the graphic's tint and the alpha of the groups above it.
    Color tint;
    /// The size of a screen pixel in the graphic's own units.
    float pixel = 1;
};

/// Something drawn in a rectangle. A canvas draws parents before children and siblings in order. By itself it is
/// invisible, and only catches the pointer.
class Graphic : public Component {
public:
    Color color;
    /// Whether it catches the pointer, so that nothing behind it does.
    bool raycastTarget = true;
    /// Set before OnCreate.
    Ref<RectTransform> rectTransform;

    static void Describe(Description<Graphic>& d);

    /// A second colour that multiplies `color`; widgets show their state with it.
    Color Tint() const;
    /// Moves the tint to `target`. With `useAlpha` false its alpha stays.
    void CrossFadeColor(Color target, float seconds, bool ignoreTimeScale = true, bool useAlpha = true);
    void CrossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale = true);

    /// The nearest canvas above it.
    Ref<Canvas> GetCanvas() const;

    virtual void Draw(const GraphicContext& context) {}
    /// Begin and end a mask in its own shape.
    virtual void PushMask(const GraphicContext& context);
    virtual void PopMask(const GraphicContext& context);
    virtual bool CatchesPointer() const { return raycastTarget; }

protected:
    void OnWired() override;

private:
    Color tintFrom;
    Color tintTo;
    double fadeStart = 0;
    float fadeSeconds = 0;
    bool fadeIgnoresTimeScale = true;
};

}

/*
 * Polls the screen's size and density and passes the canvas's scale on to listeners when either
 * differs from the values last sent. A second component relays size changes of its object's
 * rectangle as an event.
 */
#include "ui/layout/WendraResolution.h"

#include "engine/canvas/Canvas.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Description.h"
#include "ui/layout/ResolutionChange.h"

namespace WendraGame {

WENDRA_COMPONENT(WendraResolution);

void WendraResolution::Describe(Description<WendraResolution>& d) {
    d.Requires<Canvas>();
}

void WendraResolution::OnEnable() {
    canvas = sceneObject->GetOrAddComponent<Canvas>();
    // Enabling again on an unchanged screen raises nothing, because the previous values survive
    // disabling.
    ForceScaleUpdate();
}

void WendraResolution::ForceScaleUpdate() {
    const Vec2 screenSize(Screen::Width(), Screen::Height());
    if (!canvas || (screenSize == prevScreenSize && ScreenDPI::DPI() == prevDPI)) return;
    // Stored before raising, since LatestScale reads these fields and a listener that calls
    // ForceScaleUpdate must not raise the event again.
    prevScreenSize = screenSize;
    prevDPI = ScreenDPI::DPI();
    CanvasScaleListeners.Raise(LatestScale());
}

CanvasScale WendraResolution::LatestScale() const {
    return {canvas, canvas->ScaleFactor(), prevScreenSize, prevDPI};
}

WENDRA_COMPONENT(RectTransformDimensionChangeListener);

void RectTransformDimensionChangeListener::Describe(Description<RectTransformDimensionChangeListener>& d) {
    d.Requires<RectTransform>();
    d.Field("DimensionsChangeEvent", &RectTransformDimensionChangeListener::DimensionsChangeEvent);
}

void RectTransformDimensionChangeListener::OnCreate() {
    sceneObject->GetOrAddComponent<RectTransform>()->sizeChanged.Add(this, [this] { DimensionsChangeEvent.Raise(); });
}

}

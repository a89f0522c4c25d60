#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace WendraGame {

class Canvas;

/// How a canvas lies on the screen.
struct CanvasScale {
    Ref<Canvas> canvas;
    /// Pixels to a canvas unit.
    float scaleFactor = 1;
    Vec2 screenSize{0};
    float dpi = 0;
};

/// Tells its listeners the scale of its object's canvas whenever the screen's size or density changes.
class WendraResolution : public Component {
public:
    static void Describe(Description<WendraResolution>& d);

    /// `method` takes a CanvasScale.
    template <class Receiver, class Method>
    void AddCanvasScaleListerer(Receiver* receiver, Method method, bool callImmediately) {
        CanvasScaleListeners.Add(receiver, method);
        if (callImmediately) CallListener(receiver, method);
    }

    template <class Method>
    void RemoveCanvasScaleListener(const Object* receiver, Method method) {
        CanvasScaleListeners.Remove(receiver, method);
    }

    /// Calls the method with the latest values; does nothing before this has been enabled.
    template <class Receiver, class Method>
    void CallListener(Receiver* receiver, Method method) const {
        if (canvas) (receiver->*method)(LatestScale());
    }

    /// Looks at the screen now instead of in the next frame.
    void ForceScaleUpdate();

private:
    void OnEnable() override;
    void OnUpdate() override { ForceScaleUpdate(); }
    CanvasScale LatestScale() const;

    Event<const CanvasScale&> CanvasScaleListeners;
    Ref<Canvas> canvas;
    Vec2 prevScreenSize{0};
    float prevDPI = 0;
};

/// Raises an event when its object's rectangle changes size.
class RectTransformDimensionChangeListener : public Component {
public:
    static void Describe(Description<RectTransformDimensionChangeListener>& d);

    Event<> DimensionsChangeEvent;

private:
    void OnCreate() override;
};

}

// Components that fix where something comes in the order of drawing.
#pragma once

#include "engine/render/SortingLayer.h"
#include "engine/scene/Component.h"

namespace WendraGame {

/// Makes the inner canvas on its object sort by its own layer and order.
class CanvasRenderOrderSetter : public Component {
private:
    void OnCreate() override;
};

/// Gives a canvas that has no camera the GUI camera, or else the main one.
class UseGUICamera : public Component {
private:
    void OnCreate() override;
};

/// Sets the sorting of the first renderer on or below its object.
class SortingLayerOverride : public Component {
public:
    static void Describe(Description<SortingLayerOverride>& d);

    SortingLayer Layer() const { return sortingLayer; }
    void SetLayer(SortingLayer value);
    int Order() const { return sortingOrder; }
    void SetOrder(int value);

private:
    void OnEnable() override { Apply(); }
    void Apply();

    SortingLayer sortingLayer = SortingLayer::Default;
    int sortingOrder = 0;
};

/// At start, sets the render queues of its renderer's shared materials, for everything that uses them.
class SetRenderQueue : public Component {
public:
    static void Describe(Description<SetRenderQueue>& d);

    /// For the first material, unless `queues` has an entry for it.
    int queue = 1;
    std::vector<int> queues;

private:
    void OnStart() override;
};

}

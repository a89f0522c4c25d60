#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class Renderer;

/// One marker over a letter to be traced. It stays hidden until the finger passes over its point, and then grows into
/// view; its weight counts towards the letter's completion.
class TracePoint : public Component {
public:
    static void Describe(Description<TracePoint>& d);

    bool Traced() const { return traced; }
    /// A traced marker heads for its full scale, an untraced one for almost nothing.
    void SetTraced(bool value);
    /// Scale zero, untraced, unseen and disabled.
    void Hide();
    /// One step of the smooth grow or shrink, called by the game once a frame while the marker is enabled.
    void AnimatePoint();

    /// The marker's full uniform scale.
    float OrigScale = 1;
    float TargetScale = 0.0001f;
    /// The point's weight towards completion.
    float Radius = 0;
    /// In seconds.
    float animTime = 0.1f;

private:
    void OnCreate() override;

    bool traced = false;
    Ref<Renderer> rend;
    float vel = 0;
};

}

#pragma once

#include "engine/scene/Transform.h"

namespace WendraGame {

/// Moves its object in the world, and scales it, over game time. It holds one motion of each kind; a new one takes
/// over from where the object is. A motion of no duration arrives in the next frame.
class Interpolation : public Component {
public:
    void Lerp(Vec3 target, float duration);
    void SmoothStep(Vec3 target, float duration);
    /// These two follow the target as it moves. The first keeps the offset of a pursuit that is still running.
    void SmoothStep(Ref<SceneObject> target, float duration);
    void SmoothStep(Ref<SceneObject> target, float duration, Vec3 offset);

    void Scale(Vec3 target, float duration);
    void ScaleSmoothStep(Vec3 target, float duration);

    /// Both leave the object as it is.
    void StopMoving() { movement.pace = Pace::Stopped; }
    void StopAll() { movement.pace = scaling.pace = Pace::Stopped; }

private:
    enum class Pace { Stopped, Linear, Smooth };

    struct Motion {
        Pace pace = Pace::Stopped;
        Vec3 from{0};
        Vec3 to{0};
        double started = 0;
        float duration = 0;

        /// Passes 1 when the time is up.
        float Fraction() const;
        /// The value for this frame. The last one is exactly `to`, and stops the motion.
        Vec3 Advance();
    };

    void OnUpdate() override;
    void Track();

    Motion movement;
    Motion scaling;
    Ref<SceneObject> targetObject;
    Vec3 gameObjectOffset{0};
};

}

#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class CanvasLabel;
class RectTransform;

/// Turns a flat picture to the camera and spins a decoration.
class MapBillboard : public Component {
public:
    static void Describe(Description<MapBillboard>& d);

    Ref<Transform> billboard;
    Ref<Transform> autoRotated;
    Vec3 autoRotationSpeed{0};

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
};

/// The map's score: it slides into view when points are added, counts up with a tick, and slides away again. The
/// score is kept in the player's progress.
class PointsCounter : public Component {
public:
    static void Describe(Description<PointsCounter>& d);

    /// Only where the edition collects points.
    static void Increase(int points);
    void IncreaseA(int points);
    static int StoredScore();

    AudioClipPtr sound;
    Ref<CanvasLabel> text;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    static inline Ref<PointsCounter> counter;

    float visibleValue = 0;
    int visibleValueTarget = 0;
    int visibleValueLastInt = 0;
    int valueBeforeLastIncrease = 0;
    float numberVelocity = 0;
    float visibleTimer = 0;
    float yValueWhenVisible = 0;
    Vec2 textVelocity{0};
};

}

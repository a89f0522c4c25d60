#pragma once

#include "engine/scene/Transform.h"

namespace WendraGame::laddergame {

/// Swings its object about its pivot for ever, without damping.
class BellRocker : public Component {
public:
    static void Describe(Description<BellRocker>& d);

    /// Degrees, degrees a second, and degrees a second squared.
    float initAngle = 0;
    float initSpeed = -90;
    float angleAcceleration = 180;

private:
    void OnStart() override;
    void OnUpdate() override;

    float angle = 0;
    float angleSpeed = 0;
};

/// Widens a sliced answer sign with the screen, so that four always fill a row and long words get what room there is,
/// and further when its word needs more room.
class SignWidth : public Component {
public:
    /// The room that the label needs, in world units; 0 for none beyond the screen's share.
    void FitText(float width);

private:
    void OnEnable() override;
    void Fit();

    float textWidth = 0;
};

/// Floats up the tower beside a target, swaying and turning a little. Its x in the scene is a logical one.
class BalloonMovement : public Component {
public:
    static void Describe(Description<BalloonMovement>& d);

    Ref<Transform> followTarget;
    /// Seconds of smoothing.
    float trackingSpeed = 0.5f;
    float swayDistance = 0.1f;
    float swaySpeed = 1;
    float yawDistance = 1;
    float yawSpeed = 1;

private:
    void OnStart() override;
    void OnUpdate() override;

    Vec3 origPosition{0};
    Vec3 origForward{0};
    Vec3 origRight{0};
    Vec3 targetDistance{0};
    float velocity = 0;
    float swayTimer = 0;
    float yawCounter = 0;
};

}

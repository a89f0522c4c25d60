/*
 * Moves or sizes three independent components of the ladder scene. BellRocker and BalloonMovement
 * take their starting state in OnStart and step it by Time::deltaTime in OnUpdate. SignWidth has
 * no work per frame: it fits itself when enabled, when the resolution changes and when FitText
 * brings a new text width.
 */
#include "ingame/games/ladder/Props.h"

#include "engine/base/Random.h"
#include "engine/canvas/RectTransform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "ui/layout/ResolutionChange.h"

#include <algorithm>

namespace WendraGame::laddergame {

WENDRA_COMPONENT(BellRocker);

void BellRocker::Describe(Description<BellRocker>& d) {
    d.Field("initAngle", &BellRocker::initAngle);
    d.Field("initSpeed", &BellRocker::initSpeed);
    d.Field("angleAcceleration", &BellRocker::angleAcceleration);
}

void BellRocker::OnStart() {
    angle = initAngle;
    angleSpeed = initSpeed;
    transform->SetEulerAngles({0, 0, angle});
}

void BellRocker::OnUpdate() {
    // The pull has constant strength and always points back to angle 0. With the default values
    // the bell leaves 0 at -90 degrees a second, turns at about -22.5 degrees after half a second
    // and is back at 0 after one.
    angleSpeed += (angle > 0 ? -1 : 1) * angleAcceleration * Time::deltaTime;
    angle += angleSpeed * Time::deltaTime;
    transform->SetEulerAngles({0, 0, angle});
}

WENDRA_COMPONENT(SignWidth);

void SignWidth::OnEnable() {
    ResolutionChange::Instance().AttachListener(this, &SignWidth::Fit, false);
    Fit();
}

void SignWidth::FitText(float width) {
    textWidth = width;
    Fit();
}

void SignWidth::Fit() {
    constexpr float LOGICAL_WIDTH = 0.4f;
    constexpr float FRAME = 0.08f;
    // Air between a long word and the sign's rim.
    constexpr float AIR = 0.06f;
    // At an aspect of 16:9 the screen's share is about 0.71. A text 0.7 wide needs 0.84 and wins,
    // and the label then gets 0.76: the text and its air, without the frame.
    const float width = std::max(LOGICAL_WIDTH * Camera::Main()->Aspect(), textWidth > 0 ? textWidth + FRAME + AIR : 0);
    GetComponent<SpriteRenderer>()->size.x = width;
    GetComponent<BoxCollider2D>()->size.x = width;
    GetComponentInChildren<RectTransform>(Inactive::Include)->SetSize(HORIZONTAL, width - FRAME);
}

WENDRA_COMPONENT(BalloonMovement);

void BalloonMovement::Describe(Description<BalloonMovement>& d) {
    d.Field("followTarget", &BalloonMovement::followTarget);
    d.Field("trackingSpeed", &BalloonMovement::trackingSpeed);
    d.Field("swayDistance", &BalloonMovement::swayDistance);
    d.Field("swaySpeed", &BalloonMovement::swaySpeed);
    d.Field("yawDistance", &BalloonMovement::yawDistance);
    d.Field("yawSpeed", &BalloonMovement::yawSpeed);
}

void BalloonMovement::OnStart() {
    origPosition = transform->Position();
    origForward = transform->Forward();
    origRight = transform->Right();
    targetDistance = origPosition - followTarget->Position();
    // Random starting phases, so that balloons with different draws do not sway in step.
    swayTimer = Random::Value();
    yawCounter = Random::Value();
}

void BalloonMovement::OnUpdate() {
    swayTimer += swaySpeed * Time::deltaTime;
    yawCounter += 1.1f * yawSpeed * Time::deltaTime;
    // Only the height is smoothed. The x is worked out afresh from the scene's x and the current
    // aspect, so a changed screen shape takes effect at once.
    const float x = origPosition.x * Camera::Main()->Aspect() + std::cos(swayTimer) * swayDistance;
    const float y = Math::SmoothDamp(transform->Position().y, followTarget->Position().y + targetDistance.y, velocity,
                                     trackingSpeed, Time::deltaTime);
    transform->SetPosition({x, y, origPosition.z});
    // Built on the starting directions, so the yaw never adds up over frames. With yawDistance 1
    // it reaches about 15 degrees to either side.
    const Vec3 facing = origForward + origRight * std::cos(yawCounter) * 0.275f * yawDistance;
    transform->LookAt(transform->Position() + facing, transform->Up());
}

}

/*
 * Moves the life in the background and decides when slow motion is worth showing. CalmSteps
 * collects time until a movement is large or fast enough to draw. FishSchool drifts sideways and
 * wraps around its camera, while FishAI steers a single fish, by turns wandering and following a
 * leader, within the ranges of the FishSchool2 above it. ItemOverSubmarineFix gathers overlaps
 * during the physics step and uses them in OnUpdate to push its object aside or bring it back.
 */
#include "ingame/games/flow/FlowScenery.h"

#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePacing.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "ui/objects/GameObjectExtensions.h"

#include <cmath>

namespace WendraGame::flowgame {

namespace {

// A school that drifts past 1.5 comes back at 1.25 on the other side. The gap of 0.25 keeps it
// from being wrapped straight back when the camera moves a little.
constexpr float WRAP_OUTSIDE = 1.5f;
constexpr float WRAP_INSIDE = 1.25f;
/// No sooner than calm motion is shown again, with a little to spare for uneven frames.
constexpr float CALM_STEP_SECONDS = 1.2f / static_cast<float>(PictureProbe::CALM_RATE);

}

// Pass the pixels gathered since the last true result, not those of this frame, and start again
// from zero after it. Motion at or above the calm speed is shown at once; slower motion waits
// until both the step and the time are reached. The speed is an average over the whole wait.
bool CalmSteps::ShowNow(float pixels, float dt) {
    sinceShown += dt;
    const bool calm = pixels < PictureProbe::CALM_SPEED * sinceShown;
    if (calm && (pixels < PictureProbe::CALM_STEP || sinceShown < CALM_STEP_SECONDS)) return false;
    sinceShown = 0;
    return true;
}

WENDRA_COMPONENT(FishSchool);
WENDRA_COMPONENT(FishSchool2);
WENDRA_COMPONENT(FishAI);
WENDRA_COMPONENT(ItemOverSubmarineFix);

void FishSchool::Describe(Description<FishSchool>& d) {
    d.Field("fishSchoolSprites", &FishSchool::fishSchoolSprites);
}

void FishSchool::OnStart() {
    _renderer = GetComponent<SpriteRenderer>();
    const std::vector<Ref<Camera>> cameras = GameObjectExtensions::RenderingCameras(sceneObject, true);
    renderingCamera = cameras.empty() ? Camera::Main() : cameras.front();
    const float size = Random::Range(0.33f, 0.5f);
    transform->SetLocalScale(Vec3(size));
    if (_renderer && !fishSchoolSprites.empty()) _renderer->sprite = Random::Pick(fishSchoolSprites);
    if (_renderer) _renderer->color.a *= Random::Range(0.4f, 0.8f);
    // Smaller schools tend to swim slower, as if further off. A size of 0.4 and a factor of 0.08
    // give 0.064 units a second, so crossing from 1.25 to -1.5 takes about 43 seconds.
    speed = size * Random::Range(0.05f, 0.1f) * (Random::Chance(0.5f) ? -2.0f : 2.0f);
    // The pictures face left; one that swims right is mirrored.
    if (speed >= 0) transform->SetLocalScale({-size, size, size});
    const Vec3 camera = renderingCamera ? renderingCamera->transform->Position() : Vec3(0);
    GameObjectExtensions::SetLogicalPosition(sceneObject, camera.x + Random::Range(-1.5f, 1.5f),
                                             camera.y + Random::Range(-0.8f, 0.8f));
}

void FishSchool::OnUpdate() {
    float x = GameObjectExtensions::GetLogicalPositionX(sceneObject) + speed * Time::deltaTime;
    float y = GameObjectExtensions::GetLogicalPositionY(sceneObject);
    const Vec3 camera = renderingCamera ? renderingCamera->transform->Position() : Vec3(0);
    // Measured from the camera, so the school stays around the view wherever that drifts. A new
    // height on each wrap hides that it is the same one.
    if (x < camera.x - WRAP_OUTSIDE) {
        x = camera.x + WRAP_INSIDE;
        y = camera.y + Random::Range(-0.7f, 0.7f);
    } else if (x > camera.x + WRAP_OUTSIDE) {
        x = camera.x - WRAP_INSIDE;
        y = camera.y + Random::Range(-0.7f, 0.7f);
    }
    GameObjectExtensions::SetLogicalPosition(sceneObject, x, y);
}

void FishSchool2::Describe(Description<FishSchool2>& d) {
    d.Field("turnSpeed", &FishSchool2::turnSpeed);
    d.Field("moveSpeed", &FishSchool2::moveSpeed);
    d.Field("myPreferredXMin", &FishSchool2::myPreferredXMin);
    d.Field("myPreferredXMax", &FishSchool2::myPreferredXMax);
    d.Field("myPreferredYMin", &FishSchool2::myPreferredYMin);
    d.Field("myPreferredYMax", &FishSchool2::myPreferredYMax);
    d.Field("scaleMin", &FishSchool2::scaleMin);
    d.Field("scaleMax", &FishSchool2::scaleMax);
}

void FishAI::Describe(Description<FishAI>& d) {
    d.Field("leader", &FishAI::leader);
    d.Field("myGraphics", &FishAI::myGraphics);
}

void FishAI::OnStart() {
    school = GetComponentInParent<FishSchool2>();
    // A fish without a school above it gets one of its own with the default ranges; the lines
    // below and OnUpdate read `school` unchecked.
    if (!school) school = sceneObject->AddComponent<FishSchool2>();
    myRandom = Random::Range(0.8f, 1.2f);
    // Shifts the sine waves, so that fish do not sway in time with each other.
    sineMovement = static_cast<float>(Random::Range(0, 100));
    followLeader = Random::Value() < 0.5f;
    transform->SetLocalScale(Vec3(Random::Range(school->scaleMin, school->scaleMax)));
    const float across = Random::Range(school->scaleMin, school->scaleMax) * 20;
    const float along = Random::Range(school->scaleMin, school->scaleMax) * 20;
    placeInSchool = {across, along, 0};
    // Needs `school`, and must come before the position is set, since the fish starts out at its
    // first target.
    GenerateNewTargetPosition();
    transform->SetEulerAngles({0, 0, static_cast<float>(Random::Range(0, 360))});
    transform->SetPosition(targetPos);
    startTime = Time::time;
}

void FishAI::GenerateNewTargetPosition() {
    targetPos =
        school->transform->Position() + Vec3(Random::Range(school->myPreferredXMin, school->myPreferredXMax),
                                             Random::Range(school->myPreferredYMin, school->myPreferredYMax), 0);
    targetTimer = Random::Range(5.0f, 10.0f);
}

void FishAI::OnUpdate() {
    const float dt = Time::deltaTime;
    const auto t = static_cast<float>(Time::time - startTime);
    followLeaderTimer -= dt;
    // The two states take turns: following lasts a few seconds, wandering ten or more. A fish
    // without a leader switches too, but goes on wandering.
    if (followLeaderTimer < 0) {
        const bool wasFollowing = followLeader;
        followLeader = !followLeader;
        if (wasFollowing) {
            // Without a new target the fish would still head for the leader's last place.
            GenerateNewTargetPosition();
            followLeaderTimer = static_cast<float>(Random::Range(10, 25));
        } else {
            followLeaderTimer = static_cast<float>(Random::Range(3, 5));
        }
    }
    const float wave = std::sin(t + sineMovement);
    // Read again each frame, because the leader moves; the fixed offset keeps followers from
    // gathering on one point.
    if (leader && followLeader) targetPos = leader->Position() + placeInSchool;
    const Vec3 position = transform->Position();
    const Vec3 away(position.x - targetPos.x, position.y - targetPos.y, position.z);
    if (!leader || !followLeader) {
        targetTimer -= dt;
        if (away.x * away.x + away.y * away.y + away.z * away.z < 0.05f || targetTimer < 0) GenerateNewTargetPosition();
    }
    // The angle points away from the target, and the fish moves against it, so at angle 0 it swims
    // left. With the fish at (2, 0) and the target at (0, 0), the goal is 0 and the step goes
    // towards smaller x. The sine adds up to 30 degrees either way.
    const float goal = std::atan2(away.y, away.x) * Math::RAD_TO_DEG + std::sin(t * 1.8f + sineMovement) * 30;
    // Turns the shorter way round, then brings the result into 0 to 360, as the test below
    // expects: -20 becomes 340 and still counts as facing left.
    const float angle = Math::Repeat(
        Math::LerpAngle(transform->EulerAngles().z, goal, school->turnSpeed * myRandom * dt * (wave * 0.2f + 1)), 360);
    transform->SetEulerAngles({0, 0, angle});
    // Never upside down.
    if (myGraphics) myGraphics->SetLocalEulerAngles(angle < 90 || angle > 270 ? Vec3(0, 180, 0) : Vec3(180, 180, 0));
    // The wave varies the speed between 0.6 and 1.4 times the fish's own.
    const float step = dt * myRandom * school->moveSpeed * (wave * 0.4f + 1);
    const float radians = angle * Math::DEG_TO_RAD;
    transform->SetPosition(position - Vec3(std::cos(radians) * step, std::sin(radians) * step, 0));
}

void ItemOverSubmarineFix::Describe(Description<ItemOverSubmarineFix>&) {}

void ItemOverSubmarineFix::OnStart() {
    originalPosition = transform->Position();
}

// Cleared at each physics step and set again by OnTriggerStay while something overlaps, so the
// flag drops by itself once the overlap ends.
void ItemOverSubmarineFix::OnFixedUpdate() {
    colliding = false;
}

void ItemOverSubmarineFix::OnTriggerStay(const Collision& overlap) {
    if (!Enabled() || !overlap.other) return;
    colliding = true;
    collisionPosition = overlap.other->transform->Position();
}

void ItemOverSubmarineFix::OnUpdate() {
    const Vec3 position = transform->Position();
    // The goal is the other object's centre mirrored through this one: at x 1.0 with the other at
    // 0.8, it is 1.2. It moves on with the object until they part, and then the starting place is
    // the goal again.
    const Vec3 goal = colliding ? position - (collisionPosition - position) : originalPosition;
    // `velocity` carries over between frames, so a change of goal bends the movement instead of
    // jerking it.
    transform->SetPosition(Math::SmoothDamp(position, goal, velocity, SMOOTH_TIME, Time::deltaTime));
}

}

/*
 * Moves and animates the bird from a few shared flags: flying, dashing, dazed and led by a
 * cinematic. While it flies, the frame update starts one leg after another around the home point,
 * and the interpolation component carries it along. A dash switches flying off, borrows the same
 * interpolation and target, and on arrival either resumes the legs or bounces back first. The
 * bobbing moves only the child sprite, so it does not disturb the path of the bird itself.
 */
#include "ingame/games/balloon/BirdScript.h"

#include "core/math/VectorExtensions.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/motion/Interpolation.h"

namespace WendraGame {

namespace balloongame {

namespace {

constexpr float CHIRP_VOLUME = 0.25f;
constexpr float DAZED_VOLUME = 0.3f;
/// Where the leader stops to call the flock, as a point of the view.
constexpr Vec2 CHARGE_POINT{0.3f, 0.6f};
// The speed is in radians a second, about 0.42 seconds a bob. The height scales a velocity that is
// summed over the frames, so the sprite really swings through only about 0.02 units.
constexpr float BOB_SPEED = 15, BOB_HEIGHT = 0.15f;

/// Neither too dark nor too pale to see against the sky.
Color RandomPlumage() {
    // Draws again until the brightness fits: pure green, at 0.7152, passes, while pure blue, at
    // 0.0722, and white are drawn anew.
    while (true) {
        const Color color{Random::Range(0.f, 1.f), Random::Range(0.f, 1.f), Random::Range(0.f, 1.f), 1};
        const float luminance = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
        if (luminance >= 0.3f && luminance <= 0.9f) return color;
    }
}

}

WENDRA_COMPONENT(BirdScript);

// Lists the settings only. Running state such as flying or the current target is left out and
// begins with the initial values in the class.
void BirdScript::Describe(Description<BirdScript>& d) {
    d.Field("chirps", &BirdScript::chirps);
    d.Field("minTimeBeforeChirp", &BirdScript::minTimeBeforeChirp);
    d.Field("maxTimeBeforeChirp", &BirdScript::maxTimeBeforeChirp);
    d.Field("constantFacingUpdate", &BirdScript::constantFacingUpdate);
    d.Field("birdAnimation", &BirdScript::birdAnimation);
    d.Field("birdDash", &BirdScript::birdDash);
    d.Field("animationSpeed", &BirdScript::animationSpeed);
    d.Field("dashTime", &BirdScript::dashTime);
    d.Field("birdRotationSpeed", &BirdScript::birdRotationSpeed);
    d.Field("dazedAfterWrong", &BirdScript::dazedAfterWrong);
    d.Field("flyTimeInDirectionMin", &BirdScript::flyTimeInDirectionMin);
    d.Field("flyTimeInDirectionMax", &BirdScript::flyTimeInDirectionMax);
    d.Field("flightBoundMinY", &BirdScript::flightBoundMinY);
    d.Field("flightBoundMaxY", &BirdScript::flightBoundMaxY);
    d.Field("flightBoundX", &BirdScript::flightBoundX);
    d.Field("blinkRate", &BirdScript::blinkRate);
    d.Field("dazedBounceDistance", &BirdScript::dazedBounceDistance);
    d.Field("exclamationMark", &BirdScript::exclamationMark);
    d.Field("face", &BirdScript::face);
    d.Field("dazedSound", &BirdScript::dazedSound);
    d.Field("dizzy", &BirdScript::dizzy);
}

void BirdScript::OnCreate() {
    timeToChangeFrame = animationSpeed;
    birdIdlePosition = transform->Position();
    targetPosition = birdIdlePosition + Vec3(flightBoundX, Random::Range(flightBoundMinY, flightBoundMaxY), 0);
    spriteRenderer = SpriteObject()->GetComponent<SpriteRenderer>();
    spriteRenderer->color = RandomPlumage();
    interpolation = sceneObject->GetOrAddComponent<Interpolation>();
}

Ref<SceneObject> BirdScript::SpriteObject() const {
    return sceneObject->FindChild("Sprite");
}

void BirdScript::OnStart() {
    StartRoutine(Chirping());
}

// The first chirp comes at once, the wait after it. A chirp that is suppressed because something
// else is playing is not made up for; the next try follows after another random wait.
Routine BirdScript::Chirping() {
    while (true) {
        ChirpOnce();
        co_await Seconds(Random::Range(minTimeBeforeChirp, maxTimeBeforeChirp));
    }
}

void BirdScript::ChirpOnce() {
    if (chirps.empty()) return;
    const AudioClipPtr chirp = chirps[Random::Range(0, static_cast<int>(chirps.size()))];
    if (!SoundEngine::Instance()->IsPlaying()) SoundEngine::Instance()->Play(chirp, CHIRP_VOLUME);
}

void BirdScript::OnUpdate() {
    const float dt = Time::deltaTime;
    // The countdown runs only in flight. It begins at zero, so a bird that is first set flying
    // starts a leg in the next update in which time has passed.
    if (flying && (timeToFly -= dt) < 0) StartLeg();

    if (!cinematicRunning) {
        if (wrongAnswerAnimationOn)
            Reel(dt);
        else if (!dashing)
            SetFlipped(transform->Position().x < targetPosition.x);
    }
    // The beat is held during a dash, as it would replace the dash picture.
    if (!dashing) BeatWings(dt);
    if (constantFacingUpdate) SetFlipped(targetPosition.x >= transform->Position().x);
}

// Runs down the time that WrongAnswerAnimation has set. With 1 second of daze it spins for the
// first half second and then flips every blinkRate seconds.
void BirdScript::Reel(float dt) {
    dazedTimeLeft -= dt;
    timeSinceLastTurn -= dt;
    if (dazedTimeLeft > dazedAfterWrong / 2) {
        transform->Rotate({0, 0, birdRotationSpeed * dt});
    } else if (timeSinceLastTurn < 0) {
        timeSinceLastTurn = blinkRate;
        SetFlipped(!flipped);
    }
}

void BirdScript::BeatWings(float dt) {
    if (birdAnimation.empty()) return;
    // The index is raised before use, so the first change shows the second picture; SetFlying has
    // already put up the first. At most one beat happens in a frame, however long the frame was.
    if (timeToChangeFrame < 0) {
        timeToChangeFrame = animationSpeed;
        ++animationIndex;
        spriteRenderer->sprite = birdAnimation[animationIndex % birdAnimation.size()];
    }
    timeToChangeFrame -= dt;
}

void BirdScript::OnLateUpdate() {
    if (!flying) return;
    const Ref<Transform> sprite = SpriteObject()->transform;
    sprite->SetPosition(sprite->Position() + Vec3(0, 1, 0) * (static_cast<float>(std::sin(Time::time * BOB_SPEED)) *
                                                              Time::deltaTime * BOB_HEIGHT));
}

// targetX begins at 0, so the first leg leads straight above home, the next to the right, and from
// then on they alternate between left and right. Each leg has its own random height and duration.
void BirdScript::StartLeg() {
    targetPosition = birdIdlePosition + Vec3(targetX, Random::Range(flightBoundMinY, flightBoundMaxY), 0);
    timeToFly = Random::Range(flyTimeInDirectionMin, flyTimeInDirectionMax);
    interpolation->SmoothStep(targetPosition, timeToFly);
    targetX = targetX > 0 ? -flightBoundX : flightBoundX;
}

void BirdScript::SetHome(Vec3 home) {
    home = WithZ(home, transform->Position().z);
    // A home that has hardly moved is ignored, so repeated calls with the same point do not
    // restart the current leg.
    if (glm::distance(home, birdIdlePosition) < 1e-4f) return;
    birdIdlePosition = home;
    if (flying) StartLeg();
}

// Switching it off changes nothing but the flag; the picture, the face and the interpolation stay
// as they are.
void BirdScript::SetFlying(bool value) {
    if (value) {
        ShowFace(true);
        if (!birdAnimation.empty()) spriteRenderer->sprite = birdAnimation.front();
    }
    flying = value;
}

void BirdScript::ShowFace(bool shown) {
    if (face) face->SetActive(shown);
}

void BirdScript::SetFlipped(bool value) {
    // The turn below is relative, so a second one for the same value would face the bird the wrong
    // way.
    if (value == flipped) return;
    flipped = value;
    transform->Rotate({0, 180, 0});
}

void BirdScript::ResetRotation() {
    transform->SetLocalEulerAngles({0, flipped ? 180.f : 0.f, 0});
}

void BirdScript::Dash(Ref<SceneObject> balloon, bool correct, DashListener listener, float delay) {
    // Done before the routine starts, so that OnUpdate begins no new leg during the delay.
    SetFlying(false);
    StartRoutine(DashRoutine(balloon, correct, std::move(listener), delay));
}

Routine BirdScript::DashRoutine(Ref<SceneObject> balloon, bool correct, DashListener listener, float delay) {
    if (!balloon) co_return;
    Vec3 direction = targetPosition - transform->Position();
    direction.z = 0;
    // Its home stays where it was: a bird that went on fluttering where the balloon had been would sit over the next
    // trial's answers.
    const Vec3 home = birdIdlePosition;
    // Should the balloon go during the delay, the bird stops where it is.
    co_await DashRoutine([this, balloon] { return (balloon ? balloon->transform : transform)->Position(); }, delay);
    // The flight has just made the balloon's position the home; StartLeg below measures from this
    // value.
    birdIdlePosition = home;
    // The balloon may have gone during the flight. The routine then ends without calling the
    // listener and with flying still off.
    if (!balloon) co_return;
    if (listener) listener(balloon, Vec2(direction));
    if (correct) {
        SetFlying(true);
        StartLeg();
        co_return;
    }

    ShowFace(true);
    // Takes back whatever offset the bobbing has left on the sprite.
    SpriteObject()->transform->SetLocalPosition(Vec3(0));
    // The upward part is never negative, so the bird is thrown sideways or up but not down. At a
    // distance of 0.3 it moves at most 0.3 along each axis.
    const Vec3 bounce{Random::Range(-1.f, 1.f), Random::Range(0.f, 1.f), 0};
    interpolation->SmoothStep(transform->Position() + bounce * dazedBounceDistance, dazedAfterWrong / 2);
    co_await Seconds(dazedAfterWrong / 2);
    // Clears the tilt at half time, when Reel changes from spinning to flipping, so that the flips
    // happen upright.
    ResetRotation();
    co_await Seconds(dazedAfterWrong / 2);
    SetFlying(true);
    StartLeg();
    wrongAnswerAnimationOn = false;
}

Routine BirdScript::DashRoutine(std::function<Vec3()> position, float delay) {
    if (delay > 0) co_await Seconds(delay);
    ShowFace(false);
    spriteRenderer->sprite = birdDash;
    const float z = transform->Position().z;
    // The position is read only now, after the delay, so a balloon that has drifted meanwhile is
    // still met; later movement is not followed. The bird keeps its own depth.
    targetPosition = birdIdlePosition = WithZ(position(), z);
    dashing = true;
    // The flight takes dashTime whatever the distance, and the wait below matches it.
    interpolation->SmoothStep(targetPosition, dashTime);
    co_await Seconds(dashTime);
    ShowFace(true);
    dashing = false;
}

Routine BirdScript::WrongAnswerAnimation() {
    interpolation->Lerp(transform->Position(), dazedAfterWrong);
    dazedTimeLeft = dazedAfterWrong;
    // It runs down during the spin too, so the first flip comes as soon as the second half begins.
    timeSinceLastTurn = 0;
    wrongAnswerAnimationOn = true;
    if (!birdAnimation.empty()) spriteRenderer->sprite = birdAnimation.front();
    if (dazedSound) SoundEngine::Instance()->Play(dazedSound, DAZED_VOLUME);
    if (dizzy) dizzy->SetActive(true);
    co_await Seconds(dazedAfterWrong);
    ResetRotation();
    wrongAnswerAnimationOn = false;
    if (dizzy) dizzy->SetActive(false);
}

// With a dashTime of 1 it takes 3.5 seconds: half a second of delay, the flight, half a second of
// stillness after the turn, and 1.5 seconds after the call.
Routine BirdScript::ChargeAhead() {
    const Ref<Camera> camera = Camera::Main();
    const float z = transform->Position().z;
    // The third viewport coordinate is the distance from the camera, so the point is taken in the
    // bird's own plane.
    const Vec3 point = WithZ(camera->ViewportToWorldPoint({CHARGE_POINT, z - camera->transform->Position().z}), z);
    co_await DashRoutine([point] { return point; }, 0.5f);
    // Left on, it would set the facing from the target again in the next update and undo the turn
    // below. It is not switched back on here.
    constantFacingUpdate = false;
    SetFlipped(!flipped);
    SetFlying(false);
    interpolation->SetEnabled(false);
    co_await Seconds(0.5);
    ChirpOnce();
    ShowExclamationMark();
    co_await Seconds(1.5);
    SetFlying(true);
    interpolation->SetEnabled(true);
}

void BirdScript::ShowExclamationMark() {
    if (!exclamationMark) return;
    // Every call adds another mark, as a child that moves along with the bird.
    const Ref<SceneObject> mark = Clone(exclamationMark, sceneObject);
    const Bounds bounds = GameObjectExtensions::GetBounds(mark, true, true);
    mark->transform->SetLocalPosition({0, bounds.Extents().y, -0.5f});
}

Routine BirdScript::EndDash(Vec3 position, float duration, int facing) {
    SetFlying(false);
    // A dash still waiting or under way would otherwise go on changing the target, the picture and
    // the flags during this flight.
    StopAllRoutines();
    ShowFace(false);
    dashing = true;
    // Keeps OnUpdate from turning the bird towards its old target, so the facing set at the end
    // can last.
    cinematicRunning = true;
    spriteRenderer->sprite = birdDash;
    // The tween alone may move the bird now; an interpolation still running would pull at the same
    // position.
    interpolation->SetEnabled(false);
    co_await TweenPosition(transform, position, duration).Ease(Ease::SineInOut);
    dashing = false;
    ShowFace(true);
    SetFlipped(facing >= 0);
}

}

}

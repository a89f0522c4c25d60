/*
 * Each fixed step steers the head towards a goal, lets every tail part trail the part before it,
 * and then either runs a lump down the body or tests whether the head has reached its food. A meal
 * takes the state from IDLE to EATING to EATEN and back to IDLE, and each change sets the face,
 * the wobble, the pull and the drawing layer. The list of parts has the head at index 0 and is
 * updated from there, because a tail part reads values its forerunner has just set. Scales are set
 * afresh in each step, so the lump has to be added after that.
 */
#include "ingame/games/flow/Worm.h"

#include "core/sound/SoundEngine.h"
#include "engine/base/Math.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ui/input/GInput.h"
#include "ui/objects/GameObjectExtensions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace WendraGame::flowgame {

namespace {

constexpr float IDLE_TOP_SPEED = 0.35f;
// Farthest the pointer's goal may lie from the middle, in logical units, where the screen runs
// from -1 to 1.
constexpr float POINTER_REACH = 0.4f;
constexpr float EATING_WOBBLE = 0.025f;
constexpr float EATING_TRACKING = 40;
constexpr float DASH_TRACKING = 80;
// Both radii are multiples of the head's radius: with a radius of 0.5 the dash begins at a
// distance of 3 and the swallow happens at 0.6.
constexpr float SWALLOW_RADII = 1.2f;
constexpr float DASH_RADII = 6;
constexpr float SHORTEST_DIGESTION = 0.7f;
constexpr float LONGEST_DIGESTION = 4;
// Reach of the lump to either side of its middle, as a share of the body's length.
constexpr float LUMP_WIDTH = 0.25f;
constexpr float TAIL_START_SCALE = 0.01f;

Vec2 LogicalOf(Ref<SceneObject> object) {
    return {GameObjectExtensions::GetLogicalPositionX(object), GameObjectExtensions::GetLogicalPositionY(object)};
}

float Aspect() {
    const Ref<Camera> camera = Camera::Main();
    return camera ? camera->Aspect() : 1;
}

}

WENDRA_COMPONENT(Worm);
WENDRA_COMPONENT(WormPart);

void WormPart::Describe(Description<WormPart>& d) {
    d.Field("worm", &WormPart::worm);
    d.Field("followingSpeed", &WormPart::followingSpeed);
    d.Field("turnSpeed", &WormPart::turnSpeed);
    d.Field("fins", &WormPart::fins);
    d.Field("finSprites", &WormPart::finSprites);
    d.Field("tailSprites", &WormPart::tailSprites);
}

void WormPart::OnCreate() {
    wormPartRenderer = GetComponent<SpriteRenderer>();
    if (fins) {
        finsRenderer = fins->GetComponent<SpriteRenderer>();
        finsTrans = fins->transform;
    }
    SetShowFins(false);
    // A negative growth means that no fins show. UpdateProgress makes the same choice again once
    // it has numbered a tail part, since PartId still has its default of -1 when a part is new.
    finsGrowth = PartId % 2 != 0 ? -1.5f : -2;
}

bool WormPart::ShowFins() const {
    return finsRenderer && finsRenderer->Enabled();
}

void WormPart::SetShowFins(bool value) {
    if (finsRenderer) finsRenderer->SetEnabled(value);
}

float WormPart::Radius() const {
    return wormPartRenderer ? wormPartRenderer->WorldBounds().size.x / 2 : 0;
}

// The head must be updated before the tail: a tail part takes its size from rootPart and its place
// and glow from Target, as they stand in this step.
void WormPart::UpdatePart(float dt, WormPart& rootPart, int index, int numParts) {
    // The look that depends on progress is worked out only when the progress has changed.
    // myProgress starts at -1, so a new part also gets it in its first step at progress 0.
    if (worm && myProgress != worm->Progress()) {
        myProgress = worm->Progress();
        // Every fifth tail part, with PartId 4 or 9, takes the second fin picture.
        if (Target && finsRenderer && finSprites.size() >= 2)
            finsRenderer->sprite = finSprites[(PartId + 1) % 5 == 0 ? 1 : 0];
        if (wormPartRenderer && !tailSprites.empty())
            wormPartRenderer->sprite = tailSprites[index % tailSprites.size()];
        // The sine varies the parts' sizes without chance, so a part keeps its size. Body scales
        // lie between 0.8 and 1, fin scales between 0.5 and 1; PartId 1 gives sin(3) = 0.14, so
        // about 0.91 and 0.79.
        const float wave = std::sin(static_cast<float>(PartId + 1) * 1.5f);
        baseScale = PartId < 0 ? 1 : wave * 0.1f + 0.9f;
        finScale = PartId < 0 ? 1 : wave * 0.25f + 0.75f;
        // Fins appear once the progress exceeds PartId and gain a hundredth per point: at progress
        // 30, part 5 has 0.25. They are full grown 100 points past PartId.
        finsGrowth = std::min(static_cast<float>(myProgress - PartId) * 0.01f, 1.0f);
        SetShowFins(finsGrowth > 0);
    }
    UpdatePosition(dt);

    const float glow = std::sin(glowCounter);
    // The clamp cuts off the upper half of the wave, so the fins only darken, down to 0.75, while
    // their opacity swings between 0.25 and 1.
    const float shade = std::clamp(glow * 0.25f + 1, 0.0f, 1.0f);
    if (finsRenderer) finsRenderer->color = Color(shade, shade, shade, std::clamp(glow * 0.5f + 0.75f, 0.0f, 1.0f));

    if (Target) {
        // Parts get smaller and bluer towards the tip. For the last of ten tail parts f is 9 / 11
        // = 0.82, which gives a size factor of 0.33 before baseScale, and red and green of 0.71.
        const float f = static_cast<float>(PartId) / static_cast<float>(numParts);
        if (finsTrans) finsTrans->SetLocalScale(Vec3(finsGrowth > 0 ? finScale * finsGrowth * 1.1f : 0.001f));
        if (wormPartRenderer) wormPartRenderer->color = Color(1 - 0.35f * f, 1 - 0.35f * f, 1, 1);
        transform->SetLocalScale(Vec3(rootPart.transform->WorldScale().y * (0.9f - 0.7f * f) * baseScale));
        // Half a radian behind the part in front, which makes the glow run down the tail.
        glowCounter = Target->glowCounter - 0.5f;
    } else {
        scaleTimer += 2 * dt;
        glowCounter += 6 * dt;
        // Swings between 1 and 1.1 about every three seconds. The fins' scale is divided by it, so
        // that fins hanging under the head do not pulse along.
        const float breath = std::sin(scaleTimer) * 0.05f + 1.05f;
        transform->SetLocalScale(Vec3(breath));
        if (finsTrans) finsTrans->SetLocalScale(Vec3(finsGrowth > 0 ? finsGrowth * 1.4f / breath : 0.001f));
    }
}

void WormPart::UpdatePosition(float dt) {
    if (!Target) return;
    const float m = worm && worm->State() == Worm::WormState::EATING ? 2.0f : 1.0f;
    const Vec3 own = transform->Position();
    const Vec3 goal = Target->transform->Position();
    // The share of the gap closed in this step. At 0.02 s and a followingSpeed of 75 it is 0.11,
    // and 0.45 while eating, as m counts twice. The clamp keeps a long step from overshooting the
    // part in front.
    const float t = std::clamp(m * m * dt * followingSpeed * 0.075f, 0.0f, 1.0f);
    const Vec3 next = glm::mix(own, goal, t);
    // The part keeps its own z, so the depth order given in UpdateProgress holds.
    transform->SetPosition({next.x, next.y, own.z});
    if (finsTrans && Target->finsTrans)
        finsTrans->SetLocalRotation(Math::Slerp(finsTrans->LocalRotation(), Target->finsTrans->Rotation(),
                                                std::clamp(m * turnSpeed * dt * 0.0075f, 0.0f, 1.0f)));
}

void WormPart::TurnTowards(Vec3 direction, float turn) {
    // Without movement there is no direction, and atan2(0, 0) would turn the fins back to 0
    // degrees.
    if (!finsTrans || (direction.x == 0 && direction.y == 0)) return;
    const float goal = std::atan2(direction.y, direction.x) * Math::RAD_TO_DEG;
    const float now = finsTrans->LocalEulerAngles().z;
    finsTrans->SetLocalEulerAngles({0, 0, Math::MoveTowardsAngle(now, goal, turn)});
}

void Worm::Describe(Description<Worm>& d) {
    d.Field("eatingSound", &Worm::eatingSound);
    d.Field("failingSound", &Worm::failingSound);
    d.Field("wormHolder", &Worm::wormHolder);
    d.Field("head", &Worm::head);
    d.Field("face", &Worm::face);
    d.Field("faceIdle", &Worm::faceIdle);
    d.Field("faceEating", &Worm::faceEating);
    d.Field("faceEaten", &Worm::faceEaten);
    d.Field("faceFailed", &Worm::faceFailed);
    d.Field("tailPrefab", &Worm::tailPrefab);
}

void Worm::OnCreate() {
    wormParts.reserve(MAX_WORM_LENGTH + 1);
    // Without a head the list stays empty, and then neither the fixed step nor UpdateProgress does
    // anything.
    if (head) wormParts.push_back(head);
    faceRenderer = face ? face->GetComponent<SpriteRenderer>() : Ref<SpriteRenderer>();
    mainCam = Camera::Main();
}

void Worm::SetState(WormState value) {
    // Setting the same state again raises no event and does not replay the swallowing sound.
    if (value == state) return;
    const WormState old = state;
    state = value;
    stateHandler.Raise(this, old, value);
    ApplyStateLook();
}

void Worm::ApplyStateLook() {
    // It swims under the floating answers, and rises over them to eat one where the child can see it.
    const SortingLayer layer = state == WormState::IDLE ? SortingLayer::Decorators : SortingLayer::Effects;
    // This reaches only the parts that exist now. A part grown later has the template's layer
    // until the next change of state.
    for (const Ref<WormPart>& part : wormParts)
        if (part)
            for (const Ref<Renderer>& renderer : part->GetComponentsInChildren<Renderer>())
                renderer->sortingLayer = layer;
    switch (state) {
    case WormState::EATEN: {
        if (faceRenderer) faceRenderer->sprite = nextProgressCorrectAnim ? faceEaten : faceFailed;
        const auto& sound = nextProgressCorrectAnim ? eatingSound : failingSound;
        if (sound) SoundEngine::Instance()->Play(sound, 1, 1);
        targetWobble = DEFAULT_WOBBLE;
        trackingSpeed = DEFAULT_TRACKING_SPEED;
        // Grows with the body: 4 parts give 0.6, raised to 0.7 s, and 11 parts give 1.65 s. The
        // lower bound also keeps Digest from dividing by zero.
        foodDigestLength = foodDigestTimer =
            std::clamp(static_cast<float>(wormParts.size()) * FOOD_DIGEST_TIME, SHORTEST_DIGESTION, LONGEST_DIGESTION);
        break;
    }
    case WormState::EATING:
        if (faceRenderer) faceRenderer->sprite = faceEating;
        targetWobble = EATING_WOBBLE;
        trackingSpeed = EATING_TRACKING;
        break;
    case WormState::IDLE:
        if (faceRenderer) faceRenderer->sprite = faceIdle;
        targetWobble = DEFAULT_WOBBLE;
        trackingSpeed = DEFAULT_TRACKING_SPEED;
        break;
    }
}

// The increment and the correctness are only noted here; they take effect when the item is
// swallowed. The correctness picks the face and the sound, the increment decides whether the tail
// may grow.
void Worm::EatItem(Ref<BaseTrialObject> item, bool correct, int deltaProgress) {
    SetEatingTarget(item);
    nextProgressIncrement = deltaProgress;
    nextProgressCorrectAnim = correct;
}

void Worm::SetEatingTarget(Ref<BaseTrialObject> value) {
    eatingTarget = value;
    if (!value) {
        SetState(WormState::IDLE);
        target = {};
    } else {
        SetState(WormState::EATING);
        target = value->sceneObject;
    }
}

Vec3 Worm::TargetLogicalPosition() const {
    if (target) {
        const Vec2 logical = LogicalOf(target);
        return {logical.x, logical.y, target->transform->Position().z};
    }
    return targetPosition;
}

void Worm::SetTargetLogicalPosition(Vec3 value) {
    // With a target set, this moves the target object itself in x and y; z is only remembered for
    // when there is none.
    if (target) GameObjectExtensions::SetLogicalPosition(target, value.x, value.y);
    targetPosition = value;
}

void Worm::SetProgress(int value) {
    progress = value;
    UpdateProgress();
}

int Worm::Level() const {
    // The integer division makes progress count in threes: 8 gives 2 + 1 = 3, and log(3) /
    // log(1.75) = 1.96 rounds to level 2. A negative progress can bring the units to 0 or below,
    // where there is no logarithm.
    const double units = static_cast<double>(progress / WORM_GROWTH_RATE) + 1;
    if (units <= 0) return 0;
    return static_cast<int>(std::nearbyint(std::log(units) / std::log(1.75)));
}

// The level is the wanted number of tail parts. Parts are only added, so a lower progress leaves
// the tail as long as it was.
void Worm::UpdateProgress() {
    if (wormParts.empty() || !tailPrefab) return;
    const int wanted = std::clamp(Level(), 0, MAX_WORM_LENGTH);
    int count = static_cast<int>(wormParts.size());
    // The count includes the head: level 2 with the head alone adds two parts and stops at a count
    // of 3.
    while (wanted >= count) {
        const Ref<WormPart> last = wormParts.back();
        const Ref<SceneObject> object = Clone(tailPrefab, wormHolder ? wormHolder->sceneObject : Ref<SceneObject>());
        object->transform->SetLocalScale(Vec3(TAIL_START_SCALE));
        object->SetActive(true);
        const Ref<WormPart> part = object->GetComponent<WormPart>();
        if (!part) throw InvalidOperationException("The worm's tail template has no WormPart");
        if (part->wormPartRenderer) part->wormPartRenderer->SetEnabled(true);
        part->worm = this;
        part->PartId = count - 1;
        part->finsGrowth = part->PartId % 2 != 0 ? -1.5f : -2;
        object->name = "WormTail_" + std::to_string(part->PartId);
        part->Target = last;
        // Each part starts on the one before it, a little further along z, so overlapping parts
        // have a fixed order.
        object->transform->SetPosition(last->transform->Position() + Vec3(0, 0, 0.001f));
        wormParts.push_back(part);
        ++count;
    }
}

Vec3 Worm::HeadDirection() const {
    return face ? face->transform->Right() : Vec3(1, 0, 0);
}

void Worm::SetHeadDirection(Vec3 direction) {
    const Quat turn = Math::FromToRotation(Vec3(1, 0, 0), direction);
    if (face) face->transform->SetRotation(turn);
    // The fins must turn too, because UpdateWormMovement copies their rotation to the face in each
    // step and would undo a turn of the face alone.
    if (head && head->finsTrans) head->finsTrans->SetRotation(turn);
}

void Worm::OnFixedUpdate() {
    if (paused || wormParts.empty()) return;
    const float dt = Time::deltaTime;
    UpdateWormMovement(dt);
    for (size_t i = 0; i < wormParts.size(); ++i)
        if (wormParts[i]) wormParts[i]->UpdatePart(dt, *head, static_cast<int>(i), static_cast<int>(wormParts.size()));
    if (foodDigestTimer > 0) {
        // Comes after UpdatePart, which has just reset the scales; otherwise the bulges would be
        // wiped out or pile up.
        Digest(dt);
    } else if (state == WormState::EATING) {
        CheckReach();
    }
}

void Worm::UpdateWormMovement(float dt) {
    if (!target) {
        const Vec2 pointer = GInput::mousePosition();
        const float width = static_cast<float>(std::max(Screen::Width(), 1));
        const float height = static_cast<float>(std::max(Screen::Height(), 1));
        // Pixels become logical units with y pointing up: on a 1000 by 500 screen the pointer at
        // (1000, 250) gives (1, 0), which is then pulled in to (0.4, 0).
        Vec2 goal(std::clamp(pointer.x / width * 2 - 1, -1.0f, 1.0f),
                  std::clamp(1 - pointer.y / height * 2, -1.0f, 1.0f));
        // The goal stays near the middle, wherever the pointer is.
        if (glm::dot(goal, goal) > POINTER_REACH * POINTER_REACH) goal = glm::normalize(goal) * POINTER_REACH;
        SetTargetLogicalPosition({goal.x, goal.y, TargetLogicalPosition().z});
    }
    // The different rates, with periods of about 3.1 and 5.2 seconds, make the wobble wander in a
    // loop that closes only after some 16 seconds.
    timerX += 2 * dt;
    timerY += 1.2f * dt;

    const Vec3 t = TargetLogicalPosition();
    const float a = Aspect();
    const Vec2 at = LogicalOf(sceneObject);
    const float goalX = t.x + targetWobble * std::sin(timerX) * a;
    const float goalY = t.y + targetWobble * std::cos(timerY);
    // Scaled by the aspect so that a unit is equally long in x and y. speedX is kept in these
    // units and divided by the aspect again when the worm is moved.
    const float dx = (goalX - at.x) * a;
    const float dy = goalY - at.y;
    if (std::hypot(dx, dy) > std::numeric_limits<float>::min()) {
        // The pull changes the speed, not the place, so the worm swings past its goal and back.
        speedX += dx * trackingSpeed * dt;
        speedY += dy * trackingSpeed * dt;
    }
    // The limit scales both parts alike and keeps the direction: (0.6, 0.8) becomes (0.21, 0.28)
    // when idle. After a swallow the lower limit ends the dash within one step.
    const float top = state == WormState::EATING ? DEFAULT_EATING_SPEED : IDLE_TOP_SPEED;
    const float speed = std::hypot(speedX, speedY);
    if (speed > top) {
        speedX *= top / speed;
        speedY *= top / speed;
    }
    const Vec3 before = transform->Position();
    GameObjectExtensions::SetLogicalPosition(sceneObject, at.x + speedX / a * dt, at.y + speedY * dt);
    if (head) {
        head->TurnTowards(transform->Position() - before, head->turnSpeed * dt);
        if (face && head->finsTrans) face->transform->SetRotation(head->finsTrans->Rotation());
    }
}

void Worm::Digest(float dt) {
    const int count = static_cast<int>(wormParts.size());
    // The head alone shows no lump, and count - 1 would be zero below; the timer still runs.
    if (count >= 2) {
        // Read before the loop, which enlarges the head itself at index 0.
        const float s = head->transform->LocalScale().x;
        const float q = 1 - foodDigestTimer / foodDigestLength;
        for (int i = 0; i < count; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(count - 1);
            const float e = std::abs(u - q);
            if (e > LUMP_WIDTH) continue;
            // q runs from 0 at the head to 1 at the tip, and the bulge is largest where u meets
            // it. With 11 parts, s = 1 and q = 0.5, part 4 has u = 0.4 and e = 0.1, and grows by 1
            // * 0.6 * 0.15 * 0.5 = 0.045.
            float bulge = s * (1 - u) * (LUMP_WIDTH - e) * 0.5f;
            if (i == 0) bulge *= 2.5f;
            const Ref<Transform> part = wormParts[i]->transform;
            part->SetLocalScale(part->LocalScale() + Vec3(bulge));
        }
    }
    foodDigestTimer -= dt;
}

void Worm::CheckReach() {
    if (!target || !target->ActiveInHierarchy()) {
        // The item went while the worm chased it: it digests as after a swallow, and is idle again after.
        SetState(WormState::EATEN);
        StartRoutine(FinishedEating(foodDigestLength, false));
        return;
    }
    const float distance = glm::distance(head->transform->Position(), target->transform->Position());
    const float radius = head->Radius();
    if (distance <= SWALLOW_RADII * radius) {
        // The change of state works out foodDigestLength, so it must come before the routine is
        // started with it.
        SetState(WormState::EATEN);
        if (const Ref<BaseTrialObject> item = target->GetComponent<BaseTrialObject>(); item && item->text)
            item->text->SetEnabled(false);
        const int increment = nextProgressIncrement;
        // Only the chase ends here, and the worm follows the pointer while it digests.
        // EatingTarget still gives the item.
        target = {};
        StartRoutine(FinishedEating(foodDigestLength, increment > 0));
    } else if (distance <= DASH_RADII * radius) {
        // Doubles the pull for the last stretch; the next change of state sets it back.
        trackingSpeed = DASH_TRACKING;
    }
}

Routine Worm::FinishedEating(float digestionTime, bool wasCorrect) {
    co_await Seconds(digestionTime);
    if (wasCorrect) {
        progress += nextProgressIncrement;
        // The tail grows before the state changes, so that the new parts are moved to the idle
        // layer with the others.
        UpdateProgress();
    }
    SetState(WormState::IDLE);
}

}

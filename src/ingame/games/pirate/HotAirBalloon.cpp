/*
 * Takes a balloon through its life: it rises, drifts, shows its text, shoots arrows at random
 * intervals and at last flees, or bursts and drops when hit. Rising, fleeing and dropping move the
 * balloon itself, while drifting moves an inner wrapper around its content. A text fade is
 * recorded, so that one cut short can be started again. A hit goes from HandleCannonBallHit to
 * BalloonExploder, which plays a pooled effect and hides the balloon's renderer, and on to the
 * drop, whose end deactivates the trial object. PirateBalloonTextFacing shifts its object towards
 * the camera.
 */
#include "ingame/games/pirate/HotAirBalloon.h"

#include "core/sound/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/games/pirate/PirateItems.h"
#include "ingame/games/pirate/Projectiles.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/effects/Randomizers.h"

#include <cmath>

namespace WendraGame::pirategame {

namespace {

constexpr const char* WRAPPER_NAME = "Balloon Content Wrapper";
constexpr float DROP_DISTANCE = 20;
constexpr float DEFLATE_DELAY = 0.2f;
constexpr float RISE_FROM_Y = -10;
// The destruction comes well after the 3 seconds of flight, so the flight's completion still gets
// to reset the trial object.
constexpr float FLEE_X = 50, FLEE_Y = -10, FLEE_SECONDS = 3, FLEE_DESTROY_AFTER = 6;
constexpr float DRIFT_LEAST = 0.25f, DRIFT_MOST = 0.5f, DRIFT_SECONDS_PER_UNIT = 4;
constexpr float SHOT_PAUSE_LEAST = 5, SHOT_PAUSE_MOST = 10;
constexpr float AREA_SHARE = 0.333f;

float Now() {
    return static_cast<float>(Time::timeSinceSceneLoad);
}

}

WENDRA_COMPONENT(HotAirBalloon);
WENDRA_COMPONENT(BalloonExploder);
WENDRA_COMPONENT(PirateBalloonTextFacing);

void HotAirBalloon::Describe(Description<HotAirBalloon>& d) {
    d.Field("yarrSounds", &HotAirBalloon::yarrSounds);
    d.Field("impactSounds", &HotAirBalloon::impactSounds);
    d.Field("deflateSound", &HotAirBalloon::deflateSound);
    d.Field("text", &HotAirBalloon::text);
    d.Field("balloon", &HotAirBalloon::balloon);
    d.Field("shooter", &HotAirBalloon::shooter);
    d.Field("repeatShooting", &HotAirBalloon::repeatShooting);
    d.Field("missTarget", &HotAirBalloon::missTarget);
    d.Field("enableDrifting", &HotAirBalloon::enableDrifting);
    d.Field("droppingSpeed", &HotAirBalloon::droppingSpeed);
    d.Field("playInflatingSound", &HotAirBalloon::playInflatingSound);
    d.Field("playYarrSoundWhenHit", &HotAirBalloon::playYarrSoundWhenHit);
    d.Field("exploder", &HotAirBalloon::exploder);
    d.Operation("DropBalloon", &HotAirBalloon::DropBalloon);
}

void HotAirBalloon::OnCreate() {
    itemHolder = sceneObject->GetOrAddComponent<ItemHolder>();
    EventDispatcher::AddEventListener<MouseClickedEvent>(sceneObject, this, &HotAirBalloon::HandleMouseClick);
    GameObjectExtensions::SetClickable(sceneObject, false);
    // The parts are looked up before WrapContent moves them one level down.
    if (!balloon) balloon = sceneObject->FindChild("Balloon");
    if (!shooter) shooter = GetComponentInChildren<Shooter>(Inactive::Include);
    if (!text) text = sceneObject->FindChild("Text");
    if (text) m_textMesh = text->GetComponentInChildren<Label>(Inactive::Include);
    if (text) textBacking = text->GetComponentsInChildren<SpriteRenderer>(Inactive::Include);
    if (!exploder) exploder = GetComponentInChildren<BalloonExploder>(Inactive::Include);
    WrapContent();
    // The text stays hidden until FadeText brings it up.
    if (m_textMesh) SetTextAlpha(0);
}

void HotAirBalloon::WrapContent() {
    contentWrapper = SceneObject::Create(WRAPPER_NAME, sceneObject);
    contentWrapper->transform->SetLocalPosition(Vec3(0));
    // SetParent changes the list of children, so they are gathered first and moved afterwards.
    std::vector<Ref<SceneObject>> children;
    for (const auto& child : sceneObject->ChildList())
        if (child.get() != contentWrapper.Get()) children.emplace_back(child.get());
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        (*child)->SetParent(contentWrapper, Keep::WorldPose);
}

void HotAirBalloon::OnDestroy() {
    for (const Tween& tween : {m_droppingTweenId, m_fleeingTweenId, m_fadeTextTweenId})
        tween.Stop();
    CancelShooting();
}

void HotAirBalloon::SetText(const std::string& value) {
    if (m_textMesh) m_textMesh->text = value;
}

std::string HotAirBalloon::Text() const {
    return m_textMesh ? m_textMesh->text : std::string();
}

float HotAirBalloon::TextAlpha() const {
    return m_textMesh ? m_textMesh->color.a : 0;
}

void HotAirBalloon::SetTextAlpha(float alpha) {
    if (m_textMesh) m_textMesh->color.a = alpha;
    // The sign behind the letters comes and goes with them.
    for (const Ref<SpriteRenderer>& backing : textBacking)
        if (backing) backing->color.a = alpha;
}

TrialItemPtr HotAirBalloon::Item() const {
    return itemHolder ? itemHolder->item : nullptr;
}

void HotAirBalloon::SetItem(TrialItemPtr item) {
    if (itemHolder) itemHolder->item = std::move(item);
}

void HotAirBalloon::FadeText(bool hide, float duration, float delay) {
    // A running fade is stopped even when nothing follows it. The alpha is compared after that, so
    // asking for the state already reached starts no tween.
    StopTextFade();
    const float target = hide ? 0.f : 1.f;
    if (!m_textMesh || TextAlpha() == target) return;
    lastTextFading = {.hide = hide, .startTime = Now(), .duration = duration, .delay = delay};
    // A balloon without an item loses its text: after the fade when hiding, so that the letters do
    // not vanish early, and before it when showing, so that old letters do not come up.
    const auto done = [this] {
        if (!Item()) SetText("");
    };
    // Without a duration the change is immediate and the delay is ignored.
    if (duration <= 0) {
        done();
        SetTextAlpha(target);
        return;
    }
    m_fadeTextTweenId = TweenValue(
                            Ref<Object>(this), [this] { return TextAlpha(); },
                            [this](float alpha) { SetTextAlpha(alpha); }, target, duration)
                            .Delay(std::max(delay, 0.f));
    if (hide)
        m_fadeTextTweenId.OnComplete(done);
    else
        done();
}

void HotAirBalloon::StopTextFade() {
    // Only a fade cut short gets an end time, from which RestartTextFade works out how much of the
    // delay was left.
    if (m_fadeTextTweenId.id < 1 || !m_fadeTextTweenId.IsRunning()) return;
    m_fadeTextTweenId.Stop();
    m_fadeTextTweenId = {};
    lastTextFading.endTime = Now();
}

void HotAirBalloon::RestartTextFade() {
    if (IsTextFading()) return;
    const TextFadingParameters& last = lastTextFading;
    // A fade with a delay of 2, started at 10 and stopped at 11.5, has 0.5 of its delay left.
    // Stopped at 13 it comes out at -1, which FadeText raises to 0, and the full duration runs
    // again from the alpha reached.
    const float remaining = last.delay - (last.endTime - last.startTime);
    if (remaining >= 0 || last.duration >= 0)
        FadeText(last.hide, last.duration, remaining);
    else
        Log::Error("Trying to restart a text fading operation that should have ended already! Start time: {}, end "
                   "time: {}",
                   last.startTime, last.endTime);
}

Shooter::ShootingArea HotAirBalloon::CenterArea() const {
    // Without a balloon part the bounds are those of the whole object. Bounds 6 wide and 9 high
    // give the area about 2 and 3.
    const Bounds bounds = GameObjectExtensions::GetBounds(balloon ? balloon : sceneObject, true, true);
    return {bounds.center, bounds.size.x * AREA_SHARE, bounds.size.y * AREA_SHARE};
}

Ref<Arrow> HotAirBalloon::Shoot(bool miss, bool repeating) {
    // Both flags outlast this shot and govern the scheduled ones. With repeating off, a shot
    // already scheduled still comes but schedules no other, whereas SetShooting(false) removes it.
    repeatShooting = repeating;
    missTarget = miss;
    return HandleShootingRequest();
}

void HotAirBalloon::SetShooting(bool value) {
    repeatShooting = value;
    if (value)
        HandleShootingRequest();
    else
        CancelShooting();
}

Ref<Arrow> HotAirBalloon::HandleShootingRequest() {
    Ref<Arrow> arrow;
    if (sceneObject->ActiveSelf() && shooter)
        if (const Ref<SceneObject> shot = shooter->Shoot(missTarget)) arrow = shot->GetComponent<Arrow>();
    // Scheduled even when no arrow flew, so the shooting of an inactive balloon resumes once it is
    // active again.
    if (repeatShooting) ScheduleShooting();
    return arrow;
}

void HotAirBalloon::ScheduleShooting() {
    // Keeps the list from growing without end: at 100 seconds, shots that were due before 40 are
    // dropped.
    std::erase_if(scheduledShots, [](const ScheduledEvent& shot) { return shot.TimeToCall < Now() - 60; });
    scheduledShots.push_back(EventScheduler::Instance()->ScheduleEvent(
        Bind(this, [this] { HandleShootingRequest(); }), Random::Range(SHOT_PAUSE_LEAST, SHOT_PAUSE_MOST)));
}

void HotAirBalloon::CancelShooting() {
    // Without a scheduler there is nothing to take the shots out of, so the list is just emptied.
    if (!EventScheduler::HasInstance()) return scheduledShots.clear();
    for (const ScheduledEvent& shot : std::exchange(scheduledShots, {}))
        EventScheduler::Instance()->RemoveScheduledEvent(shot);
}

void HotAirBalloon::HandleMouseClick(const BaseEvent&) {
    // A tap on the balloon with the target item ends its shooting; a tap on one with another item,
    // or none, changes nothing here.
    if (Item() && Item()->IsTarget()) SetShooting(false);
}

void HotAirBalloon::HandleCannonBallHit() {
    // A second ball must not burst a balloon that is already falling, and an inactive one takes no
    // hit.
    if (isHit || !sceneObject->ActiveInHierarchy()) return;
    isHit = true;
    if (m_textMesh) {
        // Stopped before the alpha is set, or the running fade would bring the text back.
        StopTextFade();
        SetTextAlpha(0);
    }
    if (playYarrSoundWhenHit) PlayYarrSound();
    if (!impactSounds.empty()) SoundEngine::Instance()->Play(Random::Pick(impactSounds), 1, 1);
    if (exploder) exploder->Explode(ParticleTintColor);
    // Nothing should collide with the balloon on its way down.
    if (const Ref<Collider> collider = GetComponent<Collider>()) collider->SetEnabled(false);
    StartRoutine(DropBalloonRoutine());
}

void HotAirBalloon::PlayYarrSound() {
    if (!yarrSounds.empty()) SoundEngine::Instance()->Play(Random::Pick(yarrSounds), 1, 1);
}

Routine HotAirBalloon::DropBalloonRoutine() {
    // The speed is an average over the fall, which starts slowly: 20 units at a speed of 10 take 2
    // seconds.
    m_droppingTweenId =
        TweenPosition(transform, transform->Position() + Vec3(0, -DROP_DISTANCE, 0), DROP_DISTANCE / droppingSpeed)
            .Ease(Ease::QuadIn)
            .OnComplete(Bind(this, [this] {
                if (const Ref<PirateTrialObject> trialObject = GetComponent<PirateTrialObject>())
                    trialObject->SetItemState(TrialItemState::DEACTIVATED);
            }));
    // Skips only the sound; the tween carries the fall on by itself. The flag named for inflating
    // governs the deflating sound.
    if (!playInflatingSound) co_return;
    co_await Seconds(DEFLATE_DELAY);
    if (deflateSound) SoundEngine::Instance()->Play(deflateSound);
}

void HotAirBalloon::StartRisingAnimation(float duration) {
    const Vec3 at = transform->Position();
    // From makes the given point the start, so the balloon ends where it stands now and has to be
    // in place before the call.
    m_risingTweenId = TweenPosition(transform, Vec3(at.x, RISE_FROM_Y, at.z), duration).From().Ease(Ease::CubicOut);
}

void HotAirBalloon::StartFleeingAnimation(bool direction, bool destroy) {
    const float z = transform->Position().z;
    m_fleeingTweenId = TweenLocalPosition(transform, Vec3(direction ? FLEE_X : -FLEE_X, FLEE_Y, z), FLEE_SECONDS)
                           .Ease(Ease::QuadIn)
                           .OnComplete(Bind(this, [this] {
                               // Unlike a drop, a flight also resets the trial object.
                               if (const Ref<PirateTrialObject> trialObject = GetComponent<PirateTrialObject>()) {
                                   trialObject->SetItemState(TrialItemState::DEACTIVATED);
                                   trialObject->ResetTrialObject();
                               }
                           }));
    if (destroy) Destroy(sceneObject, FLEE_DESTROY_AFTER);
}

Routine HotAirBalloon::SetActiveRoutine(bool active, float delay) {
    co_await Seconds(delay);
    // Compared after the delay, so that a change made in the meantime counts.
    if (sceneObject->ActiveSelf() == active) co_return;
    if (!active)
        for (const Tween& tween : {m_fadeTextTweenId, m_fleeingTweenId, m_droppingTweenId})
            tween.Stop();
    sceneObject->SetActive(active);
}

void HotAirBalloon::OnFixedUpdate() {
    if (!enableDrifting || IsDrifting() || IsRising() || IsFleeing() || IsDropping() || !contentWrapper) return;
    const Vec3 local = contentWrapper->transform->LocalPosition();
    float amount = Random::Range(DRIFT_LEAST, DRIFT_MOST);
    // A wrapper exactly at its resting height goes down first.
    if (!(local.y < 0)) amount = -amount;
    // Below its resting height the wrapper goes up, otherwise down, so it stays within 0.5 of that
    // height. From 0 an amount of 0.4 takes it to -0.4 in 1.6 seconds, and from there 0.5 takes it
    // to 0.1 in 2.
    m_driftingTweenId = TweenLocalPosition(contentWrapper->transform, local + Vec3(0, amount, 0),
                                           std::abs(amount) * DRIFT_SECONDS_PER_UNIT)
                            .Ease(Ease::SineInOut);
}

void BalloonExploder::Describe(Description<BalloonExploder>& d) {
    d.Field("poolGroup", &BalloonExploder::poolGroup);
    d.Field("balloonRenderer", &BalloonExploder::balloonRenderer);
    d.Field("explosionEffect", &BalloonExploder::explosionEffect);
}

void BalloonExploder::OnCreate() {
    // Found by its name or created, so that exploders can share one group.
    if (!defaultPoolGroup) defaultPoolGroup = GameObjectExtensions::FindOrCreateGameObject(POOL_GROUP_NAME);
    if (!poolGroup) poolGroup = defaultPoolGroup;
}

Ref<ParticleSystem> BalloonExploder::GetFromPool() {
    // The slots are used in turn and filled on first use. An effect still playing is taken again
    // when its turn comes, so the pool size limits how many bursts show at once.
    Ref<ParticleSystem>& slot = explosionEffectPool[explosionEffectPoolIndex];
    if (!slot && explosionEffect) slot = Clone(explosionEffect, poolGroup);
    explosionEffectPoolIndex = (explosionEffectPoolIndex + 1) % EXPLOSION_EFFECT_POOL_SIZE;
    return slot;
}

void BalloonExploder::Explode(Color particleTint) {
    if (const Ref<ParticleSystem> effect = GetFromPool()) {
        effect->Clear();
        Color body = Color::WHITE;
        // The search starts at the parent, because the colour component may sit beside the
        // exploder and not under it.
        const Ref<SceneObject> parent = transform->Parent() ? transform->Parent()->sceneObject : sceneObject;
        if (const Ref<RandomMeshColor> random = parent->GetComponentInChildren<RandomMeshColor>()) {
            const Color own = Color(random->color32());
            const auto scaled = [&](float share) {
                return Color(own.r * share * particleTint.r, own.g * share * particleTint.g,
                             own.b * share * particleTint.b, particleTint.a);
            };
            // Two darker shades of the balloon's own colour: a red of 0.8 with a white tint gives
            // 0.52 and 0.6. The alpha comes from the tint alone.
            effect->startColor = ParticleColor(scaled(0.65f), scaled(0.75f));
        } else {
            effect->startColor = ParticleColor(body * particleTint);
        }
        // In a group apart from the balloon, the effect stays where the burst happened while the
        // balloon falls.
        if (poolGroup) effect->sceneObject->SetParent(poolGroup, Keep::WorldPose);
        effect->transform->SetPosition(transform->Position());
        effect->sceneObject->SetActive(false);
        effect->sceneObject->SetActive(true);
        effect->Play();
    }
    // Done even when there is no effect to play. The renderer is only switched off, so
    // ResetExploder can bring the balloon back.
    if (balloonRenderer) balloonRenderer->SetEnabled(false);
}

void BalloonExploder::ResetExploder() {
    if (balloonRenderer) balloonRenderer->SetEnabled(true);
}

void PirateBalloonTextFacing::OnCreate() {
    if (!tmp) tmp = GetComponentInChildren<Label>(Inactive::Include);
    initialLocalPosition = transform->LocalPosition();
    mainCam = Camera::Main();
}

void PirateBalloonTextFacing::OnLateUpdate() {
    if (!mainCam || !transform->Parent()) return;
    // Adds a local offset to a world position, which fits a parent without rotation and with a
    // scale of 1.
    const Vec3 anchor = transform->Parent()->Position() + initialLocalPosition;
    const float planeZ = anchor.z - DISTANCE_TO_CAMERA;
    const Vec3 toCamera = mainCam->transform->Position() - anchor;
    // A zero vector has no direction and cannot be normalized.
    if (glm::length(toCamera) == 0) return;
    const Vec3 direction = glm::normalize(toCamera);
    // The plane faces the camera's side: it is met only by a ray that heads towards smaller z.
    if (!(direction.z < 0)) return;
    // Moving along the line to the camera keeps the text over the same spot in the view. With
    // DISTANCE_TO_CAMERA at 2 and a direction of (0.6, 0, -0.8), the distance is -2 / -0.8 = 2.5
    // and the shift (1.5, 0, -2).
    const float distance = (planeZ - anchor.z) / direction.z;
    transform->SetLocalPosition(initialLocalPosition + direction * distance);
}

}

/*
 * Runs the timed size effect on the player's avatar or its head. StartScaler finds the target and
 * starts ScaleRoutine, which saves the effect in the player's progress, applies the size, waits,
 * and then shrinks back or ends at once. Scene loads move the effect to the new avatar, and Revive
 * picks it up again from the saved record. OnDestroy puts the original size back, so initialScale
 * must always hold the unscaled size of the current target.
 */
#include "avatar/TimedAvatarScaler.h"

#include "avatar/PlayerAvatar.h"
#include "engine/base/Log.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "player/ModuleTime.h"
#include "player/PlayerHandler.h"
#include "player/records/AnalysisData.h"
#include "player/records/PlayerProgress.h"
#include "shell/GameModule.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(TimedAvatarScaler);
WENDRA_COMPONENT(RevertAvatarScale);

namespace {

float SecondsSinceStart(const Player& player, const ProtoTimedAvatarScaler& effect) {
    return player.analysisData()->TotalGameTimeSeconds() - effect.startTimeStamp;
}

void ForgetEffect() {
    if (const auto& player = PlayerHandler::CurrentPlayer())
        player->progress()->RemoveSetting(ProgressID::avatarScalerData);
}

}

Ref<TimedAvatarScaler> TimedAvatarScaler::Find() {
    return Game::PersistentObjectExists() ? Game::PersistentObject()->GetComponentInChildren<TimedAvatarScaler>()
                                          : nullptr;
}

void TimedAvatarScaler::Revive(Player& player) {
    const auto saved =
        player.progress()->GetSetting<std::shared_ptr<ProtoTimedAvatarScaler>>(ProgressID::avatarScalerData);
    // Each figure that wakes up may call this, so a running effect must not get a second scaler.
    if (!saved || Find()) return;
    const float elapsed = SecondsSinceStart(player, *saved);
    const float duration = saved->durationInMinutes * 60;
    if (Game::IsDebugBuild) Log::Info("ABOUT TO RESTORE SCALER, elapsed play time: {} / {}", elapsed, duration);
    if (!(elapsed < duration)) return player.progress()->RemoveSetting(ProgressID::avatarScalerData);

    const Ref<TimedAvatarScaler> scaler = Game::PersistentObject()->AddComponent<TimedAvatarScaler>();
    scaler->ProtoData = *saved;
    // Just the rest is run: of 10 minutes with 240 seconds elapsed, 6 remain. ScaleRoutine then
    // saves these 6 with a new start time, so the elapsed part is not subtracted twice.
    scaler->ProtoData.durationInMinutes -= elapsed / 60;
    if (Game::IsDebugBuild) Log::Info("RESTORING.. {}", scaler->ProtoData.durationInMinutes);
    // The avatar had already grown before the interruption, so it takes its size without a
    // transition.
    scaler->StartScaler(true);
}

void TimedAvatarScaler::OnCreate() {
    Scenes::sceneLoaded.Add(this, &TimedAvatarScaler::OnSceneLoaded);
}

void TimedAvatarScaler::OnUpdate() {
    if (transition.active) transition.Apply(targetTransform, Time::deltaTime);
}

void TimedAvatarScaler::OnDestroy() {
    // The transition is ended without its action, which would destroy this component again, and
    // before the size is restored, since ending it writes the end scale.
    transition.Finish(targetTransform, false);
    if (targetTransform) targetTransform->SetLocalScale(initialScale);
    if (lastGameModule) lastGameModule->OnAvatarScaleFinished();
}

void TimedAvatarScaler::StartScaler(Vec3 targetScaleMul, float durationInMinutes, AvatarBodyPart targetBodyPart,
                                    float transitionSeconds, bool skipScaleUpTransition) {
    ProtoData.targetScaleMul = ProtoVector3{targetScaleMul.x, targetScaleMul.y, targetScaleMul.z};
    ProtoData.durationInMinutes = durationInMinutes;
    ProtoData.avatarBodyPart = targetBodyPart;
    transitionDuration = transitionSeconds;
    StartScaler(skipScaleUpTransition);
}

void TimedAvatarScaler::StartScaler(bool skipScaleUpTransition) {
    if (!FindAvatar(true)) return;
    // OnSceneLoaded compares this frame with its own to avoid scaling the same avatar twice.
    scaleStartedOnFrame = Time::frameCount;
    StartRoutine(ScaleRoutine(skipScaleUpTransition));
}

Routine TimedAvatarScaler::ScaleRoutine(bool skipScaleUpTransition) {
    const Shared<Player> player = PlayerHandler::CurrentPlayer();
    playerId = player->playerID();
    const Ref<ModuleTime> moduleTime = ModuleTime::instance();
    const double sceneSeconds = moduleTime ? moduleTime->elapsedModuleTime().TotalSeconds() : 0;
    // The running module's seconds are added to the total. With a total of 1000 and 50 seconds in
    // the module the start is 1050, and the effect counts as elapsed just from there.
    ProtoData.startTimeStamp = player->analysisData()->TotalGameTimeSeconds() + static_cast<float>(sceneSeconds);
    player->progress()->SetSetting(ProgressID::avatarScalerData, std::make_shared<ProtoTimedAvatarScaler>(ProtoData));

    const std::optional<Vec3> goal = AskForScale();
    // Growing carries no finish action, while shrinking back below does; OnSceneLoaded tells the
    // two apart by that.
    if (goal && DoTransitions && !skipScaleUpTransition)
        transition = {true, transitionDuration, initialScale, *goal};
    else if (goal)
        targetTransform->SetLocalScale(*goal);

    co_await Seconds(ProtoData.durationInMinutes * 60);

    if (targetTransform && goal && DoTransitions)
        transition = {true, transitionDuration, targetTransform->LocalScale(), initialScale, [this] { Destroy(this); }};
    else
        Destroy(this);
    // In a scene with no avatar the record stays, for the next avatar to find expired.
    if (avatar) ForgetEffect();
}

std::optional<Vec3> TimedAvatarScaler::AskForScale() {
    // The target must be unscaled here: at size 1 and factor 2 the goal is 2, but measuring again
    // afterwards would give 4. It is measured even if the module refuses, so that OnDestroy
    // restores the right size.
    initialScale = targetTransform->LocalScale();
    Vec3 factor = ProtoData.targetScaleMul ? ProtoConversion::ProtoToVec3(*ProtoData.targetScaleMul) : Math::ONE;
    lastGameModule = GameModule::FindModule();
    if (lastGameModule && !lastGameModule->OnAvatarScale(factor, ProtoData.avatarBodyPart)) return std::nullopt;
    return initialScale * factor;
}

void TimedAvatarScaler::SetAvatar(Ref<SceneObject> newAvatar) {
    // Measured while it is scaled, the same figure would be scaled twice.
    if (targetTransform) targetTransform->SetLocalScale(initialScale);
    avatar = newAvatar;
    SetUpTarget();
    RefreshAvatarScale();
}

bool TimedAvatarScaler::FindAvatar(bool complain) {
    avatar = PlayerAvatar::FindActivePlayerAvatar();
    targetTransform = nullptr;
    if (avatar)
        SetUpTarget();
    else if (complain)
        Log::Error("Avatar with tag 'Player' could not be found!");
    return static_cast<bool>(avatar);
}

void TimedAvatarScaler::SetUpTarget() {
    // Set first, so the whole avatar stays the target when no head is found.
    targetTransform = avatar->transform;
    if (ProtoData.avatarBodyPart != AvatarBodyPart::Head) return;
    if (const Ref<SceneObject> head = TransformExtensions::FindTransformInChildrenIgnoreCase(avatar, "Head"))
        targetTransform = head->transform;
    else
        Log::Error("Body transform '{}' was not found!", ProtoData.avatarBodyPart);
}

void TimedAvatarScaler::OnSceneLoaded(Ref<Scene>, LoadMode mode) {
    // An additive load leaves the present scene and its avatar in place.
    if (mode == LoadMode::Additive) return;
    // An avatar that wakes up during the load may have revived the effect in this very frame.
    if (Time::frameCount == scaleStartedOnFrame) {
        if (Game::IsDebugBuild) Log::Info("Avatar already scaled on this frame!");
        return;
    }
    // The module of the scene just left must not be told about the end of the effect.
    lastGameModule = nullptr;
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (!player || player->playerID() != playerId) {
        if (player)
            Log::Info("Player ID change detected: {} vs {}, removing avatar scaler..", playerId, player->playerID());
        return Destroy(this);
    }
    // An effect that was already shrinking back has nothing left to show, and no routine left to end it.
    if (transition.active && transition.onFinishAction) return Destroy(this);
    // A growth still under way is cut short, so that it does not go on with the new avatar.
    transition.Finish(targetTransform, false);
    if (FindAvatar(false))
        RefreshAvatarScale();
    else
        Log::Info("Avatar could not be found after changing scene, still running...");
}

void TimedAvatarScaler::RefreshAvatarScale() {
    if (SecondsSinceStart(*PlayerHandler::CurrentPlayer(), ProtoData) > ProtoData.durationInMinutes * 60) {
        // The new avatar was never scaled, so its own size is taken as the one that OnDestroy
        // writes back, in place of the former avatar's. The module is looked up so that it hears
        // of the end.
        initialScale = targetTransform->LocalScale();
        lastGameModule = GameModule::FindModule();
        ForgetEffect();
        Destroy(this);
    } else if (const std::optional<Vec3> goal = AskForScale()) {
        targetTransform->SetLocalScale(*goal);
    }
}

void TimedAvatarScaler::ScalerTransition::Apply(Ref<Transform> target, float step) {
    if (!target) {
        return Log::Info("Target to scale not found. We're probably changing the scene, that might destroy the avatar "
                         "before this script is stopped.");
    }
    timer += step;
    // Checked before the division, so a duration of 0 finishes on the first step. With a duration
    // of 1.5, a timer of 0.75 gives the ratio 0.5.
    if (timer >= duration) return Finish(target, true);
    target->SetLocalScale(Math::Lerp(startScale, endScale, Math::SmoothStep(0, 1, timer / duration)));
}

void TimedAvatarScaler::ScalerTransition::Finish(Ref<Transform> target, bool callOnFinishAction) {
    // Cleared before the action runs: the action destroys the scaler, whose OnDestroy calls Finish
    // again and then returns here.
    if (!std::exchange(active, false)) return;
    if (target) target->SetLocalScale(endScale);
    if (callOnFinishAction && onFinishAction) onFinishAction();
}

void RevertAvatarScale::Describe(Description<RevertAvatarScale>& d) {
    d.Field("giantHeadSprite", &RevertAvatarScale::giantHeadSprite);
    d.Field("tinyHeadSprite", &RevertAvatarScale::tinyHeadSprite);
    d.Field("giantAvatarSprite", &RevertAvatarScale::giantAvatarSprite);
    d.Field("buttonIcon", &RevertAvatarScale::buttonIcon);
    d.Operation("CancelAvatarScaler", &RevertAvatarScale::CancelAvatarScaler);
}

void RevertAvatarScale::SelectScalerSprite(AvatarBodyPart bodyPart, Vec3 scale) {
    // Just the x factor decides: 0.5 shows the tiny head, 1 or more the giant one. The whole
    // avatar has a single sprite for either direction.
    if (bodyPart == AvatarBodyPart::Head) buttonIcon->sprite = scale.x < 1 ? tinyHeadSprite : giantHeadSprite;
    if (bodyPart == AvatarBodyPart::Avatar) buttonIcon->sprite = giantAvatarSprite;
}

void RevertAvatarScale::CancelAvatarScaler() {
    const Ref<TimedAvatarScaler> scaler = TimedAvatarScaler::Find();
    if (!scaler) return;
    // Destroying the scaler restores the size, and forgetting the record keeps Revive from
    // bringing the effect back.
    Destroy(scaler);
    ForgetEffect();
    if (Game::IsDebugBuild) Log::Info("Reverted avatar scaler.");
}

}

/*
 * Runs a pirate level as routines that wait on one another: the camera's opening sweep, a cannon
 * shot for a pick, and a winning or losing scene. GenerateTrial has the factory make the balloons
 * and starts ShowBalloons, which lets them settle before their labels fade in. A click then
 * reaches HandleBalloonClicked and goes on to the hit or the miss branch. The level animation flag
 * keeps the cinematics of two picks apart, so a path that sets it must also let it go. The last
 * picked balloon is remembered for the losing scene, and the crew's shift, measured as the game
 * starts, corrects where balloons shoot.
 */
#include "ingame/games/pirate/PirateGame.h"

#include "adaptation/Trial.h"
#include "content/GameLevel.h"
#include "content/params/AdaptationParams.h"
#include "core/LaunchConfig.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/tween/Tween.h"
#include "ingame/games/pirate/Cannon.h"
#include "ingame/games/pirate/HotAirBalloon.h"
#include "ingame/games/pirate/PirateItems.h"
#include "ingame/games/pirate/PirateProps.h"
#include "ingame/games/pirate/Projectiles.h"
#include "shell/settings/GameSettings.h"
#include "ui/layout/ScenePositions.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/lighting/LightmapManager.h"

#include <cmath>

namespace WendraGame::pirategame {

namespace {

// Added along the world's axes to the place where the camera stands when the intro begins: a home
// of (0, 2, -10) makes it wait at (0, 7, -5).
constexpr Vec3 INTRO_CAMERA_OFFSET{0, 5, 5};
constexpr float INTRO_CAMERA_SECONDS = 3;
constexpr float INSTRUCTIONS_DELAY = 0.2f;

}

WENDRA_COMPONENT(PirateGame);
WENDRA_COMPONENT(PirateGameTrialBehaviour);

void PirateGame::Describe(Description<PirateGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("cannon", &PirateGame::cannon);
    d.Field("rope", &PirateGame::rope);
    d.Field("avatar", &PirateGame::avatar);
    d.Field("pirateCaptain", &PirateGame::pirateCaptain);
    d.Field("tauntSounds", &PirateGame::tauntSounds);
    d.Field("disappointmentSounds", &PirateGame::disappointmentSounds);
    d.Field("accordionSound", &PirateGame::accordionSound);
    d.Field("fuseBurningSound", &PirateGame::fuseBurningSound);
    d.Field("backdropDistance", &PirateGame::backdropDistance);
    d.Field("crew", &PirateGame::crew);
    d.Field("crewViewportX", &PirateGame::crewViewportX);
}

// Callers here use the result without a null test, so the level has to be set up with a
// PirateGameItemFactory.
Ref<PirateGameItemFactory> PirateGame::Factory() const {
    return trialItemFactory().As<PirateGameItemFactory>();
}

// Null without an avatar. The endings test for that before they set a flag or a trigger, and
// WaitForAnimatorStateChange accepts it.
Ref<Animator> PirateGame::AvatarAnimator() const {
    return avatar ? avatar->GetComponentInChildren<Animator>() : nullptr;
}

// White is the tint until the lighting manager reports a change.
void PirateGame::SetUpGame() {
    ParticleTintColor = Color::WHITE;
    LightmapManager::OnLightingChanged.AddUnique(this, &PirateGame::LightingChanged);
}

// Keeps the tint for later use. Balloons receive it in ShowBalloons and the captain just before he
// is shot at, so a change in the middle of a trial does not reach balloons that are already
// showing.
void PirateGame::LightingChanged(Ref<LightmapManager> manager) {
    ParticleTintColor = manager->globalTint;
}

// The losing scene stops the fuse itself when it gets that far; this covers a game that is torn
// down while the fuse still burns.
void PirateGame::TearDownGame() {
    fuseSound.Stop();
}

void PirateGame::PrepareLevel() {
    HangBackdrop();
}

/// The background scene is drawn for a flat view of two units' height. Hung far off and scaled to fill the view, and
/// kept there as the camera moves, it is the sky and the sea behind everything that this scene shows.
void PirateGame::HangBackdrop() {
    backdrop.clear();
    for (const Ref<ScenePositions>& marker : FindComponents<ScenePositions>()) {
        const Ref<SceneObject> root = marker->sceneObject->Root();
        // Several markers may share one root, and each root is listed once.
        if (std::ranges::find(backdrop, root) == backdrop.end()) backdrop.push_back(root);
    }
    // Places the roots at once, without waiting for the next late update.
    OnLateUpdate();
}

void PirateGame::OnLateUpdate() {
    const Ref<Camera> camera = sceneCam() ? sceneCam() : Camera::Main();
    if (backdrop.empty() || !camera) return;
    const Transform& view = *camera->transform;
    // Half the height of the view at that distance. The drawing is two units high, so one of its
    // units has to cover half the view: at a distance of 100 and a field of view of 60 degrees the
    // scale is about 57.7, and the drawing becomes about 115.5 high.
    const float scale = backdropDistance * std::tan(camera->fieldOfView * Math::DEG_TO_RAD / 2);
    for (const Ref<SceneObject>& root : backdrop) {
        // A root may be gone since the list was made.
        if (!root) continue;
        root->transform->SetPosition(view.Position() + view.Forward() * backdropDistance);
        root->transform->SetRotation(view.Rotation());
        root->transform->SetUniformScale(scale);
    }
}

// Moves the crew sideways so that it stands at the same fraction of the screen's width whatever
// the aspect, keeping its height and depth. It must run before PlayIntro offsets the camera,
// because the depth is measured from where the camera stands now.
void PirateGame::PlaceCrew() {
    const Ref<Camera> camera = sceneCam() ? sceneCam() : Camera::Main();
    if (!crew || !camera) return;
    const Vec3 at = crew->Position();
    const float depth = glm::dot(at - camera->transform->Position(), camera->transform->Forward());
    const float halfWidth = depth * std::tan(camera->fieldOfView * Math::DEG_TO_RAD / 2) * camera->Aspect();
    // Maps 0 to the left edge, 0.5 to the middle and 1 to the right edge, taking world x as the
    // camera's sideways axis. At a depth of 20, a field of view of 60 degrees and an aspect of
    // 16:9, the half width is about 20.5, so 0.25 puts the crew about 10.3 to the left of the
    // camera.
    crew->SetPosition({camera->transform->Position().x + (2 * crewViewportX - 1) * halfWidth, at.y, at.z});
    // Measured from where the crew stood before this call. A second call would measure from the
    // moved place and lose the first shift, which AimAtCrew still needs.
    crewShift = crew->Position() - at;
}

// Points a balloon's shooter at the crew where PlaceCrew put it. The areas are taken afresh from
// the item template rather than from the balloon, so aiming the same balloon twice does not add
// the shift twice.
void PirateGame::AimAtCrew(const Ref<HotAirBalloon>& balloon) const {
    const Ref<BaseTrialObject> model = Factory()->ItemTemplate();
    const Ref<Shooter> designed = model ? model->GetComponentInChildren<Shooter>(Inactive::Include) : nullptr;
    if (!balloon || !balloon->shooter || !designed) return;
    // Takes the areas by value: the shift is applied to a copy, and the template keeps its
    // designed areas.
    const auto moved = [this](std::vector<Shooter::ShootingArea> areas) {
        for (Shooter::ShootingArea& area : areas)
            area.SetCenter(area.Center() + crewShift);
        return areas;
    };
    balloon->shooter->targetAreas = moved(designed->targetAreas);
    balloon->shooter->missAreas = moved(designed->missAreas);
}

// The crew is placed while the camera is still at home; the intro starts last because it moves the
// camera.
void PirateGame::StartGame() {
    PlaceCrew();
    Factory()->maxBalloonLimit = levelSettings().moduleSettings.maxItemsOnScreen;
    if (const Ref<PirateGameItemBehaviour> answers = itemBehaviour().As<PirateGameItemBehaviour>())
        answers->BalloonClickedListeners.AddUnique(this, &PirateGame::HandleBalloonClicked);
    StartRoutine(PlayIntro());
}

// Sweeps the camera home, then starts the instructions. The wait follows the length of the
// accordion clip and not the sweep: with a clip of 2 seconds the instructions are requested while
// the camera still has a second to go, and without a clip they are requested as the sweep begins.
Routine PirateGame::PlayIntro() {
    const Ref<Camera> camera = sceneCam() ? sceneCam() : Camera::Main();
    // Read before the offset is applied, as it is where the sweep has to end.
    const Vec3 home = camera->transform->Position();
    // The camera waits above and ahead until the background scene is in, and then sweeps back.
    camera->transform->SetPosition(home + INTRO_CAMERA_OFFSET);
    while (!proceedWithIntro)
        co_await NextFrame();
    TweenPosition(camera->transform, home, INTRO_CAMERA_SECONDS).Ease(Ease::SineInOut);
    if (accordionSound) {
        SoundEngine::Instance()->Play(accordionSound, 1, 1);
        co_await Seconds(accordionSound->Length());
    }
    PlayLevelInstructionsAndStartTrial(INSTRUCTIONS_DELAY);
}

std::optional<TrialItems> PirateGame::GenerateTrial() {
    const TrialObjects objects = Factory()->GenerateTrial(*activeTrial(), itemBehaviour()->ClickListener());
    SetTrialInstruction();
    // Started after the factory has generated the trial, because ShowBalloons collects its
    // balloons from the factory's active objects.
    trialBehaviour().As<PirateGameTrialBehaviour>()->StartRoutine(
        trialBehaviour().As<PirateGameTrialBehaviour>()->ShowBalloons());
    TrialItems shown;
    for (const Ref<BaseTrialObject>& object : objects)
        if (object && object->Item()) shown.push_back(object->Item());
    return shown;
}

// Clears the balloons at the end of a trial and returns once the removal time is over. Right
// answers that are to be shown stay up, no longer clickable, and their labels begin to fade when
// that time ends; the others are disabled straight away.
Routine PirateGame::HideTrialItemsAfterDelay(bool showCorrect, float delay) {
    const bool toldWrong =
        trialResult() != TrialResult::CorrectOnFirst && trialBehaviour()->feedback.HasWrongTrialFeedback();
    // Leaves twice the time to look at the right answer after a mistake that gets feedback: a
    // delay of 1.5 seconds becomes 3.
    const float removeTime = toldWrong ? 2 * delay : delay;
    for (const Ref<BaseTrialObject>& object : ShownTrialObjects()) {
        const Ref<HotAirBalloon> balloon = object->GetComponent<HotAirBalloon>();
        // The balloon that the cannon is firing at is left to HitBranch, which disables it after
        // the hit.
        if (!balloon || balloon == balloonUnderFire) continue;
        if (showCorrect && object->IsTarget()) {
            GameObjectExtensions::SetClickable(object->sceneObject, false);
            balloon->FadeText(true, PirateGameItemBehaviour::LABEL_FADE_SECONDS, removeTime);
        } else {
            itemBehaviour()->DisableTrialItem(object->sceneObject, BaseItemBehaviour::ITEM_FADE_TIME, 0);
        }
    }
    co_await Seconds(removeTime);
}

void PirateGame::HandleBalloonClicked(Ref<HotAirBalloon> balloon, bool wasCorrect) {
    // Remembered even when the cinematics are refused below, since the losing scene lets this
    // balloon shoot.
    lastSelectedTrialTarget = balloon;
    StartRoutine(HandleTrialSelectionCinematics(balloon, wasCorrect));
}

// Plays the cannon's answer to one pick. A pick that arrives while another level animation holds
// the flag gets no shot, just a warning in the log.
Routine PirateGame::HandleTrialSelectionCinematics(Ref<HotAirBalloon> balloon, bool trialWasCorrect) {
    if (levelAnimPlaying()) {
        Log::Warning("Unable to play trial selection cinematics since the preceding animation is still playing!");
        co_return;
    }
    SetLevelAnimPlaying(true);
    // A right pick in a multiple-choice trial may leave more answers to find, so clicks are held
    // off until its balloon has been dealt with.
    const bool blockClicks = activeTrial() && activeTrial()->isMultipleChoice && trialWasCorrect;
    if (blockClicks && trialBehaviour()->trialState() == TrialState::Active)
        trialBehaviour()->SetTrialItemsClickable(false);

    // The miss lets go of the level as soon as the misfire is over, so that the next trial may begin while the pirate
    // still laughs and shoots; it must not let go again later, when another pick or the ending may hold it.
    bool levelAnimCleared = false;
    // A wrong pick misses just when the trial has feedback for mistakes. Without such feedback it
    // takes the hit branch, and the balloon bursts as a right one would.
    if (!trialWasCorrect && trialBehaviour()->feedback.HasWrongTrialFeedback())
        co_await MissBranch(balloon, levelAnimCleared);
    else
        co_await HitBranch(balloon);

    if (!levelAnimCleared) SetLevelAnimPlaying(false);
    if (blockClicks) trialBehaviour()->SetTrialItemsClickable(true);
}

// Fires wide, then lets the balloon taunt and shoot back. The flag refers to a local of the
// calling routine, which stays alive because the caller awaits this one.
Routine PirateGame::MissBranch(Ref<HotAirBalloon> balloon, bool& levelAnimCleared) {
    constexpr float WAIT_AFTER_MISFIRE = 1, MISFIRE_TIMEOUT = 5, ARROW_TIMEOUT = 5, AFTER_ARROW = 1, CLOSING = 0.2f;
    cannon->FireAt(balloon->CenterArea(), balloon, true);
    co_await Seconds(WAIT_AFTER_MISFIRE);
    // Counted after the first second, so the level is held for about 6 seconds at most after the
    // shot.
    const double misfireEnd = Time::time + MISFIRE_TIMEOUT;
    while (cannon->IsStillFiring() && Time::time < misfireEnd)
        co_await NextFrame();
    if (cannon->IsStillFiring()) Log::Warning("Waiting for the cannon ball to miss the enemy timed out.");
    SetLevelAnimPlaying(false);
    levelAnimCleared = true;

    co_await PlayRandom(tauntSounds, 1);
    AimAtCrew(balloon);
    // The balloon may have gone during the waits above. The arrow is meant to miss, and is shot
    // once.
    const Ref<Arrow> arrow = balloon ? balloon->Shoot(true, false) : nullptr;
    if (!arrow) {
        Log::Error("Projectile was not instantiated for some reason!");
        co_await Seconds(CLOSING);
        co_return;
    }
    // When the player is made to pick the right answer, the routine closes without waiting for the
    // arrow to land.
    if (trialBehaviour()->feedback.wrong == TrialWrongFeedback::ForceCorrect) {
        co_await Seconds(CLOSING);
        co_return;
    }
    const double arrowEnd = Time::time + ARROW_TIMEOUT;
    while (arrow && arrow->IsFlying() && Time::time < arrowEnd)
        co_await NextFrame();
    if (arrow && arrow->IsFlying()) Log::Warning("Waiting for the projectile to hit the ground timed out.");
    co_await Seconds(AFTER_ARROW);
    if (!disappointmentSounds.empty()) co_await PlayRandom(disappointmentSounds, 0);
    co_await Seconds(CLOSING);
}

// Shoots the picked balloon down and disables it, after clearing the balloons that are no longer
// needed.
Routine PirateGame::HitBranch(Ref<HotAirBalloon> balloon) {
    constexpr float DISABLE_FADE = 0.6f, CLOSING = 0.2f;
    // Turned off before the aim is taken: the bobbing moves the balloon's content, and the area
    // handed to the cannon does not follow it.
    balloon->enableDrifting = false;
    // While the trial is still active there are answers left to pick, so the other balloons stay.
    if (trialBehaviour()->trialState() != TrialState::Active) {
        const bool keepTargets = trialBehaviour()->feedback.HasWrongTrialFeedback();
        // Walks over a copy, so that the loop holds even if disabling an item changes the
        // factory's list.
        for (const Ref<BaseTrialObject>& object : TrialObjects(Factory()->activeTrialObjects)) {
            if (!object || object->sceneObject == balloon->sceneObject) continue;
            // With feedback for mistakes, the right answers are kept for the player to see.
            if (keepTargets && object->IsTarget()) continue;
            itemBehaviour()->DisableTrialItem(object->sceneObject, DISABLE_FADE, 0);
        }
    }
    // Set for as long as the ball is on its way, so that HideTrialItemsAfterDelay passes over this
    // balloon.
    balloonUnderFire = balloon;
    cannon->FireAt(balloon->CenterArea(), balloon, false);
    co_await WaitForHit(balloon);
    balloonUnderFire = nullptr;
    itemBehaviour()->DisableTrialItem(balloon->sceneObject, 0, 0);
    co_await Seconds(CLOSING);
}

// Returns when the balloon is hit or gone. After 2.5 seconds without a hit it reports the hit
// itself, so a ball that flies past cannot hold up the game; a report from the ball after that
// does nothing.
Routine PirateGame::WaitForHit(Ref<HotAirBalloon> balloon) {
    constexpr float HIT_TIMEOUT = 2.5f;
    const double end = Time::time + HIT_TIMEOUT;
    while (balloon && !balloon->isHit && Time::time < end)
        co_await NextFrame();
    if (!balloon || balloon->isHit) co_return;
    Log::Info("Cannonball physics didn't hit, invoked safety system.");
    balloon->HandleCannonBallHit();
}

// Plays one clip and waits for its length; without clips it pauses for the given seconds instead,
// so the pacing does not depend on the sounds being there.
Routine PirateGame::PlayRandom(const std::vector<AudioClipPtr>& clips, float otherwise) {
    if (clips.empty()) {
        co_await Seconds(otherwise);
        co_return;
    }
    const AudioClipPtr clip = Random::Pick(clips);
    SoundEngine::Instance()->Play(clip, 1, 1);
    co_await Seconds(clip->Length());
}

Routine PirateGame::PlayEndingAnimationRoutine() {
    SetLevelAnimPlaying(true);
    if (!levelWasSkipped()) {
        // A tie loses: 3 wrong and 3 right play the losing scene, 2 wrong and 4 right the winning
        // one. A skipped level plays neither.
        if (wrongTrialsInLevel() < correctTrialsInLevel())
            co_await PlayWinningCinematics();
        else
            co_await PlayLosingCinematics(lastSelectedTrialTarget);
    }
    SetLevelAnimPlaying(false);
}

Routine PirateGame::PlayWinningCinematics() {
    constexpr float AIM_TIMEOUT = 5, BEFORE_PARACHUTE = 0.25f, AFTER_PARACHUTE = 0.5f, FINAL_PAUSE = 1;
    // Each balloon leaves by the side it is already on: one at x = -4 flees to the left, one at x
    // = 0 to the right.
    for (const Ref<HotAirBalloon>& balloon : Factory()->VisibleBalloons())
        if (balloon && !balloon->isHit) balloon->StartFleeingAnimation(balloon->transform->Position().x >= 0, false);

    // Chosen once and used for both aiming and firing; a second random point would send the ball
    // somewhere the cannon had not turned to.
    const Vec3 target = pirateCaptain->CenterArea().RandomPosition();
    cannon->AimAt(target);
    const double aimEnd = Time::time + AIM_TIMEOUT;
    while (cannon->IsStillAiming() && Time::time < aimEnd)
        co_await NextFrame();
    if (cannon->IsStillAiming()) Log::Warning("Aiming at the enemy timed out.");

    pirateCaptain->enableDrifting = false;
    // ShowBalloons tints just the balloons of a trial, so the captain gets the current tint here,
    // before the hit that bursts him.
    pirateCaptain->ParticleTintColor = ParticleTintColor;
    cannon->FireAt(target, pirateCaptain);
    co_await WaitForHit(pirateCaptain);

    if (const Ref<Parachute> parachute = pirateCaptain->GetComponentInChildren<Parachute>()) {
        co_await Seconds(BEFORE_PARACHUTE);
        parachute->Deploy();
        co_await Seconds(AFTER_PARACHUTE);
        pirateCaptain->PlayYarrSound();
    }
    if (rope) rope->DetachFromAvatar();
    const Ref<Animator> animator = AvatarAnimator();
    PlayVictorySequence(true, animator, "Win", true);
    co_await WaitForAnimatorStateChange(animator, AVATAR_WINNING_STATE_ID);
    if (animator) animator->SetBool(AVATAR_FACE_TARGETS_FLAG_ID, true);
    co_await Seconds(FINAL_PAUSE);
}

// Picks the balloon for the losing scene: the given one if it can still shoot, else the first
// visible one that is not hit, else null. The flag is set in both of the latter cases.
Ref<HotAirBalloon> PirateGame::BalloonThatShoots(Ref<HotAirBalloon> given, bool& replaced) {
    // A balloon that has gone back to the pool is hidden and could shoot nothing.
    replaced = !given || given->isHit || !given->sceneObject->ActiveInHierarchy();
    if (!replaced) return given;
    for (const Ref<HotAirBalloon>& balloon : Factory()->VisibleBalloons())
        if (balloon && !balloon->isHit) return balloon;
    return nullptr;
}

Routine PirateGame::PlayLosingCinematics(Ref<HotAirBalloon> shootingBalloon) {
    constexpr float AFTER_BREAKING = 0.5f, FINAL_PAUSE = 2;
    bool replaced = false;
    Ref<HotAirBalloon> shooter = BalloonThatShoots(shootingBalloon, replaced);
    if (!shooter) {
        // No balloon is left in view, so one is made for the scene, and it finishes rising before
        // it shoots.
        const TrialObjects made = Factory()->InitializeBalloons(1, nullptr);
        if (!made.empty() && made.front()) shooter = made.front()->GetComponent<HotAirBalloon>();
        while (shooter && shooter->IsRising())
            co_await NextFrame();
    }
    if (replaced && !tauntSounds.empty()) co_await PlayRandom(tauntSounds, 0);

    AimAtCrew(shooter);
    const Ref<Arrow> arrow = shooter ? shooter->Shoot(false, false) : nullptr;
    while (arrow && arrow->IsFlying())
        co_await NextFrame();

    // Without an arrow the origin serves as the landing point, so a barrel can still be chosen and
    // the scene goes on.
    const Vec3 landing = arrow ? arrow->transform->Position() : Vec3(0);
    Ref<Barrel> nearest;
    float nearestDistance = Math::INFINITE;
    for (const Ref<Barrel>& barrel : FindComponents<Barrel>()) {
        const float distance = glm::distance(barrel->transform->Position(), landing);
        // On equal distances the later barrel wins: with 4, 2 and 2 the third is taken.
        if (distance <= nearestDistance) std::tie(nearest, nearestDistance) = std::tuple(barrel, distance);
    }
    if (nearest) {
        if (nearest->sparkEffect) nearest->sparkEffect->Play();
        // The handle is kept in a member so that TearDownGame can silence the fuse if the scene is
        // cut short.
        if (fuseBurningSound) fuseSound = SoundEngine::Instance()->Play(fuseBurningSound, 1, 1);
        if (const Ref<AnimationPlayer> player = nearest->GetComponent<AnimationPlayer>()) {
            player->Play();
            const AnimationClipPtr clip = player->GetClip();
            // Spark and fuse last as long as the barrel's own animation, and stop at once if it
            // has no clip.
            co_await Seconds(clip ? clip->length : 0);
        }
        fuseSound.Stop();
        if (nearest->sparkEffect) nearest->sparkEffect->Stop();
    }
    // Outside the barrel's block, so the cannon falls apart even when the scene has no barrel.
    if (const Ref<CannonBreaking> breaking = cannon->GetComponent<CannonBreaking>()) breaking->FallApart();
    if (rope) rope->DetachFromAvatar();
    co_await Seconds(AFTER_BREAKING);

    pirateCaptain->PlayYarrSound();
    const Ref<Animator> animator = AvatarAnimator();
    if (animator) animator->SetTrigger(AVATAR_LOSE_TRIGGER_ID);
    co_await WaitForAnimatorStateChange(animator, AVATAR_LOSING_STATE_ID);
    if (animator) animator->SetBool(AVATAR_FACE_TARGETS_FLAG_ID, true);
    co_await Seconds(FINAL_PAUSE);
}

// Waits for the given state to end, not to begin: it returns once the animator is neither in a
// transition nor in that state, or after 5 seconds. Call it right after starting the animation.
// Without an animator it returns after one frame.
Routine PirateGame::WaitForAnimatorStateChange(Ref<Animator> animator, AnimationId stateId) {
    constexpr float TIMEOUT = 5;
    // Gives a trigger set just before a frame to take hold; otherwise the first test could find
    // the animator idle and end the wait too early.
    co_await NextFrame();
    const double end = Time::time + TIMEOUT;
    const auto busy = [&] {
        return animator && (animator->IsInTransition(0) || animator->CurrentState(0).fullPathHash == stateId);
    };
    while (busy() && Time::time < end)
        co_await NextFrame();
    // Still busy implies that there is an animator, so its name can be read here.
    if (busy())
        Log::Warning("WaitForAnimatorStateChange({}, {}) timed out.", animator->sceneObject->name, stateId.hash);
}

std::shared_ptr<GameLevel> PirateGame::GetLevelForTesting() {
    const auto level = std::make_shared<GameLevel>("PirateGame");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    // A reference, so the settings below change the level itself.
    auto& items = level->adaptationSettings();
    items.adaptation = AdaptationType::PseudoRandomAdaptation;
    items.AddAdaptationParam(PseudoRandomAdaptationParams::itemOccurs, 1);
    items.minItems = 2;
    items.itemCountMultiplier = 1;
    items.trialCount = 6;
    AddTestLetters(*level, items.maxItems);
    ApplyFeedbackTestSettings(*level);
    Log::Info("Using adaptation: {}", items.adaptation);
    return level;
}

// Finds the pirate game on first use and keeps it. A base module of another kind throws here, and
// nothing is kept, so the next call tests again.
Ref<PirateGame> PirateGameTrialBehaviour::Module() {
    if (!_module) {
        _module = baseModule.As<PirateGame>();
        if (!_module) throw InvalidOperationException("The pirate game's trial behaviour needs the pirate game");
    }
    return _module;
}

// Waits until no balloon rises or drops, then fades the labels in, allows the bobbing, hands over
// the current tint and plays the instruction. Its flag stays set throughout, and the trial's end
// animation waits for that.
Routine PirateGameTrialBehaviour::ShowBalloons() {
    trialAnimPlaying = true;
    const Ref<PirateGameItemFactory> factory = Module()->Factory();
    std::vector<Ref<HotAirBalloon>> balloons;
    for (const Ref<BaseTrialObject>& object : factory->activeTrialObjects)
        if (object)
            if (const Ref<HotAirBalloon> balloon = object->GetComponent<HotAirBalloon>()) balloons.push_back(balloon);
    // A balloon that has gone in the meantime counts as settled, so it cannot keep the trial
    // waiting.
    const auto moving = [&balloons] {
        return std::ranges::count_if(balloons, [](const Ref<HotAirBalloon>& balloon) {
            return balloon && (balloon->IsRising() || balloon->IsDropping());
        });
    };
    // Goes on when the count of the frame before was 0: at the earliest on the second frame.
    for (bool settled = false; !settled;) {
        settled = moving() == 0;
        co_await NextFrame();
    }
    const TrialObjects objects = factory->activeTrialObjects;
    for (size_t i = 0; i < balloons.size(); ++i) {
        const Ref<HotAirBalloon>& balloon = balloons[i];
        if (!balloon) continue;
        if (i < objects.size() && objects[i] && objects[i]->Item())
            balloon->sceneObject->name = objects[i]->Item()->RichText();
        balloon->FadeText(false, LABEL_FADE_IN, 0);
        balloon->enableDrifting = true;
        balloon->ParticleTintColor = Module()->ParticleTintColor;
    }
    Module()->PlayTrialInstruction(0, {}, false);
    trialAnimPlaying = false;
}

Routine PirateGameTrialBehaviour::PlayTrialEndAnimationRoutine() {
    // A trial can end while its balloons are still being shown; both routines would then work on
    // the same balloons.
    while (trialAnimPlaying)
        co_await NextFrame();
    const Ref<PirateGame> game = Module();
    const TrialObjects objects = game->Factory()->activeTrialObjects;
    for (auto object = objects.rbegin(); object != objects.rend(); ++object) {
        if (!*object) continue;
        const Ref<HotAirBalloon> balloon = (*object)->GetComponent<HotAirBalloon>();
        // A burst balloon cannot shoot in the losing scene, so it is forgotten and that scene
        // finds another. A balloon that was missed stays remembered.
        if (balloon && balloon->isHit && balloon == game->lastSelectedTrialTarget)
            game->lastSelectedTrialTarget = nullptr;
    }
    co_await BaseTrialBehaviour::PlayTrialEndAnimationRoutine();
}

}

/*
 * Runs a game in which tapped answers are queued and eaten one by one by a worm, while the cameras
 * and the seabed drift along with it. A tap goes through the item behaviour to FadeOrEat, which
 * queues the tapped item and fades the others; EatRoutine then feeds the queue to the worm. The
 * worm's state changes come back to the trial behaviour, which shows a burst and fades the
 * swallowed item. The level-animation flag and the queue hold back the ending until the last bite
 * is over. The camera's smooth place and the place shown are kept apart, so that the screen
 * changes only in chosen steps.
 */
#include "ingame/games/flow/FlowGame.h"

#include "adaptation/Trial.h"
#include "avatar/BaseAvatar.h"
#include "avatar/PlayerAvatar.h"
#include "content/GameLevels.h"
#include "content/params/AdaptationParams.h"
#include "core/run/Game.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "ingame/games/flow/FlowItems.h"
#include "ingame/games/flow/FlowScenery.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/scenery/StillBackdrop.h"

#include <algorithm>

namespace WendraGame::flowgame {

namespace {

constexpr float INSTRUCTIONS_DELAY = 0.5f;
constexpr float CAMERA_X_LIMIT = 0.2f;
constexpr float CAMERA_Y_TOP = 0.2f;
// The background camera goes this many times as far as the main one in both directions, so its
// pixels set the finest step that ShowDrift can use.
constexpr float BACKGROUND_PARALLAX = 3;
constexpr float HEAD_SCALE_LIMIT = 1.4f;
constexpr float AVATAR_SCALE_LIMIT = 1.25f;
constexpr float TAP_FADE = 0.6f;
constexpr float SWALLOWED_FADE = 0.25f;
constexpr int TEST_PLAYER_PROGRESS = 500;
constexpr Vec2 SUBMARINE_PLACE{-0.65f, 0.65f};

Vec2 LogicalOf(Ref<SceneObject> object) {
    return {GameObjectExtensions::GetLogicalPositionX(object), GameObjectExtensions::GetLogicalPositionY(object)};
}

// Eases in and out between the two values, and holds them outside t = 0 to 1. A quarter of the way
// through, a fade from 0 to 0.5 has covered 0.15625 of the change and stands at about 0.078.
float Smoothstep(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return from + (to - from) * (-2 * t * t * t + 3 * t * t);
}

}

WENDRA_COMPONENT(FlowGame);
WENDRA_COMPONENT(FlowTrialBehaviour);
WENDRA_COMPONENT(FlowItemBehaviour);

void FlowGame::Describe(Description<FlowGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("submarine", &FlowGame::submarine);
    d.Field("worm", &FlowGame::worm);
    d.Field("subEngineSound", &FlowGame::subEngineSound);
    d.Field("subEngineStartSound", &FlowGame::subEngineStartSound);
    d.Field("engineBubbles", &FlowGame::engineBubbles);
    d.Field("terrainRenderer", &FlowGame::terrainRenderer);
    d.Field("terrainScrollSpeed", &FlowGame::terrainScrollSpeed);
    d.Field("mainCamera", &FlowGame::mainCamera);
    d.Field("backgroundCamera", &FlowGame::backgroundCamera);
    d.Field("stillSeabed", &FlowGame::stillSeabed);
}

void FlowGame::SetUpGame() {
    GenerateBackgroundDecors();
    if (worm) {
        GameObjectExtensions::SetLogicalPosition(worm->sceneObject, Random::Range(-0.3f, 0.3f),
                                                 Random::Range(-0.3f, 0.3f));
        GameObjectExtensions::SetObjectLayer(worm->sceneObject, ObjectLayer::BACKGROUND);
        worm->transform->SetPosition(worm->transform->Position() + Vec3(0, 0, -0.01f));
        const Player& player = *PlayerHandler::CurrentPlayer();
        // The stored count is the one that TearDownGame updates after each level. A test player
        // gets a random one, so that the worm can be seen at different stages.
        worm->SetProgress(player.IsTestPlayer()
                              ? Random::Range(0, TEST_PLAYER_PROGRESS)
                              : player.progress()->GetSetting<int32_t>(ProgressID::flowGameProgress, 0));
    }
    if (submarine) GameObjectExtensions::SetLogicalPosition(submarine, SUBMARINE_PLACE.x, SUBMARINE_PLACE.y);
    // A copy of its own, whose texture the game moves.
    if (terrainRenderer && terrainRenderer->SharedMaterial()) terrainMatInstance = terrainRenderer->OwnMaterial();
}

void FlowGame::GenerateBackgroundDecors() {
    if (const Ref<SceneObject> dust = SceneObject::Find("DustCloud")) dust->SetActive(false);
    constexpr std::pair<std::string_view, int> DECORS[] = {{"FishSchool", 2}};
    for (const auto& [name, count] : DECORS) {
        const Ref<SceneObject> original = SceneObject::Find(name);
        if (!original) continue;
        const Ref<SceneObject> parent =
            original->transform->Parent() ? original->transform->Parent()->sceneObject : Ref<SceneObject>();
        // The original stays in the scene, so a count of 2 shows three schools.
        for (int i = 0; i < count; ++i)
            Clone(original, parent);
    }
}

void FlowGame::StartGame() {
    if (const Ref<SceneObject> figure = PlayerAvatar::FindActivePlayerAvatar()) {
        if (const Ref<PlayerAvatar> avatar = figure->GetComponent<PlayerAvatar>())
            avatarAnimator = avatar->GetAnimator();
    }
    if (!avatarAnimator) Log::Warning("Avatar not found. Animations will not work.");
    if (worm) worm->UpdateProgress();
    PlayLevelInstructionsAndStartTrial(INSTRUCTIONS_DELAY);
}

// Hands the number of targets tapped in this level to the player's stored counter, which the next
// SetUpGame reads. None of this is done once the game has exited; the material copy is let go
// either way.
void FlowGame::TearDownGame() {
    if (!Game::Exited()) {
        if (PlayerHandler::CurrentPlayer())
            PlayerHandler::CurrentPlayer()->progress()->ChangeCounter(ProgressID::flowGameProgress, levelProgress);
        if (worm && worm->State() == Worm::WormState::EATEN) SoundEngine::Instance()->StopAllSounds(true);
    }
    terrainMatInstance.reset();
}

// Caps growth part by part and axis by axis, and leaves shrinking alone: a head scale of (2, 0.5,
// 1) becomes (1.4, 0.5, 1). Body parts other than the head and the whole avatar pass unchanged.
bool FlowGame::OnAvatarScale(Vec3& scaleMul, AvatarBodyPart bodyPart) {
    const bool growing = glm::any(glm::greaterThan(scaleMul, Vec3(1)));
    if (growing && bodyPart == AvatarBodyPart::Head) scaleMul = glm::min(scaleMul, Vec3(HEAD_SCALE_LIMIT));
    if (growing && bodyPart == AvatarBodyPart::Avatar) scaleMul = glm::min(scaleMul, Vec3(AVATAR_SCALE_LIMIT));
    return true;
}

void FlowGame::OnEnable() {
    // Has the next late update put the still picture behind the others again.
    stillSeabedFollows = false;
}

void FlowGame::OnLateUpdate() {
    BaseTrialGame::OnLateUpdate();
    FollowWithStillSeabed();
    if (Game::Paused() || !mainCamera || !worm) return;
    const float dt = Time::deltaTime;
    // Read from the camera only once. From then on this holds the smooth, unrounded place, since
    // the camera itself is set to rounded ones, and reading those back would lose movements
    // smaller than a pixel.
    if (!cameraPlace) cameraPlace = LogicalOf(mainCamera->sceneObject);
    const Vec2 camera = *cameraPlace;
    const Vec2 at = LogicalOf(worm->sceneObject);
    const float a = mainCamera->Aspect();
    // Logical x is stretched by the aspect so that the distance counts alike in both directions;
    // the stretch is taken out again below, before the step is added.
    float dx = (at.x - camera.x) * a;
    float dy = at.y - camera.y;
    // The camera hurries the farther the worm has gone.
    const float distance = std::hypot(dx, dy);
    // The offset times its own length makes the speed grow with the square of the distance: 0.2
    // away gives 0.04 times cameraSpeed a second, and 0.4 away gives 0.16 times.
    dx *= distance * cameraSpeed;
    dy *= distance * cameraSpeed;
    dx /= a;
    // With a score bar, the camera may not go below the middle.
    const float low = scoreBar() ? 0.0f : -0.1f;
    cameraPlace = Vec2(std::clamp(camera.x + dx * dt, -CAMERA_X_LIMIT, CAMERA_X_LIMIT),
                       std::clamp(camera.y + dy * dt, low, CAMERA_Y_TOP));
    scrollingTerrainOffset.y += terrainScrollSpeed * dt;
    ShowDrift(dt);
}

// The still picture must take up the cameras and the seabed's offset in the frame in which the after-frame step moves
// them, or it would show them a frame late, and paint what came into view with what the next step has moved. So it
// takes its late update after the module's: it is enabled again once the module has started or been enabled again,
// which puts it after all others.
void FlowGame::FollowWithStillSeabed() {
    // The flag is set before the other checks, so there is one attempt for each enabling, even if
    // the picture is absent or disabled at that moment.
    if (std::exchange(stillSeabedFollows, true) || !stillSeabed || !stillSeabed->Enabled()) return;
    stillSeabed->SetEnabled(false);
    stillSeabed->SetEnabled(true);
}

// The seabed fills the screen, and both the flow and the background camera's drift move all of it. Shown as they go,
// a fraction of a pixel a frame, either would have the whole screen drawn anew with every frame that shows the
// swimming worm. So the cameras and the seabed's offset are shown together, in calm steps while they are calm. The
// follow itself, and the offset, go on smoothly underneath.
void FlowGame::ShowDrift(float dt) {
    const Vec2 shown = LogicalOf(mainCamera->sceneObject);
    const float pixelsPerUnit = static_cast<float>(Screen::Height()) / (2 * mainCamera->orthographicSize);
    // The step in screen pixels. On a screen 1080 high with an orthographic size of 1, a unit is
    // 540 pixels, so a vertical step of 0.01 is 5.4 pixels, and 16.2 in the background after the
    // parallax.
    const Vec2 cameraStep = glm::abs(*cameraPlace - shown) * Vec2(mainCamera->Aspect(), 1) * pixelsPerUnit;
    float moved = BACKGROUND_PARALLAX * std::max(cameraStep.x, cameraStep.y);
    if (terrainMatInstance && terrainMatInstance->texture) {
        // As texels of the picture, which is how far the frame pacer sees a picture slide.
        const Vec2 size(terrainMatInstance->texture->Width(), terrainMatInstance->texture->Height());
        const Vec2 slid = glm::abs(scrollingTerrainOffset - terrainMatInstance->textureOffset) * size;
        moved = std::max({moved, slid.x, slid.y});
    }
    // A step held back is not lost: both distances are measured from what is on show, so they keep
    // adding up until a later frame shows them.
    if (!driftSteps.ShowNow(moved, dt)) return;
    // Both go in whole pixels of the background's view, where its still picture is moved rather than painted anew.
    const float a = mainCamera->Aspect();
    const float pixel =
        backgroundCamera ? 2 * backgroundCamera->orthographicSize / static_cast<float>(Screen::Height()) : 0.0f;
    const auto onPixels = [pixel](Vec2 value) { return pixel > 0 ? glm::round(value / pixel) * pixel : value; };
    // Rounding is done on the background's place, and the main camera's is derived from it, so
    // that multiplying by the parallax again lands on whole pixels. With a pixel of 0.002, a y of
    // 0.0151 becomes -0.0453, rounds to -0.046, and gives the main camera about 0.01533.
    const Vec2 farPlace = onPixels(BACKGROUND_PARALLAX * Vec2(a * cameraPlace->x, -cameraPlace->y));
    const Vec2 place(farPlace.x / (BACKGROUND_PARALLAX * a), -farPlace.y / BACKGROUND_PARALLAX);
    GameObjectExtensions::SetLogicalPosition(mainCamera->sceneObject, place.x, place.y);
    if (backgroundCamera)
        GameObjectExtensions::SetLogicalPosition(backgroundCamera->sceneObject, BACKGROUND_PARALLAX * place.x,
                                                 BACKGROUND_PARALLAX * place.y);
    if (!terrainMatInstance) return;
    // The offset in whole pixels of the seabed, which shows a repeat of its texture over its size over the scale.
    const Vec2 repeat =
        terrainRenderer ? Vec2(terrainRenderer->WorldBounds().size) / terrainMatInstance->textureScale : Vec2(0);
    // Without a background camera, or with a seabed of no size, the offset is used unrounded, as
    // there is no pixel or repeat to divide by. Otherwise, with a repeat of 2 units and a pixel of
    // 0.002, an offset of 0.1001 is 100.1 pixels and is shown as 100, or 0.1.
    const bool stepped = pixel > 0 && repeat.x > 0 && repeat.y > 0;
    terrainMatInstance->textureOffset =
        stepped ? onPixels(scrollingTerrainOffset * repeat) / repeat : scrollingTerrainOffset;
}

std::optional<TrialItems> FlowGame::GenerateTrial() {
    // Items of the last trial may still be waiting for the worm, so new ones must not be made
    // until the queue is empty and its routine has ended.
    if (!eatingQueue.empty() || eatingRoutine.IsRunning())
        throw InvalidOperationException(
            "Starting a new trial but the previous eating animations have not finished yet!");
    SetTrialInstruction();
    trialItemFactory()->GenerateTrial(*activeTrial(), itemBehaviour()->ClickListener());
    PlayTrialInstruction(0, {}, false);
    return activeTrial()->items;
}

// Decides what becomes of an item that is taken out of play. Only the one being tapped at this
// moment goes to the worm; the rest fade, including a swallowed item that comes through here a
// second time once its tap is over.
void FlowGame::FadeOrEat(Ref<SceneObject> item, float fadeTime, float delay) {
    const Ref<FlowItemBehaviour> answers = itemBehaviour().As<FlowItemBehaviour>();
    if (!answers) throw InvalidCastException("The flow game's item behaviour must be a FlowItemBehaviour");
    const Ref<BaseTrialObject> object = item->GetComponent<BaseTrialObject>();
    if (!answers->CurrentlyClickedObject || answers->CurrentlyClickedObject != object) {
        FadeAndResetTrialItem(item, false, fadeTime, delay);
        return;
    }
    const bool target = object->IsTarget();
    const bool wrongFeedback = trialBehaviour()->feedback.HasWrongTrialFeedback();
    bool lastEat = true;
    // While correct answers and active items remain, a correct bite is not the last, but a wrong
    // one is, unless the trial lets the child go on after a mistake. In all other cases this bite
    // ends the trial.
    if (answers->HasMoreCorrectAnswers() && !trialItemFactory()->activeTrialObjects.empty())
        lastEat = trialBehaviour()->feedback.AllowClickingAfterWrong() ? false : !target;
    const bool isCorrect = target || !wrongFeedback;
    // The worm grows by one for a trial, not for an item: only the last bite counts, and only if
    // the trial was right at the first try.
    const int increment = trialResult() == TrialResult::CorrectOnFirst && lastEat ? 1 : 0;
    Eat(object, isCorrect, increment);
    // Holds back the ending until EatRoutine clears it. Setting it after Eat is early enough,
    // because the routine waits a frame before it takes its first item.
    if (lastEat) SetLevelAnimPlaying(true);
}

void FlowGame::Eat(Ref<BaseTrialObject> trialObject, bool isCorrect, int wormProgressIncrement) {
    const EatableTarget entry{trialObject, isCorrect, wormProgressIncrement};
    // Looks only at items still waiting, since the one being eaten has already left the queue.
    if (std::ranges::find(eatingQueue, entry) != eatingQueue.end()) {
        Log::Warning("Trying add duplicate target to the eating queue: {}",
                     trialObject ? trialObject->sceneObject->name : "none");
    } else {
        eatingQueue.push_back(entry);
    }
    if (!eatingRoutine.IsRunning()) eatingRoutine = StartRoutine(EatRoutine());
}

// Feeds the worm one item at a time in the order of the taps. Items queued while it eats are taken
// up by the same run, so Eat starts a new one only when none is running.
Routine FlowGame::EatRoutine() {
    while (!eatingQueue.empty()) {
        co_await NextFrame();
        const EatableTarget next = eatingQueue.front();
        eatingQueue.pop_front();
        worm->EatItem(next.target, next.isCorrect, next.wormProgressIncrement);
        // Relies on EatItem taking the worm out of IDLE before it returns; otherwise the wait
        // would end at once and the next item would follow a frame later.
        while (worm->State() != Worm::WormState::IDLE)
            co_await NextFrame();
    }
    // The handle is emptied before the flag is cleared, so that whatever goes on from the flag,
    // such as a new trial, finds no eating under way.
    eatingRoutine = {};
    SetLevelAnimPlaying(false);
}

void FlowGame::PlayAvatarReaction(bool answerCorrect) {
    if (!avatarAnimator) return;
    const std::string& trigger = Random::Pick(answerCorrect ? correctAnimationTriggers : wrongAnimationTriggers);
    avatarAnimator->ResetTrigger(trigger);
    avatarAnimator->SetTrigger(trigger);
}

Routine FlowGame::PlayEndingAnimationRoutine() {
    if (levelWasSkipped()) co_return;
    // Both are needed: the queue is already empty while the worm eats the last item, and the flag
    // covers that time.
    while (!eatingQueue.empty() || levelAnimPlaying())
        co_await NextFrame();
    if (submarine)
        if (const Ref<ItemOverSubmarineFix> fix = submarine->GetComponent<ItemOverSubmarineFix>())
            fix->SetEnabled(false);
    PlayVictorySequence(true, avatarAnimator, "Dance", true);
    if (submarine) {
        const Vec3 at = submarine->transform->Position();
        TweenPosition(submarine->transform, {-0.75f, 1.85f, at.z}, 10).Delay(0.2f).Ease(Ease::ElasticInOut);
    }
    if (worm) {
        // The worm only chases targets, so it is led out of view by an empty object placed above,
        // at its own depth and at twice its tracking speed.
        const Ref<SceneObject> away = SceneObject::Create("Offscreen Target");
        away->transform->SetPosition({0, 5, worm->transform->Position().z});
        worm->SetTarget(away);
        worm->trackingSpeed *= 2;
    }
    co_await Seconds(1.25);
    // Started without waiting for it, so the ending is over while the submarine is still moving
    // and sounding.
    StartRoutine(SubMove());
}

// Plays the submarine's engine and bubbles in step with its departure. With an engine sound, the
// bubbles run for about 6 seconds: 1 before the fade-out, 3 during it and 2 after. Without one,
// the fade is left out and they run for about 3.
Routine FlowGame::SubMove() {
    co_await Seconds(2);
    if (engineBubbles) engineBubbles->SetActive(true);
    PlayingSound engine;
    if (subEngineSound) {
        engine = SoundEngine::Instance()->Play(subEngineSound, {.volume = 0, .freqFactor = 1, .looping = true});
        if (engine) StartRoutine(FadeSound(&engine.Source(), 0.5f, 1.25f, false));
    }
    if (subEngineStartSound) SoundEngine::Instance()->Play(subEngineStartSound, 0.5f, 1);
    co_await Seconds(1);
    if (engine) co_await StartRoutine(FadeSound(&engine.Source(), 0, 3, true));
    co_await Seconds(2);
    if (engineBubbles) engineBubbles->SetActive(false);
}

// Changes the volume over scaled game time, from whatever it is at the start. The sound may go
// away between frames, so it is checked again after each wait.
Routine FlowGame::FadeSound(Ref<AudioSource> sound, float targetVolume, float duration, bool stopWhenDone) {
    if (!sound) co_return;
    const float start = sound->volume;
    for (float t = 0; t < duration && sound; t += Time::deltaTime) {
        sound->volume = Smoothstep(start, targetVolume, t / duration);
        co_await NextFrame();
    }
    if (!sound) co_return;
    // The loop stops short of its end point, so the exact volume is set here. A duration of zero
    // skips the loop and comes straight to this line.
    sound->volume = targetVolume;
    if (stopWhenDone) sound->Stop();
}

std::shared_ptr<GameLevel> FlowGame::GetLevelForTesting() {
    const auto level = std::make_shared<GameLevel>("FlowGame");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    auto& adaptation = level->adaptationSettings();
    adaptation.adaptation = AdaptationType::PseudoRandomAdaptation;
    adaptation.AddAdaptationParam(PseudoRandomAdaptationParams::itemOccurs, 1);
    adaptation.trialCount = 4;
    adaptation.minItems = 2;
    adaptation.maxItems = 8;
    adaptation.itemCountMultiplier = 2;
    level->settings->rewardSettings.scoreMeterProgressType = ScoreMeterProgressType::CORRECT_AND_INCORRECT;
    // Takes the limit of 8 set above, so it must come after it.
    AddTestLetters(*level, adaptation.maxItems);
    ApplyFeedbackTestSettings(*level);
    return level;
}

void FlowTrialBehaviour::Describe(Description<FlowTrialBehaviour>& d) {
    d.Base<BaseTrialBehaviour>();
    d.Field("murkyCloudBurstPrefab", &FlowTrialBehaviour::murkyCloudBurstPrefab);
    d.Field("bubbleBurstPrefab", &FlowTrialBehaviour::bubbleBurstPrefab);
    d.Field("worm", &FlowTrialBehaviour::worm);
}

void FlowTrialBehaviour::OnCreate() {
    defaultTrialDelay = 0.5f;
    BaseTrialBehaviour::OnCreate();
    // Stays empty if the module is not a flow game, which is why each use checks it.
    flowGameModule = baseModule.As<FlowGame>();
    if (worm) worm->stateHandler.Add(this, &FlowTrialBehaviour::HandleWormMovementFinishing);
}

void FlowTrialBehaviour::HandleWormMovementFinishing(Ref<Worm> eater, Worm::WormState stateFrom,
                                                     Worm::WormState stateTo) {
    // The handler acts on the end of a bite and on the return to rest; other changes of state pass
    // without effect.
    if (eater != worm || !worm) return;
    if (stateFrom == Worm::WormState::EATING && stateTo == Worm::WormState::EATEN) {
        // Ends the camera's hurry, which began when a target was tapped.
        if (flowGameModule) flowGameModule->cameraSpeed = FlowGame::DEFAULT_CAMERA_SPEED;
        const Ref<BaseTrialObject> item = worm->EatingTarget();
        if (!item) return;
        // The same rule by which FadeOrEat judged the bite: where the trial gives no feedback on
        // mistakes, a wrong item looks like a right one.
        wasCorrect = item->IsTarget() || !feedback.HasWrongTrialFeedback();
        const Ref<SceneObject> burstTemplate = wasCorrect ? bubbleBurstPrefab : murkyCloudBurstPrefab;
        if (burstTemplate) {
            const Ref<SceneObject> burst = Clone(burstTemplate, item->transform->Position(), Math::NO_ROTATION);
            burst->SetActive(true);
            // Used when the burst has no particle system; otherwise the burst is kept for as long
            // as its particles live.
            float lifetime = 1;
            if (const Ref<ParticleSystem> particles = burst->GetComponent<ParticleSystem>()) {
                particles->Play();
                lifetime = particles->startLifetime.Constant();
            }
            Destroy(burst, lifetime);
        }
        // Leads back to FadeOrEat. The tap is over by now, so the item fades there instead of
        // being queued again.
        baseModule->itemBehaviour()->DisableTrialItem(item->sceneObject, SWALLOWED_FADE, 0);
    } else if (stateFrom == Worm::WormState::EATEN && stateTo == Worm::WormState::IDLE) {
        // The target is kept through EATEN, where the branch above still reads it, and let go only
        // when the worm rests.
        worm->SetEatingTarget({});
    }
}

void FlowItemBehaviour::OnCreate() {
    BaseItemBehaviour::OnCreate();
    flowGameModule = baseModule.As<FlowGame>();
}

// Marks the tapped object for the length of the base class's handling, and only then. FadeOrEat
// compares against this mark, so an item disabled within the call is eaten and one disabled later
// fades.
void FlowItemBehaviour::ItemClicked(const BaseEvent& e) {
    const Ref<SceneObject> sender = e.sender;
    CurrentlyClickedObject = sender ? sender->GetComponent<BaseTrialObject>() : Ref<BaseTrialObject>();
    const Ref<BaseTrialObject> clicked = CurrentlyClickedObject;
    const bool answer = clicked && clicked->Item();
    // Read before the base class handles the click, so that nothing done to the object there can
    // change the reaction below.
    const bool target = answer && clicked->IsTarget();
    BaseItemBehaviour::ItemClicked(e);
    if (answer && flowGameModule) {
        flowGameModule->PlayAvatarReaction(target || !baseModule->trialBehaviour()->feedback.HasWrongTrialFeedback());
        if (target) {
            ++flowGameModule->levelProgress;
            // The camera keeps up with the worm's dash at three times the usual speed until the
            // item is swallowed.
            flowGameModule->cameraSpeed = 3 * FlowGame::DEFAULT_CAMERA_SPEED;
        }
    }
    CurrentlyClickedObject = {};
}

void FlowItemBehaviour::MarkSelectedItem(Ref<BaseTrialObject> trialObject) {
    BaseItemBehaviour::MarkSelectedItem(trialObject);
    // For the item being tapped, this puts it in the worm's queue and the fade time goes unused;
    // one marked at any other time fades over 0.6 seconds.
    if (trialObject) DisableTrialItem(trialObject->sceneObject, TAP_FADE, 0);
}

void FlowItemBehaviour::DisableTrialItem(Ref<SceneObject> itemObject, float fadeTime, float delay) {
    // Done before the choice between eating and fading, because an eaten item stays in view while
    // it waits its turn and must not take a second tap.
    SetCanClickItem(itemObject, false);
    baseModule->trialItemFactory()->SetTrialItemParent(itemObject, false);
    if (const Ref<BaseTrialObject> object = itemObject->GetComponent<BaseTrialObject>())
        object->SetItemState(TrialItemState::DISABLED);
    if (!flowGameModule) return BaseItemBehaviour::DisableTrialItem(itemObject, fadeTime, delay);
    flowGameModule->FadeOrEat(itemObject, fadeTime, delay);
}

}

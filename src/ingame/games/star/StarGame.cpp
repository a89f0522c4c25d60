/*
 * Runs a level in which answers earn stars for a constellation that is kept in the player's
 * progress. SetUpGame restores the sky, and between StartGame and TearDownGame the end of a trial
 * calls ShootNextStar, which marks the level as animating, starts the figure's look and launches a
 * star. StarPattern reports back through HandleAnimationFinished, which clears that mark.
 * PlayEndingAnimationRoutine waits for the mark and for the stars before the victory dance, and
 * StoreProgress writes the sky back when the level ends.
 */
#include "ingame/games/star/StarGame.h"

#include "adaptation/Trial.h"
#include "avatar/PlayerAvatar.h"
#include "avatar/face/EyeFollower.h"
#include "content/GameLevels.h"
#include "core/LaunchConfig.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "ingame/EventScheduler.h"
#include "ingame/games/star/StarEffects.h"
#include "ingame/games/star/StarPattern.h"
#include "ingame/items/factories/PositioningItemFactory.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame::stargame {

namespace {

constexpr float INSTRUCTIONS_DELAY = 1;
constexpr float ITEM_LIFT = 0.1f;
constexpr int TEST_TRIALS = 10;
constexpr float SPUTNIK_EARLIEST = 5;
constexpr float SPUTNIK_LATEST = 15;
constexpr float ENDING_CHECK = 0.1f;
constexpr float LOOK_CHECK = 0.5f;
constexpr float CHEAT_STEP = 0.5f;
/// A forward roll that ends a little tilted, turned nearly to the camera.
constexpr Vec3 VICTORY_ROTATION{371, 204, 3.76f};
constexpr float VICTORY_TURN_TIME = 1;
constexpr float DANCE_LAYER_WEIGHT = 0.5f;
/// The figure's own layer of the star game, whose weight the dance sets.
constexpr std::string_view DANCE_LAYER_STATE = "Stargazing.Gaze";

}

WENDRA_COMPONENT(StarGame);
WENDRA_COMPONENT(StarGameItemBehaviour);
WENDRA_COMPONENT(StarGameAvatar);

void StarGameAvatar::Describe(Description<StarGameAvatar>& d) {
    d.Field("telescopeEnd", &StarGameAvatar::telescopeEnd);
}

void StarGameAvatar::OnStart() {
    avatarEyes = GetComponent<EyeFollower>();
    // The figure's own animator comes first, and one found among the children is the fallback.
    // With neither, the look and the ending still run, as both test for null.
    if (const Ref<PlayerAvatar> figure = GetComponent<PlayerAvatar>()) avatarAnimator = figure->GetAnimator();
    if (!avatarAnimator) avatarAnimator = GetComponentInChildren<Animator>();
    if (!avatarAnimator) Log::Error("Unable to find Animator instance in object {}", sceneObject->name);
}

Routine StarGameAvatar::LookThroughTelescopeRoutine() {
    if (avatarEyes) avatarEyes->lookAt = telescopeEnd;
    if (avatarAnimator) avatarAnimator->SetTrigger(AVATAR_LOOK_ANIMATION_ID);
    while (true) {
        // Straight after SetTrigger the figure is still in its idle state, so the state alone
        // would end the wait before the look began. The trigger reads true until the animator
        // takes it up, which keeps the loop going until then. Without an animator the wait ends at
        // once.
        const bool idle = !avatarAnimator || (avatarAnimator->CurrentState(0).name == AVATAR_IDLE_STATE_NAME &&
                                              !avatarAnimator->GetBool(AVATAR_LOOK_ANIMATION_ID));
        if (idle) break;
        co_await Seconds(LOOK_CHECK);
    }
    if (avatarEyes) avatarEyes->lookAt = {};
}

void StarGame::Describe(Description<StarGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("sputnik", &StarGame::sputnik);
    d.Field("avatar", &StarGame::avatar);
}

void StarGame::SetUpGame() {
    const Ref<SceneObject> sky = SceneObject::Find("StarPattern");
    starPattern = sky ? sky->GetComponent<StarPattern>() : Ref<StarPattern>();
    if (!starPattern) throw InvalidOperationException("The star game's scene needs a StarPattern named StarPattern");
    starPattern->AnimationFinishedObservers.Add(this, &StarGame::HandleAnimationFinished);

    const PlayerProgress& progress = *PlayerHandler::CurrentPlayer()->progress();
    starPattern->SetPatternId(progress.GetSetting<std::string>(ProgressID::starGamePatterId, ""));
    starPattern->SetProgress(progress.GetSetting<int32_t>(ProgressID::starGameProgress, 0));

    if (sputnik) {
        sputnik->sceneObject->SetActive(true);
        // One flight a level, at a random moment 5 to 15 seconds after the set-up.
        EventScheduler::Instance()->ScheduleWeakEvent(sputnik, Bind(sputnik.Get(), &Sputnik::StartFlyingOnce),
                                                      Random::Range(SPUTNIK_EARLIEST, SPUTNIK_LATEST));
    }
    LevelEndedEvent().Add(this, &StarGame::StoreProgress);
}

void StarGame::StartGame() {
    trialEvents().TrialEndingEvent.AddUnique(this, &StarGame::ShootNextStar);
    PlayLevelInstructionsAndStartTrial(INSTRUCTIONS_DELAY);
}

void StarGame::TearDownGame() {
    trialEvents().TrialEndingEvent.Remove(this, &StarGame::ShootNextStar);
}

std::optional<TrialItems> StarGame::GenerateTrial() {
    SetTrialInstruction();
    const TrialObjects objects = trialItemFactory().As<PositioningItemFactory>()->GenerateLineTrial(
        *activeTrial(), 0, itemBehaviour()->ClickListener());
    // The lift follows each answer's own up axis, so a tilted answer moves along its tilt and not
    // straight up in the world.
    for (const Ref<BaseTrialObject>& object : objects)
        object->transform->SetPosition(object->transform->Position() + object->transform->Up() * ITEM_LIFT);
    PlayTrialInstruction(0, {}, false);
    return activeTrial()->items;
}

void StarGame::ShootNextStar() {
    // With feedback for right trials only a trial answered right at once earns a star; without it, every trial does.
    if (trialResult() != TrialResult::CorrectOnFirst && trialBehaviour()->feedback.HasCorrectTrialFeedback()) return;
    // Set before the launch, so that HandleAnimationFinished can only come after it and the mark
    // is not left standing.
    SetLevelAnimPlaying(true);
    if (avatar) avatar->StartRoutine(avatar->LookThroughTelescopeRoutine());
    starPattern->ShootNextStar();
}

void StarGame::HandleAnimationFinished() {
    SetLevelAnimPlaying(false);
}

void StarGame::StoreProgress() {
    // The count is stored with the id of the pattern it belongs to. A full sky is stored as its
    // full count, which SetProgress later turns into an empty one: 10 of 10 stars gives 10 % 10 =
    // 0.
    PlayerProgress& progress = *PlayerHandler::CurrentPlayer()->progress();
    progress.SetSetting(ProgressID::starGameProgress, starPattern->Progress(), DataChangeImportance::Normal);
    progress.SetSetting(ProgressID::starGamePatterId, starPattern->PatternId(), DataChangeImportance::Normal);
}

Routine StarGame::PlayEndingAnimationRoutine() {
    // IsAnimating asks only the stars and does not look at the line fade of a completed
    // constellation; the level's mark covers that, as it lasts until the last star has exploded.
    // The stars are asked too because CheatStarPattern launches them without setting the mark.
    while (starPattern->IsAnimating() || levelAnimPlaying())
        co_await Seconds(ENDING_CHECK);
    Ref<Animator> animator;
    if (avatar) {
        // The turn is not awaited: its 1 second runs alongside the victory sequence, within the 3
        // seconds awaited at the end.
        TweenLocalRotation(avatar->transform, VICTORY_ROTATION, VICTORY_TURN_TIME).Ease(Ease::QuartInOut);
        animator = avatar->avatarAnimator;
        // Layers are picked by the state they hold, so their order in the animator does not
        // matter.
        if (animator)
            for (int layer = 0; layer < animator->LayerCount(); ++layer)
                if (animator->HasState(layer, DANCE_LAYER_STATE)) animator->SetLayerWeight(layer, DANCE_LAYER_WEIGHT);
    }
    PlayVictorySequence(true, animator, "Dance", true);
    co_await Seconds(3);
}

Routine StarGame::CheatStarPattern() {
    // A star counts from its launch, so this ends as the last one takes off and does not wait for
    // the completion to play. With 4 stars left it takes 2 seconds.
    while (!starPattern->IsComplete()) {
        co_await Seconds(CHEAT_STEP);
        starPattern->ShootNextStar();
    }
}

std::shared_ptr<GameLevel> StarGame::GetLevelForTesting() {
    std::shared_ptr<GameLevel> level;
    if (LaunchConfig::Instance().gameID == GameID::Pimora) {
        // A copy, because the feedback settings applied below would otherwise change the level
        // that GameLevels hands out.
        level = GameLevels::Instance().GetLevel("Words:StarGame", true)->DeepCopy();
    } else {
        level = std::make_shared<GameLevel>("StarGame");
        level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
        level->adaptationSettings().adaptation = AdaptationType::PseudoRandomAdaptation;
        level->adaptationSettings().trialCount = TEST_TRIALS;
        AddTestLetters(*level, 5);
    }
    ApplyFeedbackTestSettings(*level);
    return level;
}

Routine StarGameItemBehaviour::EnableItemsAfterDelay(float delay) {
    const Ref<BaseTrialBehaviour> trial = baseModule->trialBehaviour();
    trial->trialAnimPlaying = true;
    // The base routine has to be awaited: if it were merely started, the mark would be cleared
    // before the delay had passed.
    co_await StartRoutine(BaseItemBehaviour::EnableItemsAfterDelay(delay));
    trial->trialAnimPlaying = false;
}

void StarGameItemBehaviour::DisableTrialItem(Ref<SceneObject> itemObject, float fadeTime, float delay) {
    // The parent changes before the base class starts the fade, and the world pose is kept so that
    // the answer does not jump while it is still visible.
    baseModule->trialItemFactory()->SetTrialItemParent(itemObject, false, Keep::WorldPose);
    BaseItemBehaviour::DisableTrialItem(itemObject, fadeTime, delay);
}

}

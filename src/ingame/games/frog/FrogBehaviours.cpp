/*
 * Handles taps on the flowers, the end of a trial, the avatar's reactions and the cinematics, all
 * working on the state held by FrogGame. A tap first readies the frog, the flower and its bee; the
 * handlers for correct and wrong answers then start FrogGame's flower animations, fade what is no
 * longer needed and raise Answered, to which the avatar listens. A trial's end waits for those
 * animations before it lets go of the flowers. The end cinematic moves the frog by writing its
 * movement fields between timed waits, and skipping the start cinematic puts the scene straight
 * into its in-game layout.
 */
#include "avatar/BaseAvatar.h"
#include "core/run/Game.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "ingame/games/frog/FrogGame.h"
#include "ingame/games/frog/FrogProps.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/level/LevelControls.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"

namespace WendraGame::froggame {
namespace {

constexpr float MARK_SECONDS = 0.5f;
constexpr float FADE_SECONDS = 0.6f;

/// The colour of a flower's petals or middle, whichever renderer it has.
void TweenColorOf(const Ref<SceneObject>& object, Color to, Ease ease) {
    const Ref<SpriteRenderer> renderer = object ? object->GetComponent<SpriteRenderer>() : nullptr;
    if (renderer) TweenColor(renderer, to, MARK_SECONDS).Ease(ease);
}

}

WENDRA_COMPONENT(FrogGameItemBehaviour);
WENDRA_COMPONENT(FrogGameTrialBehaviour);
WENDRA_COMPONENT(FrogGameAvatar);
WENDRA_COMPONENT(FrogGameCinematic);

void FrogGameItemBehaviour::Describe(Description<FrogGameItemBehaviour>& d) {
    d.Base<BaseItemBehaviour>();
    d.Field("correctCenterColor", &FrogGameItemBehaviour::correctCenterColor);
    d.Field("wrongLeafColor", &FrogGameItemBehaviour::wrongLeafColor);
    d.Field("wrongCenterColor", &FrogGameItemBehaviour::wrongCenterColor);
}

Ref<FrogGame> FrogGameItemBehaviour::Frog() const {
    return GameModule::FindModule<FrogGame>();
}

void FrogGameItemBehaviour::OnStart() {
    scheduleEvents = false;
}

void FrogGameItemBehaviour::ItemClicked(const BaseEvent& e) {
    const Ref<FrogGame> frog = Frog();
    const Ref<SceneObject> flower = e.sender;
    // Only the frog's part depends on the game and the flower being there; the base handler below
    // runs either way.
    if (frog && flower) {
        frog->frogFrame = FrogGame::FrogFrames::EAT;
        // Done before the base handler, so the flower can no longer be hit and its bee has stopped
        // by the time the answer is dealt with.
        if (const Ref<Collider2D> collider = flower->GetComponent<Collider2D>()) collider->SetEnabled(false);
        if (const Ref<ScriptFlower> script = flower->GetComponent<ScriptFlower>()) script->StopBeeMovement();
        if (const Ref<SceneObject> bee = flower->FindDescendant("Bee")) frog->beesBeingEaten.push_back(bee->transform);
    }
    BaseItemBehaviour::ItemClicked(e);
}

void FrogGameItemBehaviour::CorrectItemClicked(Ref<SceneObject> gameItem) {
    BaseItemBehaviour::CorrectItemClicked(gameItem);
    // Raised before the game is looked up, so the avatar reacts even when no game is found.
    Answered.Raise(true);
    const Ref<FrogGame> frog = Frog();
    if (!frog) return;
    frog->trialItemFactory()->SetTrialItemParent(gameItem, false);
    frog->StartRoutine(frog->CorrectFlowerAnimRoutine(gameItem));
    // Works on a copy, so the loop below does not depend on what giving items another parent does
    // to the factory's own list.
    const TrialObjects active = frog->trialItemFactory()->activeTrialObjects;
    // Distractors stay while a target is still in the active list, so a trial with several targets
    // can go on after the first is found.
    if (std::ranges::none_of(active, [](const Ref<BaseTrialObject>& item) { return item && item->IsTarget(); })) {
        for (const Ref<BaseTrialObject>& item : active)
            if (item && !item->IsTarget()) FadeAndMoveToInactive(item->sceneObject);
    }
}

void FrogGameItemBehaviour::WrongItemClicked(Ref<SceneObject> gameItem) {
    const Ref<FrogGame> frog = Frog();
    // Read before the base handler runs, so the whole method follows the mode that was set at the
    // time of the tap.
    const TrialWrongFeedback mode = frog->trialBehaviour()->feedback.wrong;
    BaseItemBehaviour::WrongItemClicked(gameItem);
    Answered.Raise(false);
    if (mode != TrialWrongFeedback::EndNoFeedback) {
        FadeAndMoveToInactive(gameItem);
        StartRoutine(HandleWrongAnswerAnimationRoutine(gameItem));
    } else {
        // With EndNoFeedback a wrong flower gets the same animation as a correct one, so the child
        // is not shown that the answer was wrong.
        frog->trialItemFactory()->SetTrialItemParent(gameItem, false);
        frog->StartRoutine(frog->CorrectFlowerAnimRoutine(gameItem));
    }
    // The other flowers stay for another attempt; HandleWrongAnswerAnimationRoutine makes them
    // clickable again.
    if (mode == TrialWrongFeedback::DisableAnswer) return;
    // EndNoFeedback clears the targets as well, since the trial is over; the other modes clear
    // only the distractors. The loop runs over a copy because fading an item also changes its
    // parent.
    for (const Ref<BaseTrialObject>& item : TrialObjects(frog->trialItemFactory()->activeTrialObjects))
        if (item && (mode == TrialWrongFeedback::EndNoFeedback || !item->IsTarget()))
            FadeAndMoveToInactive(item->sceneObject);
    // With the distractors gone nothing else would let the child reach a target again, so the right answer is forced
    // now, however many wrong answers the level would otherwise allow first.
    if (mode == TrialWrongFeedback::ForceCorrect && frog->trialBehaviour()->trialState() == TrialState::Active)
        MakePlayerClickCorrect();
}

void FrogGameItemBehaviour::FadeAndMoveToInactive(Ref<SceneObject> item) {
    const Ref<FrogGame> frog = Frog();
    if (!frog || !item) return;
    frog->trialItemFactory()->SetTrialItemParent(item, false);
    frog->FadeItem(item, false, FADE_SECONDS, 0);
    // The sprites fade with the item; its word sits deeper, in the flower's middle, and fades alongside.
    if (const Ref<Label> word = item->GetComponentInChildren<Label>()) TweenAlpha(word, 0.0f, FADE_SECONDS);
}

Routine FrogGameItemBehaviour::HandleWrongAnswerAnimationRoutine(Ref<SceneObject> flower) {
    const Ref<FrogGame> frog = Frog();
    if (!frog) co_return;
    co_await frog->WrongFlowerAnimRoutine(flower);
    // The mode is read again once the animation is over. Only DisableAnswer goes on from here,
    // repeating the instruction if that is set and then letting the flowers be tapped.
    if (frog->trialBehaviour()->feedback.wrong != TrialWrongFeedback::DisableAnswer) co_return;
    if (frog->trialBehaviour()->feedback.repeatSoundAfterWrong) frog->PlayTrialInstruction(0, {}, false);
    frog->trialBehaviour()->SetTrialItemsClickable(true);
}

// The two unnamed times, which callers pass as a fade and a delay, have no effect: the flower is
// recoloured over MARK_SECONDS and not faded here.
void FrogGameItemBehaviour::DisableTrialItem(Ref<SceneObject> itemObject, float, float) {
    if (!itemObject) return;
    // Comes before the trial object is looked up, so an object without one stops taking clicks
    // too.
    SetCanClickItem(itemObject, false);
    const Ref<BaseTrialObject> trialObject = itemObject->GetComponent<BaseTrialObject>();
    if (!trialObject) return;
    trialObject->SetItemState(TrialItemState::DISABLED);
    MarkSelectedItem(trialObject);
}

void FrogGameItemBehaviour::MarkSelectedItem(Ref<BaseTrialObject> trialObject) {
    if (!trialObject || !trialObject->Item()) return;
    const Ref<FrogGame> frog = Frog();
    const BaseTrialBehaviour::Feedback& feedback = frog->trialBehaviour()->feedback;
    const Ref<SceneObject> center = trialObject->sceneObject->FindDescendant("Center");
    // With neither kind of trial feedback on, a distractor gets the same centre colour as a
    // target. The mark then shows what was chosen without telling whether it was right.
    if ((feedback.HasCorrectTrialFeedback() || feedback.HasWrongTrialFeedback()) && !trialObject->IsTarget()) {
        TweenColorOf(trialObject->sceneObject, wrongLeafColor, Ease::QuadOut);
        TweenColorOf(center, wrongCenterColor, Ease::Linear);
    } else {
        TweenColorOf(center, correctCenterColor, Ease::Linear);
    }
}

void FrogGameItemBehaviour::MakePlayerClickCorrect() {
    const Ref<FrogGame> frog = Frog();
    if (!frog || !frog->trialItemFactory()) return;
    const TrialObjects active = frog->trialItemFactory()->activeTrialObjects;
    // When nothing is in sight any more there is nothing to force, and the trial is left as it is,
    // without the error below.
    if (std::ranges::none_of(
            active, [](const Ref<BaseTrialObject>& item) { return item && item->sceneObject->ActiveInHierarchy(); }))
        return;
    // Only a target that is active in the scene and has an item counts, so one that was hidden
    // cannot keep the trial waiting.
    bool targetLeft = false;
    for (auto it = active.rbegin(); it != active.rend(); ++it) {
        const Ref<BaseTrialObject>& item = *it;
        if (!item || !item->sceneObject->ActiveInHierarchy() || !item->Item()) continue;
        if (item->IsTarget())
            targetLeft = true;
        else if (CanAutoDisableDistractor(item))
            DisableTrialItem(item->sceneObject, FADE_SECONDS, 0);
    }
    if (targetLeft) return ScheduleForceCorrectAfterWrong();
    // Reached when only distractors were in sight. Ending the trial keeps it from waiting for an
    // answer that can no longer be given.
    Log::Error("No correct answers left!");
    frog->trialBehaviour()->EndTrial();
}

void FrogGameItemBehaviour::ScheduleForceCorrectAfterWrong() {
    StartRoutine(ScheduleForceCorrectAfterWrongRoutine());
}

Routine FrogGameItemBehaviour::ScheduleForceCorrectAfterWrongRoutine() {
    const Ref<FrogGame> frog = Frog();
    co_await Seconds(GameSettings::generalSettings.defaultWaitAfterWrong);
    // An animation may outlast the fixed wait, so the forced answer also holds until it is done.
    // The game is checked again after each wait because it may be gone by then.
    while (frog && frog->trialBehaviour()->trialAnimPlaying)
        co_await NextFrame();
    // The trial may have ended during the waits, and an answer must not be forced on one that is
    // no longer active.
    if (frog && frog->trialBehaviour()->trialState() == TrialState::Active) AfterWrongAnswersFaded();
}

Routine FrogGameTrialBehaviour::StartTrialRoutine(float startDelay) {
    // The instruction plays only after the base start has run to its end, including the delay.
    co_await BaseTrialBehaviour::StartTrialRoutine(startDelay);
    if (const Ref<FrogGame> frog = GameModule::FindModule<FrogGame>()) frog->PlayTrialInstruction(0, {}, false);
}

Routine FrogGameTrialBehaviour::PlayTrialEndAnimationRoutine() {
    // The flowers are still used by the answer animations, so they are cleared only when none is
    // playing.
    while (trialAnimPlaying)
        co_await NextFrame();
    ClearFlowers();
    co_await NextFrame();
}

void FrogGameTrialBehaviour::ClearFlowers() {
    const Ref<FrogGame> frog = GameModule::FindModule<FrogGame>();
    if (!frog) return;
    // Empties the list for the next trial while the old flowers stay reachable in previousFlowers.
    // That holds one trial's flowers at a time: the set from the trial before is overwritten.
    frog->previousFlowers = std::exchange(frog->flowers, {});
    for (const Ref<SceneObject>& flower : frog->previousFlowers)
        if (flower) frog->trialItemFactory()->SetTrialItemParent(flower, false);
}

void FrogGameAvatar::Describe(Description<FrogGameAvatar>& d) {
    d.Field("itemBehaviour", &FrogGameAvatar::itemBehaviour);
}

void FrogGameAvatar::OnStart() {
    if (const Ref<BaseAvatar> avatar = sceneObject->GetComponent<BaseAvatar>()) animator = avatar->GetAnimator();
    if (animator) animator->SetBool(std::string("SmallReaction"), true);
}

void FrogGameAvatar::OnEnable() {
    // The component can be enabled many times; adding uniquely keeps it to one reaction for each
    // answer.
    if (itemBehaviour) itemBehaviour->Answered.AddUnique(this, &FrogGameAvatar::CharacterReaction);
}

void FrogGameAvatar::OnDisable() {
    // After the game has exited the listener is left in place, so that shutdown does not reach
    // into another component.
    if (itemBehaviour && !Game::Exited()) itemBehaviour->Answered.Remove(this, &FrogGameAvatar::CharacterReaction);
}

void FrogGameAvatar::CharacterReaction(bool answerCorrect) {
    // Answered may be raised before OnStart has found the animator, or on an avatar that has none.
    if (!animator) return;
    // A draw of 0 turns SmallReaction off for this answer and any other draw turns it on. It is
    // set before the trigger, so the animator has it when the reaction starts.
    animator->SetBool(std::string("SmallReaction"), Random::Range(0, 4) != 0);
    const std::string trigger = answerCorrect ? "Correct" : "Wrong";
    animator->ResetTrigger(trigger);
    animator->SetTrigger(trigger);
}

void FrogGameCinematic::Describe(Description<FrogGameCinematic>& d) {
    d.Field("burbBubbles", &FrogGameCinematic::burbBubbles);
    d.Field("cheering", &FrogGameCinematic::cheering);
}

void FrogGameCinematic::OnCreate() {
    // The game must sit on the same object; without it the end cinematic returns at once.
    module = sceneObject->GetComponent<FrogGame>();
}

// The waits add up to 6.3 seconds: 1.5 before the burp, 1 for it, three steps of 0.6, and 2 for
// the last leaps. endCinematicPlaying is true for all of that time.
Routine FrogGameCinematic::LevelEndCinematic() {
    if (!module) co_return;
    endCinematicPlaying = true;
    co_await Seconds(1.5);
    module->frogFrame = FrogGame::FrogFrames::EAT;
    if (burbBubbles) {
        burbBubbles->sceneObject->SetActive(true);
        burbBubbles->Play();
    }
    if (module->burb) SoundEngine::Instance()->Play(module->burb, 0.5f, 1);
    co_await Seconds(1);
    module->frogFrame = FrogGame::FrogFrames::IDLE;
    const Ref<Animator> avatarAnimator =
        module->character ? module->character->GetComponentInChildren<Animator>() : nullptr;
    module->PlayVictorySequence(true, avatarAnimator, "End", true);
    if (cheering) SoundEngine::Instance()->Play(cheering, 1, 1);
    module->frogHopping = true;
    module->hoppingGravity = 6.325f;
    // The frog hops on the spot for 0.6 seconds, then moves at 0.5 and at 1 for as long each, so
    // it gathers speed before the 2 set after the loop.
    for (const auto [speed, wait] : {std::pair{0.0f, 0.6f}, {0.5f, 0.6f}, {1.0f, 0.6f}}) {
        module->frogMoveDirection.x = speed;
        co_await Seconds(wait);
    }
    module->frogMoveDirection.x = 2;
    module->jumpSpeed = 6.5f;
    co_await Seconds(2);
    module->frogHopping = false;
    endCinematicPlaying = false;
}

Routine FrogGameCinematic::CreateCinematicSkipButton() {
    skipButton = Instantiate(SKIP_BUTTON_RESOURCE, FindLevelCanvas());
    if (!skipButton) co_return;
    if (const Ref<Button> button = skipButton->GetComponent<Button>())
        button->onClick.Add(this, &FrogGameCinematic::SkipClicked);
    // The button lasts as long as the start cinematic, so startCinematicPlaying must be true
    // before this routine starts or the button goes at once. A click destroys the button, which
    // ends the loop as well.
    while (skipButton && startCinematicPlaying)
        co_await NextFrame();
    if (skipButton) Destroy(skipButton);
}

void FrogGameCinematic::SkipClicked() {
    if (skipButton) Destroy(skipButton);
    StartRoutine(SkipCinematic());
}

Routine FrogGameCinematic::SkipCinematic() {
    startCinematicPlaying = false;
    // Routines that watch startCinematicPlaying get the rest of the frame to react before the
    // positions below are written.
    co_await EndOfFrame();
    if (module && module->character) {
        const Ref<Transform> holder = module->character->transform;
        holder->SetPosition({module->characterStartX, module->characterYInGame, holder->Position().z});
        holder->SetRotation(Math::Euler(module->characterRotationInGame));
        holder->SetLocalScale(module->characterScaleInGame);
        // A tween still running would carry the character away from its in-game place again on a
        // later frame.
        StopTweens(module->character);
    }
    const auto setY = [](const Ref<SceneObject>& object, float y) {
        // Only the height changes; x and z stay as they are, and an object that is not set is
        // passed over.
        if (!object) return;
        const Vec3 at = object->transform->Position();
        object->transform->SetPosition({at.x, y, at.z});
    };
    if (module) {
        setY(module->frontGround, module->frontGroundY);
        setY(module->bgGrass, module->bgGrassY);
        setY(module->frog, module->frogYInGame);
    }
    if (const Ref<AudioSource> audio = GetComponent<AudioSource>()) audio->Stop();
    // Called last, so the listener finds the scene in its in-game layout and the sound stopped.
    if (cinematicEndListener) cinematicEndListener();
}

Routine FrogGameCinematic::MusicFadeOut(float fadeTime) {
    const Ref<AudioSource> audio = GetComponent<AudioSource>();
    if (!audio) co_return;
    const float from = audio->volume;
    // A fade time of 0 skips the loop, so nothing is divided by zero. From a volume of 0.8 over 2
    // seconds, the volume after 0.5 seconds is 0.6.
    for (float elapsed = 0; elapsed < fadeTime; elapsed += Time::deltaTime) {
        audio->volume = Math::Lerp(from, 0.0f, elapsed / fadeTime);
        co_await NextFrame();
        // The audio source can be destroyed during the wait, so it is checked before the next
        // write.
        if (!audio) co_return;
    }
    // The loop ends without writing the final step, so silence is set here. The source itself is
    // not stopped.
    audio->volume = 0;
}

}

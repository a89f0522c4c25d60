/*
 * Runs the shooting stall: the opening curtains, the boards of each trial turning up, the tap, the
 * throw and the turn back down. A tap goes through ShootingRangeItemBehaviour, which takes the
 * board out of the trial and hands it to FadeAndResetBoard; that throws at the tapped board and
 * merely turns down others. Both classes share the factory's activeTrialObjects and the register
 * of running animations. An animation must be entered before it starts and struck off when it
 * ends, because the trial instruction, the level's release and the next GenerateTrial all depend
 * on an empty register.
 */
#include "ingame/games/shootingrange/ShootingRangeGame.h"

#include "adaptation/Trial.h"
#include "content/GameLevel.h"
#include "content/params/AdaptationParams.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "ingame/EventScheduler.h"
#include "ingame/games/shootingrange/ShootingRangeItems.h"
#include "ingame/games/shootingrange/ShootingRangeProps.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ingame/wisp/WispTarget.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"
#include "ui/layout/relative/RelativePositioner.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(ShootingRangeGame);
WENDRA_COMPONENT(ShootingRangeItemBehaviour);

namespace {

constexpr float CURTAIN_WAIT = 1;
constexpr float CURTAIN_SLIDE = 1;
/// Where an open curtain hangs: beside the stall's wall, behind the boards, after the wall in the order, so that it
/// can be painted into the stall's still picture. It covers nothing there.
constexpr float CURTAIN_OPEN_Z = 2.4f;
constexpr int CURTAIN_OPEN_ORDER = 2;
// With curtains this counts from the start of their slide, not its end: at 0.8 against a slide of
// 1, the instructions are due just before the curtains stop.
constexpr float INSTRUCTIONS_DELAY = 0.8f;
constexpr float BOARD_FADE_TIME = 0.6f;

/// An open curtain goes behind the stall's front, where it lies beside everything that moves.
void HangAside(const Ref<SceneObject>& curtain) {
    if (!curtain) return;
    const Vec3 at = curtain->transform->Position();
    curtain->transform->SetPosition({at.x, at.y, CURTAIN_OPEN_Z});
    if (const Ref<SpriteRenderer> cloth = curtain->GetComponent<SpriteRenderer>()) {
        cloth->sortingLayer = SortingLayer::Background;
        cloth->sortingOrder = CURTAIN_OPEN_ORDER;
    }
}

Ref<ShootingTrialObject> BoardOf(const Ref<SceneObject>& object) {
    return object ? object->GetComponent<ShootingTrialObject>() : Ref<ShootingTrialObject>();
}

}

void ShootingRangeGame::Describe(Description<ShootingRangeGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("shootingAvatar", &ShootingRangeGame::shootingAvatar);
    d.Field("curtains", &ShootingRangeGame::curtains);
    d.Field("inactiveCamera", &ShootingRangeGame::inactiveCamera);
}

std::shared_ptr<GameLevel> ShootingRangeGame::GetLevelForTesting() {
    const auto level = std::make_shared<GameLevel>("ShootingRangeGame");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    LevelSettings::AdaptationSettings& adaptation = level->adaptationSettings();
    adaptation.adaptation = AdaptationType::PseudoRandomAdaptation;
    adaptation.AddAdaptationParam(PseudoRandomAdaptationParams::itemOccurs, 2);
    adaptation.AddAdaptationParam(PseudoRandomAdaptationParams::increaseItemsNeededCount, 1);
    adaptation.itemCountMultiplier = 2;
    adaptation.trialCount = 16;
    adaptation.minItems = 3;
    adaptation.maxItems = 9;
    level->settings->rewardSettings.rewardType = static_cast<RewardType>(1);
    level->settings->rewardSettings.scoreMeterType = ScoreMeterType::NONE;
    level->contentRawData = {"A", "E", "I", "O", "U", "M", "S", "T"};
    ApplyFeedbackTestSettings(*level);
    return level;
}

// The hit event belongs to the ThrownObject class and not to one ball, so the game must leave it
// again in OnDisable, or hits would still reach a disabled game.
void ShootingRangeGame::OnEnable() {
    ThrownObject::OnItemHit().AddUnique(this, &ShootingRangeGame::HandleOnItemHit);
}

void ShootingRangeGame::OnDisable() {
    ThrownObject::OnItemHit().Remove(this, &ShootingRangeGame::HandleOnItemHit);
}

// Moves the sound into the game's own field and leaves null among the level's sounds.
// HandleOnItemHit plays it later, or stays silent when the level had none.
void ShootingRangeGame::StartGame() {
    // The right answer's sound belongs to the ball's hit, not to the tap.
    correct = std::exchange(levelSoundsForGame().correctItemSound, nullptr);
    StartRoutine(PlayStartingCinematics());
}

Routine ShootingRangeGame::PlayStartingCinematics() {
    if (!curtains.empty()) {
        if (inactiveCamera) inactiveCamera->SetEnabled(false);
        co_await Seconds(CURTAIN_WAIT);
        if (const Ref<SceneObject> holder = SceneObject::Find("Curtains"))
            if (const Ref<AudioSource> sound = holder->GetComponent<AudioSource>()) sound->Play();
        for (const Ref<SceneObject>& curtain : curtains) {
            if (!curtain) continue;
            const Vec3 at = curtain->transform->LocalPosition();
            // The callback holds its own reference to the curtain, since it runs after the loop
            // has moved on. The slides are not awaited, so the curtains move together and the
            // routine goes straight on to the instructions.
            TweenLocalPosition(curtain->transform, {0, at.y, at.z}, CURTAIN_SLIDE)
                .Ease(Ease::QuadInOut)
                .OnComplete([curtain] { HangAside(curtain); });
        }
    }
    PlayLevelInstructionsAndStartTrial(INSTRUCTIONS_DELAY);
}

// Creates the object's entry with its first animation and adds the name at once, so no entry is
// left without names. A name already listed is logged and not added again.
void ShootingRangeGame::MarkAnimationPlaying(Ref<SceneObject> object, const std::string& animationName) {
    auto entry = FindEntry(object);
    if (entry == runningAnimations.end()) entry = runningAnimations.insert(runningAnimations.end(), {object, {}});
    std::vector<std::string>& names = entry->second;
    if (std::ranges::find(names, animationName) != names.end())
        return Log::Error("Duplicate animation found: {} - {}", object->name, animationName);
    names.push_back(animationName);
}

// An entry goes with its last name, which makes an empty register mean that nothing is running.
// With a throw and a fade entered for one board, stopping the throw keeps the entry and stopping
// the fade removes it.
void ShootingRangeGame::MarkAnimationStopping(Ref<SceneObject> object, const std::string& animationName) {
    const auto entry = FindEntry(object);
    if (entry == runningAnimations.end() || std::ranges::find(entry->second, animationName) == entry->second.end())
        return Log::Error("Unable to find running animation: {} - {}", object ? object->name : "none", animationName);
    std::erase(entry->second, animationName);
    if (entry->second.empty()) runningAnimations.erase(entry);
}

bool ShootingRangeGame::IsAnimationPlaying(const Ref<SceneObject>& object, const std::string& animationName) const {
    const auto entry = FindEntry(object);
    return entry != runningAnimations.end() && std::ranges::find(entry->second, animationName) != entry->second.end();
}

// Called as a throw or a fade ends; while another entry remains it does nothing, so the last one
// to end frees the level.
void ShootingRangeGame::ClearAnimPlayingWhenIdle() {
    if (runningAnimations.empty()) SetLevelAnimPlaying(false);
}

// Refuses to start while a board is still turning or being thrown at, since the factory may give
// that same board out again. The number in the message counts boards, not animations, as the
// register has one entry per board.
std::optional<TrialItems> ShootingRangeGame::GenerateTrial() {
    if (!runningAnimations.empty())
        throw InvalidOperationException(
            fmt::format("There were {} animations running when tried to start a new trial!", runningAnimations.size()));
    SetTrialInstruction();
    const TrialObjects objects = trialItemFactory()->GenerateTrial(*activeTrial(), itemBehaviour()->ClickListener());
    TrialItems items;
    for (const Ref<BaseTrialObject>& object : objects)
        items.push_back(object->Item());
    for (const Ref<BaseTrialObject>& object : trialItemFactory()->activeTrialObjects) {
        const Ref<ShootingTrialObject> board = object.As<ShootingTrialObject>();
        if (!board) throw InvalidCastException("The boards of the shooting range must be ShootingTrialObjects");
        SetLevelAnimPlaying(true);
        // The entry is made before Rotate, so the done handler finds it however soon the turn
        // ends.
        MarkAnimationPlaying(board->sceneObject, ROTATING_ANIMATION_NAME);
        board->rotatingItem->AddRotationDoneHandler(
            [this](Ref<ShootingTrialObject> done) { HandleInitialTrialRotationFinishing(done); });
        board->rotatingItem->Rotate(RotatingItem::RotationPosition::VISIBLE);
    }
    return items;
}

void ShootingRangeGame::HandleInitialTrialRotationFinishing(Ref<ShootingTrialObject> trialObject) {
    StartRoutine(HandleInitialTrialRotationFinishingRoutine(trialObject));
}

// Each board that comes to stand strikes itself off, and only the one that empties the register
// goes on. With three boards the first two return early; the third waits a frame, has the
// instruction played and frees the level.
Routine ShootingRangeGame::HandleInitialTrialRotationFinishingRoutine(Ref<ShootingTrialObject> trialObject) {
    if (!trialObject || trialObject->rotatingItem->CurrentRotation() != RotatingItem::RotationPosition::VISIBLE)
        co_return;
    MarkAnimationStopping(trialObject->sceneObject, ROTATING_ANIMATION_NAME);
    if (!runningAnimations.empty()) co_return;
    co_await NextFrame();
    PlayTrialInstruction(0, {}, false);
    SetLevelAnimPlaying(false);
}

// Only the board in LastClickedTrialObject gets a throw, and that is set just while its tap is
// handled, so boards cleared at other times simply turn down. If a throw at it is already running,
// it turns down without a second one.
void ShootingRangeGame::FadeAndResetBoard(Ref<SceneObject> gameItem, float fadeTime, float waitTime) {
    const Ref<ShootingRangeItemBehaviour> behaviour = itemBehaviour().As<ShootingRangeItemBehaviour>();
    const Ref<BaseTrialObject> clicked = behaviour ? behaviour->LastClickedTrialObject : Ref<BaseTrialObject>();
    if (clicked && clicked->sceneObject == gameItem) {
        if (IsAnimationPlaying(gameItem, THROWING_ANIMATION_NAME)) {
            Log::Error("Didn't throw ball because running animations already contains the throwing animation. This "
                       "probably shouldn't happen.");
        } else {
            // Where the level gives no feedback on mistakes, a wrong board also counts as correct
            // for the throw, so the figure's aim does not reveal the mistake.
            const bool wasCorrect =
                !trialBehaviour()->feedback.HasWrongTrialFeedback() || (clicked->Item() && clicked->IsTarget());
            StartRoutine(ThrowRoutine(gameItem, wasCorrect, [this, gameItem, waitTime] {
                if (gameItem) FadeBoard(gameItem, waitTime);
            }));
            return;
        }
    }
    FadeBoard(gameItem, waitTime);
}

void ShootingRangeGame::Throw(Ref<SceneObject> target, bool wasCorrect, DefaultDelegate animListener) {
    StartRoutine(ThrowRoutine(target, wasCorrect, std::move(animListener)));
}

Routine ShootingRangeGame::ThrowRoutine(Ref<SceneObject> target, bool wasCorrect, DefaultDelegate animListener) {
    MarkAnimationPlaying(target, THROWING_ANIMATION_NAME);
    const Ref<WispTarget> aim = target->GetComponentInChildren<WispTarget>(Inactive::Include);
    const Ref<Transform> point = aim ? aim->transform : target->transform;
    if (shootingAvatar) co_await shootingAvatar->ThrowRoutine(point, wasCorrect);
    // The listener runs before the throw is struck off. When it starts a fade, that fade is
    // entered first, so the register does not fall empty between the two and free the level too
    // early.
    if (animListener) animListener();
    MarkAnimationStopping(target, THROWING_ANIMATION_NAME);
    // A throw may be the last of the board's animations to end, and then the level must not wait for ever.
    ClearAnimPlayingWhenIdle();
}

void ShootingRangeGame::FadeBoard(Ref<SceneObject> itemObject, float wait) {
    GameObjectExtensions::SetClickable(itemObject, false);
    const Ref<ShootingTrialObject> board = BoardOf(itemObject);
    if (!board || !board->rotatingItem) return;
    // A second request must not add another done handler or entry; the turn-down already under way
    // ends in ResetItemObject by itself.
    if (IsAnimationPlaying(itemObject, FADING_ANIMATION_NAME))
        return Log::Warning("Item {} already fading. Current rotation: {}", itemObject->name,
                            EnumName(board->rotatingItem->CurrentRotation()));
    board->rotatingItem->AddRotationDoneHandler(
        [this](Ref<ShootingTrialObject> done) { HandleTrialRotationFinishingAfterFading(done); });
    // Entered before the wait rather than when the turn begins, so the level also waits through
    // the delay and a further request during it is turned away.
    MarkAnimationPlaying(itemObject, FADING_ANIMATION_NAME);
    const Ref<RotatingItem> turning = board->rotatingItem;
    if (wait <= 0) {
        turning->Rotate(RotatingItem::RotationPosition::HIDDEN);
    } else {
        EventScheduler::Instance()->ScheduleWeakEvent(
            turning, [turning] { turning->Rotate(RotatingItem::RotationPosition::HIDDEN); }, wait);
    }
}

// The board goes back to the factory before the level may be freed, so a trial that follows finds
// the board reset and its entry gone.
void ShootingRangeGame::HandleTrialRotationFinishingAfterFading(Ref<ShootingTrialObject> trialObject) {
    if (!trialObject) return;
    MarkAnimationStopping(trialObject->sceneObject, FADING_ANIMATION_NAME);
    trialItemFactory()->ResetItemObject(trialObject);
    ClearAnimPlayingWhenIdle();
}

// The search starts at the parent of the object that was hit, so the collider must lie below the
// board in the hierarchy. A wrong board, or a level without feedback on correct trials, makes no
// sound here.
void ShootingRangeGame::HandleOnItemHit(Ref<SceneObject>, Ref<SceneObject> collidedObject) {
    const Ref<SceneObject> parent = collidedObject ? collidedObject->Parent() : Ref<SceneObject>();
    const Ref<ShootingTrialObject> board =
        parent ? parent->GetComponentInParent<ShootingTrialObject>() : Ref<ShootingTrialObject>();
    if (board && board->Item() && board->IsTarget() && trialBehaviour()->feedback.HasCorrectTrialFeedback() && correct)
        SoundEngine::Instance()->Play(correct, 1, 1);
}

Vec3 ShootingRangeGame::TextOffset(const Ref<SceneObject>& gameItem) const {
    const Ref<ShootingTrialObject> board = BoardOf(gameItem);
    if (!board || !board->text) return Vec3(0);
    return board->text->transform->Position() - gameItem->transform->Position();
}

// With the correct answer on show the boards stay twice as long: a delay of 1.5 gives 3 seconds.
Routine ShootingRangeGame::HideTrialItemsAfterDelay(bool showCorrect, float delay) {
    // Every board still standing turns down; none is thrown at, since no tap is being handled.
    co_await Seconds(showCorrect ? 2 * delay : delay);
    // The loop walks a copy, so it does not matter what a turn-down does to the live list. Boards
    // already fading are skipped, as each has its own turn-down under way.
    for (const Ref<BaseTrialObject>& object : TrialObjects(trialItemFactory()->activeTrialObjects))
        if (object && !IsAnimationPlaying(object->sceneObject, FADING_ANIMATION_NAME))
            FadeBoard(object->sceneObject, 0);
}

void ShootingRangeGame::DisableDistractors(float delay) {
    // DisableTrialItem erases the board from the live list, which would invalidate the iterators
    // if the loop ran over that list; hence the copy.
    const TrialObjects boards = trialItemFactory()->activeTrialObjects;
    for (auto board = boards.rbegin(); board != boards.rend(); ++board) {
        if (!*board || !(*board)->Item() || (*board)->IsTarget()) continue;
        itemBehaviour()->DisableTrialItem((*board)->sceneObject, BOARD_FADE_TIME, 0);
        FadeAndResetBoard((*board)->sceneObject, BOARD_FADE_TIME, delay);
    }
}

Routine ShootingRangeGame::PlayEndingAnimationRoutine() {
    if (levelWasSkipped()) co_return;
    const Ref<SceneObject> avatar = sceneAvatar();
    Ref<Animator> animator;
    if (avatar) {
        // The turn is not awaited, so the victory sequence starts while the figure is still
        // turning.
        TweenLocalRotation(avatar->transform, {0, 240, 0}, 1).Ease(Ease::QuartInOut);
        animator = avatar->GetComponentInChildren<Animator>(Inactive::Include);
        if (animator) animator->SetLayerWeight(1, 0);
    }
    PlayVictorySequence(true, animator, "Dance", true);
    co_await Seconds(2);
}

// Caps growth on each axis, at 1.25 for the whole figure and 1.4 for the head, by changing the
// caller's scaleMul in place. A scale with no part above 1 is left as it is.
bool ShootingRangeGame::OnAvatarScale(Vec3& scaleMul, AvatarBodyPart bodyPart) {
    const Ref<SceneObject> avatar = sceneAvatar();
    const Ref<RelativePositioner> positioner =
        avatar ? avatar->GetComponentInParent<RelativePositioner>() : Ref<RelativePositioner>();
    if (!positioner) return true;
    // A zero vector stands for a position not yet stored, so the first call remembers it before
    // this method moves the figure.
    if (glm::dot(initialAvatarPositionerValue, initialAvatarPositionerValue) <= 0)
        initialAvatarPositionerValue = Vec3(positioner->Position(), 0);
    if (glm::any(glm::greaterThan(scaleMul, Vec3(1)))) {
        if (bodyPart == AvatarBodyPart::Avatar) scaleMul = glm::min(scaleMul, Vec3(1.25f));
        if (bodyPart == AvatarBodyPart::Head) scaleMul = glm::min(scaleMul, Vec3(1.4f));
    }
    // The figure stands lower as it grows, so that it stays on the floor of the stall.
    positioner->SetPosition({positioner->Position().x, initialAvatarPositionerValue.y + (scaleMul.y - 1) * -0.2f});
    return true;
}

// Brings the figure back to the stored position over half a second. If OnAvatarScale has stored
// none, there is nowhere to return to and nothing moves.
void ShootingRangeGame::OnAvatarScaleFinished() {
    if (glm::dot(initialAvatarPositionerValue, initialAvatarPositionerValue) <= 0) return;
    const Ref<SceneObject> avatar = sceneAvatar();
    const Ref<RelativePositioner> positioner =
        avatar ? avatar->GetComponentInParent<RelativePositioner>() : Ref<RelativePositioner>();
    if (!positioner) return;
    const Vec2 target(initialAvatarPositionerValue);
    TweenValue(
        Ref<Object>(positioner), [positioner] { return positioner->Position(); },
        [positioner](Vec2 value) { positioner->SetPosition(value); }, target, 0.5f);
}

void ShootingRangeGame::TearDownGame() {
    StopAllTweens();
}

void ShootingRangeItemBehaviour::Describe(Description<ShootingRangeItemBehaviour>& d) {
    d.Base<BaseItemBehaviour>();
}

void ShootingRangeItemBehaviour::ItemClicked(const BaseEvent& e) {
    // Set only for the length of the base call, because FadeAndResetBoard reads it to tell the
    // tapped board from the others.
    LastClickedTrialObject = e.sender ? e.sender->GetComponent<BaseTrialObject>() : Ref<BaseTrialObject>();
    const bool wasTarget =
        LastClickedTrialObject && LastClickedTrialObject->Item() && LastClickedTrialObject->IsTarget();
    BaseItemBehaviour::ItemClicked(e);
    LastClickedTrialObject = nullptr;
    // The trial goes on only if right answers remain, boards are left, and the tap was right or
    // the level allows another try. Otherwise the level is blocked here, and the last throw or
    // turn-down to end frees it through ClearAnimPlayingWhenIdle.
    const bool goesOn = HasMoreCorrectAnswers() && !baseModule->trialItemFactory()->activeTrialObjects.empty() &&
                        (wasTarget || baseModule->trialBehaviour()->feedback.AllowClickingAfterWrong());
    if (!goesOn) baseModule->SetLevelAnimPlaying(true);
}

void ShootingRangeItemBehaviour::MarkSelectedItem(Ref<BaseTrialObject> trialObject) {
    BaseItemBehaviour::MarkSelectedItem(trialObject);
    if (trialObject) DisableTrialItem(trialObject->sceneObject, BOARD_FADE_TIME, 0);
}

void ShootingRangeItemBehaviour::DisableTrialItem(Ref<SceneObject> itemObject, float fadeTime, float delay) {
    // The board leaves the trial but stays where it stands, to be thrown at and to turn down; the game hands it back
    // to the factory once it lies flat.
    const Ref<ShootingRangeGame> game = Module();
    // A wrong tap may be marked and then disabled: the board leaves once, or it would be thrown at twice.
    if (game && (game->IsAnimationPlaying(itemObject, ShootingRangeGame::THROWING_ANIMATION_NAME) ||
                 game->IsAnimationPlaying(itemObject, ShootingRangeGame::FADING_ANIMATION_NAME)))
        return;
    // The board leaves the list before its throw or turn-down begins, so the test for remaining
    // boards in ItemClicked no longer counts it.
    if (const Ref<BaseTrialObject> object = itemObject->GetComponent<BaseTrialObject>()) {
        if (object->Item()) object->Item()->canClick = false;
        object->SetItemState(TrialItemState::DISABLED);
        std::erase(baseModule->trialItemFactory()->activeTrialObjects, object);
    }
    if (game) game->FadeAndResetBoard(itemObject, fadeTime, delay);
}

void ShootingRangeItemBehaviour::CorrectItemClicked(Ref<SceneObject> gameItem) {
    const Ref<ShootingRangeGame> game = Module();
    baseModule->CorrectClicked(gameItem, 1, {.highlightOffset = game ? game->TextOffset(gameItem) : Vec3(0)});
    HandleCorrectAnswer(gameItem);
}

void ShootingRangeItemBehaviour::WrongItemClicked(Ref<SceneObject> gameItem) {
    const Ref<ShootingRangeGame> game = Module();
    baseModule->WrongClicked(gameItem, {.highlightOffset = game ? game->TextOffset(gameItem) : Vec3(0)});
    HandleWrongAnswer(gameItem);
}

}

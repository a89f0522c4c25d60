/*
 * Directs a level of the ladder game, from its instructions through the ghost's answers to the
 * bell at the end. PlayGhostCinematics is the way in for ghost moves: it either responds to
 * ClickedItem or sends the ghost to the top, and keeps the level animation flag raised meanwhile.
 * The ending then hangs a bell above the ghost's floor and waits for BellClicked, by tap or by
 * timeout, before the victory sequence. ClickedItem, CurrentFloorId and bellRung carry the state
 * between these steps.
 */
#include "ingame/games/ladder/LadderGame.h"

#include "avatar/PlayerAvatar.h"
#include "content/GameLevel.h"
#include "content/params/AdaptationParams.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Description.h"
#include "ingame/games/ladder/Props.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame::laddergame {

WENDRA_COMPONENT(LadderGame);

void LadderGame::Describe(Description<LadderGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("ghost", &LadderGame::ghost);
    d.Field("trialResources", &LadderGame::trialResources);
    d.Field("floorsHolder", &LadderGame::floorsHolder);
    d.Field("floorTemplate", &LadderGame::floorTemplate);
    d.Field("bellTemplate", &LadderGame::bellTemplate);
    d.Field("bellSound", &LadderGame::bellSound);
    d.Field("cameraTrackingSpeed", &LadderGame::cameraTrackingSpeed);
    d.Field("correctAnimationTriggers", &LadderGame::correctAnimationTriggers);
    d.Field("wrongAnimationTriggers", &LadderGame::wrongAnimationTriggers);
    d.Field("mainCam", &LadderGame::mainCam);
}

std::shared_ptr<GameLevel> LadderGame::GetLevelForTesting() {
    const auto level = std::make_shared<GameLevel>("LadderGameModern");
    LevelSettings::AdaptationSettings& settings = level->adaptationSettings();
    settings.adaptation = AdaptationType::PseudoRandomAdaptation;
    settings.trialCount = 12;
    settings.minItems = 2;
    settings.maxItems = 8;
    settings.itemCountMultiplier = 1;
    settings.AddAdaptationParam(PseudoRandomAdaptationParams::itemOccurs, 3);
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    level->settings->rewardSettings.scoreMeterProgressType = ScoreMeterProgressType::CORRECT_AND_INCORRECT;
    // Uses maxItems, so it comes after the settings above.
    AddTestLetters(*level, settings.maxItems);
    ApplyFeedbackTestSettings(*level);
    return level;
}

void LadderGame::SetUpGame() {
    itemsOnLadders = GetModuleParam(ModuleParams::ClassicLadderGame, true);
    // Nothing here sets the flag back, and the ending leaves out the bell once it is raised.
    LevelTimeOutEvent().Add(this, [this] { timeRanOut = true; });
    InitializeGame();
}

// A missing avatar is only logged: avatarAnimator stays empty, PlayAvatarReaction does nothing,
// and the level starts all the same.
void LadderGame::StartGame() {
    if (playerAvatar()) avatarAnimator = playerAvatar()->GetAnimator();
    if (!avatarAnimator) Log::Warning("Avatar not found. Animations will not work.");
    PlayLevelInstructionsAndStartTrial(0.2f);
}

bool LadderGame::OnAvatarScale(Vec3& scaleMul, AvatarBodyPart bodyPart) {
    // The cap works on each axis alone, so (1.2, 2, 1) becomes (1.2, 1.5, 1). Other body parts
    // keep their scale.
    if (bodyPart == AvatarBodyPart::Avatar) scaleMul = glm::min(scaleMul, 1.5f);
    return true;
}

std::optional<Rect> LadderGame::CharacterOnScreen() const {
    if (!ghost) return std::nullopt;
    return GameObjectExtensions::GetScreenRect(ghost->sceneObject, *mainCam);
}

void LadderGame::PlayAvatarReaction(bool answerCorrect) {
    const std::vector<std::string>& triggers = answerCorrect ? correctAnimationTriggers : wrongAnimationTriggers;
    if (!avatarAnimator || triggers.empty()) return;
    const std::string& trigger = triggers[Random::Range(0, static_cast<int>(triggers.size()))];
    // Clears a trigger still pending from an earlier answer before setting it again.
    avatarAnimator->ResetTrigger(trigger);
    avatarAnimator->SetTrigger(trigger);
}

// The flag spans the whole move, because the trial and item behaviours wait for it to drop before
// they go on.
Routine LadderGame::PlayGhostCinematics(bool end) {
    SetLevelAnimPlaying(true);
    if (end) {
        // The top floor has to exist before the climb, which stops only at a floor marked as last.
        // If nothing was clicked, the ghost starts from where it stands.
        UpdateFloors(true);
        co_await ghost->ClimbTop(ClickedItem ? ClickedItem->transform->Position() : ghost->transform->Position());
        // Comes after ClimbTop has returned, since SetIsJumping is ignored while the excited
        // effects are on.
        ghost->SetIsJumping(true);
    } else {
        co_await RespondToAnswer();
    }
    SetLevelAnimPlaying(false);
}

// Needs ClickedItem to be set. A right answer with targets still to find moves nothing; the last
// one brings a climb. A wrong answer brings a fall if there is feedback for it, then a climb too
// unless the child may go on looking. Without such feedback a wrong answer climbs like a right
// one. An object without an item counts as wrong.
Routine LadderGame::RespondToAnswer() {
    // Read now: the object goes back to its pool while the ghost is on its way.
    const Vec3 place = ClickedItem->transform->Position();
    // Taken before the fall, so the decision after it rests on the moment of the click.
    const bool targetsLeft = itemBehaviour()->HasMoreCorrectAnswers();
    const BaseTrialBehaviour::Feedback& feedback = trialBehaviour()->feedback;

    if (ClickedItem->item && ClickedItem->item->IsTarget()) {
        if (targetsLeft) co_return;
    } else if (feedback.HasWrongTrialFeedback()) {
        co_await ghost->Fall(place);
        if (targetsLeft && feedback.AllowClickingAfterWrong()) co_return;
    }
    co_await ghost->Climb(place);
}

Routine LadderGame::PlayEndingAnimationRoutine() {
    constexpr float STEP = 0.2f;
    constexpr float PATIENCE = 3;
    // With NumberOfFloors at 10, the bell appears only from floor 8 up.
    if (timeRanOut || CurrentFloorId < NumberOfFloors - 2) co_return;

    CreateBell();
    // Looks every 0.2 seconds whether the bell was rung, and rings it itself after about three
    // seconds, or after the first step for the test robot. BellClicked sets bellRung, which ends
    // the loop.
    for (float waited = STEP; !bellRung; waited += STEP) {
        co_await Seconds(STEP);
        if (waited > PATIENCE || Tolvani::TolvaniInstance()->testRobotActive()) BellClicked();
    }
    PlayVictorySequence(true, avatarAnimator, "Dance", true);
    co_await Seconds(3);
}

void LadderGame::CreateBell() {
    constexpr Vec3 ABOVE_FLOOR{0, 0.85f * Floor::logicalHeight, 0};
    bell = Clone(bellTemplate);
    // The current floor must exist here, as its position is read without a check.
    bell->transform->SetPosition(GetFloor(CurrentFloorId)->transform->Position() + ABOVE_FLOOR);
    EventDispatcher::AddEventListener<MouseClickedEvent>(bell, this, &LadderGame::BellClicked);
    GameObjectExtensions::StartPulseAnimation(bell);
    ghost->eyes->StareAt(bell);
}

void LadderGame::BellClicked() {
    // A tap and the timeout can both arrive; only the first one rings.
    if (std::exchange(bellRung, true)) return;
    ghost->SetIsJumping(false);
    // Not waited for, so the bell sounds while the ghost walks. On the last floor it goes to the
    // bell's own x.
    if (ghost->GhostIdle()) StartRoutine(ghost->MoveTo(bell->transform->Position()));
    GameObjectExtensions::StopPulseAnimation(bell);
    GameObjectExtensions::SetClickable(bell, false);
    bell->GetOrAddComponent<BellRocker>()->SetEnabled(true);
    SoundEngine::Instance()->Play(bellSound);
}

}

#include "ingame/games/balloon/BalloonGame.h"

#include "avatar/PlayerAvatar.h"
#include "content/GameLevel.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "ingame/games/balloon/Balloon.h"
#include "ingame/games/balloon/BalloonGameCinematic.h"
#include "ingame/games/balloon/BirdScript.h"
#include "ingame/items/ItemTextResizer.h"
#include "ingame/items/factories/PositioningItemFactory.h"
#include "shell/LaunchConfig.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"

#include <algorithm>

namespace WendraGame {

namespace balloongame {

namespace {

constexpr float INSTRUCTIONS_DELAY = 0.2f;
constexpr int DEFAULT_BALLOON_COUNT = 10;
constexpr float PUSH = 10;
constexpr float BLAST_REACH_SQUARED = 0.36f;
constexpr Color WRONG_COLOR{1, 0, 0, 1};
constexpr Color RIGHT_COLOR{0, 1, 0, 1};

}

WENDRA_COMPONENT(BalloonGame);
WENDRA_COMPONENT(BalloonGameItemBehaviour);
WENDRA_COMPONENT(BalloonGameTrialBehaviour);

void BalloonGame::Describe(Description<BalloonGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("aidingBird", &BalloonGame::aidingBird);
    d.Field("characterHanger", &BalloonGame::characterHanger);
    d.Field("groundLevelTarget", &BalloonGame::groundLevelTarget);
    d.Field("minBalloonDistance", &BalloonGame::minBalloonDistance);
    d.Field("maxBalloonDistance", &BalloonGame::maxBalloonDistance);
    d.Field("characterAnchor", &BalloonGame::characterAnchor);
    d.Field("cinematic", &BalloonGame::cinematic);
    d.Field("popEffect", &BalloonGame::popEffect);
    d.Field("balloonPop", &BalloonGame::balloonPop);
    d.Field("boingSound", &BalloonGame::boingSound);
    d.Field("showStartCinematic", &BalloonGame::showStartCinematic);
}

void BalloonGame::StartLevel() {
    BaseTrialGame::StartLevel();
    requireMinimumItemCount = GetModuleParam(ModuleParams::RequireMinimumItemCount, requireMinimumItemCount);
    regenerateBalloons = GetModuleParam(ModuleParams::RegenerateBalloons, regenerateBalloons);
    minimumTrialEndingDelay = GetModuleParam(ModuleParams::MinimumTrialEndingDelay, minimumTrialEndingDelay);
}

void BalloonGame::OnStart() {
    BaseTrialGame::OnStart();
    const int count = BalloonsAtStart();
    hangerHeight = characterHanger->Position().y;
    if (!regenerateBalloons) movementPerBalloon = (groundLevelTarget->Position().y - hangerHeight) / float(count);
    SetupBalloons(count);
    playerAvatar()->GetAnimator()->SetBool("Hanging", true);

    if (showStartCinematic && cinematic) {
        cinematic->ShowStartCinematic([this] { PlayLevelInstructionsAndStartTrial(INSTRUCTIONS_DELAY); });
    } else {
        aidingBird->CinematicStateChange();
        aidingBird->StopAllRoutines();
        PlayLevelInstructionsAndStartTrial(INSTRUCTIONS_DELAY);
    }
}

void BalloonGame::OnUpdate() {
    BaseTrialGame::OnUpdate();
    Vec3 position = characterHanger->Position();
    position.y = Math::SmoothDamp(position.y, hangerHeight, characterHangerSpeed, 0.2f, Time::deltaTime);
    characterHanger->SetPosition(position);
}

int BalloonGame::BalloonsAtStart() const {
    const auto& items = levelSettings().adaptationSettings;
    if (regenerateBalloons) {
        const int wanted = items.maxItems * items.itemCountMultiplier;
        const int limit = levelSettings().moduleSettings.maxItemsOnScreen;
        if (wanted > limit) Log::Warning("BalloonGame can only show {} balloons, limiting from {}", limit, wanted);
        return std::min(wanted, limit);
    }
    int count = trialCountBehaviour->GetTrialsLeft(true);
    if (count < 1) count = items.trialCount;
    if (count < 1) count = DEFAULT_BALLOON_COUNT;
    if (requireMinimumItemCount) count += items.minItems - 1;
    return items.maximumTrialCount > 0 ? std::min(count, items.maximumTrialCount) : count;
}

void BalloonGame::SetupBalloons(int count) {
    trialItemFactory.As<SpriteItemFactory>()->lastLayout = LayoutParameter{.customLayout = true};
    const float viewWidth = 2 * Camera::Main()->orthographicSize * Camera::Main()->Aspect();
    rows = BalloonRows::CalculateBalloonRowStructure(count, {minBalloonDistance, maxBalloonDistance, viewWidth});
    for (int row = static_cast<int>(rows.counts.size()) - 1; row >= 0; --row) {
        const float halfStep = std::asin(rows.radius / rows.GetBalloonDistanceForRow(row));
        for (int i = 0; i < rows.counts[row]; ++i)
            CreateBalloon(row, float(2 * i - (rows.counts[row] - 1)) * halfStep);
    }
}

Ref<SceneObject> BalloonGame::CreateBalloon(int row, float angle) {
    const Ref<BaseTrialObject> trialObject = trialItemFactory->CreateItem(nullptr);
    const Ref<SceneObject> balloon = balloons.emplace_back(trialObject->sceneObject);
    EventDispatcher::AddEventListener<MouseClickedEvent>(balloon, &*itemBehaviour, &BaseItemBehaviour::ItemClicked);
    trialItemFactory->ResetItemObject(trialObject);

    const Vec3 direction{std::sin(angle), std::cos(angle), 0};
    balloon->transform->SetPosition(characterAnchor->transform->Position() +
                                    direction * rows.GetBalloonDistanceForRow(row));
    balloon->GetComponent<Balloon>()->SetScale(rows.radius / balloon->GetComponent<CircleCollider2D>()->radius);
    characterAnchor->AttachBalloon(balloon);
    return balloon;
}

Vec2 BalloonGame::FromAnchor(Ref<SceneObject> balloon) const {
    return balloon->transform->Position() - characterAnchor->transform->Position();
}

void BalloonGame::GenerateNewBalloon() {
    // By row, the angles of its balloons from the vertical.
    std::vector<std::vector<float>> angles(rows.counts.size());
    const int top = static_cast<int>(angles.size()) - 1;
    for (const Ref<SceneObject>& balloon : balloons) {
        const Vec2 offset = FromAnchor(balloon);
        const float row = (glm::length(offset) - rows.GetBalloonDistanceForRow(0)) / (2 * rows.radius);
        angles[std::clamp(static_cast<int>(std::round(row)), 0, top)].push_back(std::atan2(offset.x, offset.y));
    }
    int row = top;
    while (row > 0 && std::ssize(angles[row]) >= rows.counts[row])
        --row;

    float angle = 0;
    if (!angles[row].empty()) {
        const float step = 2 * std::asin(rows.radius / rows.GetBalloonDistanceForRow(row));
        const auto [leftmost, rightmost] = std::ranges::minmax(angles[row]);
        angle = Random::Range(0.f, 1.f) > 0.5f ? leftmost - step : rightmost + step;
    }
    const auto balloon = CreateBalloon(row, angle)->GetComponent<Balloon>();
    balloon->Inflate(0.1f, balloon->Scale(), 0.75f);
}

void BalloonGame::DestroyBalloon(Ref<SceneObject> balloon, bool blast) {
    const Vec3 position = balloon->transform->Position();
    std::erase(balloons, balloon);
    characterAnchor->RemoveBalloon(balloon);
    Destroy(Clone(popEffect, position, balloon->transform->Rotation()), 1);
    SoundEngine::Instance()->Play(balloonPop);
    trialItemFactory.As<ItemFactory>()->RemoveItemObject(balloon->GetComponent<BaseTrialObject>());
    Destroy(balloon);
    if (!blast) return;
    for (const Ref<SceneObject>& other : balloons) {
        const Vec2 offset = other->transform->Position() - position;
        const float share = 1 - glm::dot(offset, offset) / BLAST_REACH_SQUARED;
        if (share > 0 && share < 1) other->GetComponent<RigidBody2D>()->AddForce(glm::normalize(offset) * PUSH * share);
    }
}

void BalloonGame::PlayLevelInstructionsAndStartTrial(float delay) {
    aidingBird->SetFlying(true);
    BaseTrialGame::PlayLevelInstructionsAndStartTrial(delay);
}

std::optional<TrialItems> BalloonGame::GenerateTrial() {
    SetTrialInstruction();
    TrialItems& items = activeTrial->items;
    // The classic bunch thins out from the top; and in either kind, items that find no balloon must be distractors.
    if (!regenerateBalloons || items.size() > balloons.size())
        std::ranges::stable_partition(items, [](const TrialItemPtr& item) { return item->IsTarget(); });
    std::ranges::sort(balloons, std::greater(),
                      [this](const Ref<SceneObject>& balloon) { return glm::length(FromAnchor(balloon)); });
    if (balloons.empty())
        Log::Error("Balloongame has 0 balloons left, and we're still trying to start a new trial. The level should "
                   "already have ended.");

    std::vector<Ref<Label>> labels;
    for (size_t i = 0; i < std::min(balloons.size(), items.size()); ++i) {
        const auto trialObject = balloons[i]->GetComponent<BaseTrialObject>();
        trialObject->SetItem(items[i]);
        ItemFactory::SetText(balloons[i], items[i]->RichText(), activeTrial->overrideFont);
        trialItemFactory.As<ItemFactory>()->SetTrialItemEnabled(trialObject, true);
        balloons[i]->name = items[i]->name;
        labels.push_back(trialObject->text);
    }
    ItemTextResizer::NormalizeRichTextSize(labels, true);
    PlayTrialInstruction();
    return items;
}

void BalloonGame::ClickCinematic(Ref<SceneObject> balloon, bool counts) {
    StartRoutine(ClickCinematicRoutine(balloon, counts));
}

Routine BalloonGame::ClickCinematicRoutine(Ref<SceneObject> balloon, bool counts) {
    const bool withBird = !activeTrial->isMultipleChoice;
    trialItemFactory->SetTrialItemParent(balloon, false);
    if (counts) std::erase(balloons, balloon);
    if (withBird) SetLevelAnimPlaying(true);
    co_await NextFrame();

    if (withBird && minimumTrialEndingDelay > aidingBird->dashTime)
        co_await Seconds(minimumTrialEndingDelay - aidingBird->dashTime);
    const auto look = balloon->GetComponent<Balloon>();
    if (!counts) look->StartRoutine(look->Flash(WRONG_COLOR, withBird ? aidingBird->dashTime : 0.75f));
    if (counts && regenerateBalloons && !levelEnded()) GenerateNewBalloon();

    if (withBird && counts) {
        aidingBird->Dash(balloon, true, [this](Ref<SceneObject> hit, Vec2) { CorrectItemAnim(hit); }, 0);
    } else if (withBird) {
        aidingBird->Dash(balloon, false, std::bind_front(&BalloonGame::WrongItemAnim, this), 0);
    } else if (counts) {
        CorrectItemAnim(balloon);
    } else {
        playerAvatar()->GetAnimator()->SetTrigger("Wrong");
        co_await SetClickableAfterWrong(1);
    }
}

void BalloonGame::CorrectItemAnim(Ref<SceneObject> balloon) {
    DestroyBalloon(balloon, true);
    playerAvatar()->GetAnimator()->SetTrigger("Correct");
    hangerHeight += movementPerBalloon;
    SetLevelAnimPlaying(false);
}

void BalloonGame::WrongItemAnim(Ref<SceneObject> balloon, Vec2 direction) {
    StartRoutine(aidingBird->WrongAnswerAnimation());
    SoundEngine::Instance()->Play(boingSound);
    StartRoutine(balloon->GetComponent<Balloon>()->BalloonDownScaling());
    playerAvatar()->GetAnimator()->SetTrigger("Wrong");
    balloon->GetComponent<RigidBody2D>()->AddForce(direction * PUSH);
    const bool waitsForBird = trialBehaviour->feedback.wrong == TrialWrongFeedback::ForceCorrect;
    StartRoutine(SetClickableAfterWrong(waitsForBird ? aidingBird->dazedAfterWrong : 0));
}

Routine BalloonGame::SetClickableAfterWrong(float delay) {
    if (delay > 0) co_await Seconds(delay);
    if (afterWrongAnwerAnimations) afterWrongAnwerAnimations();
}

void BalloonGame::CheckToEndLevel() {
    BaseTrialGame::CheckToEndLevel();
    if (!regenerateBalloons && !levelEnded() && balloons.empty()) EndLevel();
}

Routine BalloonGame::PlayEndingAnimationRoutine() {
    while (levelAnimPlaying())
        co_await NextFrame();
    SetLevelAnimPlaying(true);
    if (levelWasSkipped || !cinematic) co_return;
    if (balloons.empty())
        co_await cinematic->LevelEndCinematic();
    else
        co_await cinematic->LevelEndCinematicWithBirdFlock(std::bind_front(&BalloonGame::BalloonHitHandler, this));
}

void BalloonGame::BalloonHitHandler(Ref<SceneObject> balloon, Vec2 direction) {
    if (balloons.size() <= 1) return LastItemAnim(balloon, direction);
    hangerHeight += (groundLevelTarget->Position().y - hangerHeight) / float(balloons.size());
    DestroyBalloon(balloon, false);
}

void BalloonGame::LastItemAnim(Ref<SceneObject> balloon, Vec2) {
    DestroyBalloon(balloon, false);
    hangerHeight = groundLevelTarget->Position().y;
}

bool BalloonGame::OnAvatarScale(Vec3& scaleMul, AvatarBodyPart bodyPart) {
    if (bodyPart == AvatarBodyPart::Avatar) scaleMul = glm::min(scaleMul, Vec3(1.25f));
    return true;
}

std::shared_ptr<GameLevel> BalloonGame::GetLevelForTesting() {
    const auto level = std::make_shared<GameLevel>(
        LaunchConfig::Instance().gameID == GameID::Pimora ? "BalloonGame" : "BalloonGameContinuous");
    auto& items = level->adaptationSettings();
    items.adaptation = AdaptationType::PseudoRandomAdaptation;
    items.minItems = 1;
    items.maxItems = items.trialCount = 3;
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    level->AddTestItems(items.maxItems);
    ApplyFeedbackTestSettings(*level);
    return level;
}

void BalloonGameItemBehaviour::OnStart() {
    scheduleEvents = false;
    baseModule.As<BalloonGame>()->afterWrongAnwerAnimations = [this] { AfterWrongAnswer(); };
}

void BalloonGameItemBehaviour::AfterWrongAnswer() {
    baseModule->SetLevelAnimPlaying(false);
    if (baseModule->trialBehaviour->feedback.AllowClickingAfterWrong()) AfterWrongAnswersFaded();
}

void BalloonGameItemBehaviour::CorrectItemClicked(Ref<SceneObject> gameItem) {
    baseModule.As<BalloonGame>()->ClickCinematic(gameItem, true);
    BaseItemBehaviour::CorrectItemClicked(gameItem);
}

void BalloonGameItemBehaviour::WrongItemClicked(Ref<SceneObject> gameItem) {
    baseModule.As<BalloonGame>()->ClickCinematic(gameItem,
                                                 !baseModule->trialBehaviour->feedback.HasWrongTrialFeedback());
    BaseItemBehaviour::WrongItemClicked(gameItem);
}

void BalloonGameItemBehaviour::MarkSelectedItem(Ref<BaseTrialObject> trialObject) {
    if (!trialObject || !trialObject->Item()) return;
    if (trialObject->IsTarget())
        trialObject->GetComponent<Balloon>()->ChangeColors(RIGHT_COLOR);
    else
        baseModule->trialItemFactory->ResetItemObject(trialObject);
}

Routine BalloonGameTrialBehaviour::PlayTrialEndAnimationRoutine() {
    // The answer stays readable until the bird has reached it.
    while (trialAnimPlaying || baseModule->levelAnimPlaying())
        co_await NextFrame();
    baseModule->trialItemFactory->ResetTrialItems();
}

}

}

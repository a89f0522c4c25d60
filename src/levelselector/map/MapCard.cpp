#include "levelselector/map/MapCard.h"

#include "avatar/TimedAvatarScaler.h"
#include "core/run/Game.h"
#include "economy/AdventureMapCards.h"
#include "economy/cards/Card.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/base/Log.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Description.h"
#include "engine/text/CanvasLabel.h"
#include "levelselector/map/MapLevelCreator.h"
#include "levelselector/map/MapScreen.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

WENDRA_COMPONENT(MapCard);
WENDRA_COMPONENT(AvatarScalerCardBehaviour);
WENDRA_COMPONENT(FireworksCardBehaviour);
WENDRA_COMPONENT(InstantLevelCardBehaviour);

void MapCard::Describe(Description<MapCard>& d) {
    d.Field("cardPicture", &MapCard::cardPicture);
    d.Field("cardTitle", &MapCard::cardTitle);
    d.Field("cardDescription", &MapCard::cardDescription);
    d.Field("alpha", &MapCard::alpha);
}

void MapCard::OnCreate() {
    canvasGroup = GetComponent<CanvasGroup>();
    animation = GetComponent<AnimationPlayer>();
}

void MapCard::OnUpdate() {
    if (canvasGroup) canvasGroup->alpha = alpha;
}

void MapCard::SetCard(Ref<WendraGame::Card> value) {
    if (cardPicture) cardPicture->sprite = value ? value->GetPictureOrOverride() : nullptr;
    if (cardTitle) cardTitle->text = value ? value->TranslatedTitle() : "";
    if (cardDescription) cardDescription->text = value ? value->TranslatedDescription() : "";
    card = std::move(value);
}

void MapCard::ResetMapCard() {
    transform->SetLocalRotation(Math::NO_ROTATION);
    transform->SetLocalScale(Vec3(1));
    alpha = 1;
}

Routine MapCard::PlayCard() {
    ResetMapCard();
    if (animation) {
        animation->Rewind();
        animation->Play();
        while (animation && animation->IsPlaying())
            co_await NextFrame();
    }
    co_await UseCard(0);
    if (animation) animation->Stop();
    ResetMapCard();
    sceneObject->SetActive(false);
}

Routine MapCard::UseCard(float delay) {
    if (delay > 0) co_await Seconds(delay);
    if (!card) co_return;
    card->Use();
    if (!card) co_return;
    const auto behaviour = dynamic_cast<BaseMapCardBehaviour*>(card->CardBehaviour().Get());
    if (behaviour && behaviour->AfterUseDelay() > 0) co_await Seconds(behaviour->AfterUseDelay());
}

void BaseMapCardBehaviour::Describe(Description<BaseMapCardBehaviour>& d) {
    d.Field("keepInputsDisabled", &BaseMapCardBehaviour::keepInputsDisabled);
}

Ref<MapScreen> BaseMapCardBehaviour::MapScreenModule() {
    if (!mapScreen) mapScreen = MapScreen::Instance() ? MapScreen::Instance() : FindComponent<MapScreen>();
    return mapScreen;
}

void AvatarScalerCardBehaviour::Describe(Description<AvatarScalerCardBehaviour>& d) {
    d.Base<BaseMapCardBehaviour>();
    d.Field("targetScaleMul", &AvatarScalerCardBehaviour::targetScaleMul);
    d.Field("durationInMinutes", &AvatarScalerCardBehaviour::durationInMinutes);
    d.Field("transitionDuration", &AvatarScalerCardBehaviour::transitionDuration);
    d.Field("targetBodyPart", &AvatarScalerCardBehaviour::targetBodyPart);
}

bool AvatarScalerCardBehaviour::CanUse() {
    return !TimedAvatarScaler::Find();
}

bool AvatarScalerCardBehaviour::Use() {
    if (!CanUse()) return false;
    const Ref<TimedAvatarScaler> scaler = Game::Instance()->sceneObject->AddComponent<TimedAvatarScaler>();
    scaler->StartScaler(targetScaleMul, durationInMinutes, targetBodyPart, transitionDuration, false);
    return true;
}

void FireworksCardBehaviour::Describe(Description<FireworksCardBehaviour>& d) {
    d.Base<BaseMapCardBehaviour>();
    d.Field("fireworksPrefab", &FireworksCardBehaviour::fireworksPrefab);
}

bool FireworksCardBehaviour::Use() {
    // The card played is a copy kept inactive under the spinning panel, which is hidden or destroyed as soon as the
    // card has been used; the wait for the show runs on the game object, which stays.
    Game::Instance()->StartRoutine([show = fireworksPrefab]() -> Routine {
        co_await NextFrame();
        if (show) Clone(show)->SetActive(true);
    });
    return true;
}

void InstantLevelCardBehaviour::Describe(Description<InstantLevelCardBehaviour>& d) {
    d.Base<BaseMapCardBehaviour>();
    d.Field("appearingEffectPrefab", &InstantLevelCardBehaviour::appearingEffectPrefab);
    d.Field("levelIds", &InstantLevelCardBehaviour::levelIds);
}

Ref<MapLevelBatch> InstantLevelCardBehaviour::GetLastLevel() {
    const Ref<MapScreen> screen = MapScreenModule();
    return screen && screen->levelCreator ? screen->levelCreator->LastLevel() : nullptr;
}

bool InstantLevelCardBehaviour::CanUse() {
    if (adventureMapShop) {
        const Ref<WendraGame::Card> card = GetComponent<WendraGame::Card>();
        return card && card->prefabID == AdventureMapCards::SHOP_CARD_ID;
    }
    return !DoLevelsAlreadyExist(nullptr);
}

bool InstantLevelCardBehaviour::DoLevelsAlreadyExist(std::vector<bool>* foundLevel) {
    std::vector<std::string> names;
    if (const Ref<MapLevelBatch> last = GetLastLevel()) {
        for (const Ref<MapPawn>& pawn : last->levels->Pawns())
            if (pawn) names.push_back(pawn->sceneObject->name);
    } else if (const Shared<Player>& player = PlayerHandler::CurrentPlayer()) {
        const auto records =
            player->progress()->GetSetting<std::vector<MapLevelProgress>>(ProgressID::mapScreenProgress);
        if (!records.empty() && records.back().levelPawns)
            for (const MapLevelProgress::Pawn& pawn : *records.back().levelPawns)
                names.push_back(pawn.id);
    }
    size_t count = 0;
    for (const std::string& name : names) {
        if (count >= levelIds.size()) break;
        const auto found = std::ranges::find(levelIds, name);
        if (found == levelIds.end()) continue;
        if (foundLevel) (*foundLevel)[found - levelIds.begin()] = true;
        ++count;
    }
    return count >= levelIds.size();
}

bool InstantLevelCardBehaviour::Use() {
    if (adventureMapShop) {
        const Ref<WendraGame::Card> card = GetComponent<WendraGame::Card>();
        if (!card || card->prefabID != AdventureMapCards::SHOP_CARD_ID) return false;
        adventureMapShop(*card);
        card->NotifyUsingEnded();
        return true;
    }
    Log::Info("Using Instant Level Card!");
    return PlayCard();
}

bool InstantLevelCardBehaviour::PlayCard() {
    std::vector<bool> found(levelIds.size(), false);
    if (DoLevelsAlreadyExist(&found)) return false;
    std::vector<Ref<MapPawn>> made;
    const Ref<MapLevelBatch> batch = GetLastLevel();
    if (!batch) {
        Log::Error("Couldn't find the levels from the MapScreen module!");
    } else {
        for (size_t i = 0; i < levelIds.size(); ++i) {
            if (found[i]) continue;
            if (const Ref<MapPawn> pawn = CreateLevelPawn(*batch, levelIds[i]))
                made.push_back(pawn);
            else
                Log::Warning("Unable to create pawn \"{}\"!", levelIds[i]);
        }
        if (!made.empty()) StartRoutine(PositionLevelPawn(batch, made));
    }
    if (GetCard()) GetCard()->NotifyUsingEnded();
    return !made.empty();
}

Ref<MapPawn> InstantLevelCardBehaviour::CreateLevelPawn(MapLevelBatch& levelBatch, const std::string& levelId) {
    const std::vector<Ref<MapPawn>> pawns = levelBatch.AddLevels(std::vector{levelId});
    return pawns.empty() ? nullptr : pawns.front();
}

Routine InstantLevelCardBehaviour::PositionLevelPawn(Ref<MapLevelBatch> levelBatch,
                                                     std::vector<Ref<MapPawn>> newPawns) {
    for (const Ref<MapPawn>& pawn : newPawns)
        pawn->SetAlpha(0);
    StartRoutine(levelBatch->levels->FadeInOnly(newPawns, 1));
    for (const Ref<MapPawn>& pawn : newPawns) {
        if (!appearingEffectPrefab) break;
        const Ref<ParticleSystem> effect = Clone(appearingEffectPrefab);
        effect->sceneObject->SetActive(false);
        const Ref<MapPawnBounds> bounds = pawn->PawnBounds();
        effect->transform->SetPosition(bounds ? bounds->WorldBounds().center : pawn->transform->Position());
        effect->sceneObject->SetActive(true);
        effect->Play();
        Destroy(effect->sceneObject, 2.5);
    }
    co_await Seconds(2);
}

}

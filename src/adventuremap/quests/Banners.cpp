#include "adventuremap/quests/Banners.h"

#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/MapDecoration.h"
#include "core/sound/SoundEngine.h"
#include "core/text/Language.h"
#include "economy/inventory/InventoryActivator.h"
#include "engine/base/Log.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/CanvasLabel.h"
#include "engine/tween/Tween.h"
#include "ingame/EventScheduler.h"
#include "shell/Tolvani.h"
#include "ui/input/GInput.h"
#include "ui/input/GUIHandler.h"

namespace WendraGame {

WENDRA_COMPONENT(AnimatedBannerPopup);
WENDRA_COMPONENT(QuestCompletionBanner);
WENDRA_COMPONENT(PetBannerPopup);
WENDRA_COMPONENT(CollectibleCompletionBanner);

void AnimatedBannerPopup::Describe(Description<AnimatedBannerPopup>& d) {
    d.Field("fanfareSound", &AnimatedBannerPopup::fanfareSound);
    d.Field("particles", &AnimatedBannerPopup::particles);
    d.Field("contents", &AnimatedBannerPopup::contents);
    d.Field("tweenDuration", &AnimatedBannerPopup::tweenDuration);
    d.Operation("Close", &AnimatedBannerPopup::Close);
}

void AnimatedBannerPopup::OnCreate() {
    if (contents) contentPivot = contents->Pivot();
    GInput::OnEscapePressedEvent.Add(this, &AnimatedBannerPopup::OnEscapePressed);
}

void AnimatedBannerPopup::OnDestroy() {
    if (contents) StopTweens(contents);
    if (const Ref<CanvasGroup> group = GetComponent<CanvasGroup>()) StopTweens(group);
    GInput::OnEscapePressedEvent.Remove(this);
    // A banner destroyed while open gives the buttons back.
    ReleaseButtons();
}

bool AnimatedBannerPopup::OnEscapePressed() {
    if (!canClose) return false;
    Close();
    return true;
}

void AnimatedBannerPopup::Open(float bannerDelay) {
    if (bannerDelay > 0)
        EventScheduler::Instance()->ScheduleWeakEvent(this, [this] { OpenBanner(); }, bannerDelay);
    else
        OpenBanner();
}

void AnimatedBannerPopup::ReleaseButtons() {
    if (!holdsButtons) return;
    holdsButtons = false;
    GUIHandler::SetDisabledUIObjects(false);
}

void AnimatedBannerPopup::OpenBanner() {
    canClose = false;
    sceneObject->SetActive(true);
    if (particles) particles->Play();
    // Opening an open banner again raises no second reason.
    if (!holdsButtons) {
        holdsButtons = true;
        GUIHandler::SetDisabledUIObjects(true);
    }
    if (AvatarNavigator* avatar = AvatarNavigator::Instance()) avatar->StopNavigating();
    const Ref<CanvasGroup> group = GetComponent<CanvasGroup>();
    if (contents) {
        StopTweens(contents);
        contents->SetPivot({contentPivot.x, HIDDEN_PIVOT});
        TweenValue(
            contents, [this] { return contents->Pivot(); }, [this](Vec2 pivot) { contents->SetPivot(pivot); },
            contentPivot, tweenDuration)
            .Ease(Ease::ExpoOut)
            .OnComplete([this] { canClose = true; });
        contents->transform->SetLocalScale(Vec3(0.1f));
        TweenScale(contents->transform, Vec3(1), tweenDuration).Ease(Ease::BackOut);
    } else {
        canClose = true;
    }
    if (group) {
        StopTweens(group);
        group->interactable = group->blocksRaycasts = true;
        group->alpha = 0;
        TweenAlpha(group, 1.0f, tweenDuration).Ease(Ease::CubicOut);
    }
    if (fanfareSound && SoundEngine::HasInstance()) SoundEngine::Instance()->Play(fanfareSound, 1, 1);
}

void AnimatedBannerPopup::Close() {
    if (!sceneObject->ActiveInHierarchy()) return;
    PointsCounter::Increase(Points());
    canClose = false;
    const Ref<CanvasGroup> group = GetComponent<CanvasGroup>();
    if (particles) particles->Stop();
    ReleaseButtons();
    if (contents) {
        StopTweens(contents);
        TweenValue(
            contents, [this] { return contents->Pivot(); }, [this](Vec2 pivot) { contents->SetPivot(pivot); },
            Vec2(contentPivot.x, HIDDEN_PIVOT), tweenDuration)
            .OnComplete([this] { sceneObject->SetActive(false); });
        TweenScale(contents->transform, Vec3(0.5f), tweenDuration).Ease(Ease::BackIn);
    }
    if (group) {
        StopTweens(group);
        group->interactable = group->blocksRaycasts = false;
        TweenAlpha(group, 0.0f, tweenDuration).Ease(Ease::Linear);
    }
    if (!contents) sceneObject->SetActive(false);
}

void QuestCompletionBanner::Describe(Description<QuestCompletionBanner>& d) {
    d.Base<AnimatedBannerPopup>();
}

void QuestCompletionBanner::OnCreate() {
    AnimatedBannerPopup::OnCreate();
    instance = Ref<QuestCompletionBanner>(this);
}

void QuestCompletionBanner::OnDestroy() {
    if (instance.Get() == this) instance = {};
    AnimatedBannerPopup::OnDestroy();
}

void QuestCompletionBanner::Open(float bannerDelay) {
    if (!instance) {
        Resources::LoadTemplate(RESOURCE) ? Instantiate(RESOURCE) : Ref<SceneObject>();
        if (!instance) {
            Log::Error("Failed to load quest completion banner!");
            return;
        }
        instance->sceneObject->SetActive(false);
    }
    instance->AnimatedBannerPopup::Open(bannerDelay);
}

void PetBannerPopup::Describe(Description<PetBannerPopup>& d) {
    d.Base<AnimatedBannerPopup>();
    d.Field("petButtonImage", &PetBannerPopup::petButtonImage);
    d.Field("detailsText", &PetBannerPopup::detailsText);
    d.Operation("OpenPetsInventory", &PetBannerPopup::OpenPetsInventory);
}

void PetBannerPopup::OnCreate() {
    AnimatedBannerPopup::OnCreate();
    instance = Ref<PetBannerPopup>(this);
}

void PetBannerPopup::OnDestroy() {
    if (instance.Get() == this) instance = {};
    AnimatedBannerPopup::OnDestroy();
}

void PetBannerPopup::Fill(std::shared_ptr<Sprite> petSprite, int foundPets, int totalPets) {
    if (petButtonImage) petButtonImage->sprite = std::move(petSprite);
    if (detailsText)
        detailsText->text =
            fmt::format(fmt::runtime(Language::Get("pets_FoundPetsCounter", "Quests")), foundPets, totalPets);
}

void PetBannerPopup::Open(float bannerDelay, std::shared_ptr<Sprite> petSprite, int foundPets, int totalPets) {
    if (!instance) {
        if (Resources::LoadTemplate(RESOURCE)) Instantiate(RESOURCE);
        if (!instance) {
            Log::Error("Failed to load pet banner!");
            return;
        }
        instance->sceneObject->SetActive(false);
    }
    instance->Fill(std::move(petSprite), foundPets, totalPets);
    instance->AnimatedBannerPopup::Open(bannerDelay);
}

void PetBannerPopup::OpenPetsInventory() {
    if (const Ref<Tolvani> main = Tolvani::TolvaniInstance(); main && main->testRobotActive()) return;
    Close();
    if (!AdventureMapLevelSelector::HasInstance()) return;
    EventScheduler::Instance()->ScheduleWeakEvent(
        this,
        [] {
            if (AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance())
                if (module->inventoryActivator)
                    module->inventoryActivator->OpenInventory(BaseInventory::InventoryTab::Pets);
        },
        0.5f);
}

void PetBannerPopup::Close() {
    AnimatedBannerPopup::Close();
    AvatarButtonManager::UpdateButtonsAvailability();
}

void CollectibleCompletionBanner::Describe(Description<CollectibleCompletionBanner>& d) {
    d.Base<AnimatedBannerPopup>();
}

void CollectibleCompletionBanner::Open(float bannerDelay, const std::string& bannerName) {
    const Ref<SceneObject> made = Resources::LoadTemplate(bannerName) ? Instantiate(bannerName) : Ref<SceneObject>();
    const Ref<CollectibleCompletionBanner> banner = made ? made->GetComponent<CollectibleCompletionBanner>() : nullptr;
    if (!banner) {
        Log::Error("Failed to load quest completion banner!");
        return;
    }
    made->SetActive(false);
    banner->AnimatedBannerPopup::Open(bannerDelay);
}

}

/*
 * Shows celebration banners and the speech bubble that marks quest objects. AnimatedBannerPopup
 * runs the shared cycle: Open waits out a delay, OpenBanner blocks the other buttons and slides
 * the contents in, and Close adds the points, frees the buttons and slides them out. The quest and
 * pet banners each keep one registered instance that is created on first use and reused, while the
 * collectible banner is made anew for each call. AttentionIndicator listens to the active quest
 * and to conversations, and shows its bubble in the phases its flags ask for until the child has
 * talked to its object.
 */
#include "adventuremap/quests/Banners.h"

#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AdventureState.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/MapDecoration.h"
#include "adventuremap/quests/QuestObjects.h"
#include "core/run/Game.h"
#include "core/sound/SoundEngine.h"
#include "core/text/Language.h"
#include "economy/inventory/InventoryActivator.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/CanvasLabel.h"
#include "engine/tween/Tween.h"
#include "ingame/EventScheduler.h"
#include "ingame/screens/ProgressFeedbackModule.h"
#include "shell/Tolvani.h"
#include "ui/conversation/ConversationSystem.h"
#include "ui/input/GInput.h"
#include "ui/input/GUIHandler.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(AnimatedBannerPopup);
WENDRA_COMPONENT(QuestCompletionBanner);
WENDRA_COMPONENT(PetBannerPopup);
WENDRA_COMPONENT(CollectibleCompletionBanner);

namespace {

// A level that fills the last of the progress bars ends with the quest banner, without a reward of its own.
const bool levelEndsWithBanner = [] {
    // The constant exists for its initialiser, which installs this hook as a side effect, so no
    // other code here has to register it.
    ProgressFeedbackModule::OpenCompletionBanner() = [] { QuestCompletionBanner::Open(0, QuestRewardType::None); };
    return true;
}();

}

void AnimatedBannerPopup::Describe(Description<AnimatedBannerPopup>& d) {
    d.Field("fanfareSound", &AnimatedBannerPopup::fanfareSound);
    d.Field("particles", &AnimatedBannerPopup::particles);
    d.Field("contents", &AnimatedBannerPopup::contents);
    d.Field("tweenDuration", &AnimatedBannerPopup::tweenDuration);
    d.Operation("Close", &AnimatedBannerPopup::Close);
}

// Keeps the pivot as laid out in the template, because opening and closing both animate it.
// OpenBanner needs the original as its end point.
void AnimatedBannerPopup::OnCreate() {
    if (contents) contentPivot = contents->Pivot();
    GInput::OnEscapePressedEvent.Add(this, &AnimatedBannerPopup::OnEscapePressed);
}

// The running tweens call back into this object, so they are stopped before it goes. The Escape
// listener is removed for the same reason.
void AnimatedBannerPopup::OnDestroy() {
    if (contents) StopTweens(contents);
    if (const Ref<CanvasGroup> group = GetComponent<CanvasGroup>()) StopTweens(group);
    GInput::OnEscapePressedEvent.Remove(this);
    // A banner destroyed while open gives the buttons back.
    ReleaseButtons();
}

// Returns true only if the press closed the banner. While it is sliding in or out, canClose is
// false and the press is left alone.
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

// holdsButtons pairs each disabling with exactly one enabling. Closing a banner and then
// destroying it comes through here twice, but releases only once.
void AnimatedBannerPopup::ReleaseButtons() {
    if (!holdsButtons) return;
    holdsButtons = false;
    GUIHandler::SetDisabledUIObjects(false);
}

void AnimatedBannerPopup::OpenBanner() {
    // Stays false until the slide has finished, so Escape cannot cut the entrance short.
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
        // A closing slide may still be running, and its completion would switch off the banner
        // that has just been reopened.
        StopTweens(contents);
        // Starts from the hidden pivot and slides to the remembered one. Only the vertical part
        // differs, so the contents move straight up or down.
        contents->SetPivot({contentPivot.x, HIDDEN_PIVOT});
        TweenValue(
            contents, [this] { return contents->Pivot(); }, [this](Vec2 pivot) { contents->SetPivot(pivot); },
            contentPivot, tweenDuration)
            .Ease(Ease::ExpoOut)
            .OnComplete([this] { canClose = true; });
        contents->transform->SetLocalScale(Vec3(0.1f));
        TweenScale(contents->transform, Vec3(1), tweenDuration).Ease(Ease::BackOut);
    } else {
        // With no slide there is no completion to wait for, so the banner may be closed at once.
        canClose = true;
    }
    if (group) {
        StopTweens(group);
        // Close turns both off, so a reused banner must have them switched on again to react to
        // taps.
        group->interactable = group->blocksRaycasts = true;
        group->alpha = 0;
        TweenAlpha(group, 1.0f, tweenDuration).Ease(Ease::CubicOut);
    }
    if (fanfareSound && SoundEngine::HasInstance()) SoundEngine::Instance()->Play(fanfareSound, 1, 1);
}

// A banner that is not showing is ignored, and so adds no points.
void AnimatedBannerPopup::Close() {
    if (!sceneObject->ActiveInHierarchy()) return;
    PointsCounter::Increase(Points());
    // The banner stays active while it slides out. Without this, another Escape press in that time
    // would close it again and add the points twice.
    canClose = false;
    const Ref<CanvasGroup> group = GetComponent<CanvasGroup>();
    if (particles) particles->Stop();
    ReleaseButtons();
    if (contents) {
        // Also drops an unfinished opening slide, whose completion would set canClose to true in
        // the middle of closing.
        StopTweens(contents);
        // The object is switched off only when the slide ends, since the animation would not be
        // seen on an inactive object.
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
    // Without contents no slide will switch the object off later, so it happens here and the fade
    // is not seen.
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
    // Clears the slot only if it still points here, so a newer banner that has registered itself
    // in the meantime stays reachable.
    if (instance.Get() == this) instance = {};
    AnimatedBannerPopup::OnDestroy();
}

// Creates the banner on first use. Instantiate's result is not kept: the new banner registers
// itself in OnCreate, and the second check on instance tells whether that worked.
void QuestCompletionBanner::Open(float bannerDelay, QuestRewardType) {
    if (!instance) {
        Resources::LoadTemplate(RESOURCE) ? Instantiate(RESOURCE) : Ref<SceneObject>();
        if (!instance) {
            Log::Error("Failed to load quest completion banner!");
            return;
        }
        // Hidden until OpenBanner activates it, or it would be visible during the delay.
        instance->sceneObject->SetActive(false);
    }
    // The static Open hides the inherited one, so the base class has to be named to reach it.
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

// The pattern comes from the language data at run time, so its placeholders cannot be checked when
// compiling. They receive the found count first and the total second: a pattern such as "{}/{}"
// with 3 and 12 gives "3/12".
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
    // Filled on each call and before opening, because the reused banner still holds the sprite and
    // counts of the previous pet.
    instance->Fill(std::move(petSprite), foundPets, totalPets);
    instance->AnimatedBannerPopup::Open(bannerDelay);
}

// Does nothing while the test robot is active. Otherwise it closes the banner and opens the pets
// tab half a second later.
void PetBannerPopup::OpenPetsInventory() {
    if (const Ref<Tolvani> main = Tolvani::TolvaniInstance(); main && main->testRobotActive()) return;
    Close();
    if (!AdventureMapLevelSelector::HasInstance()) return;
    EventScheduler::Instance()->ScheduleWeakEvent(
        this,
        [] {
            // Looked up again instead of captured, since the map's module may be gone when the
            // delay has passed.
            if (AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance())
                if (module->inventoryActivator)
                    module->inventoryActivator->OpenInventory(BaseInventory::InventoryTab::Pets);
        },
        0.5f);
}

// The availability is worked out after the base class has released the buttons, so it is not
// judged while this banner still blocks them.
void PetBannerPopup::Close() {
    AnimatedBannerPopup::Close();
    AvatarButtonManager::UpdateButtonsAvailability();
}

void CollectibleCompletionBanner::Describe(Description<CollectibleCompletionBanner>& d) {
    d.Base<AnimatedBannerPopup>();
}

// bannerName is the template to load, so different collectibles can have their own banners. No
// instance is kept, and two calls give two banners.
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

namespace WendraGame {

WENDRA_COMPONENT(AttentionIndicator);

void AttentionIndicator::Describe(Description<AttentionIndicator>& d) {
    d.Base<SaveableScript>();
    d.Field("AttentionObject", &AttentionIndicator::AttentionObject);
    d.Field("setHeight", &AttentionIndicator::setHeight);
    d.Field("HeadTransform", &AttentionIndicator::HeadTransform);
    d.Field("NotifyReadyToStart", &AttentionIndicator::NotifyReadyToStart);
    d.Field("NotifyInProgress", &AttentionIndicator::NotifyInProgress);
    d.Field("NotifyReadyToTurnIn", &AttentionIndicator::NotifyReadyToTurnIn);
    d.Field("NotifyNeedToOpenLock", &AttentionIndicator::NotifyNeedToOpenLock);
}

void AttentionIndicator::OnCreate() {
    if (!HeadTransform) HeadTransform = TransformExtensions::FindApproximateInChildren(sceneObject, "Head");
}

bool AttentionIndicator::isActive() const {
    return Enabled() && speechBubble && speechBubble->ActiveSelf();
}

// Fills in defaults only if no flag is set, so a single flag chosen in the template switches them
// all off. The cases add up: an object with both an intro and a key component is marked in three
// phases.
void AttentionIndicator::FillDefaultFlags() {
    if (NotifyReadyToStart || NotifyInProgress || NotifyReadyToTurnIn || NotifyNeedToOpenLock) return;
    if (GetComponent<QuestIntroObject>()) NotifyReadyToStart = NotifyReadyToTurnIn = true;
    if (GetComponent<QuestKeyObject>()) NotifyInProgress = true;
    if (GetComponent<QuestLockObject>()) NotifyNeedToOpenLock = true;
}

// Ties the mark to the active quest, builds the bubble and applies the present phase. It turns
// itself off if there is no quest object, no bubble template or if another quest is active. These
// exits come before subscribing, so later quest changes do not reach it.
void AttentionIndicator::OnStart() {
    const Ref<QuestObject> quest = GetComponentInChildren<QuestObject>(Inactive::Include);
    if (!quest) {
        Log::Error("AttentionIndicator should be placed on an object that belongs to a quest.");
        SetEnabled(false);
        return;
    }
    if (!AttentionObject) {
        Log::Warning("The speech bubble template of {} is not assigned!", sceneObject->name);
        SetEnabled(false);
        return;
    }
    const std::shared_ptr<QuestState::Quest> active =
        AdventureState::HasInstance() ? AdventureState::Instance()->GetQuestState().ActiveQuestShared() : nullptr;
    if (!active || active->QuestID() != quest->QuestID) {
        SetEnabled(false);
        return;
    }
    FillDefaultFlags();
    active->questStateChangedEvent.AddUnique(this, &AttentionIndicator::QuestStateChanged);
    // Remembered so that OnDestroy can unsubscribe from this same quest even if another has become
    // active by then.
    subscribedQuest = active;
    if (ConversationSystem::HasInstance()) {
        ConversationSystem::Instance()->conversationStartCallback.AddUnique(this,
                                                                            &AttentionIndicator::ConversationStarted);
        listening = true;
    }
    if (!speechBubble) {
        // A second try, for a head that was not there yet in OnCreate. If there is still none, the
        // bubble hangs on the object itself.
        if (!HeadTransform) HeadTransform = TransformExtensions::FindApproximateInChildren(sceneObject, "Head");
        const Ref<SceneObject> anchor = HeadTransform ? HeadTransform : sceneObject;
        speechBubble = Clone(AttentionObject, anchor);
        // The clone takes the template's own offset from its new parent, and its first child is
        // then raised to setHeight.
        speechBubble->transform->SetLocalPosition(AttentionObject->transform->LocalPosition());
        if (!speechBubble->Children().empty())
            speechBubble->Children().front()->transform->SetLocalPosition(Vec3(0, setHeight, 0));
        if (const Ref<Renderer> renderer = speechBubble->GetComponentInChildren<Renderer>(Inactive::Include))
            renderer->sortingOrder = 1;
        // Names that are not found are skipped, so dots may hold fewer than three entries. With
        // none, OnUpdate does no blinking.
        for (const char* name : {"Dot1", "Dot2", "Dot3"})
            if (const Ref<SceneObject> dot = speechBubble->FindDescendant(name)) dots.push_back(dot);
    }
    // The event reports changes only, so the phase that already holds has to be applied once by
    // hand.
    QuestStateChanged();
}

void AttentionIndicator::QuestStateChanged() {
    // Loading can get here before OnStart has made the bubble. The loaded phase is not lost, as
    // OnStart calls this again at its end.
    if (!speechBubble) return;
    try {
        const QuestState::Quest* active =
            AdventureState::HasInstance() ? AdventureState::Instance()->GetQuestState().ActiveQuest() : nullptr;
        if (!active) throw InvalidOperationException("No active quest for the attention mark of " + sceneObject->name);
        const QuestPhase phase = active->CurrentPhase();
        bool wanted = false;
        switch (phase) {
        case QuestPhase::ReadyToStart: wanted = NotifyReadyToStart; break;
        case QuestPhase::InProgress: wanted = NotifyInProgress; break;
        case QuestPhase::ReadyToTurnIn: wanted = NotifyReadyToTurnIn; break;
        case QuestPhase::NeedToOpenLock: wanted = NotifyNeedToOpenLock; break;
        default: break;
        }
        // A conversation silences the mark for its phase only. After a talk in ReadyToStart it
        // stays hidden there, but InProgress differs from talkedInPhase and shows it again if its
        // flag is set.
        const bool show = wanted && phase != talkedInPhase;
        Log::Info("Phase {}{} {}", EnumName(phase), sceneObject->name, show ? "True" : "False");
        // Disabling stops the blinking but leaves the subscriptions in place, so a later phase can
        // bring the mark back.
        SetEnabled(show);
        speechBubble->SetActive(show);
    } catch (const std::exception& exception) {
        Log::Error("{}", exception.what());
    }
}

// Every listening indicator hears of each conversation. Only the first one found on the
// participant reacts, and only if its quest is the active one. It notes the phase and hides the
// bubble.
void AttentionIndicator::ConversationStarted(Ref<SceneObject> participant) {
    if (!participant || !speechBubble) return;
    const Ref<QuestObject> quest = GetComponentInChildren<QuestObject>(Inactive::Include);
    const QuestState::Quest* active =
        AdventureState::HasInstance() ? AdventureState::Instance()->GetQuestState().ActiveQuest() : nullptr;
    if (!quest || !active || active->QuestID() != quest->QuestID) return;
    const Ref<AttentionIndicator> first = participant->GetComponentInChildren<AttentionIndicator>();
    if (first.Get() != this) return;
    talkedInPhase = active->CurrentPhase();
    SetEnabled(false);
    speechBubble->SetActive(false);
}

// Lights the first count dots and puts out the rest: a count of 2 leaves the third dark.
void AttentionIndicator::ShowDots(int count) {
    shownDots = count;
    for (size_t i = 0; i < dots.size(); ++i)
        dots[i]->SetActive(static_cast<int>(i) < count);
}

void AttentionIndicator::OnUpdate() {
    if (Game::Paused() || !speechBubble || !speechBubble->ActiveSelf() || dots.empty()) return;
    blinkTimer += Time::deltaTime;
    if (blinkTimer <= DOT_SECONDS) return;
    // Subtracts the interval instead of resetting to zero, so the time left over counts towards
    // the next step and the rhythm does not drift.
    blinkTimer -= DOT_SECONDS;
    // Runs 1, 2, 3 and back to 1. From the count 0 it goes to 1 as well.
    ShowDots(shownDots % 3 + 1);
}

void AttentionIndicator::OnDestroy() {
    if (!AdventureState::HasInstance()) return;
    // From the quest it listened to, which need not be the one active now.
    if (const std::shared_ptr<QuestState::Quest> quest = subscribedQuest.lock())
        quest->questStateChangedEvent.Remove(this, &AttentionIndicator::QuestStateChanged);
    if (listening && ConversationSystem::HasInstance())
        ConversationSystem::Instance()->conversationStartCallback.Remove(this,
                                                                         &AttentionIndicator::ConversationStarted);
}

// Writes a leading 0, which DeserializeBytes reads and drops, and then the phase already talked
// about, so the mark stays hidden after loading.
std::optional<Bytes> AttentionIndicator::SerializeBytes() {
    ByteWriter writer;
    writer.WriteInt32(0);
    writer.WriteInt32(static_cast<int32_t>(talkedInPhase));
    return std::move(writer.bytes);
}

void AttentionIndicator::DeserializeBytes(ByteSpan bytes) {
    try {
        ByteReader reader(bytes);
        reader.ReadInt32();
        talkedInPhase = static_cast<QuestPhase>(reader.ReadInt32());
        // Applies the restored phase at once if the bubble already exists.
        QuestStateChanged();
    } catch (const std::exception& exception) {
        Log::Error("{}", exception.what());
    }
}

}

#pragma once

#include "adventuremap/quests/QuestState.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace WendraGame {

class CanvasGroup;
class CanvasLabel;
class Image;
class ParticleSystem;
class RectTransform;
struct Sprite;

/// A pop-up that celebrates: it slides and grows into view with a fanfare, holds the screen behind it until the
/// child closes it, and adds its points to the map's score on closing. The screen's buttons are off while it is
/// open, however it ends.
class AnimatedBannerPopup : public Component {
public:
    static constexpr float HIDDEN_PIVOT = 0.75f;

    static void Describe(Description<AnimatedBannerPopup>& d);

    /// After `bannerDelay` seconds, at once when it is not above 0.
    void Open(float bannerDelay);
    virtual void OpenBanner();
    virtual void Close();
    bool CanClose() const { return canClose; }
    bool IsOpen() const { return holdsButtons; }

    AudioClipPtr fanfareSound;
    Ref<ParticleSystem> particles;
    Ref<RectTransform> contents;
    float tweenDuration = 1;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    virtual int Points() const { return 0; }

private:
    bool OnEscapePressed();
    void ReleaseButtons();

    Vec2 contentPivot{0.5f};
    bool canClose = false;
    /// Whether this banner has raised the reason that keeps the screen's buttons off.
    bool holdsButtons = false;
};

/// The banner of a finished quest, loaded on first use.
class QuestCompletionBanner : public AnimatedBannerPopup {
public:
    static constexpr std::string_view RESOURCE = "QuestCompletionBanner";

    static void Describe(Description<QuestCompletionBanner>& d);
    /// The reward type is taken and has no effect.
    static void Open(float bannerDelay, QuestRewardType rewardType = QuestRewardType::Coins);
    static Ref<QuestCompletionBanner> Instance() { return instance; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    int Points() const override { return 5000; }

private:
    static inline Ref<QuestCompletionBanner> instance;
};

/// The banner of a pet found in a gift box: the pet's picture and how many of the map's boxes are open.
class PetBannerPopup : public AnimatedBannerPopup {
public:
    static constexpr std::string_view RESOURCE = "PetBannerPopup";

    static void Describe(Description<PetBannerPopup>& d);
    static void Open(float bannerDelay, std::shared_ptr<Sprite> petSprite, int foundPets, int totalPets);
    static Ref<PetBannerPopup> Instance() { return instance; }
    /// The banner's pet button: the pets of the inventory.
    void OpenPetsInventory();
    void Close() override;

    Ref<Image> petButtonImage;
    Ref<CanvasLabel> detailsText;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    int Points() const override { return 2000; }

private:
    void Fill(std::shared_ptr<Sprite> petSprite, int foundPets, int totalPets);

    static inline Ref<PetBannerPopup> instance;
};

/// The speech bubble over a quest figure that wants to be talked to in the active quest's present phase. Talking to
/// the figure hides it until the phase changes.
class AttentionIndicator : public SaveableScript {
public:
    static constexpr float DOT_SECONDS = 0.5f;

    static void Describe(Description<AttentionIndicator>& d);

    bool isActive() const;
    void QuestStateChanged();
    void ConversationStarted(Ref<SceneObject> participant);

    std::optional<Bytes> SerializeBytes() override;
    void DeserializeBytes(ByteSpan bytes) override;

    Ref<SceneObject> AttentionObject;
    float setHeight = 15;
    Ref<SceneObject> HeadTransform;
    bool NotifyReadyToStart = false;
    bool NotifyInProgress = false;
    bool NotifyReadyToTurnIn = false;
    bool NotifyNeedToOpenLock = false;
    QuestPhase talkedInPhase = QuestPhase::None;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void FillDefaultFlags();
    void ShowDots(int count);

    Ref<SceneObject> speechBubble;
    std::vector<Ref<SceneObject>> dots;
    int shownDots = 3;
    float blinkTimer = 0;
    std::weak_ptr<QuestState::Quest> subscribedQuest;
    bool listening = false;
};

/// The banner of a whole set of finds, made anew from its template for every set.
class CollectibleCompletionBanner : public AnimatedBannerPopup {
public:
    static void Describe(Description<CollectibleCompletionBanner>& d);
    static void Open(float bannerDelay, const std::string& bannerName);

protected:
    int Points() const override { return 5000; }
};

}

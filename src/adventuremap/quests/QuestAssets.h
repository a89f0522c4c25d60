#pragma once

#include "adventuremap/MapObjects.h"
#include "engine/base/Enum.h"
#include "shell/settings/QuestChooser.h"

#include <optional>
#include <string>
#include <vector>

namespace WendraGame {

WENDRA_ENUM(QuestRewardType, int32_t, None = 0, Coins = 1);

/// One key of a quest: what the key object says when the child collects it, and the object itself.
struct QuestKeyInfo {
    static void Describe(Description<QuestKeyInfo>& d);

    /// Compared ignoring case.
    std::string keyID;
    std::string completionText;
    Ref<SceneObject> keyTemplate;
    bool hideAfterCompletion = true;
};

/// One quest of the catalogue: who gives it, its keys and its lock, and what each of them says in each phase.
/// Texts are dialogue texts; "@key" names a text of the "Quests" sheet.
struct QuestAsset {
    static void Describe(Description<QuestAsset>& d);

    /// One entry at random, or none for an empty list.
    static std::optional<std::string> GetRandomTextOrNull(const std::vector<std::string>& texts);
    /// "#player" stands for the child's name.
    static std::optional<std::string> HandleKeyWords(std::optional<std::string> text);

    int KeyCount() const { return static_cast<int>(questKeys.size()); }
    std::optional<std::string> GetIntroText() const { return GetRandomTextOrNull(introTexts); }
    std::optional<std::string> GetIntroInProgressText() const { return GetRandomTextOrNull(introInProgressTexts); }
    std::optional<std::string> GetIntroReadyToTurnInText() const { return GetRandomTextOrNull(introReadyToTurnInText); }
    std::optional<std::string> GetIntroNeedToOpenLockText() const {
        return GetRandomTextOrNull(introNeedToOpenLockText);
    }
    std::optional<std::string> GetCompletionText() const { return GetRandomTextOrNull(completionTexts); }
    std::optional<std::string> GetCompletionTextLock() const { return GetRandomTextOrNull(completionTextsLaterLock); }
    std::optional<std::string> GetCompletionTextIntro() const { return GetRandomTextOrNull(completionTextsLaterIntro); }
    std::optional<std::string> GetLockedText() const { return GetRandomTextOrNull(lockedTexts); }
    /// The intro and lock templates are set, and every key has its template.
    bool VerifyAssets() const;
    const QuestKeyInfo* GetQuestKeyInfo(const std::string& keyID) const;

    std::string name;
    std::string questId;
    int32_t questLevel = 0;
    std::string filter;
    int32_t questPriority = 0;
    Ref<SceneObject> questIntroTemplate;
    Ref<SceneObject> questLockTemplate;
    bool lockMustBeVisited = true;
    bool randomKeyOrder = true;
    std::vector<QuestKeyInfo> questKeys;
    QuestRewardType rewardType = QuestRewardType::Coins;
    bool showCompletionBanner = true;
    float delayCompletionBanner = 1;
    std::vector<std::string> introTexts;
    std::vector<std::string> introInProgressTexts;
    std::vector<std::string> introReadyToTurnInText;
    std::vector<std::string> introNeedToOpenLockText;
    std::vector<std::string> completionTexts;
    std::vector<std::string> completionTextsLaterLock;
    std::vector<std::string> completionTextsLaterIntro;
    std::vector<std::string> lockedTexts;
    bool isFetchQuest = false;
};

/// The quests of a map module, in catalogue order.
struct QuestAssets {
    static void Describe(Description<QuestAssets>& d);

    /// Fills the list, emptied first.
    void GetQuestAssetsAsList(std::vector<const QuestAsset*>& list) const;
    /// An empty identifier throws.
    const QuestAsset* GetQuestAsset(const std::string& questID) const;

    std::vector<QuestAsset> questAssets;
};

/// The first quest without a filter.
class BaseQuestChooser : public QuestChooser {
public:
    const QuestAsset* ChooseQuest(const std::vector<const QuestAsset*>& quests) const override;
};

/// Follows the child's reading: ordinary quests once the letters are a third learned, the bird's quests when a
/// progress counter is full, none for a child still on letters.
class TolvaniQuestChooser : public QuestChooser {
public:
    const QuestAsset* ChooseQuest(const std::vector<const QuestAsset*>& quests) const override;
};

WENDRA_ENUM(QuestTriggerType, int32_t, QuestGate = 0, QuestKey = 1);

/// Marks a random node as a quest gate, where quests begin and locks appear, or as a key place. It acts once.
class QuestTrigger : public SaveableScript {
public:
    static void Describe(Description<QuestTrigger>& d);

    QuestTriggerType TriggerType() const { return triggerType; }
    /// True when it spawned something; its random node then spawns nothing of its own.
    bool OnActivate();
    bool SpawnQuestLock();
    bool IsQuestTriggerBlockingPath() const;
    int32_t MapObjectID() const;

    std::optional<Bytes> SerializeBytes() override;
    void DeserializeBytes(ByteSpan bytes) override;

    QuestTriggerType triggerType = QuestTriggerType::QuestKey;
    Ref<QuestTrigger> questGatePair;
    bool TriggerUsed = false;

protected:
    void OnCreate() override;
};

}

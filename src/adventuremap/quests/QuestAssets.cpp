/*
 * Holds the quest definitions, picks the quest a player qualifies for, and runs the map triggers
 * that begin quests and spawn their keys and locks. The choosers walk a list of quests and return
 * the first that fits, so the order of the list is the ranking. A QuestTrigger is spent on its
 * first activation and then asks QuestState what belongs at its place: a gate begins a quest, or
 * spawns the lock when one is active, and a key trigger spawns the next key. The spent flag is the
 * trigger's saved state.
 */
#include "adventuremap/quests/QuestAssets.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureState.h"
#include "adventuremap/quests/QuestObjects.h"
#include "adventuremap/quests/QuestState.h"
#include "content/ProgressCounters.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(QuestTrigger);

namespace {

// Runs during static initialisation, so both chooser kinds can be looked up by name without any
// set-up call.
const bool registered = [] {
    QuestChooser::RegisterKind("base", [] { return std::make_shared<BaseQuestChooser>(); });
    QuestChooser::RegisterKind("tolvani", [] { return std::make_shared<TolvaniQuestChooser>(); });
    return true;
}();

// With no player or no progress the answer is false, the same as for a feather that has not grown.
bool FeatherGrown(int type) {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (!player || !player->progress()) return false;
    return player->progress()->GetFromDictionary<int32_t, bool>(ProgressID::BirdFeathers, type, false);
}

}

void QuestKeyInfo::Describe(Description<QuestKeyInfo>& d) {
    d.Field("keyID", &QuestKeyInfo::keyID);
    d.Field("completionText", &QuestKeyInfo::completionText);
    d.Field("keyTemplate", &QuestKeyInfo::keyTemplate);
    d.Field("hideAfterCompletion", &QuestKeyInfo::hideAfterCompletion);
}

void QuestAsset::Describe(Description<QuestAsset>& d) {
    d.Field("name", &QuestAsset::name);
    d.Field("questId", &QuestAsset::questId);
    d.Field("questLevel", &QuestAsset::questLevel);
    d.Field("filter", &QuestAsset::filter);
    d.Field("questPriority", &QuestAsset::questPriority);
    d.Field("questIntroTemplate", &QuestAsset::questIntroTemplate);
    d.Field("questLockTemplate", &QuestAsset::questLockTemplate);
    d.Field("lockMustBeVisited", &QuestAsset::lockMustBeVisited);
    d.Field("randomKeyOrder", &QuestAsset::randomKeyOrder);
    d.Field("questKeys", &QuestAsset::questKeys);
    d.Field("rewardType", &QuestAsset::rewardType);
    d.Field("showCompletionBanner", &QuestAsset::showCompletionBanner);
    d.Field("delayCompletionBanner", &QuestAsset::delayCompletionBanner);
    d.Field("introTexts", &QuestAsset::introTexts);
    d.Field("introInProgressTexts", &QuestAsset::introInProgressTexts);
    d.Field("introReadyToTurnInText", &QuestAsset::introReadyToTurnInText);
    d.Field("introNeedToOpenLockText", &QuestAsset::introNeedToOpenLockText);
    d.Field("completionTexts", &QuestAsset::completionTexts);
    d.Field("completionTextsLaterLock", &QuestAsset::completionTextsLaterLock);
    d.Field("completionTextsLaterIntro", &QuestAsset::completionTextsLaterIntro);
    d.Field("lockedTexts", &QuestAsset::lockedTexts);
    d.Field("isFetchQuest", &QuestAsset::isFetchQuest);
}

std::optional<std::string> QuestAsset::GetRandomTextOrNull(const std::vector<std::string>& texts) {
    // An empty list must return before the draw, as there is no valid index into it.
    if (texts.empty()) return std::nullopt;
    return HandleKeyWords(texts[static_cast<size_t>(Random::Index(texts.size()))]);
}

std::optional<std::string> QuestAsset::HandleKeyWords(std::optional<std::string> text) {
    // The name is put in after parsing (see QuestTexts), so that brackets or marks in it stay plain text.
    return text;
}

bool QuestAsset::VerifyAssets() const {
    if (!questIntroTemplate || !questLockTemplate) return false;
    // A quest without keys passes, since all_of is true for an empty list.
    return std::ranges::all_of(questKeys, [](const QuestKeyInfo& key) { return key.keyTemplate != nullptr; });
}

// Case is ignored, and the first match wins if two IDs differ only in case. The pointer leads into
// questKeys and is valid only while that list is unchanged.
const QuestKeyInfo* QuestAsset::GetQuestKeyInfo(const std::string& keyID) const {
    for (const QuestKeyInfo& key : questKeys)
        if (Text::EqualsIgnoreCase(key.keyID, keyID)) return &key;
    return nullptr;
}

void QuestAssets::Describe(Description<QuestAssets>& d) {
    d.Field("questAssets", &QuestAssets::questAssets);
}

// Fills the list with pointers to the stored quests, not copies, in their stored order. Adding to
// or removing from questAssets afterwards can leave them dangling.
void QuestAssets::GetQuestAssetsAsList(std::vector<const QuestAsset*>& list) const {
    list.clear();
    for (const QuestAsset& quest : questAssets)
        list.push_back(&quest);
}

const QuestAsset* QuestAssets::GetQuestAsset(const std::string& questID) const {
    // An empty ID is a caller's mistake and throws, while an unknown one gives null. Unlike the
    // key lookup, the comparison is case-sensitive.
    if (questID.empty()) throw ArgumentException("questID: Cannot be empty/null!");
    for (const QuestAsset& quest : questAssets)
        if (quest.questId == questID) return &quest;
    return nullptr;
}

// Quests with a filter are passed over, because this chooser has no rule to judge them by. Null
// means that nothing fits.
const QuestAsset* BaseQuestChooser::ChooseQuest(const std::vector<const QuestAsset*>& quests) const {
    for (const QuestAsset* quest : quests)
        if (quest->filter.empty()) return quest;
    return nullptr;
}

// Each filter name stands for a condition on the three progress counters, where 1 is complete.
// With p0 at 1, p1 at 0.5 and p2 at 0.2, "tolvaniLettersDone" qualifies as long as feather 0 has
// not grown, and "tolvaniWordsDone" does not. Once all three are complete both are shut out and
// "TolvaniBirdQuestFinal" opens. At the Letters reading level no quest is offered at all.
const QuestAsset* TolvaniQuestChooser::ChooseQuest(const std::vector<const QuestAsset*>& quests) const {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (player && player->progress() && player->progress()->GetReadingLevelSetting() == ReadingLevelSetting::Letters)
        return nullptr;
    for (const QuestAsset* quest : quests) {
        const float p0 = ProgressCounters::ProgressPercent(0);
        const float p1 = ProgressCounters::ProgressPercent(1);
        const float p2 = ProgressCounters::ProgressPercent(2);
        const bool allDone = p0 >= 1 && p1 >= 1 && p2 >= 1;
        const std::string& filter = quest->filter;
        // Stays true for "tolvaniIntroQuest" and also for unknown filters, which are logged but
        // not held back. A quest without a filter needs p0 at 0.35 or more.
        bool qualifies = true;
        if (filter.empty())
            qualifies = p0 >= 0.35f;
        else if (filter == "tolvaniLettersDone")
            qualifies = p0 >= 1 && !allDone && !FeatherGrown(0);
        else if (filter == "tolvaniWordsDone")
            qualifies = p1 >= 1 && !allDone && !FeatherGrown(1);
        else if (filter == "TolvaniBirdQuestFinal")
            qualifies = allDone;
        else if (filter == "tolvaniBirdEncouragement")
            qualifies = false;
        else if (filter != "tolvaniIntroQuest")
            Log::Info("TolvaniQuestChooser encountered quest {} with filter: {}", quest->name, filter);
        if (qualifies) return quest;
    }
    return nullptr;
}

// The trigger.

void QuestTrigger::Describe(Description<QuestTrigger>& d) {
    d.Base<SaveableScript>();
    d.Field("triggerType", &QuestTrigger::triggerType);
    d.Field("questGatePair", &QuestTrigger::questGatePair);
}

// Returns 0 when the object carries no map identity.
int32_t QuestTrigger::MapObjectID() const {
    const Ref<IdentifiableMapObject> identity = GetComponent<IdentifiableMapObject>();
    return identity ? identity->mapObjectID : 0;
}

// Checks that two paired gates point at each other. If A names B and B names nobody, B is linked
// back to A with a warning. If B names a third gate, the mismatch is logged and the links stay as
// they are.
void QuestTrigger::OnCreate() {
    if (triggerType != QuestTriggerType::QuestGate || !questGatePair) return;
    if (questGatePair->triggerType != QuestTriggerType::QuestGate) {
        Log::Error("Quest gate pair {} for {} is not a gate!", questGatePair->sceneObject->name, sceneObject->name);
        return;
    }
    if (!questGatePair->questGatePair) {
        questGatePair->questGatePair = Ref<QuestTrigger>(this);
        Log::Warning("Quest gate pair should be set for both quest gates, begin and end! Set pair on {} to {}!",
                     questGatePair->sceneObject->name, sceneObject->name);
        return;
    }
    if (questGatePair->questGatePair.Get() != this)
        Log::Error("Inconsistent quest gate pairing: {} <-> {}, check the map structure!",
                   questGatePair->sceneObject->name, sceneObject->name);
}

// Returns true only if a quest was begun or an object was spawned. Exceptions from spawning are
// logged and count as false.
bool QuestTrigger::OnActivate() {
    if (TriggerUsed) return false;
    // Set before any other check, so the trigger is spent even if nothing comes of it, and a
    // second activation stops at the line above.
    TriggerUsed = true;
    if (!AdventureState::HasInstance()) return false;
    QuestState& quests = AdventureState::Instance()->GetQuestState();
    try {
        QuestState::Quest* active = quests.ActiveQuest();
        // Key triggers without a quest leave here, which is why `active` can be used unchecked
        // when the key is spawned below.
        if (triggerType == QuestTriggerType::QuestKey && !active) return false;
        if (triggerType == QuestTriggerType::QuestGate && active) return SpawnQuestLock();
        AdventureMap* map = AdventureMap::Instance();
        if (!map) return false;
        if (triggerType == QuestTriggerType::QuestGate) {
            if (!quests.BeginQuest(*this)) return false;
            // Fetched anew, because `active` was read before BeginQuest and is null on this
            // branch.
            QuestState::Quest* begun = quests.ActiveQuest();
            if (!begun) return false;
            // The intro is spawned before the quest is told that it is ready to start.
            begun->SpawnIntro(*transform, *map);
            begun->NotifyReadyToStart();
            return true;
        }
        const QuestKeyInfo* key = quests.GetNextKey(*this);
        if (!key) return false;
        const Ref<SceneObject> object = active->SpawnQuestObject(key->keyTemplate, *transform, *map);
        const Ref<QuestKeyObject> keyObject = object->GetComponent<QuestKeyObject>();
        // A template without this component could not take the key's info. The throw is caught
        // below and logged with the trigger's name.
        if (!keyObject)
            throw InvalidOperationException("Quest key object " + object->name +
                                            " needs to have 'QuestKeyObject' component!");
        keyObject->KeyInfo = key;
        return true;
    } catch (const std::exception& exception) {
        Log::Error("Error while triggering {} {}: {}", EnumName(triggerType), sceneObject->name, exception.what());
        return false;
    }
}

// Called from within OnActivate's try block, which has already made sure that AdventureState
// exists and which catches the exception thrown here. When GetLock refuses this gate, nothing is
// spawned.
bool QuestTrigger::SpawnQuestLock() {
    QuestState& quests = AdventureState::Instance()->GetQuestState();
    QuestState::Quest* active = quests.ActiveQuest();
    AdventureMap* map = AdventureMap::Instance();
    if (!active || !map || !quests.GetLock(*this)) return false;
    const Ref<SceneObject> object = active->SpawnQuestObject(active->asset->questLockTemplate, *transform, *map);
    if (!object->GetComponent<QuestLockObject>())
        throw InvalidOperationException("Quest lock object " + object->name +
                                        " needs to have 'QuestLockObject' component!");
    return true;
}

bool QuestTrigger::IsQuestTriggerBlockingPath() const {
    if (!AdventureState::HasInstance()) return false;
    QuestState& quests = AdventureState::Instance()->GetQuestState();
    const QuestState::Quest* active = quests.ActiveQuest();
    // Without a quest, a gate blocks only if one is available for it, and key triggers leave the
    // path free.
    if (!active) return triggerType == QuestTriggerType::QuestGate && quests.QueryQuestAvailable(*this, false);
    // During a quest each gate blocks, whether or not it holds the lock. A key trigger blocks only
    // in the InProgress phase and where a key will spawn.
    if (triggerType == QuestTriggerType::QuestGate) return true;
    return active->asset && active->CurrentPhase() == QuestPhase::InProgress && quests.WillSpawnKeyHere(*this);
}

std::optional<Bytes> QuestTrigger::SerializeBytes() {
    return Bytes{static_cast<uint8_t>(TriggerUsed ? 1 : 0)};
}

void QuestTrigger::DeserializeBytes(ByteSpan bytes) {
    // Empty data, or a first byte other than 1, reads as unused.
    TriggerUsed = !bytes.empty() && bytes[0] == 1;
}

}

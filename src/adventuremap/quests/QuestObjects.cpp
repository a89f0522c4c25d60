/*
 * Lets a child play through a quest by activating its giver, its keys and its lock on the map, and
 * adds two components that raise events step by step or just once. An activation passes
 * SanityCheck, shows a text and mostly changes the quest in the callback given to that text. All
 * objects work on the one active quest held by AdventureState: the giver starts it, the last key
 * makes it ready to turn in, and the giver, that key or the lock ends it, depending on the asset's
 * flags. The active quest must be restored before its unfinished keys, which look up their data in
 * it.
 */
#include "adventuremap/quests/QuestObjects.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AdventureState.h"
#include "core/run/ErrorLog.h"
#include "core/run/Game.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

// QuestObject is left out here: it is the shared base of the first three and not a component to
// place by itself.
WENDRA_COMPONENT(QuestIntroObject);
WENDRA_COMPONENT(QuestKeyObject);
WENDRA_COMPONENT(QuestLockObject);
WENDRA_COMPONENT(ToggleQuest);
WENDRA_COMPONENT(OnceOnlyEvent);

void QuestObject::Describe(Description<QuestObject>& d) {
    d.Base<SaveableScript>();
    d.Field("persistAfterQuestCompletion", &QuestObject::persistAfterQuestCompletion);
    d.Field("onQuestCompleted", &QuestObject::onQuestCompleted);
    d.Field("onQuestReadyToStart", &QuestObject::onQuestReadyToStart);
    d.Field("onNeedToOpenLock", &QuestObject::onNeedToOpenLock);
    d.Field("onKeyCollected", &QuestObject::onKeyCollected);
    d.Field("onAllKeysCollected", &QuestObject::onAllKeysCollected);
    d.Operation("OnActivate", &QuestObject::OnActivate);
    d.Operation("DisplayQuestText", &QuestObject::DisplayQuestText);
    d.Operation("OpenPath", &QuestObject::OpenPath);
}

// Null when no AdventureState exists; ActiveQuest and OwnAsset pass that on, so their callers have
// to test for it.
QuestState* QuestObject::Quests() const {
    return AdventureState::HasInstance() ? &AdventureState::Instance()->GetQuestState() : nullptr;
}

QuestState::Quest* QuestObject::ActiveQuest() const {
    QuestState* quests = Quests();
    return quests ? quests->ActiveQuest() : nullptr;
}

// Finds the asset by this object's own ID instead of through the active quest, because a completed
// object may outlive its quest while another one is running. The empty ID is caught here since
// GetQuestAsset throws on it.
const QuestAsset* QuestObject::OwnAsset() const {
    const QuestState* quests = Quests();
    if (!quests || !quests->Catalogue() || QuestID.empty()) return nullptr;
    return quests->Catalogue()->GetQuestAsset(QuestID);
}

void QuestObject::DisplayQuestText(const std::string& text) {
    QuestState::DisplayQuestText(text, {}, sceneObject, {});
}

void QuestObject::Hide() {
    sceneObject->SetActive(false);
}

// True only if the active quest is the one this object belongs to, so callers use ActiveQuest()
// afterwards without a null test. A completed object is turned away without a log entry.
bool QuestObject::SanityCheck() {
    if (QuestCompleted) return false;
    const QuestState::Quest* active = ActiveQuest();
    if (active && active->QuestID() == QuestID) return true;
    if (active)
        Log::Error("Active quest is {}, but activated quested object {} expects {}", active->QuestID(),
                   sceneObject->name, QuestID);
    else
        Log::Error("No active quest when activating {}", sceneObject->name);
    // An object out of step with the quest state still opens its path node, so the child is not
    // stuck in front of it.
    OpenPath();
    return false;
}

// Queues the creation of the level at the path node stored with this object. It can be reached
// more than once for the same node, for example each time the giver is activated while the quest
// is in progress.
void QuestObject::OpenPath() {
    const AdventureMap* map = AdventureMap::Instance();
    const Ref<IdentifiableMapObject> node = map ? map->FindMapObjectByID(QuestPathNodeID) : nullptr;
    if (!node) {
        Log::Error("Did't find path node with ID {} connected to quest object {}", QuestPathNodeID, sceneObject->name);
        return;
    }
    if (AdventureState::HasInstance()) AdventureState::Instance()->QueueLevelCreation(*node);
}

// The order of the fields is the format and must match DeserializeBytes. A missing quest ID is
// only logged; the record is written all the same.
std::optional<Bytes> QuestObject::SerializeBytes() {
    if (QuestID.empty()) Log::Error("QuestID is null for quest object {}, this should not happen!?", sceneObject->name);
    ByteWriter writer;
    writer.WriteByte(0);
    writer.WriteString(QuestID);
    writer.WriteBool(QuestCompleted);
    writer.WriteInt32(QuestPathNodeID);
    return std::move(writer.bytes);
}

// Has no try block of its own: what the reader throws goes to the caller, and QuestKeyObject's
// override catches it.
void QuestObject::DeserializeBytes(ByteSpan bytes) {
    ByteReader reader(bytes);
    reader.ReadByte();
    QuestID = reader.ReadString();
    QuestCompleted = reader.ReadBool();
    QuestPathNodeID = reader.ReadInt32();
}

// The quest giver.

void QuestIntroObject::Describe(Description<QuestIntroObject>& d) {
    d.Base<QuestObject>();
    d.Field("hideAfterStarted", &QuestIntroObject::hideAfterStarted);
}

// After completion the giver still answers with a later text. Before that the quest's phase picks
// the text, and the callbacks move the quest on.
void QuestIntroObject::OnActivate() {
    if (QuestCompleted) {
        if (const QuestAsset* asset = OwnAsset())
            QuestState::DisplayQuestText(asset->GetCompletionTextIntro(), {}, sceneObject, {});
        return;
    }
    if (!SanityCheck()) return;
    QuestState::Quest* quest = ActiveQuest();
    const QuestAsset& asset = *quest->asset;
    // The callbacks can run after this call has returned, so they hold a reference they can test
    // and fetch the active quest anew instead of keeping the pointer from above.
    const Ref<QuestIntroObject> self(this);
    switch (quest->CurrentPhase()) {
    case QuestPhase::ReadyToStart:
        QuestState::DisplayQuestText(asset.GetIntroText(), {}, sceneObject, [self] {
            if (!self) return;
            QuestState::Quest* active = self->ActiveQuest();
            if (active && active->asset) {
                // A quest without keys has nothing to collect, so it skips InProgress. If its lock
                // need not be visited either, it ends right here, before the path is opened below.
                if (active->asset->KeyCount() == 0) {
                    active->SetCurrentPhase(QuestPhase::NeedToOpenLock);
                    if (!active->asset->lockMustBeVisited) self->Quests()->EndQuest(self->sceneObject);
                } else {
                    active->SetCurrentPhase(QuestPhase::InProgress);
                }
            }
            self->OnConversationDone();
        });
        break;
    case QuestPhase::InProgress:
        // The path is opened again each time, which helps if the first attempt did not find its
        // node.
        QuestState::DisplayQuestText(asset.GetIntroInProgressText(), {}, sceneObject, [self] {
            if (self) self->OpenPath();
        });
        break;
    case QuestPhase::ReadyToTurnIn:
        QuestState::DisplayQuestText(asset.GetIntroReadyToTurnInText(), {}, sceneObject, [self] {
            QuestState::Quest* active = self ? self->ActiveQuest() : nullptr;
            // Only a fetch quest is turned in at the giver. In other quests the last key has
            // already moved the phase on, so there is nothing to do here.
            if (!active || !active->asset || !active->asset->isFetchQuest) return;
            if (active->asset->lockMustBeVisited)
                active->SetCurrentPhase(QuestPhase::NeedToOpenLock);
            else
                self->Quests()->EndQuest(self->sceneObject);
        });
        break;
    case QuestPhase::NeedToOpenLock:
        QuestState::DisplayQuestText(asset.GetIntroNeedToOpenLockText(), {}, sceneObject, {});
        break;
    default: break;
    }
}

void QuestIntroObject::OnConversationDone() {
    OpenPath();
    if (hideAfterStarted) Hide();
}

// A key.

void QuestKeyObject::Describe(Description<QuestKeyObject>& d) {
    d.Base<QuestObject>();
}

// A key counts as collected only in OnConversationDone, so a text that is never finished leaves it
// uncollected.
void QuestKeyObject::OnActivate() {
    if (!SanityCheck()) return;
    if (!KeyInfo) {
        Log::Error("KeyInfo not set for key object {}", sceneObject->name);
        return;
    }
    // Two records are checked: the flag on this object and the key's state in the quest, which
    // also covers another object with the same key ID.
    if (keyCollected || ActiveQuest()->IsKeyCompleted(KeyInfo->keyID)) return;
    const Ref<QuestKeyObject> self(this);
    QuestState::DisplayQuestText(KeyInfo->completionText, {}, sceneObject, [self] {
        if (self) self->OnConversationDone();
    });
}

// Notes the key in the quest and on this object, then opens the path. The key's state must be
// stored before AreAllKeysCompleted is asked, or the last key would not count.
void QuestKeyObject::OnConversationDone() {
    QuestState::Quest* quest = ActiveQuest();
    if (!quest || !KeyInfo) return;
    quest->keyStates.insert_or_assign(KeyInfo->keyID, true);
    keyCollected = true;
    OpenPath();
    quest->NotifyKeyCollected();
    if (KeyInfo->hideAfterCompletion) Hide();
    if (!quest->AreAllKeysCompleted() || !quest->asset) return;
    // A fetch quest stops in this phase until the child returns to the giver. Other quests pass
    // through it at once: on to the lock if it must be visited, otherwise to the end of the quest.
    quest->SetCurrentPhase(QuestPhase::ReadyToTurnIn);
    if (quest->asset->isFetchQuest) return;
    if (quest->asset->lockMustBeVisited)
        quest->SetCurrentPhase(QuestPhase::NeedToOpenLock);
    else
        Quests()->EndQuest(sceneObject);
}

void QuestKeyObject::OnStart() {
    // A restored key takes up again what its finding began, while its quest runs: a found lamb follows the child
    // again. Once the quest is done it stays as it was left, the lamb asleep in its pen.
    if (keyCollected && !QuestCompleted) onKeyCollected.Raise();
}

// The base record is written with its length in front, so the reader can cut it out as a block and
// find the key's own fields behind it.
std::optional<Bytes> QuestKeyObject::SerializeBytes() {
    ByteWriter writer;
    const std::optional<Bytes> base = QuestObject::SerializeBytes();
    writer.WriteInt32(base ? static_cast<int32_t>(base->size()) : 0);
    if (base) writer.WriteBytes(*base);
    writer.WriteString(KeyInfo ? KeyInfo->keyID : "");
    writer.WriteBool(keyCollected);
    return std::move(writer.bytes);
}

void QuestKeyObject::DeserializeBytes(ByteSpan bytes) {
    try {
        ByteReader reader(bytes);
        const int32_t length = reader.ReadInt32();
        // The length is checked against what the record holds before anything is taken.
        if (length < 1 || static_cast<size_t>(length) > reader.Remaining())
            throw FormatException("The key's quest object record is missing or damaged");
        // The base part comes first because it sets QuestCompleted, which decides below whether
        // the active quest is needed at all.
        QuestObject::DeserializeBytes(reader.ReadSpan(length));
        const std::string keyID = reader.ReadString();
        // A key that stays after its quest is done, such as a lamb asleep in its pen, belongs to no running quest:
        // another quest may be active now, and must not be taken for broken.
        if (QuestCompleted) {
            // KeyInfo stays unset on this way. SanityCheck turns a completed key away before
            // OnActivate would need it.
            keyCollected = reader.ReadBool();
            return;
        }
        const QuestState::Quest* quest = ActiveQuest();
        if (!quest)
            throw InvalidOperationException("Active quest is null, can't get quest key data for key object " +
                                            sceneObject->name);
        // The record holds only the key's ID; its texts and settings are taken from the running
        // quest, so an ID that the quest no longer has is an error.
        KeyInfo = quest->GetQuestKeyInfo(keyID);
        if (!KeyInfo) throw InvalidOperationException("Didn't find key info with ID " + keyID);
        keyCollected = reader.ReadBool();
    } catch (const std::exception& exception) {
        Log::Error("Unable to deserialize quest key object, exception: {}", exception.what());
        // The failure is kept as a flag on the object instead of being thrown on, so one damaged
        // key does not break off the loading around it.
        QuestInError = true;
    }
}

// The lock.

void QuestLockObject::Describe(Description<QuestLockObject>& d) {
    d.Base<QuestObject>();
}

// Either says its later text, says that it is locked, or ends the quest.
void QuestLockObject::OnActivate() {
    if (QuestCompleted) {
        if (const QuestAsset* asset = OwnAsset())
            QuestState::DisplayQuestText(asset->GetCompletionTextLock(), {}, sceneObject, {});
        return;
    }
    if (!SanityCheck()) return;
    QuestState::Quest* quest = ActiveQuest();
    const QuestAsset& asset = *quest->asset;
    // A fetch quest with all its keys stays locked until the giver has set NeedToOpenLock. In
    // other quests the collected keys are enough, even if the phase has not got that far.
    const bool opens =
        quest->CurrentPhase() == QuestPhase::NeedToOpenLock || (!asset.isFetchQuest && quest->AreAllKeysCompleted());
    if (!opens) {
        QuestState::DisplayQuestText(asset.GetLockedText(), {}, sceneObject, {});
        return;
    }
    quest->SetCurrentPhase(QuestPhase::NeedToOpenLock);
    // With completion texts in the asset the quest is ended at once. Without them the lock shows
    // its own later text first, and the quest ends in that text's callback.
    if (!asset.completionTexts.empty()) {
        Quests()->EndQuest(sceneObject);
        return;
    }
    const Ref<QuestLockObject> self(this);
    QuestState::DisplayQuestText(asset.GetCompletionTextLock(), {}, sceneObject, [self] {
        if (self && self->Quests()) self->Quests()->EndQuest(self->sceneObject);
    });
}

// Steps.

void ToggleQuest::Describe(Description<ToggleQuest>& d) {
    d.Base<SaveableScript>();
    d.Field("loopEvents", &ToggleQuest::loopEvents);
    d.Field("allowBackTracking", &ToggleQuest::allowBackTracking);
    d.Field("questStateEvents", &ToggleQuest::questStateEvents);
    d.Operation("SetQuestState", &ToggleQuest::SetQuestState);
    d.Operation("AdvanceQuest", &ToggleQuest::AdvanceQuest);
}

// Goes to a step and raises its event. Without allowBackTracking only a higher step is accepted,
// so asking for the current one again raises nothing. Steps that are jumped over are not raised:
// from 1 to 3, the event of 2 is left out.
void ToggleQuest::SetQuestState(int step) {
    if (!allowBackTracking && currentState >= step) return;
    // A step outside the events is ignored.
    if (step < 0 || step >= static_cast<int>(questStateEvents.size())) return;
    if (Game::IsDebugBuild)
        ErrorLog::LogWithoutConsole(fmt::format("Set toggle quest {} state to {}", sceneObject->name, step));
    // Stored before the event is raised, so a listener that calls AdvanceQuest counts on from the
    // new step.
    currentState = step;
    questStateEvents[static_cast<size_t>(step)].Raise();
}

// Past the last step it stays put, or starts again at 0 with loopEvents. The step back to 0 goes
// through SetQuestState as well, so looping needs allowBackTracking too.
void ToggleQuest::AdvanceQuest() {
    const int count = static_cast<int>(questStateEvents.size());
    if (count == 0) return;
    int next = currentState + 1;
    if (next >= count) {
        if (!loopEvents) return;
        next = 0;
    }
    SetQuestState(next);
}

void ToggleQuest::OnStart() {
    SetQuestState(currentState);
}

std::optional<Bytes> ToggleQuest::SerializeBytes() {
    ByteWriter writer;
    writer.WriteInt32(currentState);
    return std::move(writer.bytes);
}

// Goes through SetQuestState, so loading raises the event of the restored step and the scene takes
// on its look again. Earlier steps are not replayed, which means each event has to set up its step
// completely.
void ToggleQuest::DeserializeBytes(ByteSpan bytes) {
    try {
        ByteReader reader(bytes);
        const int32_t step = reader.ReadInt32();
        const int count = static_cast<int>(questStateEvents.size());
        // Brings a saved step into range if the number of events has changed: with 3 events, 7
        // becomes 1 and -4 becomes 2, the added count making up for the negative remainder.
        // Without looping, a step out of range is dropped and the current one stays.
        if (loopEvents && count > 0)
            SetQuestState(((step % count) + count) % count);
        else if (step >= 0 && step < count)
            SetQuestState(step);
    } catch (const std::exception& exception) {
        Log::Error("Reading the quest steps of {} failed: {}", sceneObject->name, exception.what());
    }
}

void OnceOnlyEvent::Describe(Description<OnceOnlyEvent>& d) {
    d.Base<SaveableScript>();
    d.Field("callEvent", &OnceOnlyEvent::callEvent);
    d.Operation("Call", &OnceOnlyEvent::Call);
}

void OnceOnlyEvent::Call() {
    if (called) return;
    // Set before the event is raised, so a listener that calls back in here does not raise it a
    // second time.
    called = true;
    callEvent.Raise();
}

std::optional<Bytes> OnceOnlyEvent::SerializeBytes() {
    ByteWriter writer;
    writer.WriteInt32(0);
    writer.WriteBool(called);
    return std::move(writer.bytes);
}

// Restores the flag without raising the event: what the event did before the save is not repeated.
// If reading fails, the flag keeps its value.
void OnceOnlyEvent::DeserializeBytes(ByteSpan bytes) {
    try {
        ByteReader reader(bytes);
        reader.ReadInt32();
        called = reader.ReadBool();
    } catch (const std::exception& exception) {
        Log::Error("{}", exception.what());
    }
}

}

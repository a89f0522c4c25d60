#pragma once

#include "adventuremap/MapObjects.h"
#include "adventuremap/quests/QuestState.h"
#include "engine/scene/Event.h"

#include <string>
#include <vector>

namespace WendraGame {

/// Something the child meets during a quest: the quest giver, a key or the lock. Tapped and reached, it says a text
/// of its quest and moves the quest on when the talk ends; its events in the quest's phases drive its template.
class QuestObject : public SaveableScript {
public:
    static void Describe(Description<QuestObject>& d);

    /// What the template binds to the object's click.
    virtual void OnActivate() = 0;
    /// An action for templates.
    void DisplayQuestText(const std::string& text);
    void OpenPath();
    bool SanityCheck();
    QuestState::Quest* ActiveQuest() const;
    bool HasActiveQuest() const { return ActiveQuest() != nullptr; }
    /// The catalogue's record of this object's quest, active or not.
    const QuestAsset* OwnAsset() const;
    void Hide();

    std::optional<Bytes> SerializeBytes() override;
    void DeserializeBytes(ByteSpan bytes) override;

    std::string QuestID;
    int32_t QuestPathNodeID = 0;
    bool persistAfterQuestCompletion = false;
    Event<> onQuestCompleted;
    Event<> onQuestReadyToStart;
    Event<> onNeedToOpenLock;
    Event<> onKeyCollected;
    Event<> onAllKeysCollected;
    bool QuestCompleted = false;
    bool QuestInError = false;

protected:
    QuestState* Quests() const;
};

/// The quest giver, standing at the gate where its quest began.
class QuestIntroObject : public QuestObject {
public:
    static void Describe(Description<QuestIntroObject>& d);

    void OnActivate() override;
    void OnConversationDone();

    bool hideAfterStarted = false;
};

/// A key of the quest, waiting at its key place to be collected in a short talk.
class QuestKeyObject : public QuestObject {
public:
    static void Describe(Description<QuestKeyObject>& d);

    void OnActivate() override;
    void OnConversationDone();

    std::optional<Bytes> SerializeBytes() override;
    void DeserializeBytes(ByteSpan bytes) override;

    const QuestKeyInfo* KeyInfo = nullptr;
    bool keyCollected = false;

protected:
    void OnStart() override;
};

/// The lock at the end gate, which ends the quest once its keys are in.
class QuestLockObject : public QuestObject {
public:
    static void Describe(Description<QuestLockObject>& d);

    void OnActivate() override;
};

/// Steps an object through a list of events and remembers the step.
class ToggleQuest : public SaveableScript {
public:
    static void Describe(Description<ToggleQuest>& d);

    void SetQuestState(int step);
    void AdvanceQuest();
    int CurrentState() const { return currentState; }

    std::optional<Bytes> SerializeBytes() override;
    void DeserializeBytes(ByteSpan bytes) override;

    bool loopEvents = false;
    bool allowBackTracking = true;
    std::vector<Event<>> questStateEvents;

protected:
    void OnStart() override;

private:
    int32_t currentState = 0;
};

/// Raises its event the first time only, also across saving and loading.
class OnceOnlyEvent : public SaveableScript {
public:
    static void Describe(Description<OnceOnlyEvent>& d);

    void Call();

    std::optional<Bytes> SerializeBytes() override;
    void DeserializeBytes(ByteSpan bytes) override;

    bool called = false;
    Event<> callEvent;
};

}

/*
 * Reads and changes single fields of the records that a player's analysis data keeps for each
 * item. Getters go through `Read`, which takes a missing record as zeros. Changes go through
 * `Write`, which fetches the whole record, alters one field and stores the record again. The
 * functions without a player parameter work on `Learner()`, so a change of current player
 * redirects them at once.
 */
#include "adaptation/PlayerKnowledge.h"

#include "core/util/DateTimeExtensions.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/AnalysisData.h"

namespace WendraGame::PlayerKnowledge {

namespace {

// The member pointer picks the field, so one template serves numbers, counts and time stamps
// alike.
template <class T>
T Read(Player& player, const std::string& item, T ProtoItemKnowledge::* field) {
    const ProtoItemKnowledge* record = player.analysisData()->FindItemKnowledge(item);
    return record ? record->*field : T{};
}

// The other fields keep their values, because the whole record is read before it is stored. `T` is
// deduced from both the field and the value, so their types must match exactly: 0.0f for the
// knowledge, 0 for a count.
template <class T>
void Write(Player& player, const std::string& item, T ProtoItemKnowledge::* field, T value) {
    ProtoItemKnowledge record = Get(player, item);
    record.*field = value;
    Set(player, item, record);
}

}

Player& Learner() {
    return *PlayerHandler::CurrentPlayer();
}

ProtoItemKnowledge Get(const std::string& item) {
    return Get(Learner(), item);
}

ProtoItemKnowledge Get(Player& player, const std::string& item) {
    return *player.analysisData()->GetItemKnowledge(item);
}

void Set(const std::string& item, const ProtoItemKnowledge& record) {
    Set(Learner(), item, record);
}

// Stores a new copy, so the caller may go on changing its own record without touching the stored
// one.
void Set(Player& player, const std::string& item, const ProtoItemKnowledge& record) {
    player.analysisData()->SetItemKnowledge(item, std::make_shared<ProtoItemKnowledge>(record));
}

float GetItemKnowledge(const std::string& item) {
    return GetItemKnowledge(Learner(), item);
}

float GetItemKnowledge(Player& player, const std::string& item) {
    return Read(player, item, &ProtoItemKnowledge::itemKnowledge);
}

// With a knowledge of 0.3, a change of -0.5 gives 0 here, but -0.2 in `IncreaseItemKnowledge`.
void ChangeKnowledge(const std::string& item, float change) {
    Write(Learner(), item, &ProtoItemKnowledge::itemKnowledge, std::max(0.0f, GetItemKnowledge(item) + change));
}

void IncreaseItemKnowledge(const std::string& item, float change) {
    Write(Learner(), item, &ProtoItemKnowledge::itemKnowledge, GetItemKnowledge(item) + change);
}

void ResetItemKnowledge(const std::string& item) {
    Write(Learner(), item, &ProtoItemKnowledge::itemKnowledge, 0.0f);
}

int GetShownCount(const std::string& item) {
    return Read(Learner(), item, &ProtoItemKnowledge::shownCount);
}

void IncreaseShownCount(const std::string& item, int count) {
    Write(Learner(), item, &ProtoItemKnowledge::shownCount, GetShownCount(item) + count);
}

void ResetShownCount(const std::string& item) {
    Write(Learner(), item, &ProtoItemKnowledge::shownCount, 0);
}

int GetDistractorsCount(const std::string& item) {
    return Read(Learner(), item, &ProtoItemKnowledge::distractorsCount);
}

void SetDistractorsCount(const std::string& item, int count) {
    Write(Learner(), item, &ProtoItemKnowledge::distractorsCount, count);
}

void IncreaseDistractorsCount(const std::string& item, int count) {
    SetDistractorsCount(item, GetDistractorsCount(item) + count);
}

DateTime GetLearnedDate(Player& player, const std::string& item) {
    return {Read(player, item, &ProtoItemKnowledge::learnedTimeStamp)};
}

void SetLearnedDate(Player& player, const std::string& item, DateTime date) {
    Write(player, item, &ProtoItemKnowledge::learnedTimeStamp, date.ticks);
}

// An item without a record has time stamp 0, which counts as no date. Later calls find the date
// set and keep the first one.
void MarkLearned(const std::string& item) {
    if (DateTimeExtensions::IsUnixZeroOrLess(GetLearnedDate(Learner(), item)))
        SetLearnedDate(Learner(), item, DateTime::Now());
}

}

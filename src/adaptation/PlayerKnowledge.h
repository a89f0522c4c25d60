#pragma once

#include "engine/base/DateTime.h"

#include <string>

namespace WendraGame {

class Player;
struct ProtoItemKnowledge;

/// What a player knows of each letter, syllable and word, by item name. An item never met reads as all zeros.
/// Where no player is passed the current one is meant, and there must be one.
namespace PlayerKnowledge {

/// The current player. Throws when there is none.
Player& Learner();

ProtoItemKnowledge Get(const std::string& item);
ProtoItemKnowledge Get(Player& player, const std::string& item);
void Set(const std::string& item, const ProtoItemKnowledge& record);
void Set(Player& player, const std::string& item, const ProtoItemKnowledge& record);

float GetItemKnowledge(const std::string& item);
float GetItemKnowledge(Player& player, const std::string& item);
/// Never takes the knowledge below 0.
void ChangeKnowledge(const std::string& item, float change);
/// Has no lower limit.
void IncreaseItemKnowledge(const std::string& item, float change);
void ResetItemKnowledge(const std::string& item);

/// How often the item has been a target.
int GetShownCount(const std::string& item);
void IncreaseShownCount(const std::string& item, int count);
void ResetShownCount(const std::string& item);

/// How many distractors the item is to be shown with.
int GetDistractorsCount(const std::string& item);
void SetDistractorsCount(const std::string& item, int count);
void IncreaseDistractorsCount(const std::string& item, int count);

/// The earliest possible date for an item never learned.
DateTime GetLearnedDate(Player& player, const std::string& item);
void SetLearnedDate(Player& player, const std::string& item, DateTime date);
/// Dates the item as learned now, unless it already has a date.
void MarkLearned(const std::string& item);

}

}

#pragma once

#include "data/LearningRecords.h"

/// The current player's counts of which letters were taken for which, and the orders that follow from them.
namespace WendraGame::Analysis::LetterKnowledge {

std::shared_ptr<ProtoItemDistractorKnowledge> GetItemKnowledge(const std::string& target);
/// Records one answer. Letter case does not decide whether it was right.
void addItemKnowledge(const std::string& target, const std::string& selected,
                      const std::vector<std::string>& distractors);

/// 0 to 1: three parts from finding the item as a target, one from leaving it alone as a distractor.
float GetItemKnowledge(const ProtoItemDistractorKnowledge& itemData);
/// The share of its appearances in which the distractor was not chosen; 0 when it never appeared.
float getDistractorKnowledge(const ProtoDistractorData& distractorData);

/// Both lists have the least known first, and keep the order of equals. Items without data are left out.
std::vector<ProtoKnowledgeData> getKnowledgeOrderedItems(const std::vector<std::string>& items);
std::vector<ProtoKnowledgeData> getKnowledgeOrderedDistractors(const std::string& item);

/// The least known distractors of the item first.
std::vector<ProtoKnowledgeData> getHardDistractors(const std::string& item, int numberOfDistractors);
/// The best known first.
std::vector<ProtoKnowledgeData> getEasyDistractors(const std::string& item, int numberOfDistractors);

}

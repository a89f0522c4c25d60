/*
 * Counts the player's answers by target and distractor and derives from them how well each letter
 * is known. addItemKnowledge writes the counts into the current player's AnalysisData; the other
 * functions read them from there, turn them into a value and sort by it. The values are computed
 * anew on each call, so a list reflects the answers recorded up to then. A current player has to
 * be selected, as each access to the counts goes through it.
 */
#include "player/records/LetterKnowledge.h"

#include "engine/base/Text.h"
#include "player/PlayerHandler.h"
#include "player/records/AnalysisData.h"

namespace WendraGame::Analysis::LetterKnowledge {

namespace {

AnalysisData& CurrentData() {
    return *PlayerHandler::CurrentPlayer()->analysisData();
}

float Share(int part, int whole) {
    return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0;
}

void InsertOrdered(std::vector<ProtoKnowledgeData>& orderedItems, std::string itemName, float knowledge) {
    const auto better = std::ranges::upper_bound(orderedItems, knowledge, {}, &ProtoKnowledgeData::knowledgePercent);
    orderedItems.insert(better, {std::move(itemName), knowledge});
}

std::vector<ProtoKnowledgeData> First(std::vector<ProtoKnowledgeData> items, int count) {
    // A negative count gives an empty list, and one beyond the size gives the whole list.
    items.resize(std::clamp<int>(count, 0, static_cast<int>(items.size())));
    return items;
}

}

std::shared_ptr<ProtoItemDistractorKnowledge> GetItemKnowledge(const std::string& target) {
    return CurrentData().GetItemDistractorKnowledge(target);
}

// Keeps two sets of counts for each distractor: one within the target's record, for this pair, and
// one in the distractor's own record, over all targets. With target b, distractors d and p, and d
// selected, d gets an appearance and a wrong selection, while p gets just the appearance, because
// the trial was not correct.
void addItemKnowledge(const std::string& target, const std::string& selected,
                      const std::vector<std::string>& distractors) {
    const auto targetData = GetItemKnowledge(target);
    const bool correct = Text::EqualsIgnoreCase(selected, target);
    targetData->timesAppearedAsTarget++;
    if (correct) targetData->timesCorrectAsTarget++;

    for (const std::string& distractor : distractors) {
        auto& withTarget = targetData->distractorData[distractor];
        // The lookup above creates a null entry for a distractor that is new to this target.
        if (!withTarget) withTarget = std::make_shared<ProtoDistractorData>();
        const auto overall = GetItemKnowledge(distractor);

        withTarget->timesAppearedInAllTrials++;
        overall->timesAppearedAsDistractorInAllTrials++;
        if (Text::EqualsIgnoreCase(selected, distractor)) {
            withTarget->timesWronglySelected++;
            overall->timesWronglySelectedAsDistractor++;
        } else if (correct) {
            withTarget->timesAppearedInCorrectTrial++;
            overall->timesAppearedAsDistractorInCorrectTrial++;
        }
        // The record may be a new one that is not stored yet; without this call its counts would
        // be lost.
        CurrentData().SetItemDistractorKnowledge(overall);
    }
    CurrentData().SetItemDistractorKnowledge(targetData);
}

float GetItemKnowledge(const ProtoItemDistractorKnowledge& itemData) {
    const int asDistractor = itemData.timesAppearedAsDistractorInAllTrials;
    // The factor 3 is the weight of the target part. Right 8 times out of 10 as a target gives
    // 2.4, and wrongly chosen 5 times out of 20 as a distractor gives 0.75, together 0.25 * 3.15 =
    // 0.79. An item that has not been a target yet reaches 0.25 at most.
    return 0.25f * (Share(3 * itemData.timesCorrectAsTarget, itemData.timesAppearedAsTarget) +
                    Share(asDistractor - itemData.timesWronglySelectedAsDistractor, asDistractor));
}

float getDistractorKnowledge(const ProtoDistractorData& distractorData) {
    // Without this check, Share would give 0 for no appearances and the result would be 1, as if
    // fully known.
    if (distractorData.timesAppearedInAllTrials < 1) return 0;
    return 1 - Share(distractorData.timesWronglySelected, distractorData.timesAppearedInAllTrials);
}

std::vector<ProtoKnowledgeData> getKnowledgeOrderedItems(const std::vector<std::string>& items) {
    std::vector<ProtoKnowledgeData> ordered;
    for (const std::string& item : items) {
        const auto itemData = GetItemKnowledge(item);
        if (itemData->HasData()) InsertOrdered(ordered, item, GetItemKnowledge(*itemData));
    }
    return ordered;
}

std::vector<ProtoKnowledgeData> getKnowledgeOrderedDistractors(const std::string& item) {
    std::vector<ProtoKnowledgeData> ordered;
    const auto itemData = GetItemKnowledge(item);
    for (const auto& [distractor, counts] : itemData->distractorData) {
        if (counts) InsertOrdered(ordered, distractor, getDistractorKnowledge(*counts));
    }
    return ordered;
}

std::vector<ProtoKnowledgeData> getHardDistractors(const std::string& item, int numberOfDistractors) {
    return First(getKnowledgeOrderedDistractors(item), numberOfDistractors);
}

std::vector<ProtoKnowledgeData> getEasyDistractors(const std::string& item, int numberOfDistractors) {
    auto ordered = getKnowledgeOrderedDistractors(item);
    // This also turns round the order of distractors with equal values.
    std::ranges::reverse(ordered);
    return First(std::move(ordered), numberOfDistractors);
}

}

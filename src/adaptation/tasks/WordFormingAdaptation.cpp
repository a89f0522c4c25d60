/*
 * Lets the child put words together from their parts, working through a queue of item groups.
 * SetContent fills the queue, and GetNextTrialInternal builds a trial from the front group without
 * removing it. TrialFinished then removes the group or counts another try. Both share `tries`,
 * which belongs to the front group and has to return to 1 when that group is done with.
 */
#include "adaptation/tasks/WordFormingAdaptation.h"

namespace WendraGame {

namespace {

/// Gives a group without one the item that stands for, and speaks, the whole word.
void EnsureModel(TrialItems& group) {
    // Joins the parts in their present order, "sun" and "flower" to "sunflower", so this has to
    // run before a trial shuffles them. A group that already has a model is left as it is.
    std::string word;
    for (const auto& item : group) {
        if (item->itemType == ItemType::MODEL) return;
        if (item->itemType == ItemType::SELECTION || item->itemType == ItemType::PREVIEW) word += item->PlainText();
    }
    const auto model = std::make_shared<TrialItem>("model", word);
    model->itemType = ItemType::MODEL;
    model->InitItemSound(true);
    group.push_back(model);
}

}

void WordFormingAdaptation::SetupAdaptation() {
    dontShowCorrect = ReadParam(AdaptationParams::noCorrectShow, false);
    dontReplayWrongTrials = ReadParam(AdaptationParams::dontReplayWrongTrials, false);
    fixedOrderItems = ReadParam(AdaptationParams::fixedOrderItems, false);
    maxTries = ReadParam(AdaptationParams::tries, 3);

    demands.maxWrongAnswersInRow = ReadParam(AdaptationParams::maxWrongAnswersInRow, 0);
    demands.group = AnswerDemands::Group::Parse(ReadParam(AdaptationParams::requireCorrectAnswerGroupSize, ""));
    demands.grouping = ReadParam(AdaptationParams::useContinuousCorrectAnswerGroupCheck, false)
                           ? AnswerDemands::Grouping::Sliding
                           : AnswerDemands::Grouping::RunningTotal;
}

void WordFormingAdaptation::SetContent(const std::vector<std::string>& content) {
    using ContentParser::OnMalformedLine;
    for (TrialItems& group :
         ContentParser::ParseGroupedSets(content, GetItemCase(), levelSettings(), OnMalformedLine::LogAndSkip)) {
        EnsureModel(group);
        groupedSets.push_back(std::move(group));
    }
    if (!ReadParam(AdaptationParams::fixedOrder, false)) Random::Shuffle(groupedSets);
}

TrialPtr WordFormingAdaptation::GetNextTrialInternal() {
    if (groupedSets.empty() || !demands.AllowNextTrial()) return nullptr;
    // With maxTries 3, tries 1 to 3 repeat the group; the third miss makes it 4, and the group is
    // spent.
    if (tries <= maxTries || dontReplayWrongTrials) return BuildTrial(groupedSets.front());

    const TrialItems spent = std::move(groupedSets.front());
    groupedSets.pop_front();
    if (dontShowCorrect) {
        // No showing trial follows on this path, so the count is reset here; otherwise
        // TrialFinished does it after the practice trial.
        tries = 1;
        return groupedSets.empty() ? nullptr : BuildTrial(groupedSets.front());
    }
    const TrialPtr showing = BuildTrial(spent);
    showing->highLightCorrect = true;
    showing->practiceTrial = true;
    return showing;
}

TrialPtr WordFormingAdaptation::BuildTrial(const TrialItems& group) const {
    auto trial = std::make_shared<Trial>();
    trial->isMultipleChoice = true;
    trial->tryCount = dontReplayWrongTrials ? 1 : tries;
    trial->AddItems(group);
    if (!fixedOrderItems) ShuffleOutOfOrder(trial->items);
    return trial;
}

/// Parts left in the word's order would let the child tap them from left to right, so such a shuffle is done again.
/// Parts that all read alike cannot be put out of order.
void WordFormingAdaptation::ShuffleOutOfOrder(TrialItems& items) {
    constexpr int MOST_SHUFFLES = 20;
    const auto parts = [](const TrialItems& list) {
        std::vector<std::string> texts;
        for (const TrialItemPtr& item : list)
            if (item->itemType == ItemType::SELECTION) texts.push_back(item->PlainText());
        return texts;
    };
    const std::vector<std::string> inOrder = parts(items);
    // Looks for two neighbours that differ. Without them each order reads the same, and one
    // shuffle is enough.
    const bool canMove = std::ranges::adjacent_find(inOrder, std::not_equal_to{}) != inOrder.end();
    // The limit guarantees an end; if the last shuffle is still in order, it is used as it is.
    for (int shuffle = 0; shuffle < MOST_SHUFFLES; ++shuffle) {
        Random::Shuffle(items);
        if (!canMove || parts(items) != inOrder) return;
    }
}

void WordFormingAdaptation::TrialFinished(TrialResult result, int) {
    // Neither case counts towards the demands. A cancelled group stays in front and starts over,
    // while a shown group has already left the queue.
    if (result == TrialResult::Canceled || !activeTrial || activeTrial->practiceTrial) {
        tries = 1;
        return;
    }
    const bool correct = result == TrialResult::CorrectOnFirst;
    demands.Record(correct);
    tries = correct ? 1 : tries + 1;
    if ((correct || dontReplayWrongTrials) && !groupedSets.empty()) groupedSets.pop_front();
}

}

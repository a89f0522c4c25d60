#include "adaptation/letters/LetterAdaptation.h"

#include "player/alerts/Alert.h"
#include "player/records/LetterKnowledge.h"

#include <algorithm>

namespace WendraGame {

namespace {

constexpr int MOST_DISTRACTORS = 4;

/// A commonly confused letter that the child has not yet met beside this target: an easy one while the target is new,
/// a hard one later. Only once the child has answers beside this target: until then the level's letters serve.
std::optional<std::string> NextUnmetConfusion(const Trial& trial, const LetterAdaptationItem& target, float knowledge,
                                              const ProtoItemDistractorKnowledge& record) {
    if (record.distractorData.empty()) return std::nullopt;
    auto queue = target.distractorQueue;
    if (knowledge >= 3) std::ranges::reverse(queue);
    for (const LetterAdaptationItemDistractor& entry : queue) {
        const auto* meetings = record.distractorData.TryGet(entry.letter);
        const bool wasMet = meetings && (*meetings)->timesAppearedInAllTrials > 0;
        if (!wasMet && entry.letter != target.Letter() && !trial.Contains(entry.letter)) return entry.letter;
    }
    return std::nullopt;
}

}

TrialPtr LetterAdaptation::GetNextTrialInternal() {
    if (letters.empty()) return nullptr;
    if (repeatTrial) {
        previousTrial->tryCount++;
        currentTrial = previousTrial->Clone();
    } else {
        currentTrial = NewTrial();
        previousTrial = currentTrial->Clone();
    }
    givenAnswerToTrial = false;
    ShuffleDecently(*currentTrial);
    trialCount++;
    return currentTrial;
}

TrialPtr LetterAdaptation::NewTrial() {
    if (!waitingTrials.empty()) {
        const TrialPtr waiting = waitingTrials.front();
        waitingTrials.pop_front();
        return waiting;
    }
    // A level that has run longer than expected is helped to its end.
    if (predictedTrialCount >= 1 && trialCount >= predictedTrialCount) return GiveEasyTrial(true);

    const bool easy = preferredTrialDifficulty == TrialDifficulty::DEFAULT
                          ? GetCorrectPercent(4) < 0.75f
                          : preferredTrialDifficulty == TrialDifficulty::EASY;
    return easy ? GiveEasyTrial(false) : GiveHardTrial(0);
}

const LetterAdaptationItem* LetterAdaptation::DrawTarget(const std::vector<const LetterAdaptationItem*>& candidates) {
    return targetSelector.GetTarget(candidates, rand, [](auto* letter) { return letter->Letter(); });
}

// A letter is either known or still to learn, so one of these two always finds a target.
TrialPtr LetterAdaptation::GiveEasyTrial(bool superEasy) {
    std::vector<const LetterAdaptationItem*> known;
    for (const auto& [text, letter] : letters) {
        if (isKnown(letter)) known.push_back(&letter);
    }
    const int forcedCount = superEasy ? 1 : 0;
    const LetterAdaptationItem* target = DrawTarget(known);
    return target ? GenerateTrial(*target, 0.5f, 0, forcedCount) : GiveHardTrial(forcedCount);
}

TrialPtr LetterAdaptation::GiveHardTrial(int forcedCount) {
    const LetterAdaptationItem* target = DrawTarget(GetCurrentLearningItems());
    if (!target) {
        playedThrough = true;
        return GiveEasyTrial(false);
    }
    // A new letter is first shown by itself, and straight afterwards in company.
    if (target->knowledge < 1) waitingTrials.push_back(GenerateTrial(*target, 1, 1, 0));
    return GenerateTrial(*target, 1, 0, forcedCount);
}

TrialPtr LetterAdaptation::GenerateTrial(const LetterAdaptationItem& target, float multiplier, float knowledgeOffset,
                                         int forcedCount) const {
    const float knowledge = target.knowledge + knowledgeOffset;
    const float wanted = std::min<float>(MOST_DISTRACTORS, knowledge * knowledge * multiplier);
    int count = forcedCount >= 1 ? forcedCount : Math::RoundToInt(wanted);
    if (maxDistractors >= 1) count = std::min(count, maxDistractors);

    auto trial = std::make_shared<Trial>();
    const auto record = Analysis::LetterKnowledge::GetItemKnowledge(target.Letter());
    if (count >= 1) AddHardDistractor(*trial, target.Letter(), *record);
    while (std::ssize(trial->items) < count) {
        const auto letter = NextUnmetConfusion(*trial, target, knowledge, *record);
        if (!letter) break;
        trial->AddItem(TrialItem::FromText(*letter));
    }

    std::vector<std::string> pool = possibleDistractors.ToVector();
    Random::Shuffle(pool);
    for (const std::string& letter : pool) {
        if (std::ssize(trial->items) < count && letter != target.Letter() && !trial->Contains(letter))
            trial->AddItem(TrialItem::FromText(letter));
    }

    trial->AddItem(target.item->Clone());
    trial->items.back()->SetTarget(true);
    if (!testMode) trial->items.back()->InitItemSound(true);
    return trial;
}

/// Adds the letter that the alert pairs with the target, or else one of the three most often taken for it.
void LetterAdaptation::AddHardDistractor(Trial& trial, const std::string& target,
                                         const ProtoItemDistractorKnowledge& record) const {
    constexpr size_t HARDEST = 3;

    const auto partner = extraTrainingPairs ? extraTrainingPairs->FindMistakePair(target) : std::nullopt;
    if (partner && InLevelCase(*partner) != target) {
        trial.AddItem(TrialItem::FromText(InLevelCase(*partner)));
        return;
    }

    std::vector<std::pair<int, std::string>> met;
    for (const auto& [letter, data] : record.distractorData) {
        const int difficulty = 2 * data->timesWronglySelected - data->timesAppearedInAllTrials;
        if (InLevelCase(letter) != target) met.emplace_back(difficulty, InLevelCase(letter));
    }
    if (met.empty()) return;
    std::ranges::sort(met, std::greater{}, &std::pair<int, std::string>::first);
    trial.AddItem(TrialItem::FromText(met[Random::Index(std::min(HARDEST, met.size()))].second));
}

/// Letters in a row can spell a word that a child should not be shown.
void LetterAdaptation::ShuffleDecently(Trial& trial) const {
    constexpr int MAX_RESHUFFLES = 50;
    Random::Shuffle(trial.items);
    for (int again = 0; again < MAX_RESHUFFLES && wordchecker.IsInappropriate(trial.getTexts()); again++)
        Random::Shuffle(trial.items);
}

}

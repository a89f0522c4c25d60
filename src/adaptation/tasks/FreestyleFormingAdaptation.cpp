/*
 * Deals out letter sets as trials, one for each set, starting at the first set that has a word not
 * yet known. Setup fetches the checker of known words, then SetContent filters and names the sets
 * and picks the start. GetNextTrialInternal builds a trial from the set at trialIndex, and
 * TrialFinished either moves the index on or keeps a trial to be handed out again. itemSets and
 * trialNames are parallel lists, so an index must mean the same set in both.
 */
#include "adaptation/tasks/FreestyleFormingAdaptation.h"

#include "content/FreeStyleItemKnownChecker.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"

namespace WendraGame {

std::string FreestyleFormingAdaptation::CleanWord(const std::string& hint) {
    return Text::Replace(Text::Replace(hint, "[", ""), "]", "");
}

void FreestyleFormingAdaptation::SetupAdaptation() {
    // Marks the count as not yet worked out; GetTrialsLeft fills it in on its first call.
    trialsLeft = -1;
    itemKnownChecker = ReadParam(AdaptationParams::itemKnownChecker, ParamValue::Object{});
    if (ReadParam(AdaptationParams::clearKnowledge, false))
        Log::Error("FreestyleFormingAdaptation.clearKnowledge should not be enabled for non-editable builds!");
}

// Goes on through the group after the first unknown word, without asking the checker again, so
// that the report lists all the words. It relies on SetContent having set the item types, and a
// group with no MODEL item comes out as known.
bool FreestyleFormingAdaptation::AllWordsKnown(const TrialItems& group, const std::string& trialName,
                                               std::string& report) const {
    bool known = true;
    for (const TrialItemPtr& item : group) {
        if (item->itemType != ItemType::MODEL) continue;
        const std::string word = CleanWord(item->PlainText());
        report += "\n - " + word;
        if (!known || !itemKnownChecker) continue;
        known = itemKnownChecker->IsKnown(trialName, word);
        report += known ? " known: yes" : " known: no";
    }
    return known;
}

void FreestyleFormingAdaptation::SetContent(const std::vector<std::string>& content) {
    itemSets = ParseGroupedSets(content);
    trialNames.clear();
    trialIndex = -1;
    int firstUnknown = -1;
    bool lastKnown = false;
    // The position moves on only past a kept group, because an erase brings the next group to the
    // same place.
    for (size_t position = 0; position < itemSets.size();) {
        TrialItems& group = itemSets[position];
        if (group.empty()) {
            Log::Error("no items in group in level {}", level->FullName());
            itemSets.erase(itemSets.begin() + static_cast<std::ptrdiff_t>(position));
            continue;
        }
        std::vector<std::string> letters;
        for (const TrialItemPtr& item : group)
            if (item->IsTarget()) {
                item->itemType = ItemType::SELECTION;
                letters.push_back(item->PlainText());
            }
        if (std::ssize(letters) < MIN_LETTERS) {
            Log::Error("Not enough target items in group in level {}", level->FullName());
            itemSets.erase(itemSets.begin() + static_cast<std::ptrdiff_t>(position));
            continue;
        }
        const std::string name = Text::Join("|", letters);
        trialNames.push_back(name);
        for (const TrialItemPtr& item : group)
            if (!item->IsTarget() && item->itemType != ItemType::INSTRUCTION) item->itemType = ItemType::MODEL;

        std::string report = "TRIAL NAME:" + name;
        lastKnown = AllWordsKnown(group, name, report);
        if (lastKnown) {
            // Holds the place after the last known set only until ChooseStart turns it into the
            // start.
            trialIndex = static_cast<int>(position) + 1;
            report += "\n<color=lime>All items known in " + name + "</color>";
        } else if (firstUnknown < 0) {
            firstUnknown = static_cast<int>(position);
            report += fmt::format("\nFirst trial with unknown items: {} @ {}", name, position);
        }
        Log::Info("{}", report);
        ++position;
    }
    ChooseStart(firstUnknown, trialIndex, lastKnown);
}

void FreestyleFormingAdaptation::ChooseStart(int firstUnknown, int afterLastKnown, bool lastKnown) {
    if (itemSets.empty()) {
        // Nothing to index: the level gets no trial.
        Log::Error("The level {} has no letter set of at least {} letters", level->FullName(), MIN_LETTERS);
        trialIndex = 0;
        return;
    }
    const int last = static_cast<int>(itemSets.size()) - 1;
    // Sets that are known, unknown, known start at 1. With three known sets afterLastKnown is 3
    // and is clamped to 2, the last one.
    trialIndex = firstUnknown >= 0 ? firstUnknown : std::clamp(afterLastKnown, 0, last);
    // Every word of every set is known: the child plays the last set again from the start.
    if (trialIndex == last && lastKnown && itemKnownChecker) itemKnownChecker->ClearKnowledge(trialNames[last]);
}

// The first result is cached, so SetContent has to come before the first call. Five sets with a
// start at index 2 leave 3 trials, or 2 when one practice trial is left out.
int FreestyleFormingAdaptation::GetTrialsLeft(bool includePracticeTrials) const {
    if (trialsLeft >= 0) return trialsLeft;
    int count = static_cast<int>(itemSets.size()) + (forcedNextTrial ? 1 : 0);
    if (!includePracticeTrials)
        count = std::max(0, count - levelSettings().adaptationSettings.practiceTrialsInBeginning);
    if (trialIndex > 0) count = std::max(0, count - trialIndex);
    trialsLeft = count;
    return trialsLeft;
}

TrialPtr FreestyleFormingAdaptation::GetNextTrialInternal() {
    // A kept trial goes out before the tests for the end of the content, and the exchange hands it
    // out just once.
    if (forcedNextTrial) {
        if (forcedNextTrial->practiceTrial) --trialsShown;
        return std::exchange(forcedNextTrial, nullptr);
    }
    if (itemSets.empty() || trialsLeft == 0) return nullptr;
    if (trialIndex >= std::ssize(itemSets)) {
        Log::Error("Invalid trial index: {} >= {}", trialIndex, itemSets.size());
        return nullptr;
    }
    const TrialItems& group = itemSets[trialIndex];
    auto trial = std::make_shared<Trial>();
    TrialItems others;
    // Clones keep the stored set apart from the trial in play. MODEL items stay in content order
    // at the front, and only the rest is shuffled.
    for (const TrialItemPtr& item : group)
        (item->itemType == ItemType::MODEL ? trial->items : others).push_back(item->Clone());
    Random::Shuffle(others);
    trial->items.insert(trial->items.end(), others.begin(), others.end());
    trial->trialName = trialNames[trialIndex];
    trial->SetItemCase(GetItemCase());
    if (const TrialItems targets = trial->GetTargets(); !targets.empty()) trial->isMultipleChoice = targets.size() > 1;
    previousTrial = trial;
    return trial;
}

void FreestyleFormingAdaptation::TrialFinished(TrialResult result, int) {
    // The trial is not over yet: the same object goes out again, with index and count unchanged.
    if (!readyForNewTrial) {
        forcedNextTrial = previousTrial;
        return;
    }
    readyForNewTrial = false;
    if (result == TrialResult::Canceled) {
        if (previousTrial) {
            forcedNextTrial = previousTrial->Clone();
            // The game keeps the words found under the trial's name.
            forcedNextTrial->trialName = previousTrial->trialName;
        }
        return;
    }
    ++trialIndex;
    // Stops at 0, because -1 stands for a count not worked out and would make GetTrialsLeft
    // compute it again.
    if (trialsLeft > 0) --trialsLeft;
}

}

/*
 * Builds trials around a text hint whose difficulty follows the learner.
 * `playerDifficultyProgress` selects a group of hints, and the group's own progress steers the
 * distractor count and the choice of hint. A trial settles the group first, then the count, the
 * hint and the items, as each choice limits the next. TrialFinished feeds the result back into
 * both kinds of progress, using the group and the wrong selections of the trial just played.
 */
#include "adaptation/tasks/TempleGameAdaptation.h"

#include "adaptation/PlayerKnowledge.h"
#include "core/ResourceList.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "player/Player.h"
#include "player/records/PlayerProgress.h"

#include <cmath>

namespace WendraGame {
namespace {

constexpr float PENALTY_PER_WRONG_SELECTION = 0.2f;
constexpr float PENALTY_PER_WRONG_TRIAL = 0.25f;
constexpr size_t REMEMBERED_HINTS = 4;
constexpr int MAX_HINT_REDRAWS = 99;
constexpr int REDRAWS_IN_WINDOW = 10;
constexpr float HINT_WINDOW_BELOW = 0.2f;
constexpr float HINT_WINDOW_ABOVE = 0.6f;

PlayerProgress* Progress() {
    return PlayerKnowledge::Learner().progress().get();
}

bool NearlyEqual(float a, float b) {
    return std::abs(a - b) <= 1e-6f * std::max({1.0f, std::abs(a), std::abs(b)});
}

/// An insertion sort, which stays sound with a comparer that has a tolerance.
template <class T, class Less>
void SortSafely(std::vector<T>& items, Less less) {
    // Near-equality is not transitive: a may match b and b match c while a sorts before c.
    // std::sort requires a consistent ordering, whereas this loop only swaps neighbours and stops
    // at the front whatever the comparer answers.
    for (size_t i = 1; i < items.size(); ++i)
        for (size_t j = i; j > 0 && less(items[j], items[j - 1]); --j)
            std::swap(items[j], items[j - 1]);
}

}

// Places the hint between the easiest and the hardest of its group: with bounds 2 and 6, a
// difficulty of 3 gives 0.25. NormalizeHintDifficulty must have set the bounds; equal bounds give
// 0 and avoid a division by zero.
float TempleGameAdaptation::Hint::DifficultyNormalized() const {
    if (!ParentGroup) return 0;
    const int range = ParentGroup->maxHintDifficulty - ParentGroup->minHintDifficulty;
    if (range < 1) return 0;
    return float(Difficulty() - ParentGroup->minHintDifficulty) / float(range);
}

int TempleGameAdaptation::HintGroup::NumHints() const {
    int count = 0;
    for (const auto& pool : HintTextPools)
        count += int(pool.size());
    return count;
}

int TempleGameAdaptation::HintGroup::GetRequiredDistractorCount() const {
    int most = 0;
    for (const auto& pool : HintTextPools)
        for (const HintPtr& hint : pool)
            most = std::max(most, hint->NumDistractorSlots());
    return most;
}

void TempleGameAdaptation::HintGroup::NormalizeHintDifficulty() {
    // These start values let the first hint set both bounds. In a group without hints they stay,
    // and their difference still fits an int and counts as no range.
    minHintDifficulty = std::numeric_limits<int>::max();
    maxHintDifficulty = -1;
    for (const auto& pool : HintTextPools) {
        for (const HintPtr& hint : pool) {
            maxHintDifficulty = std::max(maxHintDifficulty, hint->Difficulty());
            minHintDifficulty = std::min(minHintDifficulty, hint->Difficulty());
        }
    }
}

void TempleGameAdaptation::SetupAdaptation() {
    const LevelSettings::AdaptationSettings& settings = levelSettings().adaptationSettings;
    minNumberOfItems = settings.minItems;
    maxNumberOfItems = settings.maxItems;
    trialsLeft = settings.trialCount;
    groupedHints.clear();

    difficultyAdvanceMul = ReadParam(AdaptationParams::difficultyAdvanceMul, 1.0f);
    difficultyReduceMul = ReadParam(AdaptationParams::difficultyReduceMul, 1.0f);
    globalDifficultyAdvanceMul = ReadParam(AdaptationParams::globalDifficultyAdvanceMul, 1.0f);
    globalDifficultyReduceMul = ReadParam(AdaptationParams::globalDifficultyReduceMul, 1.0f);
    canReuseHints = ReadParam(AdaptationParams::canReuseHints, true);
    contentFile = ReadParam(AdaptationParams::contentFile, DEFAULT_CONTENT_FILE);

    const std::optional<std::string> text = ResourceList::Instance().GetText(contentFile);
    // Without text the method returns before setting `positionRead`, the flag EndAdaptation needs
    // before it stores a position.
    if (!text || text->empty()) {
        Log::Error("Failed to load TempleGame text content from {}!", contentFile);
        return;
    }
    ParseContent(*text);
    for (const HintGroupPtr& group : groupedHints)
        group->NormalizeHintDifficulty();
    VerifySymbolDefinitions();

    const PlayerProgress* progress = Progress();
    // The position is clamped to the number of groups, so the hints have to be parsed by now.
    SetPlayerDifficultyProgress(progress ? progress->GetSetting(ProgressID::TempleGameDifficultyProgress, 0.0f) : 0);
    positionRead = true;
}

void TempleGameAdaptation::SetContent(const std::vector<std::string>& content) {
    trialItems.clear();
    if (!content.empty()) trialItems = ParseItemList(content);
}

// The position runs from 0 to the index of the last group, so 0 to 3 for four groups. The size
// becomes a float before the subtraction, as an unsigned 0 minus 1 would wrap.
void TempleGameAdaptation::SetPlayerDifficultyProgress(float value) {
    const float last = std::max(0.0f, float(groupedHints.size()) - 1);
    playerDifficultyProgress = std::clamp(value, 0.0f, last);
}

// Rounds the position to the nearest group: 1.4 gives 1 and 1.5 gives 2. The run of
// full-difficulty answers ends when the group differs from the last trial's, so this must be
// called before `trialDifficulty` is overwritten.
int TempleGameAdaptation::ChooseTrialDifficultyGroup() {
    const int last = std::max(0, int(groupedHints.size()) - 1);
    const int group = std::clamp(int(playerDifficultyProgress + 0.5f), 0, last);
    if (group != trialDifficulty) correctAnswersInRowForFullDifficulty = 0;
    return group;
}

void TempleGameAdaptation::PlayerSelectedAnswer(const PlayerAnswer& answer) {
    AdaptationBase::PlayerSelectedAnswer(answer);
    if (!answer.correct) ++wrongSelectionsMadeInTrial;
}

void TempleGameAdaptation::TrialFinished(TrialResult result, int) {
    if (result == TrialResult::Canceled) return;
    if (trialDifficulty >= 0 && trialDifficulty < int(groupedHints.size())) {
        HintGroup& group = *groupedHints[trialDifficulty];
        if (result == TrialResult::CorrectOnFirst) {
            // A first-try answer is worth one hint's share: 0.05 in a group of 20 with a
            // multiplier of 1. While the group is full, such answers also move the learner towards
            // the next group.
            group.SetDifficultyProgress(group.DifficultyProgress() +
                                        difficultyAdvanceMul * (1.0f / float(std::max(1, group.NumHints()))));
            if (group.DifficultyProgress() >= 1) {
                SetPlayerDifficultyProgress(playerDifficultyProgress + globalDifficultyAdvanceMul);
                ++correctAnswersInRowForFullDifficulty;
            }
        } else if (result == TrialResult::Wrong) {
            correctAnswersInRowForFullDifficulty = 0;
            // Two wrong selections with a multiplier of 1 cost 0.2 * 2 + 0.25 = 0.65. From 0.3
            // that makes `raw` -0.35: the learner's position drops, and the group below loses the
            // 0.35 too.
            const float penalty =
                difficultyReduceMul *
                (PENALTY_PER_WRONG_SELECTION * float(wrongSelectionsMadeInTrial) + PENALTY_PER_WRONG_TRIAL);
            const float raw = group.DifficultyProgress() - penalty;
            group.SetDifficultyProgress(raw);
            if (group.DifficultyProgress() <= 0) {
                SetPlayerDifficultyProgress(playerDifficultyProgress - globalDifficultyReduceMul);
                if (trialDifficulty > 0) {
                    HintGroup& below = *groupedHints[trialDifficulty - 1];
                    below.SetDifficultyProgress(below.DifficultyProgress() + raw);
                }
            }
        }
    }
    // Depending on the level's setting, either each finished trial counts or only those right on
    // the first try. The count stops at 0.
    if (trialsLeft >= 1 && (result == TrialResult::CorrectOnFirst ||
                            !levelSettings().adaptationSettings.CountOnlyCorrectTrialsForLevelEnding))
        --trialsLeft;
}

void TempleGameAdaptation::EndAdaptation(const ProtoMiniLog*, LevelResult) {
    if (!positionRead) return;
    if (PlayerProgress* progress = Progress())
        progress->SetSetting(ProgressID::TempleGameDifficultyProgress, playerDifficultyProgress,
                             DataChangeImportance::DoesNotTriggerSaveToServer);
}

TrialPtr TempleGameAdaptation::GetNextTrialInternal() {
    // Without a hint group there is nothing to ask, whatever the items.
    if (trialItems.empty() || groupedHints.empty()) return nullptr;
    const int group = ChooseTrialDifficultyGroup();
    trialDifficulty = group;
    const auto required = [&](int g) { return groupedHints[g]->GetRequiredDistractorCount(); };

    // The target takes one place, hence the - 1. With 3 to 6 items, group 1 and hints that need 1
    // distractor, `least` is 2 and `most` is min(5, 2 + 1 + 2) = 5; a curve value of 0.4 gives
    // 3.2, rounded to 3.
    const int least = std::max(minNumberOfItems - 1, std::min(maxNumberOfItems - 1, required(group)));
    const float t = std::clamp(DistractorCurve.Evaluate(groupedHints[group]->DifficultyProgress()), 0.0f, 1.0f);
    const int most = std::min(maxNumberOfItems - 1, least + group + 2);
    int distractors = int(std::nearbyint(float(least) + float(most - least) * t));
    // If the level allows 3 items and the group's hints need 4 distractors, 2 are too few and an
    // easier group is tried. Group 0 is taken as it is, since PickNextHintText leaves out the
    // pools above the count.
    while (trialDifficulty > 0 && distractors < required(trialDifficulty)) {
        const std::string left = groupedHints[trialDifficulty]->GroupName;
        --trialDifficulty;
        Log::Warning(" - Too few distractors ({}) for {}, reduced to {}", distractors, left,
                     groupedHints[trialDifficulty]->GroupName);
        distractors = std::max(least, std::min(maxNumberOfItems - 1, required(trialDifficulty)));
    }

    currentHint = PickNextHintText(distractors);
    if (!currentHint) return nullptr;

    const TrialItems candidates = Candidates(*currentHint);
    const TrialItemPtr target = ChooseTarget(*currentHint, candidates);
    if (!target) return nullptr;

    auto trial = std::make_shared<Trial>();
    // A clone keeps the target mark and the sound change off the shared `trialItems`, which later
    // trials draw from again.
    const TrialItemPtr targetCopy = target->Clone();
    targetCopy->SetTarget(true);
    targetCopy->presetSoundName = "";
    targetCopy->InitItemSound(false);
    trial->AddItem(targetCopy);

    TrialItems pool = candidates;
    if (const auto found = std::ranges::find(pool, target); found != pool.end()) pool.erase(found);
    for (int i = 0; i < distractors; ++i) {
        TrialItemPtr chosen;
        // Distractors are drawn without repeats until the pool is empty. With 3 candidates and 4
        // distractors, 2 come from the pool and 2 repeat those already chosen. That draw starts at
        // 1 because the target stays at index 0 until the shuffle.
        if (!pool.empty()) {
            const int index = Random::Range(0, int(pool.size()));
            chosen = pool[index];
            pool.erase(pool.begin() + index);
        } else if (trial->items.size() > 1) {
            chosen = trial->items[Random::Range(1, int(trial->items.size()))];
        } else {
            // The target is the only candidate: nothing can stand beside it.
            Log::Error("No distractors for {} in hint: {}", target->name, currentHint->Text);
            break;
        }
        TrialItemPtr copy = chosen->Clone();
        copy->SetTarget(false);
        trial->AddItem(copy);
    }
    Random::Shuffle(trial->items);
    // Counted only now, so a hint that found no target is not used up.
    ++currentHint->UsedCount;
    wrongSelectionsMadeInTrial = 0;
    return trial;
}

TrialItems TempleGameAdaptation::Candidates(const Hint& hint) const {
    if (hint.SymbolSet.empty()) return trialItems;
    const auto set = symbolSets.find(hint.SymbolSet);
    if (set == symbolSets.end()) {
        Log::Error("Invalid symbol set: {}", hint.SymbolSet);
        return trialItems;
    }
    TrialItems candidates;
    for (const TrialItemPtr& item : trialItems)
        if (set->second.Contains(item->name)) candidates.push_back(item);
    if (candidates.size() <= 1) Log::Error("Too few items in symbol set: {}", hint.SymbolSet);
    return candidates;
}

TrialItemPtr TempleGameAdaptation::ChooseTarget(const Hint& hint, const TrialItems& candidates) {
    // A forced target bypasses the selector's own choice, so the selector is told of it. If the
    // name is not among the candidates, the selector chooses as usual.
    if (!hint.ForcedTarget.empty()) {
        for (const TrialItemPtr& item : candidates) {
            if (Text::EqualsIgnoreCase(item->name, hint.ForcedTarget)) {
                targetSelector.FeedTarget(*item);
                return item;
            }
        }
        Log::Error("Forced target {} was not found!", hint.ForcedTarget);
    }
    return targetSelector.GetTarget(candidates, rand_);
}

TempleGameAdaptation::HintPtr TempleGameAdaptation::PickNextHintText(int distractors) {
    HintGroup& group = *groupedHints[trialDifficulty];
    std::vector<HintPtr> potential;
    for (int pool = 0; pool <= std::min(distractors, MAX_DISTRACTOR_SLOTS_IN_HINTS); ++pool)
        for (const HintPtr& hint : group.HintTextPools[pool])
            if (canReuseHints || hint->UsedCount == 0) potential.push_back(hint);
    // Running out of hints that may not be reused ends the trials without an error; an empty list
    // with reuse allowed is logged below.
    if (!canReuseHints && potential.empty()) return nullptr;

    SortSafely(potential, [](const HintPtr& a, const HintPtr& b) {
        const float da = a->DifficultyNormalized(), db = b->DifficultyNormalized();
        if (NearlyEqual(da, db)) return a->SortingFudge < b->SortingFudge;
        return da < db;
    });
    if (potential.empty()) {
        Log::Error("No suitable hint texts found, distractors: {}, group: {}", distractors, group.GroupName);
        return nullptr;
    }

    const int n = int(potential.size());
    const float progress = group.DifficultyProgress();
    int lower = 0;
    int upper = n;
    const bool lastGroup = trialDifficulty == int(groupedHints.size()) - 1;
    // Hints from `lower` up to but not including `upper` can be drawn. With 4 hints, progress 0
    // gives indices 0 to 2, progress 0.5 gives 1 to 3, and progress 1 leaves index 3. In the full
    // last group, three full-difficulty answers in a row open the whole list again.
    if (!(progress >= 1 && lastGroup && correctAnswersInRowForFullDifficulty > 2)) {
        const float lo = std::clamp(progress - HINT_WINDOW_BELOW, 0.0f, 1.0f);
        const float hi = std::clamp(progress + HINT_WINDOW_ABOVE, 0.0f, 1.0f);
        const float share = 1.0f / float(n);
        lower = 0;
        for (int k = 0; k < n; ++k) {
            if (lo < share * float(k + 1)) {
                lower = k;
                break;
            }
        }
        upper = n;
        for (int c = n; c >= 0; --c) {
            if (hi >= share * float(c - 1)) {
                upper = c;
                break;
            }
        }
        upper = std::max(upper, lower + 1);
    }

    HintPtr hint = potential[Random::Range(lower, upper)];
    // A recently used text is redrawn, ten times within the window and then from all potential
    // hints. The limit ends the loop when each potential text is among those remembered, and the
    // repeat is accepted.
    for (int redraws = 1;
         redraws <= MAX_HINT_REDRAWS && std::ranges::find(lastHintTextFormats, hint->Text) != lastHintTextFormats.end();
         ++redraws) {
        const bool wholeList = upper - lower < 2 || redraws > REDRAWS_IN_WINDOW;
        hint = wholeList ? potential[Random::Range(0, n)] : potential[Random::Range(lower, upper)];
    }
    return hint;
}

std::string TempleGameAdaptation::GetCurrentHintText(const TrialItem& target, const TrialItems& distractors) {
    if (!currentHint) {
        const ItemWithWordForms* forms = GetItemWordForms(target.name, 0);
        return forms ? forms->GetForm(WordForm::Nominative) : target.name;
    }
    std::string buffer = currentHint->Text;
    // Index 0 is the target and the distractors follow from 1, matching the digit in a slot mark.
    TrialItems substitutions{std::make_shared<TrialItem>(target)};
    substitutions.insert(substitutions.end(), distractors.begin(), distractors.end());
    const bool changeCase = levelSettings().itemSettings.allowChangeItemCase;

    for (const SlotMatch& slot : GetSlotMatches(currentHint->Text)) {
        // The search runs on the partly filled text, since words already put in have moved the
        // later marks.
        const size_t at = buffer.find(slot.mark);
        if (at == std::string::npos) continue;
        std::optional<std::string> word = FillSlot(slot, substitutions);
        if (!word) continue;
        if (changeCase && !word->empty() && (at == 0 || IsFirstWordInSentence(buffer, at)))
            *word = Text::FromUnit(Text::ToUpper(Text::At(*word, 0))) + Text::Substring(*word, 1);
        buffer = Text::Replace(buffer, slot.mark, *word);
    }

    // The text is remembered with its slots open, so a hint counts as a repeat even with other
    // words in it. PickNextHintText reads this list.
    lastHintTextFormats.push_back(currentHint->Text);
    while (lastHintTextFormats.size() > REMEMBERED_HINTS)
        lastHintTextFormats.erase(lastHintTextFormats.begin());
    return buffer;
}

std::optional<std::string> TempleGameAdaptation::FillSlot(const SlotMatch& slot,
                                                          const TrialItems& substitutions) const {
    const WordForm form = ParseWordForm(slot.mark[1]);
    if (form == WordForm::Unknown) {
        Log::Warning("Unknown word form in {}", slot.mark);
        return std::nullopt;
    }
    // A character below '0' becomes a huge index through the unsigned cast, so the one comparison
    // refuses it along with digits past the last item.
    const size_t index = size_t(slot.mark[2] - '0');
    if (index >= substitutions.size()) {
        // The game showed fewer distractors than the hint names.
        Log::Error("No item for {} in hint: {}", slot.mark, currentHint->Text);
        return std::nullopt;
    }
    const std::string& name = substitutions[index]->name;
    const ItemWithWordForms* forms = GetItemWordForms(name, trialDifficulty);
    if (!forms) {
        Log::Error("Didn't find content for {}", name);
        return std::nullopt;
    }
    return forms->GetForm(form);
}

// Picks at random among the descriptions open to the group. With restrictions 0 and 2, group 1
// gets only the first; a lone description ignores its restriction, and if none fits, all are open.
// The pointer leads into `itemDefs` and holds only while that stays unchanged.
const TempleGameAdaptation::ItemWithWordForms* TempleGameAdaptation::GetItemWordForms(const std::string& symbol,
                                                                                      int groupIndex) const {
    const auto found = itemDefs.find(symbol);
    if (found == itemDefs.end() || found->second.empty()) return nullptr;
    const std::vector<ItemWithWordForms>& all = found->second;
    std::vector<const ItemWithWordForms*> allowed;
    for (const ItemWithWordForms& description : all)
        if (all.size() == 1 || description.DifficultyRestriction <= groupIndex) allowed.push_back(&description);
    if (allowed.empty())
        for (const ItemWithWordForms& description : all)
            allowed.push_back(&description);
    return allowed[Random::Range(0, int(allowed.size()))];
}

}

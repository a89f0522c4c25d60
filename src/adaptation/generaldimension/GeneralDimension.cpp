/*
 * Chooses the row, the target and the distractors of each trial from the child's recent answers
 * and the knowledge of single items. GetNextTrial turns the recent share of correct answers into
 * an easy or a hard trial, picks a row to match, then an item in it, and remembers the row's name.
 * TrialFinished must follow for that same trial, because it credits the remembered row and adds
 * the answer that steers the next choice. The knowledge limit is static and so shared by all
 * dimensions.
 */
#include "adaptation/generaldimension/GeneralDimension.h"

#include "adaptation/PlayerKnowledge.h"
#include "engine/base/Log.h"
#include "player/Player.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame::generaldimension {

namespace {

bool IsMastered(const ContentData& row) {
    // Three known instances out of four are just enough. A row without instances gives 0 and so is
    // not mastered.
    return GeneralDimension::getContentPercentageKnown(row) >= 0.75f;
}

/// What the row has to teach: its instances, or else its own name.
std::span<const std::string> ItemsOf(const ContentData& row) {
    // The span points into the row itself, which must outlive it. It is never empty, so IsKnown
    // cannot be true merely for want of items.
    return row.instances.empty() ? std::span(&row.content, 1) : std::span(row.instances);
}

}

GeneralDimension::GeneralDimension(Rules rules, std::shared_ptr<const ContentRows> rows,
                                   std::unique_ptr<DistractorGenerator> distractorGenerator,
                                   std::shared_ptr<TargetSelector> targetSelector)
    : rules(std::move(rules)), rows(std::move(rows)), distractorGenerator(std::move(distractorGenerator)),
      targetSelector(std::move(targetSelector)) {}

void GeneralDimension::SetItemKnowledgeLimit(float limit) {
    itemKnowledgeLimit = limit > 0 ? limit : DEFAULT_ITEM_KNOWLEDGE_LIMIT;
}

bool GeneralDimension::isKnown(const std::string& item) {
    return PlayerKnowledge::GetItemKnowledge(item) >= itemKnowledgeLimit;
}

bool GeneralDimension::IsKnown(const ContentData& row) {
    return std::ranges::all_of(ItemsOf(row), isKnown);
}

int GeneralDimension::getKnownCount(const ContentData& row) {
    return static_cast<int>(std::ranges::count_if(ItemsOf(row), isKnown));
}

int GeneralDimension::getShownCount(const ContentData& row) {
    int count = 0;
    for (const std::string& item : ItemsOf(row))
        count += PlayerKnowledge::GetShownCount(item);
    return count;
}

float GeneralDimension::getContentPercentageKnown(const ContentData& row) {
    if (row.instances.empty()) {
        Log::Error("No instances for content {}", row.content);
        return 0;
    }
    return static_cast<float>(getKnownCount(row)) / static_cast<float>(row.instances.size());
}

TrialPtr GeneralDimension::GetNextTrial() {
    if (rows->empty()) return nullptr;

    const float percentage = GetCorrectPercentage();
    // With no answers yet the share is 0, so a fresh dimension starts with easy trials.
    const bool easy = percentage < TARGET_CORRECT_PERCENTAGE;
    KnownLetters letters = UsableLetters();
    const int index = rules.contentType == ContentType::Letters ? getLetterContent(easy) : getContentNew(easy, letters);
    const ContentData& row = rows->at(index);
    const auto target = getTarget(row, easy, letters);
    // Leaves before anything is recorded, so a row without a usable item changes neither the shown
    // count nor previousContent.
    if (!target) return nullptr;

    PlayerKnowledge::IncreaseShownCount(*target, 1);
    previousContent = row.content;
    const TrialPtr trial = TrialWithTarget(*target);
    trial->AddItems(distractorGenerator->GetDistractors(*rows, *trial->firstTarget(), row, percentage));
    return trial;
}

std::span<const ContentData> GeneralDimension::AllowedRows() const {
    // The bound is exclusive and a negative one means no limit: 3 allows rows 0 to 2, and 0 allows
    // none.
    const int bound = DimensionSettings::OfEdition().GetLatestAllowedDimension(rules.contentType);
    return std::span(*rows).first(bound < 0 ? rows->size() : std::min<size_t>(bound, rows->size()));
}

/// Only a letter that is being taught, and is not known yet, holds a word back.
KnownLetters GeneralDimension::UsableLetters() const {
    const bool waitsForLetters = rules.requirementType == RequirementType::knowsCharacters && rules.letters &&
                                 PlayerKnowledge::Learner().progress()->GetDimensionOn(ContentType::Letters);
    // The function captures this, so the returned object must not outlive the dimension.
    return KnownLetters([this, waitsForLetters](const std::string& letter) {
        return !waitsForLetters || isKnown(letter) || !rules.letters->ContainsItem(letter);
    });
}

bool GeneralDimension::CanAsk(const ContentData& row, KnownLetters& letters) const {
    if (rules.requirementType != RequirementType::knowsCharacters)
        return rules.requirementType == RequirementType::knowsNothing;
    return letters.SpellAny(row.instances);
}

int GeneralDimension::getLetterContent(bool easy) {
    // The span starts at the first row, so the indices found in it are valid for the full list of
    // rows too.
    std::vector<int> tickets =
        easy ? FindRows(AllowedRows(), IsKnown) : FindRows(AllowedRows(), std::not_fn(IsKnown), rules.targetsForHard);
    // Nothing known yet means starting with the first row; nothing left to learn means that any
    // row will do.
    if (tickets.empty()) return easy ? 0 : AnyRow();

    if (easy) {
        // Two extra tickets favour the least shown row: {0, 1, 4} with row 1 shown least becomes
        // {0, 1, 4, 1, 1}, which gives it three entries of five.
        const int leastShown = std::ranges::min(tickets, {}, [&](int index) { return getShownCount((*rows)[index]); });
        tickets.insert(tickets.end(), {leastShown, leastShown});
    } else {
        FavourFirstRows(tickets);
    }
    return targetSelector->GetTarget(tickets, rand);
}

int GeneralDimension::getContentNew(bool easy, KnownLetters& letters) {
    const auto allowed = AllowedRows();
    if (easy) {
        const std::vector<int> mastered = FindRows(allowed, IsMastered);
        return mastered.empty() ? 0 : targetSelector->GetTarget(mastered, rand);
    }

    std::vector<int> candidates;
    int latestMastered = 0;
    bool someRowMustWait = false;
    // Rows that must wait are passed over rather than ending the search, so a later row can still
    // become a candidate. The scan stops once targetsForHard candidates are found.
    for (int index = 0; index < std::ssize(allowed) && std::ssize(candidates) < rules.targetsForHard; index++) {
        if (!CanAsk(allowed[index], letters))
            someRowMustWait = true;
        else if (IsMastered(allowed[index]))
            latestMastered = index;
        else
            candidates.push_back(index);
    }
    if (!candidates.empty()) return targetSelector->GetTarget(candidates, rand);
    // If rows 0 and 1 are mastered and the rest must wait for letters, row 1 is practised further.
    // Row 0 is the fallback when nothing is mastered.
    return someRowMustWait ? latestMastered : AnyRow();
}

int GeneralDimension::AnyRow() {
    // GetNextTrial has already returned for an empty list, so there is at least one row to draw
    // from.
    return rand.Range(0, static_cast<int>(rows->size()));
}

std::optional<std::string> GeneralDimension::getTarget(const ContentData& row, bool easy, KnownLetters& letters) {
    // The name of a syllable or word row is only a label, never something to ask.
    if (rules.contentType == ContentType::Letters) return row.content;

    const std::vector<std::string> usable = letters.Select(row.instances);
    if (usable.empty()) return std::nullopt;
    std::vector<std::string> preferred = usable;
    // Easy trials keep the known items and hard ones the unknown. If that leaves none, the choice
    // falls back to all usable items instead of failing.
    std::erase_if(preferred, [&](const std::string& item) { return isKnown(item) != easy; });
    return targetSelector->GetTarget(preferred.empty() ? usable : preferred, rand);
}

void GeneralDimension::TrialFinished(TrialResult result, bool recordResult, int itemsCount, int repeatCount) {
    // From a half with one distractor to 1 with the most there can be.
    const int most = distractorGenerator->GetMaxDistractors();
    // itemsCount includes the target. With at most 5 distractors, 2 items give 0.5, 4 give 0.75
    // and 6 give 1. The test for fewer than 2 also avoids dividing by zero.
    const float value =
        most < 2 ? 0.5f : 0.5f + 0.5f * static_cast<float>(itemsCount - 2) / static_cast<float>(most - 1);
    previousTrialAnswers.Add(result == TrialResult::CorrectOnFirst ? value : 0);
    // Repeats still count among the recent answers above, but the distractor generator learns only
    // from the first attempt at a trial.
    if (recordResult && repeatCount == 0) distractorGenerator->TrialFinished(previousContent, result);
}

float GeneralDimension::GetCorrectPercentage() const {
    constexpr int FEW_TRIALS = 4;
    if (previousTrialAnswers.Count() == 0) return 0;
    const float share = previousTrialAnswers.CorrectShare();
    // Three correct answers out of three give 0.75 instead of 1: enough for a hard trial, but no
    // higher until a fifth answer is in.
    return previousTrialAnswers.Count() <= FEW_TRIALS ? std::min(share, TARGET_CORRECT_PERCENTAGE) : share;
}

float GeneralDimension::GetCorrectPercentageWeighed() const {
    const int count = previousTrialAnswers.Count();
    if (count == 0) return 0;
    const bool isFull = count >= AnswerWindow::CORRECT_PERCENTAGE_FROM_N_TRIALS;
    // A mean of 0.8 over 4 answers is multiplied by 0.85 and gives 0.68, so a short lucky run does
    // not pass for steady skill.
    return previousTrialAnswers.Mean() * (isFull ? 1 : 0.75f + 0.025f * static_cast<float>(count));
}

float GeneralDimension::GetPercentageKnown() const {
    size_t total = 0;
    int known = 0;
    for (const ContentData& row : *rows) {
        // Counts items rather than rows: a fully known row of 2 and an unknown row of 8 give 0.2,
        // not 0.5.
        total += ItemsOf(row).size();
        known += getKnownCount(row);
    }
    return total == 0 ? 0 : static_cast<float>(known) / static_cast<float>(total);
}

int GeneralDimension::GetLatestKnownDimensionIndex() const {
    const std::vector<int> known = FindRows(*rows, IsKnown);
    // Gaps do not matter: with rows 0, 1 and 4 known the result is 4.
    return known.empty() ? -1 : known.back();
}

bool GeneralDimension::ContainsItem(const std::string& item) const {
    return std::ranges::any_of(*rows, [&](const ContentData& row) {
        return Text::EqualsIgnoreCase(row.content, item) || ContainsIgnoringCase(row.instances, item);
    });
}

std::string GeneralDimension::PrintState() const {
    const std::string summary = DescribeRows(*rows, IsKnown);
    if (rules.contentType == ContentType::Letters) return summary;

    std::string known;
    std::string unknown;
    for (const ContentData& row : *rows) {
        for (const std::string& item : row.instances)
            (isKnown(item) ? known : unknown) += item + ", ";
    }
    return fmt::format("{}\nKnown items:{}\nUnknown items:{}", summary, known, unknown);
}

std::optional<std::string> GeneralDimension::previewNextHardItem() {
    // Each trial built here raises a shown count and moves previousContent on to the previewed
    // row.
    return PreviewTargets([this] { return GetNextTrial(); });
}

}

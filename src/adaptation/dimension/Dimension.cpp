/*
 * Picks the next row to ask, builds its trial and feeds the outcome back into the order of the
 * rows. GetNextTrial chooses between easy and hard, remembers the row's name in previousContent
 * and adds distractors; PlayerSelectedSomething and TrialFinished then work on that name, so they
 * belong after it. Knowledge lives outside the object, in PlayerKnowledge, while the answer window
 * that steers the difficulty is the object's own.
 */
#include "adaptation/dimension/Dimension.h"

#include "adaptation/AdaptationBase.h"
#include "adaptation/DebugLog.h"
#include "adaptation/PlayerKnowledge.h"
#include "adaptation/dimension/KnownLetters.h"
#include "engine/base/Text.h"

namespace WendraGame {

namespace {

constexpr float TARGET_CORRECT_PERCENTAGE = 0.75f;

bool IsKnownRow(const ContentData& row) {
    return Dimension::IsKnown(row.content);
}

// "CV ka ku" becomes the row CV with the instances ka and ku; a lone "a" has no instances and is
// asked as itself. ContentLines drops blank lines, so each line has a first word.
ContentRows ReadRows(const std::string& contents) {
    ContentRows rows;
    for (const std::string& line : ContentLines(contents, "#")) {
        const auto words = Text::Split(line, ' ', Text::SplitOptions::RemoveEmpty);
        ContentData& row = rows.emplace_back();
        row.content = words.front();
        row.instances.assign(words.begin() + 1, words.end());
    }
    return rows;
}

}

Dimension::Dimension(const AdaptationBase& adaptation, Rules rules, const std::string& contents,
                     std::unique_ptr<DistractorGenerator> distractorGenerator, TargetSelector& targetSelector)
    : rules(std::move(rules)), adaptation(adaptation), difficultyAdjustedContent(ReadRows(contents)),
      distractorGenerator(std::move(distractorGenerator)), targetSelector(targetSelector) {
    if (Platform::Facts().isDebugBuild) CheckForMissingSounds(difficultyAdjustedContent);
}

TrialPtr Dimension::GetNextTrial() {
    DebugLog("Giving {} trial.", adaptation.preferredTrialDifficulty);
    const auto choice = ChooseTarget();
    if (!choice) return nullptr;
    previousContent = choice->row.content;
    PlayerKnowledge::IncreaseShownCount(previousContent, 1);

    const TrialPtr trial = TrialWithTarget(choice->text);
    TrialItem& target = *trial->firstTarget();
    target.SetSoundFolder(adaptation.levelSettings().trialSettings.soundFolder);
    trial->AddItems(distractorGenerator->GetDistractors(difficultyAdjustedContent, target, choice->row));
    return trial;
}

// A fixed preference wins over the answers. Otherwise 8 successes in the last 10 trials lead to a
// hard trial and 7 to an easy one, unless onlyHard is set.
bool Dimension::PrefersHard() const {
    if (adaptation.preferredTrialDifficulty != TrialDifficulty::DEFAULT)
        return adaptation.preferredTrialDifficulty == TrialDifficulty::HARD;
    // The share of no answers is not a number, so a level opens with a hard trial.
    return rules.onlyHard || !(GetCorrectPercentage() < TARGET_CORRECT_PERCENTAGE);
}

// Falls back on the other kind when the preferred one yields nothing, so the result is empty only
// if both fail.
std::optional<TargetChoice> Dimension::ChooseTarget() {
    KnownLetters letters(IsKnown);
    if (!PrefersHard()) {
        const auto easy = GetTarget(GetEasyTarget(), letters);
        return easy ? easy : GetTarget(GetHardTarget(letters), letters);
    }
    const auto hard = GetTarget(GetHardTarget(letters), letters);
    if (!hard) return GetTarget(GetEasyTarget(), letters);
    // Starts the count afresh for a hard row; GetNextTrial then counts this showing.
    PlayerKnowledge::ResetShownCount(hard->row.content);
    return hard;
}

// The pointer leads into difficultyAdjustedContent and holds only until PlayerSelectedSomething
// reorders the rows. Null when no row is known.
const ContentData* Dimension::GetEasyTarget() {
    const ContentRows& rows = difficultyAdjustedContent;
    std::vector<int> tickets = FindRows(rows, IsKnownRow);
    if (tickets.empty()) return nullptr;

    const auto shownCount = [&](int index) { return PlayerKnowledge::GetShownCount(rows[index].content); };
    int leastShown = 0;
    for (int index : tickets) {
        if (shownCount(index) < shownCount(leastShown)) leastShown = index;
    }
    tickets.insert(tickets.end(), {leastShown, leastShown});

    if (Platform::Facts().isDebugBuild) {
        std::string names;
        for (int index : tickets)
            names += rows[index].content + ",";
        Log::Info("Known items:");
        Log::Info("{}", names);
    }
    return &rows[targetSelector.GetTarget(tickets, rand)];
}

const ContentData* Dimension::GetHardTarget(KnownLetters& letters) {
    const ContentRows& rows = difficultyAdjustedContent;
    const auto isNext = [&](const ContentData& row) { return !IsKnownRow(row) && CanAsk(row, letters); };
    std::vector<int> tickets = FindRows(rows, isNext, rules.howManyTargetsForHard);
    // When no unknown row meets the requirements, they are dropped for the draw. GetTarget may
    // still find no instance the child can read, and the hard choice then comes back empty.
    if (tickets.empty()) tickets = FindRows(rows, std::not_fn(IsKnownRow), rules.howManyTargetsForHard);
    if (tickets.empty()) return nullptr;

    FavourFirstRows(tickets);
    return &rows[targetSelector.GetTarget(tickets, rand)];
}

std::optional<TargetChoice> Dimension::GetTarget(const ContentData* row, KnownLetters& letters) {
    if (!row) return std::nullopt;
    if (row->instances.empty()) return TargetChoice{*row, row->content};

    const bool needsLetters = rules.requirementType != RequirementType::knowsNothing;
    const std::vector<std::string> allowed = needsLetters ? letters.Select(row->instances) : row->instances;
    if (allowed.empty()) {
        Log::Info("NF {}", row->content);
        return std::nullopt;
    }
    return TargetChoice{*row, targetSelector.GetTarget(allowed, rand)};
}

// For knowsCharacters it is enough that the known letters can spell an instance;
// knowsAlphabetAndSyllableStructure also needs the syllables in the row's name to be known.
bool Dimension::CanAsk(const ContentData& row, KnownLetters& letters) const {
    if (rules.requirementType == RequirementType::knowsNothing) return true;
    if (rules.requirementType == RequirementType::knowsAlphabetAndSyllableStructure && !KnowsStructure(row.content))
        return false;
    return letters.SpellAny(row.instances);
}

void Dimension::PlayerSelectedSomething(const std::string& answer, float knowledgeChange) {
    PlayerKnowledge::ChangeKnowledge(previousContent, knowledgeChange);
    const bool isLetter = Text::Length(answer) == 1 && Text::IsLetter(Text::At(answer, 0));
    // Tested after the change above, so a letter that this answer lifts to the limit is marked at
    // once.
    if (isLetter && IsKnown(answer)) PlayerKnowledge::MarkLearned(answer);
    // Has to follow the change, since it groups the rows by the new knowledge.
    MoveKnownRowsFirst(difficultyAdjustedContent, IsKnownRow);
}

void Dimension::TrialFinished(TrialResult result, bool recordResult, int itemsCount, int repeatCount) {
    // Each finished trial enters the window, repeats included; a first-try success among 4 items
    // adds 0.75. The generator hears only of first showings that are to be recorded.
    previousTrialAnswers.AddByGuessChance(result == TrialResult::CorrectOnFirst, itemsCount);
    if (recordResult && repeatCount == 0) distractorGenerator->TrialFinished(previousContent, result);
}

float Dimension::GetPercentageKnown() const {
    return KnownShare(difficultyAdjustedContent, IsKnownRow);
}

int Dimension::GetKnownCount() const {
    return static_cast<int>(std::ranges::count_if(difficultyAdjustedContent, IsKnownRow));
}

bool Dimension::IsKnown(const std::string& content) {
    return PlayerKnowledge::GetItemKnowledge(content) >= CORRECT_LIMIT;
}

bool Dimension::KnowsStructure(const std::string& structure) {
    // "CV-CLL" needs CV to be known, and either CLL or CVV.
    return std::ranges::all_of(Text::Split(structure, '-'), [](const std::string& syllable) {
        return IsKnown(syllable) || IsKnown(Text::Replace(syllable, "LL", "VV"));
    });
}

std::optional<std::string> Dimension::PreviewNextHardItem() {
    return PreviewTargets([this] { return GetNextTrial(); });
}

std::string Dimension::PrintState() const {
    return DescribeRows(difficultyAdjustedContent, IsKnownRow);
}

}

/*
 * Picks what to ask from one text of the course and builds the trial around it. getNextTrial draws
 * a row through ChooseTarget, which decides between known (easy) and unknown (hard) rows by the
 * share of right answers, and ChooseDistractors then supplies the wrong choices. The row's name
 * stays in previousContent, and playerSelectedSomething and trialFinished book the answer on it,
 * so they must follow the trial they are about. What they record feeds isKnown, and through it the
 * order of the rows and the next choice.
 */
#include "adaptation/spelling/DravikDimension.h"

#include "adaptation/PlayerKnowledge.h"
#include "adaptation/dimension/KnownLetters.h"
#include "adaptation/distractors/DistractorGenerator.h"
#include "adaptation/distractors/DistractorPool.h"

namespace WendraGame {

namespace {

constexpr float CORRECT_LIMIT = 3;
constexpr int DISTRACTORS_TO_KNOW = 3;
constexpr float TARGET_CORRECT_PERCENTAGE = 0.75f;
constexpr int MAX_DRAWS = 100;

// A line "#M1 sol, stol" becomes one row with the content "#M1" and the instances "sol" and
// "stol", while "sol, stol" becomes two rows without instances. Empty instances are how the later
// code recognises a plain word.
ContentRows ReadContent(const std::string& text) {
    ContentRows rows;
    for (const std::string& line : ContentLines(text, ";")) {
        const auto words = Text::SplitWords(StripDashes(Text::Replace(line, ",", " ")));
        if (line.starts_with("#M")) {
            rows.push_back({.content = words.front(), .instances = {words.begin() + 1, words.end()}});
            continue;
        }
        for (const std::string& word : words)
            rows.push_back({.content = word});
    }
    return rows;
}

// The name of a "#M" row is no letter, so such a row is judged by its instances. A single longer
// word in the text makes the whole dimension one of words.
bool IsLetterRow(const ContentData& row) {
    const auto isLetter = [](const std::string& text) { return Text::Length(text) == 1; };
    return row.instances.empty() ? isLetter(row.content) : std::ranges::all_of(row.instances, isLetter);
}

// The target takes one of the places, so a level with 4 items passes 3 to the generator.
std::unique_ptr<DravikDistractorGenerator> MakeGenerator(bool forLetters, const DravikDimension::Options& options) {
    if (forLetters)
        return std::make_unique<DravikLetterDistractorGenerator>(options.maxItems - 1, DISTRACTORS_TO_KNOW,
                                                                 options.minDistractors, options.forceDistractors);
    return std::make_unique<DravikWordDistractorGenerator>(options.maxItems - 1, DISTRACTORS_TO_KNOW,
                                                           options.minDistractors, options.forceDistractors);
}

}

// Members are initialised in the order the class declares them, whatever the order here. The
// content has to come before isLetterDimension, and that one and options before
// distractorGenerator, because the later ones are computed from the earlier.
DravikDimension::DravikDimension(int position, DimensionInfo info, const std::string& text, Options options,
                                 TargetSelector& targetSelector, const IrregularWords& irregularWords)
    : info(std::move(info)), position(position), options(options), difficultyAdjustedContent(ReadContent(text)),
      isLetterDimension(std::ranges::all_of(difficultyAdjustedContent, IsLetterRow)),
      distractorGenerator(MakeGenerator(isLetterDimension, options)), targetSelector(targetSelector),
      irregularWords(irregularWords) {}

TrialPtr DravikDimension::getNextTrial(ContentRegularityType lastTrialType) {
    KnownLetters letters(
        [this](const std::string& letter) { return isLetterDimension || assumeLetterKnowledge || isKnown(letter); });

    for (int draw = 1;; draw++) {
        const auto choice = ChooseTarget(letters);
        if (!choice) return nullptr;
        // A target with letters of the last trial's type is drawn again, up to 99 times. The
        // hundredth draw is taken as it is, so a text with nothing else to offer still gives a
        // trial instead of looping for ever.
        if (draw < MAX_DRAWS && HasLettersOf(lastTrialType, choice->text)) continue;

        // For a "#M" row this is the row's name and not the word asked, so shown counts and
        // knowledge gather on the row as a whole.
        previousContent = choice->row.content;
        PlayerKnowledge::IncreaseShownCount(previousContent, 1);
        const TrialPtr trial = TrialWithTarget(choice->text);
        trial->AddItems(ItemsFromTexts(ChooseDistractors(*trial->firstTarget(), choice->row, lastTrialType)));
        return trial;
    }
}

// onlyEasy wins over onlyHard. With neither set, a share of 0.74 leads to an easy row and 0.75 to
// a hard one.
std::optional<TargetChoice> DravikDimension::ChooseTarget(KnownLetters& letters) {
    // The share of no answers is not a number, so a level opens with a hard trial.
    if (options.onlyEasy || (getCorrectPercentage() < TARGET_CORRECT_PERCENTAGE && !options.onlyHard)) {
        const auto easy = getTarget(getEasyTarget(), letters);
        const bool hasEasierDimension = position > 0;
        // A later dimension without an easy target gives nothing here, even if it has hard rows
        // left. The first has no easier one before it and goes on to a hard row.
        return easy || hasEasierDimension ? easy : getTarget(getHardTarget(letters), letters);
    }
    const auto hard = getTarget(getHardTarget(letters), letters);
    if (!hard) return getTarget(getEasyTarget(), letters);
    PlayerKnowledge::ResetShownCount(hard->row.content);
    return hard;
}

// Rows shown least get three tickets and the other known rows one: shown counts of 2, 2 and 5 give
// 3, 3 and 1 tickets. The pointer leads into difficultyAdjustedContent, so it must not be kept
// past the next reordering of the rows.
const ContentData* DravikDimension::getEasyTarget() {
    const ContentRows& rows = difficultyAdjustedContent;
    const std::vector<int> known = FindRows(rows, KnownRowTest());
    if (known.empty()) return nullptr;

    std::vector<int> shownCounts;
    for (int index : known)
        shownCounts.push_back(PlayerKnowledge::GetShownCount(rows[index].content));
    const int least = std::ranges::min(shownCounts);

    std::vector<int> tickets;
    for (size_t place = 0; place < known.size(); place++)
        tickets.insert(tickets.end(), shownCounts[place] == least ? 3 : 1, known[place]);
    return &rows[targetSelector.GetTarget(tickets, rand)];
}

const ContentData* DravikDimension::getHardTarget(KnownLetters& letters) {
    const auto isNext = [&](const ContentData& row) { return !isKnown(row.content) && canAsk(row, letters); };
    // At least one row may compete, even if the dimensions file gives 0 or less.
    std::vector<int> tickets = FindRows(difficultyAdjustedContent, isNext, std::max(1, info.howManyTargetsForHard));
    if (tickets.empty()) return nullptr;
    // Letters are learned more strictly in order: with three candidates the first holds 3 of the 5
    // tickets, where words would have one each.
    if (isLetterDimension) tickets.insert(tickets.end(), {tickets[0], tickets[0]});
    return &difficultyAdjustedContent[targetSelector.GetTarget(tickets, rand)];
}

// A plain row is its own target. A "#M" row asks one of its instances whose letters are known, and
// gives nothing when there is none.
std::optional<TargetChoice> DravikDimension::getTarget(const ContentData* row, KnownLetters& letters) {
    if (!row) return std::nullopt;
    if (row->instances.empty()) return TargetChoice{*row, row->content};

    const std::vector<std::string> allowed = letters.Select(row->instances);
    if (allowed.empty()) return std::nullopt;
    return TargetChoice{*row, targetSelector.GetTarget(allowed, rand)};
}

// Applies the same split as getTarget, so that a hard row is not picked when none of its words
// could be asked.
bool DravikDimension::canAsk(const ContentData& row, KnownLetters& letters) const {
    return row.instances.empty() ? letters.Spell(row.content) : letters.SpellAny(row.instances);
}

std::vector<std::string> DravikDimension::ChooseDistractors(const TrialItem& target, const ContentData& row,
                                                            ContentRegularityType lastTrialType) const {
    std::vector<std::string> distractors;
    for (const auto& item : distractorGenerator->getDistractors(difficultyAdjustedContent, target, row))
        distractors.push_back(item->name);
    // Taken before anything is removed, because AddRealWords fills the list up towards this number
    // again.
    const int count = static_cast<int>(distractors.size());

    // Up to two misspellings make way for real words, unless the row brings its own.
    if (!isLetterDimension && difficultyAdjustedContent.size() > 2) {
        // With 4 distractors a plain row gives up 2, a "#M" row of two words gives up 1, and one
        // of three words none. The outer max keeps resize from lengthening the list with empty
        // strings.
        const int ownWords = std::max(0, static_cast<int>(row.instances.size()) - 1);
        distractors.resize(count - std::max(0, std::min(2, count) - ownWords));
    }

    // A regular and an irregular spelling of one sound must not meet, in this trial or straight after the other.
    const auto isUnwanted = [&](const std::string& word) {
        return info.type == ContentRegularityType::TYPE_REGULAR ? HasLettersOf(lastTrialType, word)
                                                                : irregularWords.SpellsRegularly(info.type, word);
    };
    std::erase_if(distractors, isUnwanted);
    // The same test goes along, so that the refill cannot bring back the kind of word just erased.
    AddRealWords(distractors, count, target.RichText(), isUnwanted);
    return distractors;
}

void DravikDimension::AddRealWords(std::vector<std::string>& distractors, int count, const std::string& target,
                                   const std::function<bool(const std::string&)>& isUnwanted) const {
    constexpr int POOL_SIZE = 10;
    const auto isWord = [](const ContentData& row) { return row.instances.empty(); };

    DistractorPool pool(target);
    // Unwanted words among these rows are skipped without a substitute: if 3 of 10 are unwanted,
    // the pool is offered 7.
    for (int index : FindRows(difficultyAdjustedContent, isWord, POOL_SIZE)) {
        const std::string& word = difficultyAdjustedContent[index].content;
        if (!isUnwanted(word)) pool.Add(word);
    }
    pool.Fill(distractors, count);
}

// The knowledge changes before the rows are moved, so a row that has just become known takes its
// new place at once.
void DravikDimension::playerSelectedSomething(bool record, float change) {
    if (record) PlayerKnowledge::ChangeKnowledge(previousContent, change);
    MoveKnownRowsFirst(difficultyAdjustedContent, KnownRowTest());
}

void DravikDimension::trialFinished(TrialResult result, bool record, int itemCount, int repeatCount) {
    const bool correct = result == TrialResult::CorrectOnFirst;
    // The answer counts here even when nothing is recorded, so the choice between easy and hard
    // rows still follows the player in a read-only level.
    previousTrialAnswers.AddByGuessChance(correct, itemCount);
    if (!record) return;
    if (!correct) PlayerKnowledge::ResetItemKnowledge(previousContent);
    // The generator hears of the first asking and not of its repeats.
    if (repeatCount == 0) distractorGenerator->trialFinished(previousContent, result);
}

// Both limits must be reached: a text with knowledge 3 stays unknown while its distractor count is
// below the generator's limit.
bool DravikDimension::isKnown(const std::string& text) const {
    return PlayerKnowledge::GetItemKnowledge(text) >= CORRECT_LIMIT &&
           PlayerKnowledge::GetDistractorsCount(text) >= distractorGenerator->getMaxDistractorsToKnow();
}

RowTest DravikDimension::KnownRowTest() const {
    return [this](const ContentData& row) { return isKnown(row.content); };
}

int DravikDimension::getKnownCount() const {
    return static_cast<int>(std::ranges::count_if(difficultyAdjustedContent, KnownRowTest()));
}

float DravikDimension::getPercentageKnown() const {
    return KnownShare(difficultyAdjustedContent, KnownRowTest());
}

}

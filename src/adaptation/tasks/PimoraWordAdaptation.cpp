/*
 * Picks the next word of an ordered list, sets it among distractors, and fits both the place in
 * the list and the number of distractors to the child's answers. SetupAdaptation loads the saved
 * state, GetNextTrialInternal draws on ChooseWord and ChooseDistractors, and TrialFinished updates
 * index and distractorCount. A moved index is stored at the end of the trial, the distractor
 * counts only in EndAdaptation. ChooseWord may itself advance index, so the demonstration checks
 * that read it come after the word is chosen.
 */
#include "adaptation/tasks/PimoraWordAdaptation.h"

#include "adaptation/PlayerKnowledge.h"
#include "adaptation/distractors/FinnishWordDistractorGenerator.h"
#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "player/Player.h"
#include "player/logs/MiniLogs.h"
#include "player/records/PlayerProgress.h"

#include <numeric>

namespace WendraGame {

namespace {

constexpr int DEFAULT_DISTRACTOR_COUNT = 2;
/// Up to this place in the list a demonstration shows the very word that is about to be asked.
constexpr int FIRST_WORDS = 15;

PlayerProgress& Progress() {
    return *PlayerKnowledge::Learner().progress();
}

bool IsKnownLetter(const std::string& text) {
    // Knowing either the capital or the small letter is enough; a text of any other length is
    // never a known letter.
    return Text::Length(text) == 1 && (PlayerKnowledge::GetItemKnowledge(Text::ToUpper(text)) > 4 ||
                                       PlayerKnowledge::GetItemKnowledge(Text::ToLower(text)) > 4);
}

/// Over the player's first word trials; those not yet played count as missed.
float WordSuccessShare() {
    constexpr int SAMPLE = 20;
    int counted = 0;
    int correct = 0;
    for (const auto& log : PlayerKnowledge::Learner().MiniLogs()->miniLogs()) {
        for (auto trial = log->trials.rbegin(); trial != log->trials.rend() && counted <= SAMPLE; ++trial) {
            if (Text::Length(trial->target.value_or("")) < 2) continue;
            counted++;
            if (trial->answerWasCorrect) correct++;
        }
    }
    // Dividing by at least 20 keeps the share low until enough words are played, and rules out a
    // division by zero: 4 right out of 5 gives 4 / 20 = 0.2.
    return static_cast<float>(correct) / static_cast<float>(std::max(SAMPLE, counted));
}

/// Syllables are shown apart by a middle dot.
TrialItemPtr WordItem(const std::string& word) {
    return std::make_shared<TrialItem>(word, Text::Replace(word, "-", "·"));
}

}

void PimoraWordAdaptation::SetupAdaptation() {
    trialsLeft = levelSettings().adaptationSettings.trialCount;
    continueOnWrong = ReadParam(AdaptationParams::ContinueOnWrong, false);
    demosEnabled = ReadParam(AdaptationParams::DemosEnabled, false);
    maxDistractors = ReadParam(AdaptationParams::maxDistractors, 3);
    indexName = ReadParam(AdaptationParams::indexName, "default");

    letterCaseSetting = Progress().GetLetterCase();
    distractorCount = Progress().GetSetting<OrderedMap<int, int>>(ProgressID::PimoraWordAdaptationDistractorCount);
    // A negative saved place would index before the start of the list.
    index = std::max(0, Progress().GetFromDictionary(ProgressID::PimoraWordAdaptationIndex, indexName, 0));
    wordCorrectAnswerPercentage = WordSuccessShare();
}

void PimoraWordAdaptation::SetContent(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        const auto parts = Text::Split(line, ',');
        WordAdaptationWord& entry = content.emplace_back();
        entry.target = Text::Trim(parts[0]);
        // Known letters are flagged but kept in the list, so that the saved index goes on meaning
        // the same line.
        entry.dead = IsKnownLetter(entry.target);
        for (auto part = parts.begin() + 1; part != parts.end(); ++part) {
            if (!Text::IsBlank(*part)) entry.distractors.push_back(StripDashes(Text::Trim(*part)));
        }
    }
}

TrialPtr PimoraWordAdaptation::GetNextTrialInternal() {
    if (content.empty()) return nullptr;
    const WordAdaptationWord& entry = ChooseWord();
    const std::string word = removeDash && !Progress().SyllableMarksOn() ? StripDashes(entry.target) : entry.target;
    const std::string shownWord = HandleCase(word, letterCaseSetting);

    auto trial = std::make_shared<Trial>();
    for (const std::string& distractor : ChooseDistractors(entry, word))
        trial->AddItem(WordItem(HandleCase(distractor, letterCaseSetting)));
    // The check has to come before the target joins the trial, or it would find the target itself.
    if (trial->Contains(shownWord)) Log::Error("Trial already contains {} as distractor!", shownWord);

    const TrialItemPtr target = WordItem(shownWord);
    target->SetTarget(true);
    target->InitItemSound(true);
    trial->AddItem(target);
    Random::Shuffle(trial->items);

    trialsSinceLastDemo++;
    if (Text::Length(word) >= 2 && IsDemoDue()) {
        trialsSinceLastDemo = 0;
        shownDemosOnThisLevel++;
        trial->demo = BuildDemo(HandleCase(index < FIRST_WORDS ? word : SimilarWord(word), letterCaseSetting));
    }
    return trial;
}

// Starts from the saved place, or from a random one once the list is used up, and walks forward to
// the first word that is not dead. Content must not be empty, which GetNextTrialInternal checks
// first.
const PimoraWordAdaptation::WordAdaptationWord& PimoraWordAdaptation::ChooseWord() {
    const int count = static_cast<int>(content.size());
    int position = index < count ? index : Random::Range(0, count);
    if (preferredTrialDifficulty != TrialDifficulty::DEFAULT) {
        const int direction = preferredTrialDifficulty == TrialDifficulty::HARD ? 1 : -1;
        // The shift moves only this trial's position, not the saved index: from index 30, a hard
        // trial with a step of 12 starts at 42. The clamp keeps it inside the list.
        position = std::clamp(position + direction * Random::Range(10, 20), 0, count - 1);
    }

    for (; position < count; position++) {
        if (!content[position].dead) return content[position];
        // Index moves along only while the walk stands on it. With index 4 and words 4 and 5 dead,
        // it becomes 5, then 6, and word 6 is asked.
        if (position == index) index++;
    }

    // The walk ran off the end, so the words before its start get their chance too. If every word
    // is dead, any of them is asked rather than none.
    std::vector<int> live;
    for (int place = 0; place < count; place++) {
        if (!content[place].dead) live.push_back(place);
    }
    return content[live.empty() ? Random::Range(0, count) : Random::Pick(live)];
}

int PimoraWordAdaptation::DistractorCountFor(int wordLength) const {
    const int* stored = distractorCount.TryGet(wordLength);
    // A length with no stored count starts from the default, and a stored count below 1 is read as
    // 1.
    return stored ? std::max(1, *stored) : DEFAULT_DISTRACTOR_COUNT;
}

std::vector<std::string> PimoraWordAdaptation::ChooseDistractors(const WordAdaptationWord& entry,
                                                                 const std::string& word) const {
    int count = DistractorCountFor(Text::Length(word));
    // A negative maxDistractors means no cap, while 0 leaves the target alone in its trial.
    if (maxDistractors >= 0) count = std::min(count, maxDistractors);
    // The chance grows with the count: 5 percent for one distractor, 45 for two, 85 for three, and
    // certain from four on.
    const bool doubleLetter = Text::Length(word) >= 2 && Random::Range(0, 100) < 40 * count - 35;

    std::vector<std::string> chosen = entry.distractors;
    Random::Shuffle(chosen);
    chosen.resize(std::min<size_t>(chosen.size(), count));
    const int missing = count - static_cast<int>(chosen.size());
    // The word's own distractors go first and the generator is asked only for the rest: with a
    // count of 3 and one listed distractor, it is asked for two.
    const auto generated =
        FinnishWordDistractorGenerator::GetRandomDistractors(word, missing, doubleLetter ? 1 : 0, chosen);
    chosen.insert(chosen.end(), generated.begin(), generated.end());
    return chosen;
}

/// Demonstrations are frequent at the start of the list, and later only for a child who finds words hard.
bool PimoraWordAdaptation::IsDemoDue() const {
    constexpr int MOST_IN_LEVEL = 2;
    constexpr int TRIALS_BETWEEN = 3;
    if (!demosEnabled || shownDemosOnThisLevel >= MOST_IN_LEVEL) return false;
    // The counter is raised before this test, so after a demonstration three trials pass without
    // one and the fourth may have the next.
    if (shownDemosOnThisLevel > 0 && trialsSinceLastDemo <= TRIALS_BETWEEN) return false;
    // After the first 15 words, places 15, 18, 21, 24 and 27 qualify by themselves. Elsewhere the
    // success share decides, more strictly further on: with a share of 0.8, place 40 leaves 0.02
    // and qualifies, place 60 leaves -0.02 and does not.
    return index < FIRST_WORDS || (index < 2 * FIRST_WORDS && index % 3 == 0) ||
           0.9f - wordCorrectAnswerPercentage - 0.002f * static_cast<float>(index) > 0;
}

/// One of the few other words of the same length that differ least from this one.
std::string PimoraWordAdaptation::SimilarWord(const std::string& word) const {
    constexpr size_t NEAREST = 6;
    std::vector<std::pair<int, std::string_view>> ranked;
    for (const WordAdaptationWord& entry : content) {
        const bool comparable = entry.target != word && Text::Length(entry.target) == Text::Length(word);
        // Words that do not compare get the largest distance instead of being dropped, so they
        // rank last and the list still has an element to pick when nothing compares.
        ranked.emplace_back(comparable ? LevenshteinDistance(entry.target, word) : std::numeric_limits<int>::max(),
                            entry.target);
    }
    // The random rank, 0 to 5 in a long list, is drawn first; nth_element then puts the element of
    // that rank in this position without sorting the rest.
    const auto chosen = ranked.begin() + Random::Index(std::min(NEAREST, ranked.size()));
    std::ranges::nth_element(ranked, chosen);
    return std::string(chosen->second);
}

/// The word, then the syllables or letters that it is put together from.
TrialPtr PimoraWordAdaptation::BuildDemo(const std::string& word) const {
    auto demo = std::make_shared<Trial>();
    demo->AddItem(std::make_shared<TrialItem>(word, StripDashes(word)));
    // The target is marked while the whole word is the only item; the parts follow it, so `ta-lo`
    // gives talo, ta and lo.
    demo->items.front()->SetTarget(true);
    demo->AddItems(ItemsFromTexts(Text::Contains(word, "-") ? Text::Split(word, '-') : Text::Units(word)));
    for (const auto& item : demo->items)
        item->InitItemSound(true);
    return demo;
}

void PimoraWordAdaptation::TrialFinished(TrialResult result, int) {
    if (result == TrialResult::Canceled || !activeTrial) return;
    const bool correct = result == TrialResult::CorrectOnFirst;
    const std::string word = activeTrial->firstTarget()->PlainText();
    const int length = Text::Length(word);

    // From the default of 2, a first-try success stores 3 and a miss stores 1, where the floor
    // below holds it.
    int count = DistractorCountFor(length) + (correct ? 1 : -1);
    if (correct && maxDistractors >= 0) count = std::min(count, maxDistractors);
    distractorCount[length] = std::max(1, count);

    // Without continueOnWrong a miss leaves index where it is, so the same word comes up again at
    // normal difficulty.
    if (correct || continueOnWrong)
        Progress().PutToDictionary(ProgressID::PimoraWordAdaptationIndex, indexName, ++index);
    // The test for a positive count leaves a level that starts at zero or below at that value,
    // never counting further down.
    if (trialsLeft > 0 && (correct || !levelSettings().adaptationSettings.CountOnlyCorrectTrialsForLevelEnding))
        trialsLeft--;
    if (result == TrialResult::Wrong && length >= 3) AddErrorFeedback(word);
}

void PimoraWordAdaptation::AddErrorFeedback(const std::string& word) {
    // The level keeps one such feedback, so the first word missed is the one shown.
    if (HasFeedback(LevelFeedbackID::ErrorInWord)) return;
    LevelFeedback feedback(LevelFeedbackID::ErrorInWord, 3);
    feedback.AddText(Language::Get("feedback_errorInWord"), LevelFeedback::FindSound("errorinword"));
    feedback.AddText(fmt::format("\n<size=150>{}</size>", Text::ToUpper(word)),
                     TrialItem::FindItemSound(word, levelSettings().trialSettings.soundFolder));
    AddLevelFeedback(std::move(feedback));
}

void PimoraWordAdaptation::EndAdaptation(const ProtoMiniLog*, LevelResult) {
    Progress().SetSetting(ProgressID::PimoraWordAdaptationDistractorCount, distractorCount,
                          DataChangeImportance::DoesNotTriggerSaveToServer);
}

// Keeps a single row of the edit-distance table, where each entry is the cost of reaching that
// much of the target. From "on" to "no" the row goes 0 1 2, then 1 1 1, then 2 1 2, and the last
// entry, 2, is the result. Working in UTF-16 makes a letter such as ä one unit instead of two
// bytes.
int PimoraWordAdaptation::LevenshteinDistance(const std::string& from, const std::string& to) {
    const std::u16string target = Text::ToUtf16(to);
    std::vector<int> distances(target.size() + 1);
    std::iota(distances.begin(), distances.end(), 0);
    for (char16_t unit : Text::ToUtf16(from)) {
        // The old first entry becomes the diagonal before it is raised; the loop likewise saves
        // each entry before overwriting it, as the next column needs the previous row's value.
        int diagonal = distances[0]++;
        for (size_t column = 1; column < distances.size(); column++) {
            const int replaced = diagonal + (unit == target[column - 1] ? 0 : 1);
            diagonal = distances[column];
            distances[column] = std::min({replaced, distances[column] + 1, distances[column - 1] + 1});
        }
    }
    return distances.back();
}

}

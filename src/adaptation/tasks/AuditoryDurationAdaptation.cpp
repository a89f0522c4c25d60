/*
 * Trains telling long sounds from short ones with a small working set of words. A trial is built
 * from a word drawn out of potentialWords, and a right answer raises that word's knowledge there.
 * SetupAdaptation has to run before SetContent, because it empties the list that SetContent
 * appends to.
 */
#include "adaptation/tasks/AuditoryDurationAdaptation.h"

#include "adaptation/PlayerKnowledge.h"
#include "adaptation/distractors/FinnishWordDistractorGenerator.h"
#include "engine/base/Log.h"
#include "player/Player.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

namespace {

PlayerProgress& Progress() {
    return *PlayerKnowledge::Learner().progress();
}

}

void AuditoryDurationAdaptation::SetupAdaptation() {
    trialsLeft = levelSettings().adaptationSettings.trialCount;
    words.clear();
    letterCaseSetting = Progress().GetLetterCase();
    answerHistory = AuditoryDurationHistory::GetAnswerHistory();
}

void AuditoryDurationAdaptation::SetContent(const std::vector<std::string>& content) {
    for (const std::string& line : content) {
        if (Text::IsBlank(line)) {
            Log::Warning("The level has an empty line where a word should be; it is left out");
            continue;
        }
        words.push_back(line);
    }
}

TrialPtr AuditoryDurationAdaptation::GetNextTrialInternal() {
    if (words.empty()) {
        Log::Warning("The level has no words to hear");
        return nullptr;
    }
    currentWord = DrawWord();
    previousWord = currentWord;

    std::string targetText = HandleCase(currentWord, letterCaseSetting);
    if (!Progress().SyllableMarksOn()) targetText = StripDashes(targetText);
    const TrialItemPtr target = WordItem(targetText);
    target->SetTarget(true);
    target->SetSoundFolder(levelSettings().trialSettings.soundFolder);
    target->InitItemSound(true);

    auto trial = std::make_shared<Trial>();
    trial->AddItem(target);
    // The twin is made from the text as shown, with its case and syllable marks settled, so that
    // the two words differ in the sound and not in their style.
    const std::vector<std::string> twins = FinnishWordDistractorGenerator::GetRandomDistractors(targetText, 1, 1);
    if (twins.empty())
        Log::Warning("No twin could be made for the word {}; it is shown alone", targetText);
    else
        trial->AddItem(WordItem(HandleCase(twins.front(), letterCaseSetting)));
    Random::Shuffle(trial->items);
    return trial;
}

// A repeated word is drawn again just once, so the same word can still come twice running, and a
// set with a single word does not loop.
std::string AuditoryDurationAdaptation::DrawWord() {
    FindWordsToTrain();
    std::string word = Random::Pick(potentialWords.entries);
    if (word == previousWord) word = Random::Pick(potentialWords.entries);
    return word;
}

/// Syllables are shown apart by a middle dot.
TrialItemPtr AuditoryDurationAdaptation::WordItem(const std::string& text) const {
    // The item's name keeps the "-"; the dot is for display.
    return std::make_shared<TrialItem>(text, Text::Replace(text, "-", "·"));
}

void AuditoryDurationAdaptation::TrialFinished(TrialResult result, int) {
    if (result == TrialResult::Canceled) return;
    const bool correct = result == TrialResult::CorrectOnFirst;
    if (correct || result == TrialResult::Wrong) AuditoryDurationHistory::UpdateAnswerHistory(correct, answerHistory);
    // The word goes in as the content spells it, not in its shown form, since that is how the set
    // was filled.
    if (correct) potentialWords.RaiseKnowledge(currentWord);
    // A count that is already 0 or negative is left alone, so the initial -1 never moves.
    if (trialsLeft >= 1 && (correct || !levelSettings().adaptationSettings.CountOnlyCorrectTrialsForLevelEnding))
        trialsLeft--;
}

}

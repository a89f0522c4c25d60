/*
 * Turns comma-separated word pairs into trials for the word-joining game. SetupAdaptation must run
 * before SetContent, which cuts the count chosen there down to the number of usable pairs. That
 * number then serves twice: initialTrialCount stays fixed as the pairs in a trial, while
 * trialsLeft falls as trials finish.
 */
#include "adaptation/tasks/PimoraSynonymAdaptation.h"

#include "adaptation/ContentParser.h"
#include "adaptation/Hyphenate.h"
#include "adaptation/PlayerKnowledge.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "player/Player.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

void PimoraSynonymAdaptation::SetupAdaptation() {
    const int count = levelSettings().adaptationSettings.trialCount;
    // A count out of range is replaced, not clamped: 0 and 12 both give 5.
    trialsLeft = count >= 1 && count <= MAX_TRIAL_COUNT ? count : DEFAULT_TRIAL_COUNT;
    PlayerProgress& progress = *PlayerKnowledge::Learner().progress();
    letterCaseSetting = progress.GetLetterCase();
    syllableMarks = progress.SyllableMarksOn();
}

void PimoraSynonymAdaptation::SetContent(const std::vector<std::string>& lines) {
    content.clear();
    for (const std::string& line : lines) {
        if (ContentParser::IsBlankOrComment(line)) continue;
        std::vector<std::string> words = Text::Split(line, ',');
        for (std::string& word : words)
            word = Text::Trim(word);
        // Empty parts go before the words are counted, so `iso,,suuri` still makes a pair while
        // `iso,` is left out.
        std::erase(words, "");
        // The game joins the items two by two, so a line of any other length would pair words across lines.
        if (words.size() != 2) {
            Log::Warning("The word pair \"{}\" needs two words apart by a comma; it is left out", line);
            continue;
        }
        content.push_back(std::move(words));
    }
    Random::Shuffle(content);
    // With 3 pairs and a count of 5, both numbers become 3; with no pairs both are 0.
    trialsLeft = std::min(trialsLeft, static_cast<int>(content.size()));
    initialTrialCount = trialsLeft;
}

TrialPtr PimoraSynonymAdaptation::GetNextTrialInternal() {
    const auto trial = std::make_shared<Trial>();
    for (int pair = 0; pair < initialTrialCount && pair < std::ssize(content); ++pair) {
        std::vector<std::string> words = content[pair];
        Random::Shuffle(words);
        for (const std::string& word : words) {
            // Syllable marks and letter case change only the shown text; the item's name stays the
            // plain word.
            const std::string shown = syllableMarks ? Hyphenate::AddHyphensIgnoreTags(word, "·") : word;
            trial->AddItem(std::make_shared<TrialItem>(word, HandleCase(shown, letterCaseSetting)));
        }
    }
    return trial;
}

void PimoraSynonymAdaptation::TrialFinished(TrialResult result, int) {
    if (result != TrialResult::Canceled) --trialsLeft;
}

}

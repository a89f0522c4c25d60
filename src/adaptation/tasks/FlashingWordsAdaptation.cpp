/*
 * Runs a flashing-words level: it picks the words, sets how long they stay visible and keeps the
 * child's record. Setup parses the content into categories, merges their words, chooses one word
 * length from the stored record and drops the words of other lengths. Finished trials first turn
 * the summed answer times into a starting time, then move that time in steps. Words point into the
 * categories and the length record lies inside the progress object, so both must stay in place
 * during the level. Only a counted level writes its result back, under the name that setup read.
 */
#include "adaptation/tasks/FlashingWordsAdaptation.h"

#include "adaptation/PlayerKnowledge.h"
#include "core/ResourceList.h"
#include "data/LearningRecords.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "player/Player.h"
#include "player/records/PlayerProgress.h"

#include <algorithm>
#include <cmath>

namespace WendraGame {

namespace {

// Seconds. A record this close to the lower bound passes as mastered, so the child need not reach
// the bound exactly.
constexpr float MASTERED_TOLERANCE = 0.005f;
constexpr int LEVELS_BEFORE_GIVING_UP_ON_A_RECORD = 5;
/// A level with less trial time than this says nothing of the child's speed.
constexpr float SHORTEST_COUNTED_LEVEL = 4;
constexpr float MEASURED_TIME_SHARE = 0.25f * 0.7f;
/// Seconds added to the measured time for each of the measuring trials that was not answered right at once.
constexpr float MISSED_MEASUREMENT_PENALTY = 0.4f;
constexpr float RAPID_CLICKING_DISCOUNT = 0.15f;
constexpr float INCREASE_STEP = 0.025f;

PlayerProgress& StoredProgress() {
    return *PlayerKnowledge::Learner().progress();
}

// Rounds to the nearest millisecond, so 0.0346 s is logged as 35 and not cut to 34. Only log lines
// use it; the adaptation itself keeps float seconds.
int Milliseconds(float seconds) {
    return static_cast<int>(std::lround(seconds * 1000));
}

}

std::string FlashingWordsAdaptation::Category::ToString() const {
    return fmt::format("[{}, caption:{}, icon:{}, words:{}]", Name, Caption, Icon, Words.size());
}

std::string FlashingWordsAdaptation::Word::ToString() const {
    return fmt::format("{}[{}]", word, category ? category->Name : "null");
}

std::string FlashingWordsAdaptation::DefaultProgressName(const std::string& contentFile) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
    // kept.
    std::string name = contentFile.substr(contentFile.find_last_of('/') + 1);
    const size_t dot = name.find_last_of('.');
    // A dot in first place does not start an extension: "words.txt" becomes "words", but ".txt"
    // stays as it is instead of becoming an empty name.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

// Splits in one pass with a quote flag, then cuts each entry at its first equals sign. The text
// caption="Cats, dogs", icon=a=b gives caption the value Cats, dogs and icon the value a=b.
std::vector<std::pair<std::string, std::string>> FlashingWordsAdaptation::ParseLineParameters(const std::string& line) {
    // Starts with one empty entry so that back() is valid for the first character.
    std::vector<std::string> entries{""};
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            // Quotes only switch the flag and are not copied into the entry. A quote left open
            // makes the rest of the line one entry.
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            entries.emplace_back();
        } else {
            entries.back() += c;
        }
    }
    std::vector<std::pair<std::string, std::string>> parameters;
    for (const std::string& entry : entries) {
        // A trailing or doubled comma leaves a blank entry, which is not treated as an error.
        if (Text::IsBlank(entry)) continue;
        const size_t equals = entry.find('=');
        if (equals == std::string::npos || Text::IsBlank(entry.substr(0, equals))) {
            Log::Error("Invalid parameter syntax: {}", entry);
            continue;
        }
        parameters.emplace_back(Text::Trim(entry.substr(0, equals)), Text::Trim(entry.substr(equals + 1)));
    }
    return parameters;
}

void FlashingWordsAdaptation::SetupAdaptation() {
    trialType =
        levelSettings().moduleSettings.GetModuleParam(FlashingWordsGameParams::trialType, TrialType::FlashWords);
    trialsLeft = levelSettings().adaptationSettings.trialCount;
    contentFile = ReadParam(AdaptationParams::contentFile, DEFAULT_CONTENT_FILE);
    progressName = ReadParam(AdaptationParams::progressName, DefaultProgressName(contentFile));
    Log::Info(" FLASHING WORDS progress name: {}, trials left: {}, trial type: {}", progressName, trialsLeft,
              trialType);

    // The parameter is in milliseconds, the member in seconds. A value above 0 fixes the time for
    // the level and switches off measuring, stepping and the record.
    currentPresentationTime = ReadParam(AdaptationParams::fixedPresentationTime, 0.0f) / 1000;
    FixedPresentationTime = currentPresentationTime > 0;

    const std::optional<std::string> text = ResourceList::Instance().GetText(contentFile);
    // Returning here leaves mergedWords empty and wordLengthProgress null, a state that
    // GetTrialsLeft, GetNextTrialInternal and EndAdaptation check for.
    if (!text || text->empty()) {
        Log::Error("Failed to load FlashingWords text content from {}!", contentFile);
        return;
    }
    ParseContent(*text);
    MergeWords();

    progress.DeserializeFromBytes(
        StoredProgress().GetFromDictionary<std::string, Bytes>(ProgressID::FlashingWordsProgress, progressName));
    progress.progressName = progressName;
    if (mergedWords.empty()) {
        Log::Error("The flashing words content {} has no words: the level gives no trials", contentFile);
        return;
    }

    // The merged list is sorted by length, so its two ends give the bounds. They must be read
    // before the other lengths are erased below.
    const int shortest = Text::Length(mergedWords.front().word);
    const int longest = Text::Length(mergedWords.back().word);
    // Copied before ChooseWordLength, which may overwrite the record in place. A new record still
    // gives 0 here, so the comparison below sees a changed length and starts measuring.
    const int savedLength = progress.CurrentProgress().wordLength;
    if (savedLength < 1) progress.CurrentProgress().wordLength = shortest;
    ChooseWordLength(shortest, longest);

    // Has to follow ChooseWordLength, which searches the full list for lengths that have words.
    std::erase_if(mergedWords, [this](const Word& word) { return Text::Length(word.word) != wordLengthToTrain; });
    LogMergedWords(shortest, longest);

    // The stored time belongs to the stored length, so a change of length means measuring afresh,
    // as does a length without a counted level.
    computeAverageAnswerTime = savedLength != wordLengthToTrain || wordLengthProgress->levelsPlayed == 0;
    if (FixedPresentationTime) {
        computeAverageAnswerTime = false;
        Log::Info("Fixed presentation time: {} ms", Milliseconds(currentPresentationTime));
    }
    cumulativeAnswerTime = 0;
    if (computeAverageAnswerTime)
        Log::Info("Word length changed (or started from scratch), need to measure response time..");

    const float forcedStart = ReadParam(AdaptationParams::forceInitialPresentationTime, 0.0f);
    // A forced start takes the place of measuring, so it has no effect on a length whose time is
    // already stored. A value of 500 becomes 0.5 s, and 10 is raised to 0.035 s.
    if ((computeAverageAnswerTime || FixedPresentationTime) && forcedStart > 0) {
        currentPresentationTime = std::clamp(forcedStart / 1000, MIN_PRESENTATION_TIME, MAX_PRESENTATION_TIME);
        computeAverageAnswerTime = false;
    } else if (!computeAverageAnswerTime && !FixedPresentationTime) {
        currentPresentationTime =
            std::clamp(progress.currentPresentationTime, MIN_PRESENTATION_TIME, MAX_PRESENTATION_TIME);
    }
}

// Reads line by line, with current as the category that plain words go into. A definition must
// come before the section that names it, because the section looks its category up at once.
void FlashingWordsAdaptation::ParseContent(const std::string& text) {
    Category* current = nullptr;
    for (const std::string& rawLine : Text::Split(text, '\n')) {
        const std::string line = Text::Trim(rawLine);
        if (line.empty() || line.starts_with(';') || line.starts_with('#')) continue;
        // Tested before the brackets, so a definition may have brackets in its caption. A bar in
        // first place does not make a definition.
        if (const size_t bar = line.find('|'); bar != std::string::npos && bar > 0) {
            DefineCategory(Text::Trim(line.substr(0, bar)), line.substr(bar + 1));
            continue;
        }
        const size_t open = line.find('[');
        const size_t close = open == std::string::npos ? open : line.find(']', open + 1);
        if (close != std::string::npos) {
            const std::string name = line.substr(open + 1, close - open - 1);
            const auto found = std::ranges::find(categoriesList, name, [](const auto& c) { return c->Name; });
            // An unknown name clears current, so the words of that section are skipped instead of
            // landing in the previous category.
            current = found == categoriesList.end() ? nullptr : found->get();
            if (!current) Log::Error("Didn't find category named '{}'!", name);
            continue;
        }
        if (!current) continue;
        if (!current->Words.insert(line).second) Log::Warning("Word {} already added, ignoring duplicate..", line);
    }
    Log::Info("Parsed {} categories.", categoriesList.size());
    for (const auto& category : categoriesList)
        Log::Info(" - {}", category->ToString());
}

// The first definition of a name wins, and a later one is ignored with all its parameters. Names
// stay unique, so a trial shows one button for each name.
void FlashingWordsAdaptation::DefineCategory(const std::string& name, const std::string& parameters) {
    if (FindCategory(name)) return;
    auto category = std::make_unique<Category>(Category{.Name = name});
    for (const auto& [key, value] : ParseLineParameters(parameters)) {
        const std::string lowerKey = Text::ToLower(key);
        if (lowerKey == "caption") {
            category->Caption = value;
        } else if (lowerKey == "icon") {
            category->Icon = value;
        } else {
            Log::Warning("Unknown category line parameter: {} = {} for category {}", key, value, name);
        }
    }
    categoriesList.push_back(std::move(category));
}

const FlashingWordsAdaptation::Category* FlashingWordsAdaptation::FindCategory(const std::string& name) const {
    for (const auto& category : categoriesList) {
        if (category->Name == name) return category.get();
    }
    return nullptr;
}

// Flattens the categories into one list. A word found in two categories stays with the one defined
// first, since a trial marks a single category as right.
void FlashingWordsAdaptation::MergeWords() {
    std::set<std::string> taken;
    for (const auto& category : categoriesList) {
        for (const std::string& word : category->Words) {
            if (!taken.insert(word).second) {
                Log::Error("Word {} appears in several categories!", word);
                continue;
            }
            mergedWords.push_back({word, category.get()});
        }
    }
    Random::Shuffle(mergedWords);
    // The stable sort keeps the shuffled order among words of equal length.
    std::ranges::stable_sort(mergedWords, {}, [](const Word& word) { return Text::Length(word.word); });
}

// Sets the length and its record together. It needs a non-empty mergedWords that still holds words
// of all lengths.
void FlashingWordsAdaptation::ChooseWordLength(int shortest, int longest) {
    if (const int forced = ReadParam(AdaptationParams::forceWordLength, 0); forced >= 1) {
        wordLengthToTrain = std::clamp(forced, shortest, longest);
        // Stops at the longest length at the latest, which is sure to have words. With lengths 3
        // and 6, a forced 4 ends up as 6.
        while (!HasWordsOfLength(wordLengthToTrain))
            ++wordLengthToTrain;
        wordLengthProgress = &progress.GetContentProgress(wordLengthToTrain);
        Log::Info("Forcing word length {}..", wordLengthToTrain);
        return;
    }
    wordLengthProgress = &progress.CurrentProgress();
    wordLengthToTrain = std::max(shortest, wordLengthProgress->wordLength);
    // A best time of 0.038 s is within 5 ms of the lower bound and counts as mastered; 0.045 s
    // does not.
    const bool mastered = wordLengthProgress->bestResult > 0 &&
                          std::abs(wordLengthProgress->bestResult - MIN_PRESENTATION_TIME) <= MASTERED_TOLERANCE;
    const bool stuck = wordLengthProgress->levelsPlayed >= LEVELS_BEFORE_GIVING_UP_ON_A_RECORD &&
                       wordLengthProgress->levelsWithoutNewRecord >= LEVELS_BEFORE_GIVING_UP_ON_A_RECORD;
    // At the longest length a mastered or stuck record changes nothing, and the child goes on
    // training that length.
    if (wordLengthToTrain < longest && (mastered || stuck)) {
        AdvanceWordLength(longest);
    } else if (wordLengthToTrain > longest) {
        Log::Warning("Current progress word length is larger than content max length, restarting from shortest "
                     "words..");
        wordLengthToTrain = shortest;
        wordLengthProgress = &progress.GetContentProgress(shortest);
    } else if (!HasWordsOfLength(wordLengthToTrain)) {
        // A record kept from other content may name a length that this content skips.
        AdvanceWordLength(longest);
    }
}

/// Moves on to the next length that has words: the content need not have words of every length.
void FlashingWordsAdaptation::AdvanceWordLength(int longest) {
    // Steps at least once and then passes over gaps: with words of 3 and 5 letters, 3 goes to 4
    // and on to 5.
    do {
        ++wordLengthToTrain;
    } while (wordLengthToTrain < longest && !HasWordsOfLength(wordLengthToTrain));
    // Logged first, because GetContentProgress replaces the old length's record in place.
    progress.PrintState();
    wordLengthProgress = &progress.GetContentProgress(wordLengthToTrain);
    Log::Info("<color=lime>Advancing into longer words! New word length: {}</color>", wordLengthToTrain);
}

bool FlashingWordsAdaptation::HasWordsOfLength(int length) const {
    return std::ranges::any_of(mergedWords, [length](const Word& word) { return Text::Length(word.word) == length; });
}

void FlashingWordsAdaptation::LogMergedWords(int shortest, int longest) const {
    std::string list;
    for (const Word& word : mergedWords)
        list += "\n" + word.ToString();
    Log::Info("MERGED WORDS, word length: {} (min: {}, max: {}){}", wordLengthToTrain, shortest, longest, list);
    progress.PrintState();
}

// Reports 0 without words, whatever the configured count, in step with the null from
// GetNextTrialInternal.
int FlashingWordsAdaptation::GetTrialsLeft(bool) const {
    return mergedWords.empty() ? 0 : trialsLeft;
}

// When trialsShown has reached 4 but TrialFinished has not yet closed the measuring, the value
// returned is still the 0 or less from setup, which also leaves the word up.
float FlashingWordsAdaptation::WordPresentationTimeSeconds() const {
    if (computeAverageAnswerTime && trialsShown < TRIALS_VISIBLE_AT_START) return -1;
    return currentPresentationTime;
}

TrialPtr FlashingWordsAdaptation::GetNextTrialInternal() {
    // Cleared for each trial, so an adjustment after two trials sees only the taps of the second
    // one.
    rapidClicking = false;
    // Content without words has been reported by the setup; the level then has no trials.
    if (trialsLeft < 1 || mergedWords.empty()) return nullptr;
    currentTarget = targetSelector.GetTarget(mergedWords, rand_, [](const Word& word) { return word.word; });

    auto trial = std::make_shared<Trial>();
    trial->trialName = currentTarget.word;
    auto model = std::make_shared<TrialItem>(currentTarget.word, currentTarget.word);
    model->itemType = ItemType::MODEL;
    trial->AddItem(model);
    for (const auto& category : categoriesList) {
        auto answer = std::make_shared<TrialItem>(category->Name, category->Caption, category->Icon);
        // Compares addresses, which works because the word's category pointer was taken from this
        // same list.
        answer->SetTarget(category.get() == currentTarget.category);
        trial->AddItem(answer);
    }
    trial->SetItemCase(GetItemCase());
    return trial;
}

// Sums the reaction times of all answers while measuring, wrong ones included. The last answer has
// to arrive before TrialFinished closes the measuring, or it is left out of the sum.
void FlashingWordsAdaptation::PlayerSelectedAnswer(const PlayerAnswer& answer) {
    AdaptationBase::PlayerSelectedAnswer(answer);
    if (!computeAverageAnswerTime) return;
    cumulativeAnswerTime += answer.reactionTime;
    Log::Info("Got player answer in {} ms", Milliseconds(answer.reactionTime));
}

void FlashingWordsAdaptation::RapidClickingDetected(int) {
    rapidClicking = true;
}

void FlashingWordsAdaptation::TrialFinished(TrialResult result, int) {
    // Other results, such as a canceled trial, neither use up a trial nor move the step counter.
    const bool counted = result == TrialResult::CorrectOnFirst || result == TrialResult::Wrong;
    if (counted) --trialsLeft;
    if (result == TrialResult::CorrectOnFirst) ++recentCorrectTrials;
    if (FixedPresentationTime) return;

    // Measuring trials return before the step counter, so the first adjustment needs a full step
    // of trials played after the measuring.
    if (computeAverageAnswerTime) {
        if (trialsShown >= TRIALS_VISIBLE_AT_START) FinishMeasuring();
        return;
    }
    // The order of the tests matters: the counter rises only when the trial is counted.
    if (!counted || ++trialCounter < TRIAL_STEPS_LIMIT) return;
    trialCounter = 0;
    AdjustPresentationTime();
}

// Adds the share of the summed answer times and the penalties. Four answers of 2 s with three
// trials right at once give 8 * 0.175 + 0.4 = 1.8 s, or 1.65 s after rapid clicking.
void FlashingWordsAdaptation::FinishMeasuring() {
    computeAverageAnswerTime = false;
    currentPresentationTime =
        std::min(MAX_PRESENTATION_TIME,
                 cumulativeAnswerTime * MEASURED_TIME_SHARE +
                     static_cast<float>(TRIALS_VISIBLE_AT_START - recentCorrectTrials) * MISSED_MEASUREMENT_PENALTY);
    if (rapidClicking)
        currentPresentationTime = std::max(MIN_PRESENTATION_TIME, currentPresentationTime - RAPID_CLICKING_DISCOUNT);
    Log::Info("<color=orange>--> Initial presentation time: {} ms. Correct: {}/{}</color>",
              Milliseconds(currentPresentationTime), recentCorrectTrials, TRIALS_VISIBLE_AT_START);
    // The same counter serves the two-trial steps, so results from measuring must not leak into
    // the first share.
    recentCorrectTrials = 0;
}

// With two trials in a step the share is 0, 0.5 or 1. From 1 s, two misses give 1.025 s and one
// miss changes nothing, while two right answers on words give 0.9 s. Growth is a fixed amount and
// shrinking a factor, so the steps down get finer as the time gets shorter.
void FlashingWordsAdaptation::AdjustPresentationTime() {
    const float share = static_cast<float>(recentCorrectTrials) / TRIAL_STEPS_LIMIT;
    const float before = currentPresentationTime;
    const int percent = static_cast<int>(std::lround(share * 100));
    if (share <= 0.25f) {
        currentPresentationTime = std::min(MAX_PRESENTATION_TIME, currentPresentationTime + INCREASE_STEP);
        Log::Info("<color=yellow> - Increasing presentation time: {}, correct %: {}</color>, delta: {}",
                  Milliseconds(currentPresentationTime), percent, Milliseconds(currentPresentationTime - before));
    } else if (share >= 0.75f) {
        const float factor = DecreaseFactor();
        currentPresentationTime = std::max(MIN_PRESENTATION_TIME, currentPresentationTime * factor);
        Log::Info("<color=yellow> - Decreasing presentation time: {}, correct %: {}</color>, mul: {}, delta: {}",
                  Milliseconds(currentPresentationTime), percent, factor,
                  Milliseconds(currentPresentationTime - before));
    } else {
        Log::Info("<color=yellow> - Presentation time stays at {}, correct %: {}</color>",
                  Milliseconds(currentPresentationTime), percent);
    }
    recentCorrectTrials = 0;
}

// A smaller factor is a bigger cut. From 0.2 s, words go to 0.18 s, or 0.17 s after rapid
// clicking; letters go to 0.19 s or 0.18 s.
float FlashingWordsAdaptation::DecreaseFactor() const {
    if (trialType == TrialType::FlashLetters) return rapidClicking ? 0.9f : 0.95f;
    return rapidClicking ? 0.85f : 0.9f;
}

void FlashingWordsAdaptation::EndAdaptation(const ProtoMiniLog* log, LevelResult) {
    MadeNewRecord = false;
    // Read before the record can be overwritten, and set even when the level is not counted.
    PreviousRecordTimeSeconds = wordLengthProgress ? wordLengthProgress->bestResult : 0;
    if (!wordLengthProgress || mergedWords.empty()) return;
    if (FixedPresentationTime) {
        Log::Info("Fixed presentation time: the child's time and record are left as they were");
        return;
    }
    // While measuring is open the presentation time is still 0 or less, which in a record means no
    // result. Nothing is stored on this path, so a move to another word length made in setup is
    // dropped too, and the next setup decides again from the old record.
    if (trialsShown < TRIALS_VISIBLE_AT_START || computeAverageAnswerTime || !log ||
        log->GetTotalTrialTime() < SHORTEST_COUNTED_LEVEL) {
        Log::Info("Level skipped, ignoring adaptation progress..");
        return;
    }

    // A reference into progress, so the changes below are part of the bytes written at the end.
    FlashingWordsProgress::ContentProgress& record = *wordLengthProgress;
    ++record.levelsPlayed;
    // Compares the time at the end of the level, not the shortest one reached within it. The first
    // counted level sets a record through the zero test; an equal time sets none.
    if (record.bestResult <= 0 || currentPresentationTime < record.bestResult) {
        record.bestResult = currentPresentationTime;
        record.levelsWithoutNewRecord = 0;
        MadeNewRecord = true;
        Log::Info("<color=lime>NEW RECORD! : {} ms</color>", Milliseconds(currentPresentationTime));
    } else {
        ++record.levelsWithoutNewRecord;
        Log::Info("<color=orange>NO RECORD IN {} levels..</color>\nBest time is {} ms", record.levelsWithoutNewRecord,
                  Milliseconds(PreviousRecordTimeSeconds));
    }
    progress.currentPresentationTime = currentPresentationTime;
    progress.PrintState();
    StoredProgress().PutToDictionary<std::string, Bytes>(ProgressID::FlashingWordsProgress, progressName,
                                                         progress.SerializeToBytes(),
                                                         DataChangeImportance::DoesNotTriggerSaveToServer);
}

}

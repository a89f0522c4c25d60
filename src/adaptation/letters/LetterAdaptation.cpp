/*
 * Sets up a letter level, judges which letters count as known, and books answers and results while
 * the child plays. SetContent settles the case first, since map keys and knowledge lookups depend
 * on it, then fills letters and possibleDistractors, from which trials are built. The first answer
 * to a new trial refreshes knowledge; TrialFinished then sets repeatTrial and results, which steer
 * the next trial. EndAdaptation reads knowledge anew, stores the letters to learn next and praises
 * those that became known. isKnown is the shared test behind the learning list, the known share
 * and the praise.
 */
#include "adaptation/letters/LetterAdaptation.h"

#include "adaptation/PlayerKnowledge.h"
#include "adaptation/dimension/ContentData.h"
#include "core/ResourceList.h"
#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "player/Player.h"
#include "player/alerts/PlayerAlerts.h"
#include "player/records/LetterKnowledge.h"
#include "player/records/PlayerProgress.h"
#include "player/records/ProgressOverview.h"
#include "player/stats/PlayerKnowledge.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

namespace {

// Goes by recorded knowledge alone, without isKnown's look at mistakes, because it runs before
// letters is filled.
int CountKnown(const TrialItems& items, ItemCase itemCase) {
    return static_cast<int>(std::ranges::count_if(items, [&](const TrialItemPtr& item) {
        const std::string letter = HandleCase(item->RichText(), itemCase);
        return PlayerKnowledge::GetItemKnowledge(letter) >= LetterAdaptation::KNOWN_LIMIT;
    }));
}

/// Capitals lead and small letters follow a few steps behind.
ItemCase AutomaticCase(const TrialItems& items) {
    const int upperKnown = CountKnown(items, ItemCase::UpperCase);
    const int lowerKnown = CountKnown(items, ItemCase::LowerCase);
    // With 8 capitals and 5 small letters known the lead is 3, so small letters are next. With 8
    // and 6 the lead is only 2 and capitals go on, unless those 8 are the whole level: then the
    // next line lets chance decide.
    if (upperKnown >= 6 && upperKnown - lowerKnown > 2) return ItemCase::LowerCase;
    if (upperKnown == std::ssize(items) && Random::Chance(0.5f)) return ItemCase::LowerCase;
    return ItemCase::UpperCase;
}

}

void LetterAdaptation::SetupAdaptation() {
    trialsLeft = levelSettings().adaptationSettings.trialCount;
    // Only a starting point: ChooseLetterCase may replace it once the content is known.
    letterCaseSetting = PlayerKnowledge::Learner().progress()->GetLetterCase();
}

void LetterAdaptation::SetContent(const std::vector<std::string>& content) {
    Player& player = PlayerKnowledge::Learner();
    currentLetterKnowledge = player.GetCurrentPlayerKnowledge();

    const TrialItems items = ParseItemList(content);
    ChooseLetterCase(items);
    // Each case has its own alert, so this has to wait for ChooseLetterCase. The cast gives null
    // when there is no LetterMistakesAlert of that name, and MistakeShare then reports 0.
    const char* alertName = letterCaseSetting == ItemCase::LowerCase ? "letterMistakesLower" : "letterMistakes";
    extraTrainingPairs = std::dynamic_pointer_cast<LetterMistakesAlert>(player.Alerts()->GetAlert(alertName));

    TrialItems nameLetters;
    TrialItems others;
    for (const auto& item : items)
        (Text::ContainsIgnoreCase(player.playerName(), item->RichText()) ? nameLetters : others).push_back(item);
    // Insertion order becomes the teaching order. For a player name "Ada", the content s, a, d
    // gets the indices a 0, d 1, s 2.
    AddContent(nameLetters);
    AddContent(others);

    // Has to follow both AddContent calls, because isKnown checks past wrong answers against
    // possibleDistractors. EndAdaptation uses this mark to tell new successes from old ones.
    for (auto& [text, letter] : letters)
        letter.initiallyKnown = isKnown(letter);
    initiallyKnownPercent = getPercentKnown();

    if (const std::string path = ReadParam(AdaptationParams::distractorProbabilityFile, ""); !path.empty())
        ReadConfusionFile(path);
    // Extra distractors are for children who know most of the level: 8 known letters of 10 bring
    // them in, 7 of 10 do not. They can appear beside a target but never become one, as they are
    // not added to letters.
    if (initiallyKnownPercent > 0.7f) {
        for (const std::string& extra :
             Text::Split(ReadParam(AdaptationParams::additionalDistractorLetters, ""), ',')) {
            if (!Text::IsBlank(extra)) possibleDistractors.insert(InLevelCase(Text::Trim(extra)));
        }
    }
}

void LetterAdaptation::ChooseLetterCase(const TrialItems& items) {
    const bool isFixed = letterCaseSetting == ItemCase::LowerCase || letterCaseSetting == ItemCase::UpperCase;
    // A fixed case holds only while it has something left to teach. Once all its letters are
    // known, the choice is made as if the setting were automatic.
    const bool isExhausted = isFixed && CountKnown(items, letterCaseSetting) == std::ssize(items);
    if (letterCaseSetting != ItemCase::Automatic && !isExhausted) return;

    letterCaseSetting = AutomaticCase(items);
    // The spoken instruction changes only when two self-chosen cases in a row differ. Levels that
    // keep their fixed case return above and leave the remembered one untouched.
    if (previousLetterCaseSetting != ItemCase::Undefined && previousLetterCaseSetting != letterCaseSetting) {
        const bool capitals = letterCaseSetting == ItemCase::UpperCase;
        overrideInstructionSound = capitals ? "sound/uppercase_instruction" : "sound/lowercase_instruction";
    }
    previousLetterCaseSetting = letterCaseSetting;
    chosenLetterCase = letterCaseSetting;
}

void LetterAdaptation::AddContent(const TrialItems& items) {
    for (const auto& item : items) {
        item->SetItemCase(letterCaseSetting);
        // The name is taken after the case is set, so that the map key, the knowledge lookup and
        // the distractor entry share one spelling.
        item->name = item->RichText();
        const float knowledge = PlayerKnowledge::GetItemKnowledge(item->name);
        letters.insert_or_assign(item->name, {item, knowledge, static_cast<int>(letters.size())});
        possibleDistractors.insert(item->name);
    }
}

/// Each line is `target,distractor,probability`.
void LetterAdaptation::ReadConfusionFile(const std::string& path) {
    const std::string text = ResourceList::Instance().GetText(path).value_or("");
    // An empty file is reported like a missing one. Either way no line is read and the level goes
    // on with its own letters.
    if (text.empty()) Log::Error(R"(Letter adaptation set up to distractor file "{}" but it was not found.)", path);

    for (const std::string& line : ContentLines(text)) {
        const auto fields = Text::Split(line, ',');
        // Lines without exactly three fields, or about a target outside this level, are skipped
        // whole, so their distractor does not enter the pool either.
        LetterAdaptationItem* target =
            fields.size() == 3 ? letters.TryGet(InLevelCase(Text::Trim(fields[0]))) : nullptr;
        if (!target) continue;
        const std::string distractor = InLevelCase(Text::Trim(fields[1]));
        target->distractorQueue.push_back({distractor, Format::ParseFloat(fields[2])});
        possibleDistractors.insert(distractor);
    }
    // Ascending order matters: NextUnmetConfusion reads the queue from the front for new letters
    // and reverses it once knowledge reaches 3.
    for (auto& [name, letter] : letters)
        std::ranges::sort(letter.distractorQueue, {}, &LetterAdaptationItemDistractor::probability);
}

void LetterAdaptation::SetTestMode(bool on) {
    // The seed governs only rand, which draws the targets. Distractors and the order on screen go
    // through Random and are not fixed by it.
    constexpr uint64_t TEST_SEED = 54326234;
    testMode = on;
    rand = on ? RandomSource(TEST_SEED) : RandomSource();
}

bool LetterAdaptation::isKnown(const LetterAdaptationItem& letter) const {
    constexpr float CORRECT_PER_WRONG = 2.5f;
    constexpr int STEADY_CONFUSION = 3;

    if (letter.knowledge < KNOWN_LIMIT) return false;
    if (!currentLetterKnowledge) return true;
    const LetterPerformance recent = currentLetterKnowledge->GetPerformance(letter.Letter());
    // Without a recent wrong answer the letter passes here, whatever the alert says about it.
    if (recent.wrongCount < 1) return true;
    // The product is cut to a whole number and must be exceeded: 3 wrong answers give 7.5, cut to
    // 7, so 8 correct ones are needed.
    if (recent.correctCount <= static_cast<int>(static_cast<float>(recent.wrongCount) * CORRECT_PER_WRONG))
        return false;
    if (MistakeShare(letter) > 0) return false;
    // The same wrong letter three times blocks the target, but only if that letter can turn up in
    // this level.
    return std::ranges::none_of(recent.wrongAnswers, [&](const auto& answer) {
        const auto& [other, times] = answer;
        return times >= STEADY_CONFUSION && other != letter.Letter() && possibleDistractors.contains(other);
    });
}

float LetterAdaptation::MistakeShare(const LetterAdaptationItem& letter) const {
    return extraTrainingPairs ? extraTrainingPairs->GetHighestMistake(letter.Letter(), NOTABLE_MISTAKE_SHARE) : 0;
}

bool LetterAdaptation::KnownInOtherCase(const std::string& letter) {
    const std::string capital = Text::ToUpper(letter);
    // Text without case, such as a digit, is the same either way and is then looked up as itself.
    return PlayerKnowledge::GetItemKnowledge(letter == capital ? Text::ToLower(letter) : capital) >= KNOWN_LIMIT;
}

float LetterAdaptation::getPercentKnown() const {
    const auto known = std::ranges::count_if(letters, [this](const auto& entry) { return isKnown(entry.second); });
    return static_cast<float>(known) / static_cast<float>(letters.size());
}

float LetterAdaptation::GetCorrectPercent(int lastTrials) const {
    // Fewer results than asked for are all used: with two results, one of them right, the share
    // for 4 is 0.5. With none it is 0/0, and since that fails NewTrial's test for below 0.75, a
    // level of default difficulty opens with a hard trial.
    const int count = std::clamp(lastTrials, 0, static_cast<int>(results.size()));
    const auto correct = std::count(results.end() - count, results.end(), TrialResult::CorrectOnFirst);
    return static_cast<float>(correct) / static_cast<float>(count);
}

std::vector<const LetterAdaptationItem*> LetterAdaptation::GetCurrentLearningItems() const {
    std::vector<const LetterAdaptationItem*> unknown;
    for (const auto& [text, letter] : letters) {
        if (!isKnown(letter)) unknown.push_back(&letter);
    }
    // The most confused first, then those nearest to being known, then in the order of teaching.
    std::ranges::sort(unknown, {}, [this](const LetterAdaptationItem* letter) {
        return std::tuple(-MistakeShare(*letter), -PlayerKnowledge::GetItemKnowledge(letter->Letter()), letter->index);
    });

    // Five unknown letters, one of them confused, leave 2 + 1 = 3. The confused ones were sorted
    // to the front, so the cut never drops them in favour of others.
    const auto confused = std::ranges::count_if(unknown, [this](auto* letter) { return MistakeShare(*letter) > 0; });
    unknown.resize(std::min(std::ssize(unknown), CONCURRENT_LEARNING_COUNT + confused));
    return unknown;
}

void LetterAdaptation::PlayerSelectedAnswer(const PlayerAnswer& answer) {
    // Only the first answer to a new trial says what the child knew. Later clicks and repeats,
    // whose tryCount is above 0, change no knowledge.
    if (!currentTrial || currentTrial->tryCount > 0 || givenAnswerToTrial) return;
    givenAnswerToTrial = true;

    // Recording comes first, so that the loop below reads the updated value.
    RecordLetterKnowledge(answer);
    for (auto& [text, letter] : letters) {
        if (Text::EqualsIgnoreCase(text, answer.selectedItem))
            letter.knowledge = PlayerKnowledge::GetItemKnowledge(text);
    }
    // A confusion needs one clear target and something to confuse it with, so a letter shown alone
    // adds nothing here.
    if (answer.correctAnswersVisible.size() == 1 && !answer.wrongAnswersVisible.empty())
        Analysis::LetterKnowledge::addItemKnowledge(answer.correctAnswersVisible[0], answer.selectedItem,
                                                    answer.wrongAnswersVisible);
}

void LetterAdaptation::TrialFinished(TrialResult result, int) {
    if (!currentTrial) return;
    const bool correct = result == TrialResult::CorrectOnFirst;
    // Set before the check for cancelling, so a canceled trial comes back too, without entering
    // results or using up a trial.
    repeatTrial = !correct;
    if (result == TrialResult::Canceled) return;

    // Repeats and letters shown alone would distort the share of correct answers that picks the
    // next difficulty.
    if (currentTrial->tryCount == 0 && currentTrial->items.size() >= 2) results.push_back(result);
    if (trialsLeft >= 1 && (correct || !levelSettings().adaptationSettings.CountOnlyCorrectTrialsForLevelEnding))
        trialsLeft--;
}

void LetterAdaptation::EndAdaptation(const ProtoMiniLog*, LevelResult) {
    // An answer refreshes only the chosen letter, but a wrong one also costs its trial's target: what the level
    // tells the child it learned, and the teacher what comes next, go by what is recorded now.
    for (auto& [text, letter] : letters)
        letter.knowledge = PlayerKnowledge::GetItemKnowledge(text);
    StoreCurrentLetters();

    std::vector<std::string> newLetters;
    for (const auto& [text, letter] : letters) {
        // isKnown can also turn true because recent mistakes became fewer, so a letter may count
        // as learned without a rise in knowledge.
        if (letter.initiallyKnown || !isKnown(letter)) continue;
        PlayerKnowledge::MarkLearned(text);
        newLetters.push_back(text);
    }
    if (newLetters.empty()) return;
    learnedLetters = newLetters;
    AnnounceLearnedLetters(newLetters);
}

void LetterAdaptation::StoreCurrentLetters() const {
    constexpr size_t MOST_LISTED = 3;
    const auto& overview = PlayerKnowledge::Learner().progressOverview();
    if (!overview) return;

    std::vector<std::string> listed;
    for (const LetterAdaptationItem* letter : GetCurrentLearningItems()) {
        // If everything was known at the start the list stays empty, and the empty text still
        // replaces the previous entry.
        if (initiallyKnownPercent < 1 && listed.size() < MOST_LISTED) listed.push_back(letter->Letter());
    }
    overview->SetString(KEY_CURRENT_LEARNING_LETTERS, Text::Join(", ", listed));
}

void LetterAdaptation::AnnounceLearnedLetters(const std::vector<std::string>& newLetters) {
    const std::string listed = Text::Join(", ", newLetters);
    // One letter has length 1, while two are already "A, B" with length 4, so the joined text
    // tells singular from plural.
    const bool single = Text::Length(listed) == 1;

    LevelFeedback feedback(LevelFeedbackID::LearnedLetter, 0);
    feedback.AddGenericGood();
    feedback.AddText("\n");
    const std::string text =
        Language::Get(single ? "feedback_learnedLettersSingle" : "feedback_learnedLettersMultiple");
    feedback.AddText(Format::Composite(text, listed),
                     LevelFeedback::FindSound(single ? "learned_letter_single" : "learned_letter_multiple"));
    for (const std::string& letter : newLetters)
        feedback.AddSound(TrialItem::FindItemSound(letter, levelSettings().trialSettings.soundFolder));
    AddLevelFeedback(std::move(feedback));
}

}

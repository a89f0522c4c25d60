/*
 * Turns a player's trials and overview totals into alerts stored under fixed keys. The letter and
 * word rules reset in OnPlayerDataProcessBegin, gather trials newest first, and in
 * OnPlayerDataProcessEnd remove their old alert before deciding on a new one. The overview rules
 * read totals at the end only. The word rules share one counting base class, and each subclass
 * supplies the test for a problem answer, the threshold, the wording and the levels.
 */
#include "player/alerts/AlertRules.h"

#include "data/LearningRecords.h"
#include "engine/base/Format.h"
#include "engine/base/Text.h"
#include "player/Player.h"
#include "player/alerts/PlayerAlerts.h"
#include "player/records/ProgressOverview.h"
#include "player/stats/StatFormats.h"

#include <algorithm>
#include <cmath>

namespace WendraGame {

namespace {

/// Each letter counts its latest answers up to this many.
constexpr int TRIALS_PER_LETTER = 51;
// Compared strictly, so a share counts from the eleventh answer on. With fewer, one slip would
// weigh too much.
constexpr int MIN_ANSWERS = 10;
// Stands for a dash that must survive when the dashes inside words are stripped from the alert
// text.
constexpr const char* DASH_ESCAPE = "%DASH%";

std::shared_ptr<DetailedAlert> MakeAlert(PlayerAlertLevel level, std::string info) {
    auto alert = std::make_shared<DetailedAlert>();
    alert->AlertLevel = level;
    alert->AdditionalInfo = std::move(info);
    return alert;
}

}

LetterMistakeAlertProcessor::LetterMistakeAlertProcessor(const std::vector<std::string>& letters) {
    for (const std::string& letter : letters) {
        lettersUpper.push_back(Text::ToUpper(letter));
        lettersLower.push_back(Text::ToLower(letter));
    }
}

// Every letter gets an empty result and a place in the gathering set, so a processor can be used
// for run after run. A repeated letter collapses into one entry.
void LetterMistakeAlertProcessor::OnPlayerDataProcessBegin(Player&) {
    for (auto [letterCase, letters] : {std::pair{&upper, &lettersUpper}, std::pair{&lower, &lettersLower}}) {
        *letterCase = {};
        for (const std::string& letter : *letters) {
            letterCase->results[letter] = {};
            letterCase->gathering.insert(letter);
        }
    }
}

// The caller must have checked that the trial has an answer, since a wrong one is dereferenced
// here. Targets outside the gathering set, such as whole words or finished letters, are skipped.
void LetterMistakeAlertProcessor::ProcessTrial(CaseGathering& letterCase, const ProtoMiniLogTrial& trial) {
    if (!trial.target || !letterCase.gathering.contains(*trial.target)) return;
    LetterPerformance& performance = letterCase.results[*trial.target];
    // The letter leaves the set when its 52nd trial arrives, and that trial is not counted.
    if (performance.trialCount >= TRIALS_PER_LETTER) {
        letterCase.gathering.erase(*trial.target);
        return;
    }
    if (trial.answerWasCorrect)
        performance.AddCorrect();
    else if (trial.answer != trial.target)
        performance.AddInCorrect(*trial.answer);
    performance.trialCount++;
}

bool LetterMistakeAlertProcessor::OnPlayerDataProcessTrial(Player&, const ProtoMiniLogTrial& trial,
                                                           const ProtoMiniLog&) {
    if (!trial.answer) return true;
    if (!upper.gathering.empty()) ProcessTrial(upper, trial);
    if (!lower.gathering.empty()) ProcessTrial(lower, trial);
    // Goes false once both sets are empty, when no later trial could change the results.
    return !upper.gathering.empty() || !lower.gathering.empty();
}

float LetterMistakeAlertProcessor::GetPerformance(const std::map<std::string, LetterPerformance>& performances,
                                                  const std::string& target, const std::string& distractor) {
    const auto found = performances.find(target);
    if (found == performances.end()) return 0;
    const LetterPerformance& performance = found->second;
    // Right and wrong answers form the base, not trialCount. With 17 right and 3 wrong, all three
    // the distractor, the share is 3 / 20 = 0.15.
    const int answers = performance.correctCount + performance.wrongCount;
    const int* count = performance.wrongAnswers.TryGet(distractor);
    if (answers <= MIN_ANSWERS || !count) return 0;
    return static_cast<float>(*count) / static_cast<float>(answers);
}

std::vector<LetterMistake> LetterMistakeAlertProcessor::GetLetterMistakes(bool lowerCase) const {
    const auto& performances = (lowerCase ? lower : upper).results;
    std::vector<LetterMistake> mistakes;
    // The map is ordered, so each unordered pair comes once, smaller letter first.
    for (auto a = performances.begin(); a != performances.end(); ++a) {
        for (auto b = std::next(a); b != performances.end(); ++b) {
            // Confusion may run one way only, so the worse direction counts. If b is read as d in
            // 0.15 of answers and d as b in 0.04, the pair is kept with 0.15.
            const float worst = std::max(GetPerformance(performances, a->first, b->first),
                                         GetPerformance(performances, b->first, a->first));
            if (worst > MISTAKE_PERFORMANCE_THRESHOLD) mistakes.push_back({a->first, b->first, worst});
        }
    }
    std::ranges::stable_sort(mistakes, std::greater(), &LetterMistake::wrongPercentage);
    return mistakes;
}

void LetterMistakeAlertProcessor::HandleAlerts(Player& player, bool lowerCase, const char* key) const {
    // Removing first clears the alert of a child who no longer confuses any letters.
    player.Alerts()->RemoveAlert(key);
    std::vector<LetterMistake> mistakes = GetLetterMistakes(lowerCase);
    if (mistakes.empty()) return;
    auto alert = std::make_shared<LetterMistakesAlert>();
    mistakes.resize(std::min<size_t>(5, mistakes.size()));
    // The list is sorted worst first and is not empty here, so the front decides the level: 0.3 is
    // high, 0.15 medium and 0.08 low. It must be read before the list is moved away.
    const float worst = mistakes.front().wrongPercentage;
    alert->Mistakes = std::move(mistakes);
    alert->AlertLevel = worst >= 0.25f ? PlayerAlertLevel::HighAlert
                        : worst > 0.1f ? PlayerAlertLevel::MediumAlert
                                       : PlayerAlertLevel::LowAlert;
    player.Alerts()->SetAlert(key, alert);
}

void LetterMistakeAlertProcessor::OnPlayerDataProcessEnd(Player& player) {
    HandleAlerts(player, true, ALERT_LETTER_MISTAKES_LOWERCASE);
    HandleAlerts(player, false, ALERT_LETTER_MISTAKES_UPPERCASE);
}

void BaseWordAlertProcessor::Clear() {
    problems = trialsProcessed = 0;
    done = false;
    problemWords.clear();
}

void BaseWordAlertProcessor::OnPlayerDataProcessBegin(Player&) {
    Clear();
}

bool BaseWordAlertProcessor::OnPlayerDataProcessTrial(Player&, const ProtoMiniLogTrial& trial, const ProtoMiniLog&) {
    if (done) return false;
    // Only wrong answers to targets of two or more characters go on to be counted, so the sample
    // is 50 mistakes, not 50 trials.
    if (!trial.target || Text::Length(*trial.target) < 2 || !trial.answer || trial.answerWasCorrect) return true;
    if (IsProblematicAnswer(*trial.target, *trial.answer)) {
        // Newest first, so the answer kept is the word's latest.
        problemWords.try_emplace(*trial.target, 0, *trial.answer).first->second.first++;
        problems++;
    }
    // The trial that fills the sample still returns true; the next call returns false.
    done = ++trialsProcessed >= NUM_SAMPLES;
    return true;
}

float BaseWordAlertProcessor::GetMistakePercentage() const {
    return trialsProcessed > MIN_ANSWERS ? static_cast<float>(problems) / static_cast<float>(trialsProcessed) : 0;
}

// GetMistakePercentage must be asked before this method ends, because the final Clear sets it back
// to 0.
void BaseWordAlertProcessor::OnPlayerDataProcessEnd(Player& player) {
    player.Alerts()->RemoveAlert(AlertName());
    const float share = GetMistakePercentage();
    if (share > MistakePercentageThreshold() && !problemWords.empty()) {
        std::vector<std::pair<std::string, std::pair<int, std::string>>> mistakes(problemWords.begin(),
                                                                                  problemWords.end());
        // Most frequent words come first and ties go by the word, so the five shown do not depend
        // on chance.
        std::ranges::stable_sort(mistakes, [](const auto& a, const auto& b) {
            if (a.second.first != b.second.first) return a.second.first > b.second.first;
            return Text::Compare(a.first, b.first) < 0;
        });
        // The percentage is cut, not rounded: 5 problems in 40 mistakes give 0.125 and show as
        // 12%.
        std::string text = fmt::format("({}%)   ", static_cast<int>(share * 100));
        for (size_t i = 0; i < std::min<size_t>(5, mistakes.size()); ++i)
            text += (i ? "   " : "") + WordDetail(mistakes[i].first, mistakes[i].second.second);
        // The order matters: marks inside words go first, then the placeholder becomes a dash.
        // "sa-no%DASH%sa-noo" turns into "sano%DASH%sanoo" and then "sano-sanoo".
        text = Text::Replace(Text::Replace(Text::Replace(text, "-", ""), "·", ""), DASH_ESCAPE, "-");
        player.Alerts()->SetAlert(AlertName(), MakeAlert(LevelFor(share), std::move(text)));
    }
    Clear();
}

bool ReverseReadingAlertProcessor::IsReversedAnswer(const std::string& target, const std::string& answer) {
    const std::string reversed = Text::Reverse(target);
    // "tar" answered as "rat" counts. For a palindrome such as "level" the reversal is the word
    // itself, so such an answer would show nothing about direction.
    return !Text::EqualsIgnoreCase(reversed, target) && Text::EqualsIgnoreCase(answer, reversed);
}

// The stored answer is not needed, as it matched the reversal apart from case.
std::string ReverseReadingAlertProcessor::WordDetail(const std::string& word, const std::string&) const {
    return word + "," + Text::Reverse(word);
}

PlayerAlertLevel ReverseReadingAlertProcessor::LevelFor(float share) const {
    // Two problems in 50 mistakes, 0.04, pass the 0.03 threshold and give a low alert; ten in 50
    // give a high one.
    return share >= 0.2f  ? PlayerAlertLevel::HighAlert
           : share > 0.1f ? PlayerAlertLevel::MediumAlert
                          : PlayerAlertLevel::LowAlert;
}

bool AuditoryDurationAlertProcessor::IsDoubleLetterMistake(const std::string& target, const std::string& answer) {
    // In UTF-16 a letter such as "ä" is one unit, so comparing neighbours and erasing one unit
    // works on letters, not bytes.
    const std::u16string a = Text::ToUtf16(target), b = Text::ToUtf16(answer);
    // The lengths must differ by exactly one. Adding to each side avoids subtracting unsigned
    // sizes, and it also ensures that the longer word is not empty.
    if (a.size() + 1 != b.size() && b.size() + 1 != a.size()) return false;
    const std::u16string& longer = a.size() > b.size() ? a : b;
    const std::u16string& shorter = a.size() > b.size() ? b : a;
    for (size_t i = 1; i < longer.size(); ++i) {
        // Each equal neighbouring pair is tried in turn: "tuuli" without one u is "tuli", a match
        // whichever of the two was the target. Letter case must agree.
        if (longer[i - 1] != longer[i]) continue;
        std::u16string removed = longer;
        removed.erase(i - 1, 1);
        if (removed == shorter) return true;
    }
    return false;
}

std::string AuditoryDurationAlertProcessor::WordDetail(const std::string& word, const std::string& answer) const {
    return answer.empty() ? word : word + DASH_ESCAPE + answer;
}

PlayerAlertLevel AuditoryDurationAlertProcessor::LevelFor(float share) const {
    // Of 50 mistakes, 5 problems (0.1) give low, 10 (0.2) medium and 20 (0.4) high.
    return share >= 0.4f   ? PlayerAlertLevel::HighAlert
           : share > 0.15f ? PlayerAlertLevel::MediumAlert
                           : PlayerAlertLevel::LowAlert;
}

void LastPlayedAlertProcessor::OnPlayerDataProcessEnd(Player& player) {
    const DateTime lastPlayed = player.progressOverview()->lastPlayedTimeStamp();
    // Without this, an unset date at the start of the calendar would show as an absurd number of
    // days.
    if (lastPlayed.Year() <= 2000) return;
    // The overview keeps universal time.
    const double days = (DateTime::UtcNow() - lastPlayed).TotalDays();
    if (days <= 7) return;
    const PlayerAlertLevel level = days > 14 ? PlayerAlertLevel::MediumAlert : PlayerAlertLevel::LowAlert;
    // The level uses the exact days and the text the rounded ones: 14.3 days is a medium alert
    // that shows 14.
    player.Alerts()->SetAlert(alertName, MakeAlert(level, std::to_string(static_cast<int64_t>(std::nearbyint(days)))));
}

void LevelTimeAlertProcessor::OnPlayerDataProcessEnd(Player& player) {
    constexpr int64_t MS_PER_MINUTE = 60'000;
    const int64_t levelTime = player.progressOverview()->totalLevelTime();
    // Zero time raises nothing. Three minutes give a medium alert, five minutes up to just under
    // an hour a low one.
    if (levelTime <= 0 || levelTime >= 60 * MS_PER_MINUTE) return;
    const PlayerAlertLevel level =
        levelTime < 5 * MS_PER_MINUTE ? PlayerAlertLevel::MediumAlert : PlayerAlertLevel::LowAlert;
    player.Alerts()->SetAlert(alertName, MakeAlert(level, StatFormats::GetPlayTimeString(levelTime)));
}

void OverallPercentageAlertProcessor::OnPlayerDataProcessEnd(Player& player) {
    const float share = player.progressOverview()->totalCorrectPercentage();
    // A share of 0 raises nothing, and neither does 0.75 or more. Between them 0.45 is high, 0.625
    // medium and 0.7 low.
    if (share <= 0 || share >= 0.75f) return;
    const PlayerAlertLevel level = share < 0.5f                        ? PlayerAlertLevel::HighAlert
                                   : static_cast<double>(share) < 0.66 ? PlayerAlertLevel::MediumAlert
                                                                       : PlayerAlertLevel::LowAlert;
    player.Alerts()->SetAlert(correctPercentageAlert, MakeAlert(level, Format::Number(share * 100, "0.0")));
}

}

/*
 * Turns a level's answers into messages and picks the one to show. AddFeedbacks appends to the
 * list in the level's results, using fixed phrases or a text composed for two confused letters,
 * and takes the importance of mistake messages from the player's alerts. Select then ranks a list
 * by freshness first and importance second. The ids it has picked are kept in the player's
 * progress, and that history is what makes a message fresh or stale.
 */
#include "ingame/levelsummary/SummaryFeedback.h"

#include "adaptation/TrialItem.h"
#include "adaptation/distractors/FinnishWordDistractorGenerator.h"
#include "core/text/Language.h"
#include "engine/base/Format.h"
#include "player/PlayerHandler.h"
#include "player/alerts/PlayerAlerts.h"
#include "player/logs/MiniLogs.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame::SummaryFeedback {

namespace {

using enum LevelFeedbackID;
using enum LevelFeedbackImportance;

// A level is weak below this share of right answers: 12 of 20 is weak, 13 of 20 is not.
constexpr float WEAK_SHARE = 0.65f;
constexpr float HASTY_ANSWER_SECONDS = 2.5f;

/// A message that always has the same words.
struct Phrase {
    LevelFeedbackID id;
    // How many of the last shown messages must be other ones before this counts as fresh again; 0
    // makes it fresh at any time.
    int showInterval;
    // Asks for a general word of praise as well, which Add gives only if EarnedPraise agrees.
    bool praised;
    const char* textKey;
    const char* sound;
};

constexpr Phrase LEVEL_DONE{LevelDone, 1, true, "feedback_levelDone", "leveldone"};
constexpr Phrase NO_RUSH{NoRush, 2, false, "feedback_noRush", "norush"};
constexpr Phrase BETTER{BetterThanLastTime, 0, true, "feedback_betterThanLastTime", "better_than_last"};
constexpr Phrase PRACTICE{PracticeMakesPerfect, 1, true, "feedback_practiceMakesPerfect", "practice_makes_perfect"};
constexpr Phrase REVERSE_READING{ReverseReading, 1, false, "feedback_reverseReading", "reversereading"};
constexpr Phrase DURATION{Duration, 1, false, "feedback_duration", "duration"};

/// A level of answers none of which was right earns no "Brilliant!"; the message itself still says what it says.
bool EarnedPraise(const LevelResultStats& resultStats) {
    // A level without any answers passes too, as nothing in it was wrong.
    return resultStats.answersCorrect > 0 || resultStats.answersWrong == 0;
}

void Add(LevelResultStats& resultStats, const Phrase& phrase, LevelFeedbackImportance importance) {
    // The reference points into the list, so the message must be complete before another one is
    // appended.
    LevelFeedback& message = resultStats.feedback.emplace_back(phrase.id, phrase.showInterval);
    message.importance = importance;
    if (phrase.praised && EarnedPraise(resultStats)) message.AddGenericGood();
    message.AddText(Language::Get(phrase.textKey), LevelFeedback::FindSound(phrase.sound));
}

// Without an alert the message is still given, as Normal; a LowAlert does not raise it either.
LevelFeedbackImportance ImportanceOf(const std::shared_ptr<Alert>& alert) {
    return alert && alert->AlertLevel > PlayerAlertLevel::LowAlert ? Critical : Normal;
}

/// `matches` takes a target and the wrong answer given to it.
template <class Test>
bool MadeMistake(const LevelResultStats& resultStats, Test matches) {
    // Without a log there are no mistakes to find. Trials without an answer are passed over, and a
    // missing target is compared as an empty text.
    return resultStats.log && std::ranges::any_of(resultStats.log->trials, [&](const ProtoMiniLogTrial& trial) {
               return !trial.answerWasCorrect && trial.answer && matches(trial.target.value_or(""), *trial.answer);
           });
}

bool MadeMistakeInLastLevel(const LevelResultStats& resultStats, const std::string& letter) {
    // The letter may stand on either side of the mistake, as what was asked or as what was chosen.
    return MadeMistake(resultStats, [&](auto&& target, auto&& answer) { return target == letter || answer == letter; });
}

bool IsReversedAnswer(const std::string& target, const std::string& answer) {
    const std::string backwards = Text::Reverse(target);
    // For the target "on" the answer "No" counts as reversed. A target that reads the same
    // backwards, such as "anna", is ruled out, since its reversal tells nothing.
    return !Text::EqualsIgnoreCase(backwards, target) && Text::EqualsIgnoreCase(backwards, answer);
}

void HandleLetterMistakeAlert(LevelResultStats& resultStats, const std::shared_ptr<Alert>& alert) {
    const auto confusions = std::dynamic_pointer_cast<LetterMistakesAlert>(alert);
    // The cast gives null for a missing alert as well as for one of another type. A letter message
    // already in the list, perhaps from the alert handled before, keeps this one from adding more.
    if (!confusions || resultStats.HasFeedback(LevelFeedbackID::LetterMistake)) return;

    for (const auto& [letter, mistake, share] : confusions->Mistakes) {
        // The alert tells of confusions over a longer time, so a pair is mentioned only if one of
        // its letters had a part in a wrong answer of this level.
        if (!MadeMistakeInLastLevel(resultStats, letter) && !MadeMistakeInLastLevel(resultStats, mistake)) continue;
        LevelFeedback& message = resultStats.feedback.emplace_back(LevelFeedbackID::LetterMistake, 2);
        message.importance = ImportanceOf(alert);
        message.AddText(Format::Composite(Language::Get("feedback_letterMistake"), letter, mistake));
        // The spoken sentence is pieced together in the order of these calls, with the two
        // letters' own sounds between the three fixed parts.
        message.AddSound(LevelFeedback::FindSound("lettermistake0"));
        message.AddSound(TrialItem::FindItemSound(letter));
        message.AddSound(LevelFeedback::FindSound("lettermistake1"));
        message.AddSound(TrialItem::FindItemSound(mistake));
        message.AddSound(LevelFeedback::FindSound("lettermistake2"));
    }
}

// Letter confusions need an alert to be mentioned at all. For reversed words and double letters a
// single mistake in the level is enough, and the alert only decides the importance.
void AddMistakeFeedbacks(LevelResultStats& resultStats, const PlayerAlerts& alerts) {
    HandleLetterMistakeAlert(resultStats, alerts.GetAlert("letterMistakes"));
    HandleLetterMistakeAlert(resultStats, alerts.GetAlert("letterMistakesLower"));
    if (MadeMistake(resultStats, IsReversedAnswer))
        Add(resultStats, REVERSE_READING, ImportanceOf(alerts.GetAlert("reverseReading")));
    if (MadeMistake(resultStats, FinnishWordDistractorGenerator::isDoubleLetterDistractor))
        Add(resultStats, DURATION, ImportanceOf(alerts.GetAlert("doubleLetter")));
}

/// The share of right answers the last time the child played this same level, whose own log is the last; 1 on its
/// first play, so that a level never met before is not "better than last time".
float PreviousShare() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (!player) return 1;
    const MiniLogList& logs = player->MiniLogs()->miniLogs();
    if (logs.size() < 2) return 1;
    const std::optional<std::string>& level = logs.back()->levelName;
    // The search goes from newest to oldest and starts one before the last log, which is the level
    // just played. Logs without trials are skipped, which also keeps the division below from
    // having a zero under it.
    for (auto earlier = logs.rbegin() + 1; earlier != logs.rend(); ++earlier) {
        const ProtoMiniLog& previous = **earlier;
        if (previous.levelName != level || previous.trials.empty()) continue;
        return static_cast<float>(previous.GetCorrectTrialCount()) / static_cast<float>(previous.trials.size());
    }
    return 1;
}

}

void AddFeedbacks(LevelResultStats& resultStats) {
    const int answers = resultStats.answersCorrect + resultStats.answersWrong;
    // No answers count as a full share, so an empty level is not weak and nothing is divided by
    // zero.
    const float share = answers > 0 ? static_cast<float>(resultStats.answersCorrect) / static_cast<float>(answers) : 1;
    const bool weak = share < WEAK_SHARE;

    Add(resultStats, LEVEL_DONE, Trivial);
    // A weak level with a median of 2 seconds is told not to rush, and one with 4 seconds gets one
    // of the two messages below. More than one speed click brings this message whatever the share,
    // so a slow, weak level can get both.
    if (resultStats.speedClickedCount > 1 || (weak && resultStats.medianAnswerTime < HASTY_ANSWER_SECONDS))
        Add(resultStats, NO_RUSH, Normal);
    if (weak && resultStats.medianAnswerTime > HASTY_ANSWER_SECONDS) {
        // Half right after 0.4 last time is better; an equal share is not, nor is a first play,
        // for which PreviousShare gives 1.
        if (share > PreviousShare())
            Add(resultStats, BETTER, Normal);
        else
            Add(resultStats, PRACTICE, Trivial);
    }
    if (const Shared<Player>& player = PlayerHandler::CurrentPlayer())
        AddMistakeFeedbacks(resultStats, *player->Alerts());
}

std::optional<LevelFeedback> Select(std::vector<LevelFeedback> messages) {
    if (messages.empty()) return std::nullopt;
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    std::vector<int> shown;
    // Without a player the history stays empty, so every message is fresh and the choice is not
    // remembered.
    if (player) shown = player->progress()->GetSetting(ProgressID::shownLevelFeedback, shown);

    // Of the most important fresh messages, or else of all, the first.
    const auto rank = [&](const LevelFeedback& message) {
        // The last showInterval entries of the history, or all of it if it is shorter. With an
        // interval of 2 and a history of 4, 7, 9, only 7 and 9 are searched.
        const auto lately = shown.end() - Math::Clamp<ptrdiff_t>(message.showInterval, 0, std::ssize(shown));
        const bool fresh = std::find(lately, shown.end(), static_cast<int>(message.id)) == shown.end();
        // Pairs compare their first part first, so a fresh Trivial message wins over a stale
        // Critical one.
        return std::pair(fresh, message.importance);
    };
    LevelFeedback selected = std::ranges::max(messages, {}, rank);

    shown.push_back(static_cast<int>(selected.id));
    if (player) player->progress()->SetSetting(ProgressID::shownLevelFeedback, shown);
    return selected;
}

}

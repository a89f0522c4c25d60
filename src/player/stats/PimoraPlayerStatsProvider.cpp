/*
 * Measures recent reading from word trials and turns the stored results into rows of statistics
 * and alerts. Begin counts the known letters from the analysis data and resets the samples, the
 * trials then feed the level, speed and alert counters, and End writes level and speed to the
 * overview and renews the alert. GetBasicStatRows and GetAlertRows do not touch the samples: they
 * read what a run left in the overview and the alerts, along with the stored learning graphs.
 */
#include "player/stats/PimoraPlayerStatsProvider.h"

#include "core/text/Language.h"
#include "data/LearningRecords.h"
#include "engine/base/Format.h"
#include "engine/base/Text.h"
#include "player/Player.h"
#include "player/alerts/PlayerAlerts.h"
#include "player/records/AnalysisData.h"
#include "player/records/ProgressOverview.h"

#include <algorithm>

namespace WendraGame {

namespace {

constexpr float KNOWN_LETTER = 4.0f;
// With ten or fewer right words the speed is 0, and GetBasicStatRows then shows neither its row
// nor its graph.
constexpr int MIN_SPEED_TRIALS = 11;

float ItemKnowledge(Player& player, const std::string& item) {
    const ProtoItemKnowledge* record = player.analysisData()->FindItemKnowledge(item);
    return record ? record->itemKnowledge : 0;
}

bool IsWordTrial(const ProtoMiniLogTrial& trial) {
    return trial.target && Text::Length(*trial.target) >= 3;
}

}

float PimoraPlayerStatsProvider::ReadingLevelInfo::ComputeReadingLevel() const {
    // The divisor is the full sample size, not the trials seen, so a sample that is not full yet
    // gives less than its share of right answers.
    return std::clamp(static_cast<float>(correctAnswers) / NUM_SAMPLES, 0.0f, 1.0f);
}

float PimoraPlayerStatsProvider::ReadingSpeedInfo::ComputeReadingSpeed() const {
    return trialsProcessed < MIN_SPEED_TRIALS || totalTime <= 0 ? 0 : static_cast<float>(totalLetters) / totalTime;
}

void PimoraPlayerStatsProvider::OnPlayerDataProcessBegin(Player& player) {
    const int known = static_cast<int>(std::ranges::count_if(letters, [&](const std::string& letter) {
        // A letter counts once, by its better case: 4.5 for the lower and 1 for the upper case
        // makes it known.
        return std::max(ItemKnowledge(player, Text::ToLower(letter)), ItemKnowledge(player, Text::ToUpper(letter))) >=
               KNOWN_LETTER;
    }));
    player.progressOverview()->SetVaryingInt(KEY_KNOWN_LETTERS, known);
    readingLevelInfo = {};
    readingSpeedInfo = {};
    lowReadingLevelAlertTrialsProcessed = 0;
}

bool PimoraPlayerStatsProvider::OnPlayerDataProcessTrial(Player&, const ProtoMiniLogTrial& trial, const ProtoMiniLog&) {
    // False is returned only when all three counters have had enough. The speed sample takes right
    // answers alone, so it can fill later than the level sample.
    if (readingLevelInfo.done && readingSpeedInfo.done &&
        lowReadingLevelAlertTrialsProcessed > LOW_READING_LEVEL_ALERT_NUM_SAMPLES)
        return false;
    if (!IsWordTrial(trial)) return true;
    if (!readingLevelInfo.done) {
        readingLevelInfo.correctAnswers += trial.answerWasCorrect ? 1 : 0;
        readingLevelInfo.done = ++readingLevelInfo.trialsProcessed >= ReadingLevelInfo::NUM_SAMPLES;
    }
    if (!readingSpeedInfo.done && trial.answerWasCorrect) {
        readingSpeedInfo.totalLetters += Text::Length(*trial.target);
        readingSpeedInfo.totalTime += trial.trialSelectableTime;
        readingSpeedInfo.done = ++readingSpeedInfo.trialsProcessed >= ReadingSpeedInfo::NUM_SAMPLES;
    }
    lowReadingLevelAlertTrialsProcessed++;
    return true;
}

void PimoraPlayerStatsProvider::OnPlayerDataProcessEnd(Player& player) {
    ProgressOverview& overview = *player.progressOverview();
    overview.SetPlayerStatsVersion(VERSION);
    const float level = readingLevelInfo.ComputeReadingLevel();
    overview.SetVaryingFloat(KEY_READING_LEVEL, level);
    overview.SetVaryingFloat(KEY_READING_SPEED, readingSpeedInfo.ComputeReadingSpeed());

    // The old alert goes first, so it does not outlive a level that has recovered or a run with
    // too few word trials. After that a level of 0.5 gives a high alert, 0.6 a medium one and 0.65
    // none.
    player.Alerts()->RemoveAlert(ALERT_LOW_READING_LEVEL);
    if (lowReadingLevelAlertTrialsProcessed < LOW_READING_LEVEL_ALERT_NUM_SAMPLES || level >= 0.65f) return;
    auto alert = std::make_shared<DetailedAlert>();
    alert->AlertLevel = level < 0.55f ? PlayerAlertLevel::HighAlert : PlayerAlertLevel::MediumAlert;
    alert->AdditionalInfo = Format::Number(level, "P0");
    player.Alerts()->SetAlert(ALERT_LOW_READING_LEVEL, alert);
}

StatRows PimoraPlayerStatsProvider::GetBasicStatRows(Player& player) {
    const ProgressOverview& overview = *player.progressOverview();
    // End sets the version, so an overview that no run has filled yet gives no rows.
    if (overview.PlayerStatsVersion() < 1) return {};
    const int known = overview.GetVaryingInt(KEY_KNOWN_LETTERS);
    const float level = overview.GetVaryingFloat(KEY_READING_LEVEL);
    // Stored in letters a second and shown in letters a minute: 1.5 becomes 90.
    const float perMinute = overview.GetVaryingFloat(KEY_READING_SPEED) * 60;

    StatRows rows;
    const auto add = [&](const char* name, std::optional<std::string> value) {
        rows.push_back(std::make_shared<BasicStatRow>(Language::Get(name), std::move(value)));
    };
    if (known > 0 || level > 0 || perMinute > 0) add("playerManager_knowledge", std::nullopt);
    if (known > 0) add("playerManager_knowledgeLetters", fmt::format("{}/{}", known, letters.size()));
    const std::string learningNow = overview.GetString("currLetters");
    if (!learningNow.empty()) add("playerManager_learningNow", learningNow);
    const auto addGraph = [&](std::optional<GraphData> graph, std::string yName) {
        // A graph needs at least two points to be shown. The limits and the name are set here
        // because they are not stored with the points.
        if (!graph || graph->graphPoints.size() <= 1) return;
        graph->zMax = 600;
        graph->zMin = 1;
        graph->yName = std::move(yName);
        rows.push_back(std::make_shared<GraphRow>(GRAPH_TEMPLATE, std::move(*graph), 1.0f));
    };
    addGraph(LetterLearnedGraph::GetGraphDataFromPlayer(player), Language::Get("playerManager_lettersLearned"));
    if (level > 0) {
        add("playerManager_knowledgeReadingLevel",
            Format::Composite(Language::Get("playerManager_knowledgeReadingLevelUnit"), level));
        addGraph(ReadingLevelGraph::GetReadingGraphDataFromPlayer(player), {});
    }
    if (perMinute > 0) {
        const std::string unit = Language::Get("playerManager_readingSpeedUnit");
        add("playerManager_knowledgeReadingSpeed", Format::Composite(unit, perMinute));
        addGraph(ReadingLevelGraph::GetSpeedGraphDataFromPlayer(player), unit);
    }
    return rows;
}

void PimoraPlayerStatsProvider::HandleLetterMistakesAlert(AlertRows& rows, Player& player, const std::string& key) {
    // An alert of another type fails the cast just as a null one does, and adds no row. The
    // tooltip is built before the alert is moved into the row, since it still reads it.
    auto alert = std::dynamic_pointer_cast<LetterMistakesAlert>(player.Alerts()->GetAlert(key));
    if (!alert) return;
    std::string tooltip = PlayerAlerts::GetAlertTooltip(key, *alert);
    rows.push_back(std::make_shared<CustomAlertRow>(std::move(alert), "LetterMistakesAlert", std::move(tooltip)));
}

AlertRows PimoraPlayerStatsProvider::GetAlertRows(Player& player) {
    if (!player.Alerts()->HasAlerts()) return {};
    AlertRows rows = GetStandardAlertRows(player);
    HandleLetterMistakesAlert(rows, player, "letterMistakesLower");
    HandleLetterMistakesAlert(rows, player, "letterMistakes");
    // Sorting comes last, so that the letter mistakes take their place among the standard rows.
    SortAlertRows(rows);
    return rows;
}

}

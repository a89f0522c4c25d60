/*
 * Keeps a sliding window of the player's right and wrong answers in the progress settings, trimmed
 * both on reading and on adding.
 */
#include "adaptation/AuditoryDurationHistory.h"

#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame::AuditoryDurationHistory {

std::vector<bool> GetAnswerHistory() {
    const PlayerProgress& progress = *PlayerHandler::CurrentPlayer()->progress();
    auto history = progress.GetSetting<std::vector<bool>>(ProgressID::AuditoryDurationAnswerHistory);
    // Of 23 stored answers the 3 oldest are dropped, in the returned copy only.
    if (std::ssize(history) > MAX_ANSWERS) history.erase(history.begin(), history.end() - MAX_ANSWERS);
    return history;
}

void UpdateAnswerHistory(bool answer, std::vector<bool>& history) {
    history.push_back(answer);
    // The caller's own vector is trimmed too, so it matches what is stored.
    if (std::ssize(history) > MAX_ANSWERS) history.erase(history.begin(), history.end() - MAX_ANSWERS);
    PlayerHandler::CurrentPlayer()->progress()->SetSetting(ProgressID::AuditoryDurationAnswerHistory, history,
                                                           DataChangeImportance::DoesNotTriggerSaveToServer);
}

float GetHistoricCorrectPercentage(const std::vector<bool>& history) {
    // Avoids dividing 0 by 0.
    if (history.empty()) return 0;
    return static_cast<float>(std::count(history.begin(), history.end(), true)) / static_cast<float>(history.size());
}

}

#pragma once

#include <vector>

/// The current player's latest answers in tasks on short and long sounds, oldest first; true is right at once.
namespace WendraGame::AuditoryDurationHistory {

constexpr int MAX_ANSWERS = 20;

std::vector<bool> GetAnswerHistory();
/// Appends the answer to the history, keeps its newest MAX_ANSWERS and stores it in the current player's progress.
void UpdateAnswerHistory(bool answer, std::vector<bool>& history);

/// The share of right answers, 0 to 1; 0 for no answers.
float GetHistoricCorrectPercentage(const std::vector<bool>& history);

}

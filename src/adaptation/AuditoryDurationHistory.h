#pragma once

#include <vector>

/// The current player's latest answers in tasks on short and long sounds, oldest first; true is right at once.
namespace WendraGame::AuditoryDurationHistory {

constexpr int MAX_ANSWERS = 20;

std::vector<bool> GetAnswerHistory();

/// The share of right answers, 0 to 1; 0 for no answers.
float GetHistoricCorrectPercentage(const std::vector<bool>& history);

}

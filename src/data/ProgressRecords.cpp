/*
 * Builds a level result from two answer counts and derives the share of correct ones, so 3 correct
 * and 1 wrong give 0.75.
 */
#include "data/ProgressRecords.h"

namespace WendraGame {

ProtoPlayedLevelResult::ProtoPlayedLevelResult(int correct, int wrong, int64_t timeStamp)
    : timeStamp(timeStamp), correct(static_cast<int16_t>(correct)), wrong(static_cast<int16_t>(wrong)) {}

float ProtoPlayedLevelResult::Percentage() const {
    const int answers = correct + wrong;
    return answers < 1 ? 0 : static_cast<float>(correct) / static_cast<float>(answers);
}

}

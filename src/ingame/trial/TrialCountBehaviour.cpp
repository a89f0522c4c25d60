/*
 * Tells how many trials are left, from the adaptation's count or, where that is 0 or less, from a
 * guess. The guess fits a line through the player's recent trial times in the same kind of game,
 * predicts the next time and divides the level's time by it. CalculateAnswersPerSecond also stores
 * the wrong-answer averages that GuessTrialCount reads, so it has to run first.
 */
#include "ingame/trial/TrialCountBehaviour.h"

#include "adaptation/AdaptationBase.h"
#include "content/GameLevels.h"
#include "core/math/CurveFunctions.h"
#include "engine/base/Log.h"
#include "engine/scene/Description.h"
#include "ingame/level/BaseTrialGame.h"
#include "player/PlayerHandler.h"
#include "player/logs/MiniLogs.h"

#include <algorithm>
#include <numeric>

namespace WendraGame {
namespace {

constexpr size_t TRIALS_NEEDED_FOR_CALCULATION = 40;
constexpr size_t SMALLEST_SAMPLE = 3;
/// A faster answer was an accident.
constexpr float MINIMUM_POSSIBLE_TRIAL_TIME = 0.4f;
// Caps the guess: a level of 60 seconds gets at most 30 trials.
constexpr float MINIMUM_GUESSED_TRIAL_TIME = 2;
constexpr int POLYNOMIAL_DEGREE = 1;
constexpr float DEFAULT_LEVEL_TIME = 60;

// Seconds per trial. The slowest limits the sample and sets the least number of trials; the
// assumed one stands in when there is no sample.
struct Pace {
    float slowest;
    float assumed;
};

constexpr Pace WRITING_PACE{30, 20};
constexpr Pace READING_PACE{20, 12};
constexpr Pace LETTER_PACE{10, 6};

Pace PaceOf(const GameLevel& level) {
    if (level.moduleSettings().gameModule == IngameModule::BaseWritingGame) return WRITING_PACE;
    const ContentType content = level.analysisSettings().contentType;
    return content == ContentType::Words || content == ContentType::Sentences ? READING_PACE : LETTER_PACE;
}

float LevelTime(const LevelSettings::PassSettings& pass) {
    if (pass.desiredContentTime > 0) return pass.desiredContentTime;
    return pass.levelTimeOut > 0 ? pass.levelTimeOut : DEFAULT_LEVEL_TIME;
}

bool IsOfSameKind(const ProtoMiniLog& log, const GameLevel& level) {
    // A log whose level is not found or has no settings does not match.
    const std::shared_ptr<GameLevel> played = GameLevels::Instance().GetLevel(log.levelName.value_or(""), false);
    return played && played->settings && played->moduleSettings().gameModule == level.moduleSettings().gameModule &&
           played->analysisSettings().contentType == level.analysisSettings().contentType;
}

}

WENDRA_COMPONENT(TrialCountBehaviour);

void TrialCountBehaviour::Describe(Description<TrialCountBehaviour>& d) {
    d.Field("TrialCountDebug", &TrialCountBehaviour::TrialCountDebug);
}

float TrialCountBehaviour::maximumGuessedTrialTime(const GameLevel& level) {
    return PaceOf(level).slowest;
}

float TrialCountBehaviour::FindDefaultExposureTime(const GameLevel& level) {
    return PaceOf(level).assumed;
}

void TrialCountBehaviour::Initialize() {
    initialTrialCount = baseModule->adaptation()->GetTrialsLeft(true);
    if (initialTrialCount <= 0) guessedTrialCount = GuessTrialCount();
}

// At 8 seconds an answer, 60 seconds hold 7.5 answers, which are cut to 7 and raised by one to 8.
int TrialCountBehaviour::GuessTrialCount() {
    const GameLevel& level = *baseModule->currentLevel();
    const float levelTime = LevelTime(level.settings->passSettings);
    const float answersPerSecond = CalculateAnswersPerSecond(level.FullName());
    if (answersPerSecond > 0) expectedAverageTrialActiveTime = 1 / answersPerSecond;

    float answers = levelTime * answersPerSecond;
    // Example: of those 7 whole answers a quarter are wrong, at 9 seconds each. They need 7 * 8 +
    // 0.25 * 7 * 9 = 71.75 seconds, so 60 seconds hold about 5.85 and the count becomes 6. With no
    // whole answer the division is skipped, as timeNeeded would be 0.
    if (level.adaptationSettings().CountOnlyCorrectTrialsForLevelEnding && averageWrongAnswerPercentage > 0) {
        // Wrong answers take their time without bringing the end nearer.
        const float whole = std::trunc(answers);
        const float timeNeeded =
            expectedAverageTrialActiveTime * whole + averageWrongAnswerPercentage * whole * averageWrongAnswerTime;
        answers = whole > 0 ? levelTime / timeNeeded * whole : 0;
    }

    int count = Math::TruncateToInt(answers) + 1;
    // Later limits win over earlier ones. With letters, 60 seconds give 6 to 30 trials, but the
    // level's own maximum can go below 6; a maximum under 1 sets no limit.
    count = std::max(count, Math::CeilToInt(levelTime / maximumGuessedTrialTime(level)));
    count = std::min(count, Math::FloorToInt(levelTime / MINIMUM_GUESSED_TRIAL_TIME));
    if (const int maximum = level.adaptationSettings().maximumTrialCount; maximum >= 1)
        count = std::min(count, maximum);
    if (TrialCountDebug)
        Log::Info("Expecting {} answers per second. In {} seconds that means {} trials.", answersPerSecond, levelTime,
                  count);
    return count;
}

float TrialCountBehaviour::CalculateAnswersPerSecond(const std::string& levelName) {
    const std::shared_ptr<GameLevel> level = GameLevels::Instance().GetLevel(levelName, false);
    if (!level || !level->settings) return 1 / LETTER_PACE.assumed;

    std::vector<float> times;
    float wrongTime = 0;
    int wrongCount = 0;
    for (const ProtoMiniLogTrial& trial : SampleRecentTrials(*level)) {
        times.push_back(trial.trialTime);
        if (trial.answerWasCorrect) continue;
        wrongTime += trial.trialTime;
        ++wrongCount;
    }
    // With no sample, the assumed time is repeated to three equal times, so the prediction is that
    // same time.
    if (times.empty()) times.push_back(FindDefaultExposureTime(*level));
    // The times are still newest first, so the copies are of the oldest one and come to the front
    // after the reversal. The fit needs the oldest first, as it looks ahead from the last.
    while (times.size() < SMALLEST_SAMPLE)
        times.push_back(times.back());
    std::ranges::reverse(times);

    averageWrongAnswerPercentage = static_cast<float>(wrongCount) / times.size();
    averageWrongAnswerTime = wrongCount > 0 ? wrongTime / wrongCount : 0;
    return 1 / PredictTrialTime(times);
}

// The kind of game comes from the given level, the time limit from the level being played. Times
// must lie strictly between the two limits, and sampling stops at 41 trials.
std::vector<ProtoMiniLogTrial> TrialCountBehaviour::SampleRecentTrials(const GameLevel& level) const {
    const float maxTime = maximumGuessedTrialTime(*baseModule->currentLevel());
    const MiniLogList& logs = PlayerHandler::CurrentPlayer()->MiniLogs()->miniLogs();

    std::vector<ProtoMiniLogTrial> sample;
    for (auto log = logs.rbegin(); log != logs.rend(); ++log) {
        if (!IsOfSameKind(**log, level)) continue;
        for (auto trial = (*log)->trials.rbegin(); trial != (*log)->trials.rend(); ++trial) {
            if (trial->trialTime > MINIMUM_POSSIBLE_TRIAL_TIME && trial->trialTime < maxTime) sample.push_back(*trial);
            if (sample.size() > TRIALS_NEEDED_FOR_CALCULATION) return sample;
        }
    }
    return sample;
}

// The times stand at 0, 1, 2 and so on, and the line is read one place further. For 6, 6, 4 it
// gives about 3.33 at place 3; nine tenths of the fastest is 3.6, so 3.6 is returned. These bounds
// also keep the guess above zero, since the caller divides by it.
float TrialCountBehaviour::PredictTrialTime(const std::vector<float>& times) const {
    std::vector<CurveFunctions::PointF> points;
    for (const float time : times)
        points.push_back({static_cast<double>(points.size()), time});
    const std::vector<double> trend = CurveFunctions::FindPolynomialLeastSquaresFit(points, POLYNOMIAL_DEGREE);
    const auto predicted = static_cast<float>(CurveFunctions::F(trend, static_cast<double>(points.size())));
    const auto [fastest, slowest] = std::ranges::minmax(times);
    const float guess = std::min(slowest, std::max(fastest * 0.9f, predicted));

    if (TrialCountDebug) {
        for (const CurveFunctions::PointF& point : points)
            Log::Info("Trial {} time {}", point.X, point.Y);
        Log::Info("Average trial time = {}", std::reduce(times.begin(), times.end()) / times.size());
        Log::Info("Polynomial guess = {}", predicted);
        Log::Info("Best recorded answer so far = {} from {} trials", fastest, times.size());
        Log::Info("Fixed guess = {}", guess);
        Log::Info("Guessed exposure time: {} Answers per second: {}", guess, 1 / guess);
    }
    return guess;
}

int TrialCountBehaviour::GetTrialsLeft(bool includePracticeTrials) const {
    // The adaptation is asked afresh each time. A guessed count makes no distinction for practice
    // trials.
    if (initialTrialCount >= 1) return baseModule->adaptation()->GetTrialsLeft(includePracticeTrials);
    return guessedTrialCount + extraTrials - trialsPlayed;
}

void TrialCountBehaviour::EndTrial(TrialResult result) {
    const bool onlyCorrectCount = baseModule->levelSettings().adaptationSettings.CountOnlyCorrectTrialsForLevelEnding;
    // The extra trial cancels the one counted as played, so a trial not right at the first try
    // leaves the guessed number as it was.
    if (onlyCorrectCount && result != TrialResult::CorrectOnFirst) ++extraTrials;
    ++trialsPlayed;
    if (TrialCountDebug) Log::Info("Trials left: {}", GetTrialsLeft(true));
}

float TrialCountBehaviour::GetExpectedAverageTrialSelectableTime() {
    // When the adaptation has its own count, Initialize makes no estimate, so the first call here
    // does and keeps it.
    if (expectedAverageTrialActiveTime == 0) {
        const float answersPerSecond = CalculateAnswersPerSecond(baseModule->currentLevel()->FullName());
        if (answersPerSecond > 0) expectedAverageTrialActiveTime = 1 / answersPerSecond;
    }
    return expectedAverageTrialActiveTime;
}

}

/*
 * Keeps count of how often each level was tried and passed, together with the results of its
 * rounds, and answers from that what is passed, what comes next and how many stars a level earns.
 * AddTimes raises the counters and tells the listener, while LevelPlayed adds a result without
 * telling it. Whether a level is passed follows from the counters and the level's pass type; the
 * results matter for the stars. Writing goes through GetPlayedLevel, which creates missing
 * entries, whereas the queries use TryGet and leave the map as it is.
 */
#include "player/records/PlayedLevels.h"

#include "content/GameLevels.h"
#include "core/run/ErrorLog.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Text.h"
#include "player/Adults.h"
#include "player/User.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

namespace {

constexpr float TWO_STAR_SHARE = 0.85f;

// A level without settings has none of the pass types.
bool HasPassType(const GameLevel& level, LevelPassType passType) {
    return level.settings && level.settings->passSettings.levelPassType == passType;
}

/// Out of three.
int StarsFor(const ProtoPlayedLevelResult& result) {
    // Checked before the perfect case, so that a result without any answers gives one star and not
    // three.
    if (result.correct == 0) return 1;
    if (result.wrong == 0) return 3;
    const int total = result.correct + result.wrong;
    // Of 20 answers 17 have to be right for two stars. Of 3 answers the limit rounds from 2.55 to
    // 3, which is the total, so the rule of a single mistake applies and 2 right answers are
    // enough.
    const int limit = Math::RoundToInt(static_cast<float>(total) * TWO_STAR_SHARE);
    // In a very short level the share would leave no room for a single mistake.
    const bool nearlyPerfect = limit < total ? result.correct >= limit : result.wrong == 1;
    return nearlyPerfect ? 2 : 1;
}

}

void PlayedLevel::LevelPlayed(int correct, int wrong, int64_t timeStamp) {
    protoData->levelResults.emplace_back(correct, wrong, timeStamp);
}

std::optional<ProtoPlayedLevelResult> PlayedLevel::GetBestResult(bool includeZeroPercentage) const {
    std::optional<ProtoPlayedLevelResult> best;
    // The comparison below is strict, so starting at 0 leaves out results of zero percent and
    // starting at -1 lets them in. Of equal results the earliest is kept.
    float bestPercentage = includeZeroPercentage ? -1 : 0;
    for (const ProtoPlayedLevelResult& result : LevelResults()) {
        if (result.Percentage() > bestPercentage) {
            bestPercentage = result.Percentage();
            best = result;
        }
    }
    return best;
}

PlayedLevel& PlayedLevels::GetPlayedLevel(const std::string& name) {
    if (PlayedLevel* existing = levels.TryGet(name)) return *existing;
    auto record = std::make_shared<ProtoPlayedLevel>();
    // The name is stored in the record too, as Deserialize prefers it to the map's key.
    record->levelName = name;
    return levels.try_emplace(name, std::move(record)).first->second;
}

void PlayedLevels::AddTimes(const std::string& name, int timesfinished, int timespassed) {
    if (name.empty()) return Log::Warning("Empty name");
    // One of the two is enough: a level can gain a pass without a try, so the passes may exceed
    // the tries.
    if (timesfinished < 1 && timespassed < 1) return Log::Warning("Nothing to add");

    ProtoPlayedLevel& level = *GetPlayedLevel(name).protoData;
    level.timesTried = static_cast<int16_t>(level.timesTried + timesfinished);
    level.timesPassedOrSkipped = static_cast<int16_t>(level.timesPassedOrSkipped + timespassed);
    Log::Info("Level {} finished, passed {} / {} times", name, level.timesPassedOrSkipped, level.timesTried);
    changedListener.Raise();
}

void PlayedLevels::LevelPlayed(const std::string& levelName, int correctAnswersInLevel, int wrongAnswersInLevel,
                               int64_t levelTimeStamp) {
    ErrorLog::LogWithoutConsole(fmt::format("Level {}, result {} / {}, timestamp {}", levelName, correctAnswersInLevel,
                                            correctAnswersInLevel + wrongAnswersInLevel, levelTimeStamp));
    GetPlayedLevel(levelName).LevelPlayed(correctAnswersInLevel, wrongAnswersInLevel, levelTimeStamp);
}

int PlayedLevels::GetTimesTriedAllLevels(std::string_view nameFilter) const {
    int total = 0;
    for (const auto& [name, level] : levels) {
        // The filter excludes: levels whose name contains it are not counted. An empty filter
        // counts them all.
        if (nameFilter.empty() || !Text::ContainsIgnoreCase(name, nameFilter)) total += level.timesTried();
    }
    return total;
}

int PlayedLevels::GetTimesTried(const std::string& name) const {
    const PlayedLevel* level = levels.TryGet(name);
    return level ? level->timesTried() : 0;
}

int PlayedLevels::GetTimesPassed() const {
    int total = 0;
    for (const auto& [name, level] : levels)
        total += level.timesPassedOrSkipped();
    return total;
}

int PlayedLevels::GetTimesPassed(const std::string& name) const {
    const PlayedLevel* level = levels.TryGet(name);
    return level ? level->timesPassedOrSkipped() : 0;
}

int PlayedLevels::GetTimesPassed(const GameLevel& level) const {
    // A level of this type gives 0 whatever its counter says; the overload that takes a name
    // returns the counter itself.
    if (level.FullName().empty() || HasPassType(level, LevelPassType::NeverPass)) return 0;
    return GetTimesPassed(level.FullName());
}

bool PlayedLevels::IsPassed(const std::string& levelName) const {
    return !levelName.empty() && GetTimesPassed(levelName) > 0;
}

bool PlayedLevels::IsPassed(const GameLevel& level) const {
    if (!level.settings || level.FullName().empty()) return false;
    // One try is enough for this type, even when no pass was counted. Other types need a counted
    // pass.
    if (HasPassType(level, LevelPassType::Always) && GetTimesTried(level.FullName()) > 0) return true;
    return GetTimesPassed(level) > 0;
}

bool PlayedLevels::IsStreamPassed(const GameLevelStream& stream) const {
    // An empty stream counts as passed, since both sides are 0.
    return NextLevelIndex(stream) == std::ssize(stream.streamLevels);
}

// Gives the first level that is not passed, or the size of the stream when there is none. Passed
// levels after a gap do not move it on: with passed, open, passed the index is 1.
int PlayedLevels::NextLevelIndex(const GameLevelStream& stream) const {
    const auto next = std::ranges::find_if(stream.streamLevels, [&](const auto& level) { return !IsPassed(level); });
    return static_cast<int>(next - stream.streamLevels.begin());
}

float PlayedLevels::GetPassedPercentage(const GameLevels& gameLevels) const {
    int active = 0;
    int passed = 0;
    for (const auto& level : gameLevels.GetLevelList()) {
        // Such levels are left out of both counts, so they do not lower the result. With 3 of 12
        // active levels passed it is 0.25, a share and not a number out of 100.
        if (!level->settings || level->settings->inactive) continue;
        ++active;
        if (IsPassed(*level)) ++passed;
    }
    return active > 0 ? static_cast<float>(passed) / static_cast<float>(active) : 0;
}

// Null means that the level has no entry; a level with counters but no results gives an empty
// list. The pointer leads into the stored record, so later results show up in it.
const std::vector<ProtoPlayedLevelResult>* PlayedLevels::GetLevelResults(const std::string& levelName) const {
    const PlayedLevel* level = levels.TryGet(levelName);
    return level ? &level->LevelResults() : nullptr;
}

std::optional<ProtoPlayedLevelResult> PlayedLevels::GetBestResult(const std::string& levelName,
                                                                  bool includeZeroPercentage) const {
    const PlayedLevel* level = levels.TryGet(levelName);
    return level ? level->GetBestResult(includeZeroPercentage) : std::nullopt;
}

LevelStars PlayedLevels::GetLevelStars(const GameLevel& level, std::optional<ProtoPlayedLevelResult> bestResult) const {
    return GetLevelStars(level, IsPassed(level), bestResult);
}

LevelStars PlayedLevels::GetLevelStars(const GameLevel& level, bool passed,
                                       std::optional<ProtoPlayedLevelResult> bestResult) const {
    const int maxStars = GameSettings::rewardSettings.maxStarsForLevel;
    // The two exempt types go on to the star rules without a pass, so they can earn stars from
    // their results alone.
    if (!passed && !HasPassType(level, LevelPassType::AfterTries) && !HasPassType(level, LevelPassType::NeverPass))
        return {0, maxStars};
    // The grading below is made for three stars. With any other maximum, a level that gets this
    // far earns one star.
    if (maxStars != 3) return {1, maxStars};

    // A result from the caller takes precedence over the stored ones. If the level has no result
    // above zero percent, it gets one star, the same as StarsFor gives for no correct answers.
    if (!bestResult) bestResult = GetBestResult(level.FullName(), false);
    return {bestResult ? StarsFor(*bestResult) : 1, maxStars};
}

Shared<Player> PlayedLevels::GetPlayer() const {
    return Adults::Instance().CurrentUser()->GetPlayer(PlayerID);
}

std::shared_ptr<ProtoPlayedLevels> PlayedLevels::Serialize() const {
    auto record = std::make_shared<ProtoPlayedLevels>();
    for (const auto& [name, level] : levels)
        record->levels.try_emplace(name, level.protoData);
    return record;
}

void PlayedLevels::Deserialize(const ProtoPlayedLevels& protoData) {
    for (const auto& [key, record] : protoData.levels) {
        // Adds to what is there: an entry with the same name is replaced, other levels stay, and
        // null records are skipped.
        if (record) levels.insert_or_assign(record->levelName.value_or(key), PlayedLevel(record));
    }
}

}

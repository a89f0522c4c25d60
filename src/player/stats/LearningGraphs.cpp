/*
 * Turns a player's trial logs into day-by-day graphs and stores them as bytes in the progress
 * overview. Begin clears the days, the trial and log callbacks add to the day on which the log
 * started, and End walks the days in date order, builds the points and stores them. The static
 * getters later read the same bytes back through Load. LetterLearnedGraph also writes learned
 * dates to the analysis data; Begin leaves out letters that have one, so a later run does not date
 * them again.
 */
#include "player/stats/LearningGraphs.h"

#include "core/text/Language.h"
#include "core/util/DateTimeExtensions.h"
#include "data/LearningRecords.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "player/Player.h"
#include "player/records/AnalysisData.h"
#include "player/records/ProgressOverview.h"

#include <algorithm>

namespace WendraGame {

namespace {

constexpr float KNOWN_LETTER = 4.0f;
constexpr int RIGHT_IN_A_ROW = 4;

DateTime LogTime(const ProtoMiniLog& log) {
    return DateTimeExtensions::CreateDateTimeFromUnixTimeStampMilliSecondsOrCSTimestamp(log.startDate);
}

const ProtoItemKnowledge* Knowledge(Player& player, const std::string& item) {
    return player.analysisData()->FindItemKnowledge(item);
}

DateTime LearnedDate(Player& player, const std::string& item) {
    const ProtoItemKnowledge* record = Knowledge(player, item);
    // A missing record gives 0 ticks, which callers test with IsUnixZeroOrLess and treat as not
    // learned.
    return {record ? record->learnedTimeStamp : 0};
}

void SetLearnedDate(Player& player, const std::string& item, DateTime date) {
    const ProtoItemKnowledge* found = Knowledge(player, item);
    // The change is made on a copy, or on a new record for an unknown item, so the other fields
    // are kept and the found record is not altered in place.
    auto record = std::make_shared<ProtoItemKnowledge>(found ? *found : ProtoItemKnowledge(item));
    record->learnedTimeStamp = date.ticks;
    player.analysisData()->SetItemKnowledge(item, record);
}

void Store(Player& player, const char* key, const GraphData& graph) {
    player.progressOverview()->SetVaryingData(key, graph.Serialize());
}

}

Bytes GraphData::Serialize() const {
    ByteWriter writer;
    // Deserialize reads these fields in the same order, so a change of layout needs a new VERSION
    // and a branch there.
    writer.WriteByte(VERSION);
    writer.WriteFloat(yMax);
    writer.WriteInt16(static_cast<int16_t>(graphPoints.size()));
    for (const GraphPoint& point : graphPoints) {
        writer.WriteInt64(point.date.ticks);
        writer.WriteFloat(point.y);
        writer.WriteFloat(point.z);
        writer.WriteString(point.extraInfo);
    }
    writer.WriteInt64(startDate.ticks);
    writer.WriteInt64(endDate.ticks);
    return std::move(writer.bytes);
}

GraphData GraphData::Deserialize(ByteSpan data) {
    ByteReader reader(data);
    GraphData graph;
    const uint8_t version = reader.ReadByte();
    graph.yMax = reader.ReadFloat();
    const int count = reader.ReadInt16();
    for (int i = 0; i < count; ++i) {
        GraphPoint& point = graph.graphPoints.emplace_back();
        point.date = DateTime::FromTicks(reader.ReadInt64());
        point.y = reader.ReadFloat();
        // Version 0 holds no z, which then stays 0.
        if (version != 0) point.z = reader.ReadFloat();
        point.extraInfo = reader.ReadString();
    }
    // Versions before 2 hold no range, so it is taken from the first and last points, which End
    // stores in date order. From version 2 on the stored range replaces it, and that can be wider,
    // as days without a point count too.
    if (!graph.graphPoints.empty()) {
        graph.startDate = graph.graphPoints.front().date;
        graph.endDate = graph.graphPoints.back().date;
    }
    if (version >= 2) {
        graph.startDate = DateTime::FromTicks(reader.ReadInt64());
        graph.endDate = DateTime::FromTicks(reader.ReadInt64());
    }
    return graph;
}

void GraphData::feedDate(DateTime date) {
    // An unset bound takes the first date it is given. Feeding days 5, 3 and 9 gives a range from
    // 3 to 9.
    if (DateTimeExtensions::IsUnixZeroOrLess(startDate) || startDate > date) startDate = date;
    if (DateTimeExtensions::IsUnixZeroOrLess(endDate) || endDate < date) endDate = date;
}

void LearningGraphBase::ReadingLevelInfo::Update(const ProtoMiniLogTrial& trial) {
    // Wrong answers count only towards the total, so the speed measures right answers alone. The
    // target is read without a check, so callers must have tested it.
    if (trial.answerWasCorrect) {
        correctAnswers++;
        totalTime += trial.trialSelectableTime;
        totalLetters += Text::Length(*trial.target);
    }
    totalCount++;
}

float LearningGraphBase::ReadingLevelInfo::ComputeReadingLevel() const {
    return totalCount == 0 ? 0 : std::clamp(static_cast<float>(correctAnswers) / totalCount, 0.0f, 1.0f);
}

float LearningGraphBase::ReadingLevelInfo::ComputeReadingSpeed() const {
    // Twelve letters in 8 seconds give 1.5 a second; without measured time the speed is 0 instead
    // of a division by zero.
    return totalTime > 0 ? static_cast<float>(totalLetters) / totalTime : 0;
}

std::string LearningGraphBase::PlayedDate::GetCorrectAnswersString() const {
    const float share = static_cast<float>(correctAnswers) / static_cast<float>(totalAnswers);
    return fmt::format("{}/{} ({})", correctAnswers, totalAnswers,
                       Format::Composite(Language::Get("playerManager_knowledgeReadingLevelUnit"), share));
}

LearningGraphBase::PlayedDate& LearningGraphBase::GetPlayDate(const ProtoMiniLog& log) {
    // Dropping the time of day puts the logs of one day under one key; a day not seen before is
    // created here.
    return playDates[LogTime(log).Date()];
}

std::optional<GraphData> LearningGraphBase::Load(Player& player, const char* key) {
    const ByteSpan stored = player.progressOverview()->GetVaryingData(key);
    if (stored.empty()) return std::nullopt;
    try {
        return GraphData::Deserialize(stored);
    } catch (const std::exception& error) {
        Log::Warning("Unreadable graph {} left out: {}", key, error.what());
        return std::nullopt;
    }
}

LetterLearnedGraph::LetterLearnedGraph(const std::vector<std::string>& editionLetters) {
    for (const std::string& letter : editionLetters)
        letters.push_back(Text::ToLower(letter));
    // Each letter is listed in lower and in upper case, so 26 edition letters give a yMax of 52 in
    // End.
    for (const std::string& letter : editionLetters)
        letters.push_back(Text::ToUpper(letter));
}

std::string LetterLearnedGraph::LettersLearnedString(int lettersLearned, float yMax) {
    return fmt::format("{}/{} {}", lettersLearned, static_cast<int>(yMax),
                       Language::Get("playerManager_lettersLearned"));
}

void LetterLearnedGraph::OnPlayerDataProcessBegin(Player& player) {
    playDates.clear();
    LettersToResearch.clear();
    for (const std::string& letter : letters) {
        const ProtoItemKnowledge* record = Knowledge(player, letter);
        if (record && record->itemKnowledge >= KNOWN_LETTER &&
            DateTimeExtensions::IsUnixZeroOrLess(LearnedDate(player, letter)))
            LettersToResearch[letter] = 0;
    }
}

bool LetterLearnedGraph::OnPlayerDataProcessLog(Player&, const ProtoMiniLog& log) {
    // Called to create the day, so that a day without letter trials still widens the graph's date
    // range.
    GetPlayDate(log);
    return true;
}

bool LetterLearnedGraph::OnPlayerDataProcessTrial(Player& player, const ProtoMiniLogTrial& trial,
                                                  const ProtoMiniLog& log) {
    if (!trial.target || Text::Length(*trial.target) > 1) return true;
    PlayedDate& day = GetPlayDate(log);
    day.playTimeLetters += trial.trialTime;
    day.totalAnswers++;
    day.correctAnswers += trial.answerWasCorrect ? 1 : 0;
    if (!trial.answer) return true;
    const auto researched = LettersToResearch.find(*trial.answer);
    if (researched == LettersToResearch.end()) return true;
    // A wrong answer starts the run again: right, right, wrong and four times right dates the
    // letter at the seventh trial. The date is set before the erase, which destroys the key that
    // is passed on.
    if (!trial.answerWasCorrect) {
        researched->second = 0;
    } else if (++researched->second >= RIGHT_IN_A_ROW) {
        SetLearnedDate(player, researched->first, LogTime(log));
        LettersToResearch.erase(researched);
    }
    return true;
}

void LetterLearnedGraph::OnPlayerDataProcessEnd(Player& player) {
    for (const std::string& letter : letters) {
        const DateTime learned = LearnedDate(player, letter);
        if (DateTimeExtensions::IsUnixZeroOrLess(learned)) continue;
        // A letter learned on a day outside this run's logs belongs to no day here and does not
        // enter the running total.
        const auto day = playDates.find(learned.Date());
        if (day != playDates.end()) day->second.lettersLearned.push_back(letter);
    }
    GraphData graph;
    graph.yMax = static_cast<float>(letters.size());
    int total = 0;
    for (const auto& [date, day] : playDates) {
        graph.feedDate(date);
        // The total runs on across the days: with 2, 0 and 1 letters learned, y goes 2, 2, 3. A
        // day without letter answers gets no point, which also keeps a zero divisor out of
        // GetCorrectAnswersString.
        if (day.totalAnswers < 1) continue;
        total += static_cast<int>(day.lettersLearned.size());
        std::string info = day.GetCorrectAnswersString();
        if (!day.lettersLearned.empty()) info += "\n" + Text::Join(", ", day.lettersLearned);
        graph.graphPoints.push_back({date, static_cast<float>(total), day.playTimeLetters, std::move(info)});
    }
    Store(player, graphName, graph);
}

void ReadingLevelGraph::OnPlayerDataProcessBegin(Player&) {
    playDates.clear();
}

bool ReadingLevelGraph::OnPlayerDataProcessTrial(Player&, const ProtoMiniLogTrial& trial, const ProtoMiniLog& log) {
    // Words start at three letters. One-letter targets belong to LetterLearnedGraph, and
    // two-letter ones enter neither.
    if (!trial.target || Text::Length(*trial.target) <= 2) return true;
    PlayedDate& day = GetPlayDate(log);
    day.readingLevelInfo.Update(trial);
    day.playTimeWords += trial.trialTime;
    return true;
}

bool ReadingLevelGraph::OnPlayerDataEndProcessLog(Player&, const ProtoMiniLog& log) {
    try {
        PlayedDate& day = GetPlayDate(log);
        // Play time adds up over the day's logs, while the other figures are recomputed from the
        // day's running totals, so after its last log they cover the whole day.
        day.playTime += log.GetLevelTime();
        day.readingLevel = day.readingLevelInfo.ComputeReadingLevel();
        day.readingSpeed = day.readingLevelInfo.ComputeReadingSpeed();
        day.correctAnswers = day.readingLevelInfo.correctAnswers;
        day.totalAnswers = day.readingLevelInfo.totalCount;
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    return true;
}

void ReadingLevelGraph::OnPlayerDataProcessEnd(Player& player) {
    GraphData reading, times, speed;
    reading.yMax = 100;
    // These are the lowest axis limits: a day of 1500 seconds is 25 minutes and raises the limit
    // to 25, while one of 600 leaves it at 20.
    times.yMax = speed.yMax = 20;
    for (const auto& [date, day] : playDates) {
        // Each graph is fed the day even if it gets no point for it, so the three date ranges
        // match.
        for (GraphData* graph : {&reading, &times, &speed})
            graph->feedDate(date);
        if (day.totalAnswers >= 1)
            reading.graphPoints.push_back(
                {date, day.readingLevel * 100, day.playTimeWords, day.GetCorrectAnswersString()});
        const float minutes = day.playTime / 60;
        times.graphPoints.push_back({date, minutes});
        times.yMax = std::max(times.yMax, minutes);
        if (day.totalAnswers >= 1 && day.readingSpeed > 0) {
            const float perMinute = day.readingSpeed * 60;
            speed.graphPoints.push_back({date, perMinute, day.playTimeWords});
            speed.yMax = std::max(speed.yMax, perMinute);
        }
    }
    Store(player, readingGraphName, reading);
    Store(player, timesGraphName, times);
    Store(player, speedGraphName, speed);
}

}

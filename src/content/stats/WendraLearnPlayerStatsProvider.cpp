/*
 * Counts a player's trials, gathers the answers most often given wrong, and later turns the stored
 * results into rows for display. A run consists of a begin call, then a log call with its trial
 * calls for each log, then an end call. The log call remembers the level's module, and the trial
 * calls use it to pick one of two mistake collectors. The end call writes the results to the
 * progress overview. The statistic rows and the main progress are read from that overview, not
 * from the counters.
 */
#include "content/stats/WendraLearnPlayerStatsProvider.h"

#include "content/GameLevel.h"
#include "content/GameLevels.h"
#include "core/text/Language.h"
#include "data/LearningRecords.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "player/Player.h"
#include "player/alerts/PlayerAlerts.h"
#include "player/records/PlayedLevels.h"
#include "player/records/ProgressOverview.h"

#include <algorithm>

namespace WendraGame {

namespace {

// Keeps the item count well within the single byte that SerializeMistakes writes for it.
constexpr int MAX_STORED_ITEMS = 10;

// Fills mistakesSorted, the list that gets stored, with the most frequent mistake first and equal
// counts in text order. Needs item.mistakes to be set. A differing sum is only logged: an answer
// b|d to the target p adds two mistakes but one wrong answer.
void SortMistakes(ItemInfo& item) {
    item.mistakesSorted.assign(item.mistakes->begin(), item.mistakes->end());
    int sum = 0;
    for (const auto& [part, count] : item.mistakesSorted)
        sum += count;
    if (sum != item.wrongCount) Log::Warning("Mistake count {} doesn't match wrong answers {}?", sum, item.wrongCount);
    std::ranges::stable_sort(item.mistakesSorted, [](const auto& a, const auto& b) {
        if (a.second != b.second) return a.second > b.second;
        return Text::Compare(a.first, b.first) < 0;
    });
}

}

// Adds one trial to the tally of its target. Only wrong answers use up the window, so right ones
// are counted freely until it is full; after that both are ignored.
void WendraLearnPlayerStatsProvider::MistakeCollector::Take(const ProtoMiniLogTrial& trial, bool wordForming) {
    if (done || !trial.answer || !trial.target) return;
    std::string target = Text::ToLower(*trial.target);
    // A target of several parts counts only when they are all the same: a|A becomes a after
    // lower-casing, while a|b names no single item and is dropped.
    if (Text::Contains(target, "|")) {
        const std::vector<std::string> parts = Text::Split(target, '|', Text::SplitOptions::RemoveEmpty);
        if (parts.empty() || std::ranges::any_of(parts, [&](const auto& part) { return part != parts.front(); }))
            return;
        target = parts.front();
    }
    auto& slot = items[target];
    if (!slot) slot = std::make_shared<ItemInfo>(ItemInfo{.target = target});
    ItemInfo& item = *slot;
    if (trial.answerWasCorrect) {
        item.correctCount++;
        if (!item.wasSuccessfulInRow) item.wasSuccessfulInRow = true;
        return;
    }
    item.wrongCount++;
    // WorstItems leaves out an item whose flag is true. A wrong answer clears the flag when four
    // right answers have been counted, but not when five have.
    if (item.correctCount < SUCCESS_COUNT_IN_ROW) item.wasSuccessfulInRow = false;
    std::string answer = Text::ToLower(*trial.answer);
    // In word forming the bars only separate the pieces of one answer, so c|a|t is counted as cat.
    // Elsewhere b|d gives two mistakes, b and d.
    if (wordForming) answer = Text::Replace(answer, "|", "");
    // A set, so that a part repeated within one answer, as in b|b, counts once.
    std::set<std::string> parts;
    for (std::string& part : Text::Split(answer, '|', Text::SplitOptions::RemoveEmpty))
        if (part != target) parts.insert(std::move(part));
    for (const std::string& part : parts) {
        if (!item.mistakes) item.mistakes.emplace();
        (*item.mistakes)[part]++;
    }
    done = ++trialsProcessed >= numTrials;
}

std::vector<std::shared_ptr<ItemInfo>> WendraLearnPlayerStatsProvider::MistakeCollector::WorstItems() const {
    std::vector<std::shared_ptr<ItemInfo>> worst;
    for (const auto& [target, item] : items) {
        // At least three answers are needed, so an item with one right and one wrong is not judged
        // yet.
        const bool qualifies = item->wrongCount > 0 && item->correctCount + item->wrongCount >= 3 &&
                               item->WrongPercentage() >= 0.2f && item->wasSuccessfulInRow != true;
        if (qualifies && item->mistakes) worst.push_back(item);
    }
    // Shares closer than this count as equal, and the item more often wrong comes first. Within such a tolerance
    // the order need not be transitive, so equal shares are bucketed before sorting.
    std::ranges::stable_sort(worst, [](const auto& a, const auto& b) {
        // Rounds to hundredths of a percent: 0.33333 and 0.33334 both give 3333, so wrongCount
        // decides between them.
        const auto bucket = [](const ItemInfo& item) { return std::lround(item.CorrectPercentage() * 10000); };
        if (bucket(*a) != bucket(*b)) return bucket(*a) < bucket(*b);
        return a->wrongCount > b->wrongCount;
    });
    if (worst.size() > MAX_STORED_ITEMS) worst.resize(MAX_STORED_ITEMS);
    // Done after the cut, so that only the items to be stored are sorted. The pointers are shared
    // with the collector, so its items change too, although this method is const.
    for (const auto& item : worst)
        SortMistakes(*item);
    return worst;
}

// Starts a run from zero. The new collectors also drop the done flags, since a collector left full
// by the last run would ignore every trial of this one.
void WendraLearnPlayerStatsProvider::OnPlayerDataProcessBegin(Player& player) {
    totalTrials = correctTrials = 0;
    player.Alerts()->Clear();
    if (collectItemMistakes) {
        wordFormingMistakes = MistakeCollector(NUM_TRIALS_WORDFORMING);
        otherMistakes = MistakeCollector(NUM_TRIALS);
    }
}

// Chooses where the trials that follow will go. The result is true while at least one collector
// has room, and false when mistakes are not collected.
bool WendraLearnPlayerStatsProvider::OnPlayerDataProcessLog(Player&, const ProtoMiniLog& log) {
    if (!collectItemMistakes) return false;
    const auto level = log.levelName ? GameLevels::Instance().GetLevel(*log.levelName, false) : nullptr;
    // An unknown level is treated as a demo, which is not counted, so level cannot be null where
    // its module is read below.
    const LevelIntention intention = level ? level->analysisSettings().levelIntention : LevelIntention::DEMO;
    const bool counted =
        intention == LevelIntention::LEVEL || (intention == LevelIntention::ASSESSMENT_LEVEL && includeAssessments);
    // JoinDemo doubles as the mark for a log whose trials go to neither collector.
    currentLevelModule = counted ? level->moduleSettings().gameModule : IngameModule::JoinDemo;
    return !wordFormingMistakes.done || !otherMistakes.done;
}

bool WendraLearnPlayerStatsProvider::OnPlayerDataProcessTrial(Player&, const ProtoMiniLogTrial& trial,
                                                              const ProtoMiniLog&) {
    // Comes before the early return, so the totals also take in trials that arrive once both
    // collectors are full.
    correctTrials += trial.answerWasCorrect ? 1 : 0;
    totalTrials++;
    if (!collectItemMistakes || (wordFormingMistakes.done && otherMistakes.done)) return true;
    using enum IngameModule;
    switch (currentLevelModule) {
    case JoinDemo:
    case SentenceForming:
    case SegmentationTask:
    case SectionPicking:
    case CookingGame: break;
    case WordFormingGame:
    case BaseWritingGame: wordFormingMistakes.Take(trial, true); break;
    default: otherMistakes.Take(trial, false); break;
    }
    return true;
}

void WendraLearnPlayerStatsProvider::OnPlayerDataProcessEnd(Player& player) {
    ProgressOverview& overview = *player.progressOverview();
    overview.SetPlayerStatsVersion(VERSION);
    overview.SetVaryingInt(ProgressOverview::KEY_TOTAL_TRIALS, totalTrials);
    overview.SetVaryingInt(ProgressOverview::KEY_CORRECT_TRIALS, correctTrials);
    // Must come before the played levels are read, since they depend on the local progress being
    // loaded.
    if (!player.progress()) {
        Log::Info("Loading local player progress to access played levels");
        player.LoadLocalPlayerProgress();
    }
    overview.SetVaryingInt(KEY_LEVELS_PLAYED, player.playedLevels()->GetTimesTriedAllLevels());
    overview.SetVaryingFloat(KEY_LEVELS_PROGRESS, player.playedLevels()->GetPassedPercentage(GameLevels::Instance()));
    if (collectItemMistakes) {
        HandleItemMistakes(player, KEY_WORDFORMING_MISTAKES, wordFormingMistakes);
        HandleItemMistakes(player, KEY_OTHER_MISTAKES, otherMistakes);
    }
}

// Hands over no value, rather than a record of zero items, when nothing qualifies.
void WendraLearnPlayerStatsProvider::HandleItemMistakes(Player& player, const char* key,
                                                        const MistakeCollector& collector) {
    const auto worst = collector.WorstItems();
    player.progressOverview()->SetVaryingData(key,
                                              worst.empty() ? std::nullopt : std::optional(SerializeMistakes(worst)));
}

// Writes a version byte and an item count byte, then for each item its target, right count, wrong
// count, number of mistakes, and each mistake with its count. An item b with 2 right and 3 wrong
// answers, all of them d, gives 1, 1, b, 2, 3, 1, d, 3. DeserializeMistakes must keep to the same
// order and widths. The counts have 16 bits, so they must not exceed 65535.
Bytes WendraLearnPlayerStatsProvider::SerializeMistakes(const std::vector<std::shared_ptr<ItemInfo>>& items) {
    ByteWriter writer;
    writer.WriteByte(MISTAKE_BIN_VERSION);
    writer.WriteByte(static_cast<uint8_t>(items.size()));
    for (const auto& item : items) {
        writer.WriteString(item->target);
        writer.WriteUInt16(static_cast<uint16_t>(item->correctCount));
        writer.WriteUInt16(static_cast<uint16_t>(item->wrongCount));
        writer.WriteUInt16(static_cast<uint16_t>(item->mistakesSorted.size()));
        for (const auto& [part, count] : item->mistakesSorted) {
            writer.WriteString(part);
            writer.WriteUInt16(static_cast<uint16_t>(count));
        }
    }
    // A member is not moved by a plain return, so without std::move the bytes would be copied.
    return std::move(writer.bytes);
}

// An error halfway also discards the items read before it. Restored items have mistakesSorted
// filled in, but not the mistakes map.
std::vector<std::shared_ptr<ItemInfo>> WendraLearnPlayerStatsProvider::DeserializeMistakes(ByteSpan data) {
    std::vector<std::shared_ptr<ItemInfo>> items;
    try {
        ByteReader reader(data);
        // Steps past the version byte to reach the item count.
        reader.ReadByte();
        const int count = reader.ReadByte();
        for (int i = 0; i < count; ++i) {
            auto item = std::make_shared<ItemInfo>();
            item->target = reader.ReadString();
            item->correctCount = reader.ReadUInt16();
            item->wrongCount = reader.ReadUInt16();
            const int parts = reader.ReadUInt16();
            for (int j = 0; j < parts; ++j) {
                // Read in a statement of its own, because the text precedes its count and C++ does
                // not fix the order in which function arguments are evaluated.
                std::string part = reader.ReadString();
                item->mistakesSorted.emplace_back(std::move(part), reader.ReadUInt16());
            }
            items.push_back(std::move(item));
        }
    } catch (const std::exception& error) {
        Log::Warning("Unreadable item mistakes left out: {}", error.what());
        return {};
    }
    return items;
}

// Adds nothing, not even the header, when the record gives no items. The row itself carries the
// item under the key "item".
void WendraLearnPlayerStatsProvider::AddItemMistakeRows(Player& player, const std::string& key,
                                                        const std::string& header, const std::string& tooltip,
                                                        StatRows& rows) {
    const auto items = DeserializeMistakes(player.progressOverview()->GetVaryingData(key));
    if (items.empty()) return;
    rows.push_back(std::make_shared<BasicStatRow>(header, std::nullopt, tooltip));
    for (const auto& item : items) {
        auto row = std::make_shared<CustomStatRow>(ITEM_ROW_TEMPLATE);
        row->customParameters["item"] = item;
        rows.push_back(std::move(row));
    }
}

StatRows WendraLearnPlayerStatsProvider::GetBasicStatRows(Player& player) {
    const ProgressOverview& overview = *player.progressOverview();
    // OnPlayerDataProcessEnd stores version 4, so an overview it has filled passes this check.
    if (overview.PlayerStatsVersion() < 1) return {};
    StatRows rows;
    rows.push_back(std::make_shared<BasicStatRow>(Language::Get("playerManager_progress"), std::nullopt));
    // The share is scaled for display: 0.875 is shown as 87.5%.
    rows.push_back(
        std::make_shared<BasicStatRow>(Language::Get("playerManager_totalCorrect"),
                                       Format::Number(overview.totalCorrectPercentage() * 100, "0.0") + "%"));
    rows.push_back(std::make_shared<BasicStatRow>(Language::Get("playerManager_levelsPlayed"),
                                                  std::to_string(overview.GetVaryingInt(KEY_LEVELS_PLAYED))));
    if (collectItemMistakes) {
        AddItemMistakeRows(player, KEY_OTHER_MISTAKES, Language::Get("playerManager_commonMistakesTitle"),
                           Language::Get("playerManager_commonMistakesTooltip"), rows);
        AddItemMistakeRows(player, KEY_WORDFORMING_MISTAKES,
                           Language::Get("playerManager_commonMistakesWordFormingTitle"),
                           Language::Get("playerManager_commonMistakesWordFormingTooltip"), rows);
    }
    return rows;
}

AlertRows WendraLearnPlayerStatsProvider::GetAlertRows(Player& player) {
    if (!player.Alerts()->HasAlerts()) return {};
    AlertRows rows = GetStandardAlertRows(player);
    SortAlertRows(rows);
    return rows;
}

// Changes only when OnPlayerDataProcessEnd stores a new value, so levels played since then do not
// show yet.
float WendraLearnPlayerStatsProvider::GetPlayerMainProgress(Player& player) const {
    return player.progressOverview()->GetVaryingFloat(KEY_LEVELS_PROGRESS);
}

std::string WendraLearnPlayerStatsProvider::GetPlayerMainProgressText(Player& player) const {
    return Language::Get("playerManager_levelProgress") + " " +
           Format::Number(GetPlayerMainProgress(player) * 100, "0.0") + "%";
}

}

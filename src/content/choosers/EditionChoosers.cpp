/*
 * Variants of level choice that differ in where the next level comes from. One walks its own
 * stream and adds a story at intervals, one mixes letter and word levels by letter knowledge, one
 * puts assessments before the main stream, and one reopens passed levels after a while. They share
 * the gate and the offer building of the default chooser, and the records and draws of
 * ChooserTools. The last function rates recent play from the logs and takes no part in choosing
 * levels.
 */
#include "content/choosers/EditionChoosers.h"

#include "content/GameLevels.h"
#include "content/LevelQueue.h"
#include "content/choosers/ChooserTools.h"
#include "content/choosers/GenericModuleChooser.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Platform.h"
#include "player/logs/MiniLogs.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"

namespace WendraGame {

using namespace ChooserTools;

namespace {

constexpr int64_t MILLISECONDS_PER_MINUTE = 60'000;
// Six hours: 6 * 60 * 60,000 = 21,600,000 milliseconds.
constexpr int64_t REPLAY_INTERVAL = 6 * 60 * MILLISECONDS_PER_MINUTE;

int64_t NowMilliseconds() {
    return DateTime::UtcNow().ToUnixMilliseconds();
}

// Keeps the order of the names. Unknown names are skipped and do not count towards the maximum,
// and a name given twice yields two copies.
LevelList CopyNamedLevels(const LevelChooser::LevelNames& names, int maxCount) {
    LevelList levels;
    for (const std::string& name : names) {
        if (std::ssize(levels) >= maxCount) break;
        if (const auto level = GameLevels::Instance().GetLevel(name)) levels.push_back(level->DeepCopy());
    }
    return levels;
}

}

KelvastLevelChooser::KelvastLevelChooser(std::string mainStreamName, std::string storyStreamName)
    : mainStreamName(std::move(mainStreamName)), storyStreamName(std::move(storyStreamName)) {}

LevelList KelvastLevelChooser::FindNextPlayLevels(int preferredCount, IGenericModuleChooser& genericModuleChooser,
                                                  const LevelNames& restrictToLevels) {
    // Runs only while no stream is held. ReloadLevels has to come last because it copies the
    // stream out of the instance just created.
    if (!levelStream) {
        GameLevels::LevelsResourcePath = "levels/levels-ru.txt";
        GameLevels::CreateInstance();
        ReloadLevels();
    }
    // Named levels are returned as they are: passed ones are included, and neither the story nor
    // the module chooser comes into play.
    if (!restrictToLevels.empty()) return CopyNamedLevels(restrictToLevels, preferredCount);

    const auto level = GetNextPlayLevel(GameLevels::Instance());
    // True after 2, 5, 8 and so on tries, so every third level comes with a story.
    if (level && Played().GetTimesTriedAllLevels() % 3 == 2) {
        return OfferWithStory(level, storyStreamName, preferredCount, genericModuleChooser);
    }
    return Offer(level, preferredCount, genericModuleChooser);
}

std::shared_ptr<GameLevel> KelvastLevelChooser::GetNextPlayLevel(const GameLevels&) {
    // No stream is held until ReloadLevels has run, and until then there is no next level.
    if (!levelStream) return nullptr;
    const auto level = GameLevels::GetFirstApplicableLevelFromStream(*levelStream, IsAvailableAndNotPassed);
    if (level && Platform::Facts().isDebugBuild) Log::Info(" - Selected level {}", level->FullName());
    return CopyOf(level);
}

void KelvastLevelChooser::ReloadLevels() {
    // The chooser works on this copy, so it has to be taken again for changes in the global level
    // set to show up here.
    levelStream = GameLevels::Instance().CopyStream(mainStreamName, false);
}

DravikLevelChooser::DravikLevelChooser(std::string letterStream, std::string easyWordStream)
    : letterStreamName(std::move(letterStream)), easyWordStreamName(std::move(easyWordStream)) {}

LevelList DravikLevelChooser::FindNextPlayLevels(int preferredCount, IGenericModuleChooser& genericModuleChooser,
                                                 const LevelNames& restrictToLevels) {
    LevelList letters = ShuffledStream(letterStreamName, restrictToLevels);
    LevelList words = ShuffledStream(easyWordStreamName, restrictToLevels);
    // Without word levels the share is 0, so no draws are spent on an empty pool.
    const float wordShare = words.empty() ? 0 : WordShare();

    LevelList offer;
    // Taken outside the weighted draw, so the offer holds at least one letter level whenever the
    // pool has one.
    TakeFirst(letters, offer);
    // A draw from an empty pool adds nothing, so the number of draws is limited as well. Otherwise
    // the loop could run forever once the pools hold fewer levels than wanted.
    for (int draw = 0; draw < MAX_DRAWS && std::ssize(offer) < preferredCount; ++draw) {
        // With a share of 0.5 about half of the draws go to the word levels.
        TakeWeighted(Random::Value() < wordShare ? words : letters, offer);
    }
    genericModuleChooser.ChooseGenericModules(offer);
    // Without this the letter level taken first would always stand at the front.
    Random::Shuffle(offer);
    return offer;
}

LevelList GeneralDimensionLevelChooser::FindNextPlayLevels(int preferredCount,
                                                           IGenericModuleChooser& genericModuleChooser,
                                                           const LevelNames& restrictToLevels) {
    RejectRestriction(restrictToLevels);
    const GameLevels& levels = GameLevels::Instance();

    if (const std::string& mainStream = GameSettings::levelSelection->levelStreamName; !mainStream.empty()) {
        // A repeated assessment that is due goes ahead of the pre-assessment, and either one is
        // offered alone. Only when there is neither are levels drawn from the main stream.
        auto test = GetRepeatedAssessment();
        if (!test) test = GetPreAssessment(levels);
        LevelList offer = test ? LevelList{test} : GetRandomLevelsFromStream(levels, mainStream, preferredCount);
        if (!offer.empty()) {
            genericModuleChooser.ChooseGenericModules(offer);
            return offer;
        }
    }
    return Offer(GetNextPlayLevel(levels), preferredCount, genericModuleChooser);
}

std::shared_ptr<GameLevel> GeneralDimensionLevelChooser::GetRepeatedAssessment() {
    const LevelSelectionSettings& selection = *GameSettings::levelSelection;
    // An interval of 0 or less turns the repetition off.
    if (selection.assessmentStreamName.empty() || selection.repeatAssessmentAfterLevels <= 0) return nullptr;

    // With the last assessment at 40 tries, 52 tries now and an interval of 10, the difference of
    // 12 makes a new one due. Without a stored value the count starts from 0.
    const int triesSince = Played().GetTimesTriedAllLevels() - Progress().GetSetting(ProgressID::lastAssessment, 0);
    if (triesSince < selection.repeatAssessmentAfterLevels) return nullptr;
    Log::Info("Repeating assessment levels automatically");
    // When nothing could be queued, null lets the caller go on to the pre-assessment.
    return QueueAssessmentLevels() ? LevelQueue::GetQueuedLevel() : nullptr;
}

std::shared_ptr<GameLevel> GeneralDimensionLevelChooser::GetPreAssessment(const GameLevels& levels) const {
    const auto stream = preAssessmentStreamName.empty() ? nullptr : levels.GetStream(preAssessmentStreamName);
    if (!stream) return nullptr;
    // Only settings and passing are checked here, so an inactive level or one the gate refuses can
    // still be chosen.
    return CopyOf(GameLevels::GetFirstApplicableLevelFromStream(
        *stream, [](const GameLevel& level) { return level.settings && !IsPassed(level); }));
}

// Returns true only if at least one level was added. The queue is edited as a local copy and
// stored at the end, so an early return leaves the player's queue unchanged.
bool GeneralDimensionLevelChooser::QueueAssessmentLevels() {
    const std::string& streamName = GameSettings::levelSelection->assessmentStreamName;
    if (streamName.empty()) {
        Log::Info("No assessment stream name defined");
        return false;
    }

    const auto assessment = GameLevels::Instance().CopyStream(streamName);
    std::vector<std::string> queue = Progress().GetSetting<std::vector<std::string>>(ProgressID::levelQueue);
    const size_t queuedBefore = queue.size();
    for (const auto& level : assessment->streamLevels) {
        // A single level never passed calls off the whole repetition, as there is nothing yet to
        // repeat.
        if (Played().GetTimesPassed(level->FullName()) == 0) return false;
        if (std::ranges::count(queue, level->FullName()) == 0) queue.push_back(level->FullName());
    }
    // Reached with an equal size when the stream is empty or all its levels were already waiting
    // in the queue.
    if (queue.size() == queuedBefore) return false;

    Log::Info("Assessment levels queued");
    Progress().SetSetting(ProgressID::levelQueue, std::move(queue), DataChangeImportance::Normal);
    return true;
}

std::shared_ptr<GameLevel> SaravoLevelChooser::GetNextPlayLevel(const GameLevels& levels) {
    // Read once, so that all levels are judged against the same moment.
    const int64_t now = NowMilliseconds();
    return CopyOf(levels.GetFirstApplicableLevel([&](const GameLevel& level) { return IsOpen(level, now); }));
}

void SaravoLevelChooser::Reset() {
    // Results up to this moment no longer keep a passed level closed.
    resetTime = NowMilliseconds();
}

// A level not yet passed is open. A passed one is closed while it has a result that is both later
// than the last reset and less than six hours old: one from two hours ago closes it, one from
// seven hours ago does not.
bool SaravoLevelChooser::IsOpen(const GameLevel& level, int64_t now) const {
    if (!level.settings) return false;
    if (!IsPassed(level)) return true;
    const auto* results = Played().GetLevelResults(level.FullName());
    return !results || std::ranges::none_of(*results, [&](const auto& result) {
        return result.timeStamp > resetTime && now - result.timeStamp < REPLAY_INTERVAL;
    });
}

// Averages the percentage of correct trials over the latest unbroken run of levels, reading the
// logs from the back, where the newest are expected. Each level weighs the same whatever its
// number of trials: 3 of 4 and 5 of 20 give (75 + 25) / 2 = 50.
float OptimalLevelChooser::CalculatePerformance(MiniLogs& miniLogs, int maxLevels, int maxBreakMinutes) {
    const auto& logs = miniLogs.miniLogs();
    int64_t laterStart = NowMilliseconds();
    float sum = 0;
    int counted = 0;
    for (auto entry = logs.rbegin(); entry != logs.rend() && entry - logs.rbegin() < maxLevels; ++entry) {
        const ProtoMiniLog& log = **entry;
        // The break runs from the start of one level to the start of the next later one, or to now
        // for the newest. With a limit of 30 minutes, now 11:40 and starts at 11:30 and 10:20, the
        // gap of 70 minutes ends the run after one level.
        if (laterStart - log.startDate > maxBreakMinutes * MILLISECONDS_PER_MINUTE) break;
        // Has to come before the check for trials, so that a level without any still links its
        // neighbours. Such a level uses up one of maxLevels but does not enter the average.
        laterStart = log.startDate;
        if (log.trials.empty()) continue;
        sum += static_cast<float>(log.GetCorrectTrialCount()) * 100 / static_cast<float>(log.trials.size());
        ++counted;
    }
    // With nothing to judge by, the performance counts as perfect, which also avoids a division by
    // zero.
    return counted > 0 ? sum / static_cast<float>(counted) : 100;
}

}

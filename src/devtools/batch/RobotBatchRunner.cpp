/*
 * Runs the robots through the game until an error is logged or the watchdog's time is up, then
 * writes a report and exits with code 0 or 1. Starting a run hooks the log and the scene loader,
 * whose handlers fill one shared report, while two helper components change the player's reading
 * level and queue levels for games not met yet. Both endings go through Exit, which lets only the
 * first call post Finish to the main thread. Handlers that find exitRequested set take in nothing
 * more.
 */
#include "devtools/batch/RobotBatchRunner.h"

#include "content/GameLevel.h"
#include "content/GameLevels.h"
#include "core/run/ErrorLog.h"
#include "devtools/robots/Robot.h"
#include "devtools/robots/Watchdog.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Platform.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/Scenes.h"
#include "ingame/IngameModuleFinder.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "shell/watchers/Watchers.h"
#include "ui/front/selector/PlayerSelector.h"
#include "ui/objects/GameObjectExtensions.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>

namespace WendraGame {

namespace RobotRunner {

namespace {

constexpr float EXIT_DELAY = 5;
/// Where the game starts when nothing else is asked for.
constexpr const char* START_SCENE = "SponsorScreen";

// Guards lastLogEntries and the quest lists in currentReport, since LogHandler may run on any
// thread.
std::mutex logMutex;
std::deque<LogEntry> lastLogEntries;
// Set once and not cleared again, so that a later error, such as the failure message Finish itself
// logs, cannot start a second ending.
std::atomic<bool> exitRequested = false;
RobotReport currentReport;
/// The game time at which the run began.
double runStart = 0;

/// The scenes of the kinds of game that the levels name, in the order of the levels.
std::vector<std::string> CourseGameScenes() {
    std::vector<std::string> scenes;
    if (!GameLevels::Exists()) return scenes;
    const auto add = [&](IngameModule kind) {
        if (kind == IngameModule::Generic) return;
        std::string name;
        try {
            name = EnumName(IngameModuleFinder::GetGameModuleScene(kind));
        } catch (const NotSupportedException&) {
            // A kind that this build cannot play is not counted as one to reach.
            return;
        }
        // A game named by several levels is listed once, at its first mention, so each entry
        // stands for one kind to be met.
        if (std::ranges::find(scenes, name) == scenes.end()) scenes.push_back(name);
    };
    for (const std::shared_ptr<GameLevel>& level : GameLevels::Instance().GetLevelList()) {
        add(level->moduleSettings().gameModule);
        // Alternatives count too, so a kind can be in the course although no level has it as its
        // main game. FirstLevelPlayedIn then finds nothing for it.
        for (const IngameModule kind : level->moduleSettings().possibleGameModules)
            add(kind);
    }
    return scenes;
}

/// The first level of the levels file whose game is played in the scene; null when there is none.
std::shared_ptr<GameLevel> FirstLevelPlayedIn(const std::string& scene) {
    return GameLevels::Instance().GetFirstApplicableLevel([&](const GameLevel& level) {
        try {
            return !level.IsGeneric() &&
                   EnumName(IngameModuleFinder::GetGameModuleScene(level.moduleSettings().gameModule)) == scene;
        } catch (const NotSupportedException&) {
            // A level whose game this build cannot play is passed over, where an escaping
            // exception would end the whole search.
            return false;
        }
    });
}

bool Reached(const std::string& scene) {
    return std::ranges::find(currentReport.reached, scene) != currentReport.reached.end();
}

// Keeps each scene once, in the order of first loading.
void RecordScene(Ref<Scene> scene, LoadMode) {
    if (scene && !exitRequested && !Reached(scene->name)) currentReport.reached.push_back(scene->name);
}

// In this namespace a plain LogType is the report's own, so the engine's must be qualified. Kinds
// without a case here become Log and cannot end the run.
LogType ReportedType(WendraGame::LogType type) {
    switch (type) {
    case WendraGame::LogType::Warning: return LogType::Warning;
    case WendraGame::LogType::Error: return LogType::Error;
    case WendraGame::LogType::Exception: return LogType::Exception;
    default: return LogType::Log;
    }
}

// A batch run drives the game's clocks as fast as it can; its report gives the time that truly passed.
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();

// Counts from the program's start and not from startTime, so it can exceed endTime minus
// startTime. Fractions are cut off: 59.9 seconds give 59.
TimeSpan RunTime() {
    const std::chrono::duration<double> passed = std::chrono::steady_clock::now() - processStart;
    return TimeSpan::FromSeconds(static_cast<int>(passed.count()));
}

DateTime TrueNow() {
    using TickDuration = std::chrono::duration<int64_t, std::ratio<1, TimeSpan::TICKS_PER_SECOND>>;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return (DateTime::UNIX_EPOCH + TimeSpan{std::chrono::duration_cast<TickDuration>(sinceEpoch).count()})
        .ToLocalTime();
}

}

WENDRA_COMPONENT(RobotBatchRunner);
WENDRA_COMPONENT(RobotReadingLevels);
WENDRA_COMPONENT(RobotLevelQueue);

bool RobotBatchRunner::IsBatchMode() {
    return Platform::Facts().isBatchMode;
}

// A folder set beforehand is kept and not created here; only the default one under the temporary
// cache is.
void RobotBatchRunner::OnCreate() {
    if (!reportExportPath.empty()) return;
    reportExportPath = Platform::Facts().temporaryCache / "temp" / REPORT_DIRECTORY_NAME;
    Log::Info("Robot report will be saved to: {}", reportExportPath.string());
    std::filesystem::create_directories(reportExportPath);
}

void RobotBatchRunner::OnStart() {
    if (!IsBatchMode() && !isRunning) {
        // Opened in a window, where the robots would play among the family's own players: the game starts as usual.
        Log::Info("The robots play only in a batch run (--batch); starting the game");
        Scenes::Load(START_SCENE);
        return;
    }
    // A second start must stop here, or it would add the log and scene listeners twice and reset
    // the report's start.
    if (isRunning || exitRequested) return;
    isRunning = true;
    runStart = Time::time;
    currentReport.startTime = TrueNow();
    currentReport.projectPath = (Platform::ExecutableFolder() / "assets").string();
    currentReport.projectName = Platform::ExecutableFolder().filename().string();

    GameObjectExtensions::alwaysVisibleToPlayer = true;
    // Listening begins before the player selector opens, so that errors and scenes from that point
    // on reach the report.
    Log::AddListener(LogHandler);
    Scenes::sceneLoaded.Add(RecordScene);
    ErrorLog::sendInEditor = ErrorLog::notifyDevelopersOfErrors = true;

    const Ref<Watchdog> watchdog = Game::PersistentObject()->GetOrAddComponent<Watchdog>();
    watchdog->sceneObject->name = "Global Watchdog";
    watchdog->timeoutValue = static_cast<float>(maxPlayingTime);
    watchdog->WatchdogTimeoutListeners.Add(HandleWatchdogTimeout);
    Game::PersistentObject()->GetOrAddComponent<RobotReadingLevels>();
    Game::PersistentObject()->GetOrAddComponent<RobotLevelQueue>();
    PlayerSelector::StartPlayerSelector();
}

void RobotBatchRunner::LogHandler(const WendraGame::LogEntry& entry) {
    const LogType type = ReportedType(entry.type);
    if (exitRequested) return;
    // The entry is stored before Exit is called, so the error that ends the run is itself in the
    // report.
    AddLogEntry({type, DateTime::Now(), entry.text, entry.trace});
    {
        // AddLogEntry has released the mutex by now. The mutex is not recursive, so calling that
        // method inside this block would deadlock.
        const std::lock_guard lock(logMutex);
        currentReport.NoteQuest(entry.text);
    }
    if (type != LogType::Error && type != LogType::Exception) return;
    // The whole message must match an entry exactly. A filtered error has still been recorded
    // above.
    if (filterList.contains(entry.text)) return;
    Exit(false);
    MainThread::Post([] { ErrorLog::LogInfo("About to exit the application due an error."); });
}

void RobotBatchRunner::AddLogEntry(LogEntry entry) {
    const std::lock_guard lock(logMutex);
    // Making room first keeps the queue at ten: the eleventh entry pushes out the first.
    if (lastLogEntries.size() >= LOG_ENTRY_QUEUE_SIZE) lastLogEntries.pop_front();
    lastLogEntries.push_back(std::move(entry));
}

// Time running out is the good ending, since no error has ended the run before it.
void RobotBatchRunner::HandleWatchdogTimeout() {
    Exit(true);
}

// The exchange returns the old value, so when two threads fail at once only one of them sees false
// and posts Finish.
void RobotBatchRunner::Exit(bool success) {
    // An error may be logged on any thread, and from the middle of anything.
    if (!exitRequested.exchange(true)) MainThread::Post([success] { Finish(success); });
}

void RobotBatchRunner::Finish(bool success) {
    if (!success) ErrorLog::LogError("RobotRunner failed!");
    currentReport.succeeded = success;
    currentReport.endTime = TrueNow();
    currentReport.runTime = RunTime();
    RobotReport report;
    {
        // Another thread may still be logging.
        const std::lock_guard lock(logMutex);
        currentReport.logEntries.assign(lastLogEntries.begin(), lastLogEntries.end());
        // The rest works on this copy, so the mutex is not held while the file is written and
        // other threads can go on logging.
        report = currentReport;
    }
    report.notReached.clear();
    for (const std::string& scene : CourseGameScenes())
        if (std::ranges::find(report.reached, scene) == report.reached.end()) report.notReached.push_back(scene);
    try {
        SaveSerializedReportTo(report, reportExportPath);
    } catch (const std::exception& failure) {
        Log::Exception(failure);
        // A run whose report cannot be written counts as failed, even if the robots got through.
        success = false;
    }
    ApplicationExit::exitCode = success ? 0 : 1;
    Tolvani::ExitGameDelayed(EXIT_DELAY, true);
}

std::vector<std::pair<float, ReadingLevelSetting>>
RobotReadingLevels::Schedule(const std::vector<ReadingLevelSetting>& offered) {
    using enum ReadingLevelSetting;
    // Shares of the run's time, in rising order. With 3600 seconds, Fluency starts at 1260 and
    // AuditoryDuration at 2700.
    constexpr std::pair<float, ReadingLevelSetting> PLAN[] = {
        {0, Automatic}, {0.35f, Fluency}, {0.75f, AuditoryDuration}};
    std::vector<std::pair<float, ReadingLevelSetting>> schedule;
    if (std::ranges::find(offered, Automatic) == offered.end()) return schedule;
    for (const auto& step : PLAN)
        if (std::ranges::find(offered, step.second) != offered.end()) schedule.push_back(step);
    // With Automatic alone there is nothing to switch to, and an empty schedule makes OnUpdate
    // leave the player's setting untouched.
    return schedule.size() > 1 ? schedule : decltype(schedule){};
}

void RobotReadingLevels::OnStart() {
    startTime = Time::time;
    schedule = Schedule(GameSettings::generalSettings.ReadingLevelSettingsAvailable);
}

void RobotReadingLevels::OnUpdate() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (schedule.empty() || !player || player->IsTestPlayer() || !player->progress()) return;
    const float share = static_cast<float>((Time::time - startTime) / RobotBatchRunner::maxPlayingTime);
    ReadingLevelSetting wanted = schedule.front().second;
    // Shares rise along the schedule, so the last step already reached wins. At 1800 of 3600
    // seconds the share is 0.5, which passes 0 and 0.35 but not 0.75 and gives Fluency.
    for (const auto& [from, level] : schedule)
        if (share >= from) wanted = level;
    if (player->progress()->GetReadingLevelSetting() == wanted) return;
    Log::Info("The robots' player now reads at the level {}", EnumName(wanted));
    player->progress()->SetSetting(ProgressID::readingLevelSetting, wanted);
}

// Four kinds at 120 seconds per level need 4 * 120 * 1.5 = 720 seconds, so time is short once 720
// or fewer are left. A pace of 0 gives false as long as any time remains.
bool RobotLevelQueue::TimeIsShort(double secondsLeft, size_t kindsLeft, double secondsPerLevel) {
    // Room for the walks and screens between the levels too.
    constexpr double MARGIN = 1.5;
    return secondsLeft <= static_cast<double>(kindsLeft) * secondsPerLevel * MARGIN;
}

void RobotLevelQueue::OnStart() {
    lastLook = Time::time;
    course = CourseGameScenes();
    Scenes::sceneLoaded.Add(this, &RobotLevelQueue::CountLevel);
}

void RobotLevelQueue::OnDestroy() {
    Scenes::sceneLoaded.Remove(this);
}

// Loading a course scene again counts as another level started, but only the first load sets the
// time from which the pace is measured.
void RobotLevelQueue::CountLevel(Ref<Scene> scene, LoadMode) {
    if (!scene || std::ranges::find(course, scene->name) == course.end()) return;
    if (levelsStarted++ == 0) firstLevelTime = Time::time;
}

void RobotLevelQueue::OnUpdate() {
    if (Time::time - lastLook < 1) return;
    lastLook = Time::time;
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (exitRequested || levelsStarted == 0 || !player || player->IsTestPlayer() || !player->progress()) return;
    PlayerProgress& progress = *player->progress();
    // One at a time, once the last one has been handed out and played.
    if (!progress.GetSetting<std::vector<std::string>>(ProgressID::levelQueue).empty() ||
        progress.FindSetting(ProgressID::LevelToBeRemovedFromQueue))
        return;
    std::vector<std::string> left;
    for (const std::string& scene : course)
        if (!Reached(scene) && std::ranges::find(queuedKinds, scene) == queuedKinds.end()) left.push_back(scene);
    if (left.empty()) return;
    // Measuring a pace takes two starts. If the first level began at 100 seconds and the fourth
    // has started by 460, the pace is 360 / 3 = 120 seconds; with one start it stays 0, and only a
    // repeated choice can queue a level.
    const double pace = levelsStarted > 1 ? (Time::time - firstLevelTime) / (levelsStarted - 1) : 0;
    const double secondsLeft = RobotBatchRunner::maxPlayingTime - (Time::time - runStart);
    if (!Robot::LastChoiceRepeated() && !TimeIsShort(secondsLeft, left.size(), pace)) return;
    // Marked before the level is looked up, so that a kind without a level of its own is not tried
    // at every look and the next kind gets its turn.
    queuedKinds.push_back(left.front());
    const std::shared_ptr<GameLevel> level = FirstLevelPlayedIn(left.front());
    if (!level) return;
    Log::Info("The robots' player gets the level {} queued, for a game it has not met yet", level->FullName());
    progress.SetSetting(ProgressID::levelQueue, std::vector{level->FullName()});
}

// An empty folder means that no report is wanted and is no failure. The file is named after the
// project, so a later run of the same project replaces it.
void RobotBatchRunner::SaveSerializedReportTo(const RobotReport& report, const std::filesystem::path& folder) {
    if (folder.empty()) return;
    report.Serialize(folder / (report.projectName + SERIALIZED_REPORT_FILE_EXTENSION));
}

}

}

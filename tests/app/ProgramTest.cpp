/*
 * Runs the built program as a process of its own and judges it from outside, by its exit code, its
 * output and the report that a robot run leaves on disk. The tests expect 0 for a good run, 1 for
 * a run that failed and 2 for options that were refused. Runs within a test share one data folder,
 * so a report has to be read before another robot run follows.
 */
#include "core/LaunchConfig.h"
#include "devtools/batch/RobotReport.h"
#include "engine/base/Text.h"
#include "engine/platform/Platform.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace WendraGame {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    // It is -1 when the shell did not exit normally, which no test takes for an expected code.
    int exitCode;
    std::string output;
};

/// Runs the real program, with its data in this test's home.
Outcome RunGame(const std::string& options) {
    const fs::path home = std::getenv("HOME");
    // The options stay unquoted so that the shell splits them into arguments; a caller quotes any
    // path inside them. The file redirection comes before 2>&1 so that errors land in the same
    // file.
    const std::string command = fmt::format("'{0}/wendra' --data '{1}/data' {2} >'{1}/output' 2>&1",
                                            Platform::ExecutableFolder().string(), home.string(), options);
    const int status = std::system(command.c_str());
    std::stringstream output;
    output << std::ifstream(home / "output").rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output.str()};
}

// Reads the file anew at each call, under the data folder that RunGame passes. The report is named
// after the folder the program stands in.
std::optional<RobotRunner::RobotReport> Report() {
    const fs::path folder = fs::path(std::getenv("HOME")) / "data/cache/temp/report_cache";
    return RobotRunner::RobotReport::Deserialize(folder / (Platform::ExecutableFolder().filename().string() + ".json"));
}

TEST(TheProgram, StartsEverySceneWithoutAnError) {
    const fs::path pictures = Platform::ExecutableFolder().parent_path() / "screenshots";
    fs::create_directories(pictures);
    // An unknown scene makes the program list the ones it has, so a new scene is tested without
    // being named here. The 5 skips the length of "are: ".
    const std::string listing = RunGame("--scene NoSuchScene").output;
    const std::vector<std::string> scenes = Text::Split(Text::Trim(listing.substr(listing.find("are: ") + 5)), ", ");
    // Guards the loop: with an empty or misread list it would pass having checked next to nothing.
    ASSERT_GT(scenes.size(), 10u);
    for (const std::string& scene : scenes) {
        const Outcome run =
            RunGame(fmt::format("--scene {0} --after 2 --screenshot '{1}/{0}.png'", scene, pictures.string()));
        EXPECT_EQ(run.exitCode, 0) << scene;
        EXPECT_FALSE(Text::Contains(run.output, "Error: ") || Text::Contains(run.output, "Exception: "))
            << scene << "\n"
            << run.output;
    }
}

TEST(TheProgram, RefusesASceneForTheRobotsInOneLine) {
    const Outcome run = RunGame("--scene LadderGame --batch");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_EQ(std::ranges::count(run.output, '\n'), 1) << run.output;
    EXPECT_TRUE(Text::Contains(run.output, "--scene") && Text::Contains(run.output, "--batch")) << run.output;
}

TEST(TheProgram, RobotsPlayForAnHourAndReportTheTimeThatTrulyPassed) {
    const auto before = std::chrono::system_clock::now();
    const Outcome run = RunGame("--batch --seed 1");
    const std::chrono::duration<double> took = std::chrono::system_clock::now() - before;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(Report());
    EXPECT_TRUE(Report()->succeeded);
    // The robots' hour passes on driven clocks in far less; the report gives the true time.
    EXPECT_LE(Report()->runTime.TotalSeconds(), took.count() + 1);
    EXPECT_LE((Report()->endTime - Report()->startTime).TotalSeconds(), took.count() + 1);
}

TEST(TheProgram, RobotsPlayAsManyHoursAsTheyAreAskedFromTheMapTheyAreGiven) {
    EXPECT_EQ(RunGame("--hours 2").exitCode, 2) << "only a robot run has hours";
    const Outcome run = RunGame("--batch --seed 1 --hours 0.05 --map MapForest");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::optional<RobotRunner::RobotReport> report = Report();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->succeeded);
    const auto forest = std::ranges::find(report->reached, "MapForest");
    EXPECT_NE(forest, report->reached.end());
    // The maps stand in the order they were reached. If the meadow was never reached, find gives
    // the end, which still lies behind the forest.
    EXPECT_LT(forest, std::ranges::find(report->reached, "MapMeadow")) << "the adventure began in the forest";
    EXPECT_LT(report->runTime.TotalSeconds(), 180) << "three minutes of game time, far faster";

    EXPECT_EQ(RunGame("--batch --seed 1 --hours 0.01 --map LadderGame").exitCode, 1) << "not a map";
}

TEST(TheProgram, EndsARobotRunAtTheFirstErrorWithExitCode1) {
    // A file where the players' folder belongs, so the robots' new player cannot be saved.
    const fs::path edition =
        fs::path(std::getenv("HOME")) / "data/.WendraGame" / LaunchConfig(GameID::Pimora).DataFolderName;
    fs::create_directories(edition);
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // program starts.
    std::ofstream(edition / "players") << "not a folder";
    const Outcome run = RunGame("--batch --seed 1");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    ASSERT_TRUE(Report());
    EXPECT_FALSE(Report()->succeeded);
    ASSERT_FALSE(Report()->logEntries.empty());
    // The failed save is the last entry, so nothing was logged after it.
    EXPECT_TRUE(Text::Contains(Report()->logEntries.back().message, (edition / "players").string()));
}

}

}

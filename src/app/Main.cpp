/*
 * Starts the game from the command line and turns the outcome into the exit code. main parses the
 * options, Launch sets the global facts, storage folder and edition and picks the first scene, and
 * Play starts the engine and loads that scene. Play then either runs until the game ends or steps
 * a fixed stretch of game time and saves a picture. Failures travel as exceptions to main, which
 * prints them and returns 1.
 */
#include "adventuremap/AdventureMapLevelSelector.h"
#include "app/BuildEdition.h"
#include "app/LaunchOptions.h"
#include "core/LaunchConfig.h"
#include "devtools/batch/RobotBatchRunner.h"
#include "engine/Engine.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Scenes.h"
#include "shell/GameConstants.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace WendraGame {
namespace {

constexpr const char* START_SCENE = "SponsorScreen";
constexpr const char* BATCH_SCENE = "RobotBatchRun";

/// So that robots never play among a family's own players.
std::filesystem::path MakeTemporaryDataFolder() {
    // mkdtemp needs the six X at the end and overwrites them in place with a unique name, hence a
    // string of our own to write into.
    std::string folder = std::filesystem::temp_directory_path() / "wendra-batch-XXXXXX";
    if (!mkdtemp(folder.data())) throw IOException("Cannot create " + folder);
    fmt::print("The robots' data and report go to {}\n", folder);
    return folder;
}

// Expects a started engine with its scene loaded. With a delay of 0 the loop takes no step, and
// the picture shows the state after the single step in Play.
void SaveScreenshot(const LaunchOptions& options) {
    // Counted in frames, so that a screen which pauses the game still gets its picture.
    for (double time = 0; time < options.screenshotAfterSeconds && !Engine::IsQuitting();
         time += Engine::DRIVEN_FRAME_SECONDS)
        Engine::Step();
    const auto png = Rendering::Screenshot().EncodePng();
    std::ofstream file(options.screenshot, std::ios::binary);
    // Flushing inside the condition brings out errors such as a full disk here, where they can
    // still be reported; the destructor would swallow them.
    if (!file.write(reinterpret_cast<const char*>(png.data()), std::ssize(png)).flush())
        throw IOException("Cannot write " + options.screenshot.string());
}

void Play(const LaunchOptions& options, const std::string& firstScene) {
    // Screenshots and robot runs both go without a window and on driven clocks, so game time
    // follows the frames stepped and not the wall clock.
    const bool window = options.screenshot.empty() && !options.batch;
    Engine::Start({.title = LaunchConfig(BuildEdition()).GameName,
                   .window = window,
                   .drivenClocks = !window,
                   .width = options.width,
                   .height = options.height,
                   .seed = options.seed});
    if (!window) Engine::QuitOnTerminationSignals();
    // The load is asked for its result only after one step has given the engine a chance to carry
    // it out.
    const SceneLoad load = Scenes::Load(firstScene);
    Engine::Step();
    if (!load.Result()) throw Exception("The scene " + firstScene + " did not load.");

    if (options.screenshot.empty())
        Engine::Run();
    else
        SaveScreenshot(options);
}

// The facts, storage root and edition are set before Play starts the engine, so that nothing
// started there sees the earlier values.
int Launch(const LaunchOptions& options) {
    Platform::Facts().isDebugBuild = IsDebugBuild();
    Platform::Facts().isBatchMode = options.batch;
    // Hours become seconds: the default of 1 gives 3600.
    RobotRunner::RobotBatchRunner::maxPlayingTime = options.batchHours * 3600;
    AdventureMapLevelSelector::FirstMap = options.batchMap;
    // An explicit folder wins over the temporary one, even for robots.
    if (!options.dataFolder.empty())
        Platform::SetStorageRoot(std::filesystem::absolute(options.dataFolder));
    else if (options.batch)
        Platform::SetStorageRoot(MakeTemporaryDataFolder());
    if (!IsDebugBuild()) Log::SetPrintThreshold(LogType::Warning);
    GameConstants::SelectEdition(BuildEdition());

    const std::string usualScene = options.batch ? BATCH_SCENE : START_SCENE;
    // A scene named on the command line replaces the usual one; the parser has already ruled that
    // out for robot runs.
    const std::string firstScene = options.scene.empty() ? usualScene : options.scene;
    if (!Scenes::Exists(firstScene)) {
        fmt::print(stderr, "There is no scene '{}'; the scenes are: {}\n", firstScene,
                   fmt::join(Scenes::AllNames(), ", "));
        return LaunchOptions::BAD_OPTION_EXIT_CODE;
    }
    Play(options, firstScene);
    return Engine::Shutdown();
}

}
}

int main(int argc, char** argv) {
    using namespace WendraGame;
    const auto parsed = LaunchOptions::Parse(argc, argv);
    if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
    try {
        return Launch(std::get<LaunchOptions>(parsed));
    } catch (const std::exception& failure) {
        // The failure may have come before or after the engine started. The result of Shutdown is
        // dropped, so the exit code is 1 either way.
        fmt::print(stderr, "{}\n", failure.what());
        Engine::Shutdown();
        return 1;
    }
}

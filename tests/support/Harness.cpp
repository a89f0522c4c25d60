/*
 * Starts the engine for one test, steps it frame by frame and judges the log at the end. The
 * constructor hooks a listener to the log, through which Record fills the entries; the destructor
 * shuts the engine down, then weighs them against the allowed and expected texts. Scene loading,
 * Run and both waits advance the game through Step.
 */
#include "support/Harness.h"

#include "engine/Engine.h"
#include "engine/base/Bytes.h"
#include "engine/base/Exceptions.h"
#include "engine/platform/GameLock.h"
#include "engine/render/Rendering.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scenes.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <fstream>

namespace WendraGame {
namespace {

bool IsError(const LogEntry& entry) {
    return entry.type == LogType::Error || entry.type == LogType::Exception;
}

bool Mentions(const LogEntry& entry, std::string_view text) {
    return entry.text.find(text) != std::string::npos;
}

// Rounds, as the division can land just under a whole number and a cast alone would then drop a
// frame: 0.5 s at 1/60 s a frame gives 30.
int FramesIn(double seconds) {
    return static_cast<int>(std::lround(seconds / Engine::DRIVEN_FRAME_SECONDS));
}

}

Harness::Harness(int width, int height, int seed) {
    Log::SetPrintThreshold(std::getenv("WENDRA_TEST_LOG") ? LogType::Log : LogType::Error);
    // Listens before the engine starts, so errors logged during its start count too.
    logListener = Log::AddListener([this](const LogEntry& entry) { Record(entry); });
    Resources::SetBaseLayers({"tests", "common"});
    Engine::Start({.width = width, .height = height, .seed = seed});
}

Harness::~Harness() {
    // Shuts down while the listener is still there, so errors from the shutdown are recorded. The
    // listener holds this object and must be gone before it is.
    Engine::Shutdown();
    Log::RemoveListener(logListener);

    // A set, so an error repeated frame after frame with the same trace is reported once.
    std::set<std::string> unexpected;
    for (const LogEntry& entry : entries) {
        const auto mentioned = [&](const std::string& text) { return Mentions(entry, text); };
        if (IsError(entry) && std::ranges::none_of(allowedErrors, mentioned))
            unexpected.insert(entry.text + "\n" + entry.trace);
    }
    for (const std::string& error : unexpected)
        ADD_FAILURE() << "Unexpected error: " << error;
    for (const std::string& text : expectedErrors)
        if (std::ranges::none_of(entries, [&](const LogEntry& e) { return IsError(e) && Mentions(e, text); }))
            ADD_FAILURE() << "No error was logged that contains: " << text;
}

void Harness::StartScene(std::string_view name) {
    Scenes::Load(name);
    Step();
}

void Harness::StartSceneText(const std::string& yaml, std::string_view name) {
    // A layer is indexed once, so each text gets a new one.
    static int count = 0;
    const std::filesystem::path layer = TemporaryHome::Path() / fmt::format("scene-text-{}", ++count);
    std::filesystem::create_directories(layer / "scenes");
    // The temporary stream closes at the end of the statement, so the file is whole before its
    // layer is put in use.
    std::ofstream(layer / fmt::format("scenes/{}.yaml", name)) << yaml;
    Resources::SetBaseLayers({layer.string(), "tests", "common"});
    StartScene(name);
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        Engine::Step();
}

void Harness::Run(double seconds) {
    Step(FramesIn(seconds));
}

bool Harness::RunUntil(const std::function<bool()>& condition, double limit) {
    // The condition is checked before each frame and once after the last: a limit of 1 s allows 60
    // frames and 61 checks, and a limit of 0 checks once without stepping.
    for (int left = FramesIn(limit); !condition(); --left) {
        if (left == 0) return false;
        Step();
    }
    return true;
}

bool Harness::AwaitThreads(const std::function<bool()>& condition, double limit) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        GameLock::Sleep(4);
        Step();
    }
    return true;
}

Ref<SceneObject> Harness::Find(std::string_view path) const {
    const Ref<SceneObject> found = SceneObject::Find(path);
    if (!found) throw ArgumentException("No active object '" + std::string(path) + "'");
    return found;
}

void Harness::ExpectError(std::string text) {
    // An expected error must be allowed as well, or the destructor would report it as unexpected.
    // The copy is made before the move takes the text away.
    expectedErrors.push_back(text);
    AllowError(std::move(text));
}

void Harness::AllowError(std::string text) {
    allowedErrors.push_back(std::move(text));
}

int Harness::CountLogged(std::string_view text) const {
    // The same lock as in Record, so the entries cannot grow during the count.
    const std::lock_guard lock(mutex);
    return static_cast<int>(std::ranges::count_if(entries, [&](const LogEntry& e) { return Mentions(e, text); }));
}

void Harness::SaveScreenshot(std::string_view name) const {
    // Goes up from the executable's folder, whatever the working directory is: build/tests/run
    // would write to build/screenshots.
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / fmt::format("{}.png", name), std::ios::binary)
        << AsText(Rendering::Screenshot().EncodePng());
}

void Harness::Record(const LogEntry& entry) {
    const std::lock_guard lock(mutex);
    entries.push_back(entry);
}

}

#pragma once

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

#include <mutex>

namespace WendraGame {

/// Runs the engine with no window on driven clocks, for one test. Resources under tests/assets are found ahead of
/// the common ones. Any error that is logged and was not expected fails the test.
/// Set WENDRA_TEST_LOG to see the whole log.
class Harness {
public:
    explicit Harness(int width = 1280, int height = 720, int seed = 1);
    ~Harness();
    Harness(const Harness&) = delete;

    /// Loads the scene in place of the loaded ones and runs the frame in which it starts.
    void StartScene(std::string_view name);
    /// The same for a scene written in the test.
    void StartSceneText(const std::string& yaml);

    /// Frames of 1/60 s.
    void Step(int frames = 1);
    /// As many frames as make that much driven real time, which is game time unless it is scaled.
    void Run(double seconds);
    /// Steps until the condition holds; false when it still does not after `limit` seconds. Worker threads get to
    /// finish their jobs between frames.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double limit = 30);
    /// For what waits on sockets or long-lived threads: frames are paced, so the limit is in true seconds.
    [[nodiscard]] bool AwaitThreads(const std::function<bool()>& condition, double limit = 30);

    /// An active object by name or path; throws when there is none.
    Ref<SceneObject> Find(std::string_view path) const;

    /// Errors that contain the text are tolerated, and at least one must come before the test ends.
    void ExpectError(std::string text);
    /// Like ExpectError, but none need come.
    void AllowError(std::string text);
    /// How many entries of any type so far contain the text.
    int CountLogged(std::string_view text) const;

    // PENDING(engine/input): pointer and key input through the real input path

    /// Draws the frame and writes it to build/screenshots/<name>.png.
    void SaveScreenshot(std::string_view name) const;

private:
    void Record(const LogEntry& entry);

    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
    std::vector<std::string> expectedErrors;
    std::vector<std::string> allowedErrors;
    int logListener = 0;
};

}

#pragma once

#include "engine/base/Log.h"
#include "engine/input/KeyCode.h"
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
    void StartSceneText(const std::string& yaml, std::string_view name = "Test");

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

    /// Draws the frame and writes it to build/screenshots/<name>.png.
    void SaveScreenshot(std::string_view name) const;

    // Input takes the path that the window's does, and each call runs the frames it needs. Points are pixels from the
    // bottom left corner. An object stands for its middle: whatever covers it there gets the input instead.

    Vec2 ScreenPointOf(Ref<SceneObject> object) const;
    void MoveMouse(Vec2 point);
    void MouseDown(Vec2 point);
    void MouseUp();
    void Click(Vec2 point);
    void Click(Ref<SceneObject> object) { Click(ScreenPointOf(object)); }
    void Click(std::string_view path) { Click(Find(path)); }
    /// With a finger.
    void Tap(Vec2 point);
    void Tap(Ref<SceneObject> object) { Tap(ScreenPointOf(object)); }
    void Drag(Vec2 from, Vec2 to, int frames = 10);
    void Drag(Ref<SceneObject> from, Ref<SceneObject> to) { Drag(ScreenPointOf(from), ScreenPointOf(to)); }
    /// Positive notches turn the wheel away from the user.
    void Scroll(Vec2 point, float notches);
    void Type(std::string_view text);
    void Press(KeyCode key, std::initializer_list<KeyCode> modifiers = {});

private:
    void Record(const LogEntry& entry);

    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
    std::vector<std::string> expectedErrors;
    std::vector<std::string> allowedErrors;
    int logListener = 0;
};

}

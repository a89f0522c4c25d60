#include "engine/Engine.h"

#include "engine/animation/AnimationDriver.h"
#include "engine/audio/Audio.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/Selectable.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/GameLock.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/platform/ThreadPool.h"
#include "engine/platform/Window.h"
#include "engine/presentation/FramePresentation.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Rendering.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Scheduler.h"
#include "engine/routine/Time.h"
#include "engine/scene/Guarded.h"
#include "engine/scene/Lifecycle.h"
#include "engine/tween/Tween.h"
#include "engine/visibility/SphereVisibility.h"
#include "engine/web/WebRequest.h"

#include <malloc.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace WendraGame::Engine {
namespace {

using Clock = std::chrono::steady_clock;

/// How long a driven frame waits for the workers: about a frame, so a job that outlasts it sees true time.
constexpr auto WORKER_PATIENCE = std::chrono::milliseconds(16);
constexpr int SUSPENDED_POLL_MILLISECONDS = 50;

Options options;
std::optional<GameLock::Hold> mainThreadHold;
std::optional<int> requestedExitCode;
/// Set by a signal handler, so nothing more than a flag.
volatile std::sig_atomic_t terminationSignalled = 0;
bool isSuspended = false;
bool isFocused = true;
bool sceneWasReplaced = false;
bool speakersAwaited = false;
/// Game time that the fixed steps have not covered yet.
double fixedStepDebt = 0;
/// Frames of the target rate that the loop slept through at rest before the present one.
int framesLeftOut = 0;
/// Leaves out pictures that would show nothing new, in a window that a person watches. Runs on driven clocks (tests,
/// batch runs) draw every frame, so that what they measure and capture is the frame as it is.
std::optional<FramePacer> pacer;

void AdvanceClocks(double seconds) {
    const double scaled = std::min<double>(seconds, Time::maximumDeltaTime) * Time::timeScale;
    ++Time::frameCount;
    Time::realTime += seconds;
    Time::unscaledDeltaTime = static_cast<float>(seconds);
    Time::time += scaled;
    Time::timeSinceSceneLoad += scaled;
    Time::deltaTime = static_cast<float>(scaled);
    fixedStepDebt += scaled;
    WallClock::Advance(seconds);
}

void PumpPlatformEvents() {
    const WindowEvents events = Window::PumpEvents();
    if (events.focused) SetFocused(*events.focused);
    if (events.minimised) SetSuspended(*events.minimised);
    if (events.quit || terminationSignalled) Quit();
}

void RunFixedSteps() {
    const float frameDelta = Time::deltaTime;
    for (; fixedStepDebt >= Time::fixedDeltaTime; fixedStepDebt -= Time::fixedDeltaTime) {
        Time::deltaTime = Time::fixedDeltaTime;
        Lifecycle::FixedUpdate();
        if (Physics::autoSimulation) Physics::Simulate(Time::deltaTime);
        if (Physics2D::autoSimulation) Physics2D::Simulate(Time::deltaTime);
        Scheduler::Resume(Scheduler::Moment::FixedStep);
    }
    Time::deltaTime = frameDelta;

    const auto blend = static_cast<float>(fixedStepDebt / Time::fixedDeltaTime);
    if (Physics::autoSimulation) Physics::Interpolate(blend);
    if (Physics2D::autoSimulation) Physics2D::Interpolate(blend);
}

double SecondsOf(Clock::time_point moment) {
    return std::chrono::duration<double>(moment.time_since_epoch()).count();
}

Clock::time_point MomentOf(double seconds) {
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
}

double PresentedAt() {
    if (options.drivenClocks) return Time::realTime;
    return SecondsOf(Clock::now());
}

/// Where the pointer was on the last frame, to tell whether it moved.
Vec2 lastPointer{-1, -1};

/// Whether the player did anything on this frame: whatever answers it is to be shown at once.
bool Prompted() {
    const Vec2 pointer = Input::MousePosition();
    const bool moved = pointer != std::exchange(lastPointer, pointer);
    if (moved || Input::AnyKeyDown() || !Input::Keystrokes().empty() || Input::MouseScrollDelta() != Vec2(0))
        return true;
    for (int button = 0; button < 3; button++) {
        if (Input::GetMouseButtonUp(button)) return true;
    }
    return std::ranges::any_of(Input::Touches(),
                               [](const Touch& touch) { return touch.phase != TouchPhase::Stationary; });
}

/// Shows the last frame, if its end was put off for this one and this one draws none; returns false.
bool FinishLastFrame() {
    const GameLock::Release unlocked;
    Rendering::FinishFrame();
    return false;
}

/// Returns whether a picture reached the screen; a run without a window counts each frame as one.
bool Draw() {
    Rendering::UpdateVisibility();
    if (!Window::IsOpen() || !pacer) framePreparing.Raise();
    if (!Window::IsOpen()) return true;
    if (isSuspended) return FinishLastFrame();
    const double now = PresentedAt();
    // What the window showed may be gone, and only a whole picture puts it back.
    if (pacer && Window::TakeDamage()) pacer->Forget();
    if (pacer && !pacer->ShouldDraw(now, Prompted(), [] { framePreparing.Raise(); })) return FinishLastFrame();
    Rendering::DrawFrame(pacer ? pacer->ChangedAreas() : std::span<const Rect>{});
    {
        const GameLock::Release unlocked;
        Rendering::Present();
    }
    if (pacer) pacer->Drawn(now);
    // Finding a sound device can take a good part of a second, so the first picture does not wait for it.
    if (std::exchange(speakersAwaited, false)) Audio::Open(Audio::Output::Speakers);
    return true;
}

/// Driven frames take next to no time, so without this a job would seem to last for minutes of game time. A job
/// whose result the game's course depends on ends within its frame, so that a run gives the same result on a loaded
/// machine as on an idle one.
void LetWorkersCatchUp() {
    const GameLock::Release unlocked;
    if (!options.drivenClocks) return;
    ThreadPool::WaitForFrameJobs();
    const auto limit = Clock::now() + WORKER_PATIENCE;
    while (!ThreadPool::IsIdle() && Clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

/// Pictures are large, and the allocator would otherwise keep what a scene's pictures freed for the next ones, which
/// seldom fit: the process would grow from scene to scene. Above this size a block goes back to the system when freed.
constexpr int LARGEST_POOLED_BLOCK = 256 * 1024;

/// The old scene's many small blocks leave holes that the allocator keeps for the next scene. Up to this much is left
/// to it: giving every free page back at each change made the next scene fault the same memory in again, a tenth of a
/// robot's hour. Past it, the holes go back to the system.
constexpr size_t KEPT_FREE_BYTES = 32 << 20;

void FreeWhatTheLastSceneUsed() {
    Resources::UnloadUnused();
    Rendering::ReleaseUnused();
    if (mallinfo2().fordblks > KEPT_FREE_BYTES) malloc_trim(0);
}

struct FrameStart {
    Clock::time_point start;
    /// Frames slept through before it.
    int leftOut = 0;
};

/// Sleeps until `due`, with the frame shown first unless it ran late. While the pacer would hold back the frames until
/// its next beat unseen, the loop sleeps through them instead, waking early only for the player (or whatever else the
/// window is told): a screen at rest runs one frame a beat, 30 a second rather than 60, and a touch is answered at
/// once.
FrameStart AwaitNextFrame(Clock::time_point due, Clock::duration period) {
    const auto now = Clock::now();
    const auto heldUntil = MomentOf(pacer->HeldUntil(SecondsOf(now)));
    const GameLock::Release unlocked;
    const bool resting = heldUntil > due;
    if (due > now || resting) Rendering::FinishFrame();
    if (resting && Window::WaitForEvents(std::chrono::duration<double>(heldUntil - Clock::now()).count())) {
        const auto woke = Clock::now();
        return {woke, static_cast<int>(std::max<Clock::rep>(0, (woke - due + period / 2) / period))};
    }
    std::this_thread::sleep_until(due);
    return {due};
}

void RunOnRealClocks() {
    pacer.emplace();
    auto previous = Clock::now();
    // Frames begin on a steady beat, so the time that each wake-up comes late does not add up to fewer frames a second.
    FrameStart nextFrame{previous};
    while (!IsQuitting()) {
        if (isSuspended && !runInBackground) {
            Audio::Suspend();
            GameLock::Sleep(SUSPENDED_POLL_MILLISECONDS);
            PumpPlatformEvents();
            nextFrame = {Clock::now()};
            continue;
        }
        const auto frameStart = Clock::now();
        Step(std::chrono::duration<double>(frameStart - std::exchange(previous, frameStart)).count(),
             nextFrame.leftOut);
        if (targetFrameRate <= 0) continue;
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1'000'000'000 / targetFrameRate));
        // A frame that ran past its beat starts a new one, rather than hurrying the next frames to catch up; its end
        // is then done while the next one begins.
        nextFrame = AwaitNextFrame(std::max(nextFrame.start + period, Clock::now()), period);
    }
    Log::Info("Drew {} pictures and held back {} that would have shown nothing new", pacer->DrawnFrames(),
              pacer->HeldFrames());
}

}

void Start(const Options& startOptions) {
    mallopt(M_MMAP_THRESHOLD, LARGEST_POOLED_BLOCK);
    options = startOptions;
    mainThreadHold.emplace();
    requestedExitCode.reset();
    if (options.seed) Random::Seed(*options.seed);
    if (options.drivenClocks && !WallClock::IsDriven()) WallClock::Drive(DateTime::UtcNow());
    Scenes::sceneLoaded.Add(&Canvas::UpdateAll);
    Scenes::sceneLoaded.Add([](Ref<Scene>, LoadMode mode) { sceneWasReplaced |= mode == LoadMode::Alone; });
    Screen::SetResolution(options.width, options.height, false);
    if (options.window) Window::Open(options.title, options.width, options.height);
    [[maybe_unused]] static const int canvasOverlay = Rendering::AddOverlay(Canvas::DrawOverlays);
    speakersAwaited = options.window;
}

const Options& StartOptions() {
    return options;
}

double PresentationTime() {
    return PresentedAt();
}

int FramesLeftOut() {
    return framesLeftOut;
}

void Step(double seconds, int leftOut) {
    framesLeftOut = std::max(leftOut, 0);
    AdvanceClocks(seconds);
    PumpPlatformEvents();
    Input::BeginFrame();
    FramePresentation::BeginFrame();

    Audio::Advance(Time::unscaledDeltaTime);
    MainThread::RunQueued();
    Scenes::FinishLoads();
    Lifecycle::Start();
    RunFixedSteps();
    EventSystem::Update();
    Lifecycle::Update();
    tweens::Update();
    Scheduler::Resume(Scheduler::Moment::Update);
    AnimationDriver::AdvanceAll();
    Lifecycle::LateUpdate();
    Selectable::SelectFirstOnTab();
    Guarded(nullptr, "canvas layout", Canvas::UpdateAll);
    SphereVisibility::UpdateAll();
    Audio::Submit();
    // The frame that replaces a scene is not shown: the old scene's pictures would share the graphics memory with the
    // new one's. The screen keeps the picture before it.
    if (sceneWasReplaced) {
        Rendering::UpdateVisibility();
        if (pacer) pacer->Forget();
        FinishLastFrame();
    } else if (Draw())
        FramePresentation::PicturePresented(PresentedAt());
    Scheduler::Resume(Scheduler::Moment::EndOfFrame);
    Lifecycle::EndFrame();
    if (std::exchange(sceneWasReplaced, false)) FreeWhatTheLastSceneUsed();
    LetWorkersCatchUp();
}

void Run() {
    if (!options.drivenClocks) return RunOnRealClocks();
    while (!IsQuitting())
        Step();
}

void Quit(int exitCode) {
    if (!requestedExitCode) requestedExitCode = exitCode;
}

void QuitOnTerminationSignals() {
    for (const int number : {SIGTERM, SIGINT})
        std::signal(number, [](int) { terminationSignalled = 1; });
}

bool IsQuitting() {
    return requestedExitCode.has_value();
}

int Shutdown() {
    if (!mainThreadHold) return requestedExitCode.value_or(0);
    Quit();
    Lifecycle::Quit();
    Scenes::DestroyAll();
    shuttingDown.Raise();
    WebRequest::Shutdown();
    ThreadPool::Shutdown();
    Lifecycle::EndFrame();
    Resources::UnloadUnused();
    Preferences::Save();
    Audio::Close();
    Rendering::Shutdown();
    Window::Close();

    mainThreadHold.reset();
    return *requestedExitCode;
}

void SetSuspended(bool suspended) {
    if (pacer) pacer->Forget();
    if (std::exchange(isSuspended, suspended) != suspended) Lifecycle::Suspend(suspended);
}

void SetFocused(bool focused) {
    if (std::exchange(isFocused, focused) != focused) Lifecycle::Focus(focused);
}

bool IsSuspended() {
    return isSuspended;
}

bool IsFocused() {
    return isFocused;
}

}

#pragma once

#include "engine/scene/Event.h"

#include <optional>
#include <string>

/// The main loop: starts the platform layer, runs frames in their fixed order and shuts down.
namespace WendraGame::Engine {

struct Options {
    std::string title;
    /// Without a window there is no sound device either, and nothing is drawn unless a picture is asked for.
    bool window = false;
    /// Driven clocks move only by what Step is given, the wall clock included.
    bool drivenClocks = true;
    int width = 1280;
    int height = 720;
    std::optional<int> seed;
};

/// The frame length of a run on driven clocks.
inline constexpr double DRIVEN_FRAME_SECONDS = 1.0 / 60;

/// A run on real clocks sleeps so as not to go faster than this; 0 or less is no limit.
inline int targetFrameRate = 60;

/// When false, no frames run while the application is suspended.
inline bool runInBackground = true;

/// Raised by Shutdown once every scene object is gone: the moment for managers to stop their threads.
inline Event<> shuttingDown;

/// Raised once a frame, after the late updates, on each frame that may be drawn: every frame of a run without a window
/// or on driven clocks, and in a paced window each frame that the pacer looks at or draws, not one that it holds back
/// unseen at rest between its beats. What only the picture depends on, and costs a look to keep up with (a still
/// backdrop comparing its layers with its picture), is brought up to date here, just before the frame is looked at.
inline Event<> framePreparing;

/// The calling thread becomes the main thread, and holds the game lock from here on except while it draws or waits.
void Start(const Options& options);
const Options& StartOptions();

/// Runs one frame that lasts that many real seconds; it stands for the `leftOut` frames before it too, which a window's
/// loop slept through at rest.
void Step(double seconds = DRIVEN_FRAME_SECONDS, int leftOut = 0);
/// Runs frames until Quit is called.
void Run();

/// In seconds, the clock by which a frame counts as shown and the frame pacer keeps its beats: the steady clock in a
/// window, the real time of the run on driven clocks. What is posed on the pacer's beats reads them from it.
double PresentationTime();

/// The frames that a window's loop left out just before the present one, as they could have shown nothing new. A frame
/// rate counted by frames counts them, so that leaving them out does not read as slowness.
int FramesLeftOut();

/// Ends the run after the present frame. The first call's code holds.
void Quit(int exitCode = 0);
/// From now on SIGTERM and SIGINT end the run as Quit does, at the next frame. A window does this of itself.
void QuitOnTerminationSignals();
bool IsQuitting();
/// Calls OnQuit, destroys every object, stops the platform layer and returns the exit code.
int Shutdown();

/// Told by the window, or by a test; a change reaches every active component.
void SetSuspended(bool suspended);
void SetFocused(bool focused);
bool IsSuspended();
bool IsFocused();

}

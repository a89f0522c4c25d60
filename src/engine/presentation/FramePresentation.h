#pragma once

#include <functional>

/// Shows something for an exact number of presented pictures. A word flashed for 35 ms is two pictures at 60 Hz; a
/// timer in game seconds would round that to one picture or three, depending on where in a frame it began. This counts
/// the pictures that truly reached the screen (in a run without a window, the frames), and tells afterwards how long
/// the thing stood there in real time.
///
///     const int frames = FramePresentation::FramesFor(0.035);
///     label->text = word;
///     presentation = FramePresentation::Present(frames, [this] { HideWord(); },
///                                               [](FramePresentation::Shown shown) { Log(shown.seconds); });
namespace WendraGame::FramePresentation {

struct Shown {
    int frames = 0;
    /// Real seconds from the first picture with the thing to the first picture without it.
    double seconds = 0;
};

/// The seconds that one picture stands: the display's refresh rate where it is known, else the engine's frame rate.
double FrameSeconds();
/// The whole number of pictures closest to `seconds`, at least 1.
int FramesFor(double seconds);

/// Call in the frame in which the thing becomes visible. `hide` runs at the start of the frame after the `frames`th
/// picture that shows it, before that frame's logic, so that the frame is drawn without it; `shown` follows once that
/// picture is on the screen. Returns an id above 0.
int Present(int frames, std::function<void()> hide, std::function<void(Shown)> shown = {});
/// Neither callback runs. A stale id is harmless.
void Cancel(int id);
bool IsPresenting(int id);
/// Whether anything is being shown for a number of pictures, or waits for the picture that no longer shows it.
bool IsPresentingAny();

/// The engine calls these: at the start of each frame, and after each picture has been presented, with the real time
/// in seconds.
void BeginFrame();
void PicturePresented(double realSeconds);

}

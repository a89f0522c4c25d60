#pragma once

#include <span>

/// The sound output. Sources play and end on the engine's clock whether or not it is open; the device only follows.
namespace WendraGame::Audio {

enum class Output {
    Speakers,
    /// Nothing is heard until Render asks for it.
    Loopback,
};

/// Holds every source where it is. None counts as playing meanwhile.
inline bool paused = false;

/// A missing device is one warning, and the game goes on in silence.
void Open(Output output);
void Close();
bool IsOpen();

/// The newest samples of one channel of the mixed output, up to 1024; silence without a device.
void GetOutputData(std::span<float> samples, int channel = 0);
/// Mixes the loopback output's next stretch at 44,100 Hz, left and right interleaved.
void Render(std::span<float> stereo);

/// Holds the speakers while no frames run. The time until the next frame does not count.
void Suspend();
/// At the start of a frame: moves every sound and mixer blend on by real time.
void Advance(float seconds);
/// At the end of a frame: tells the device what the frame has started, changed and stopped.
void Submit();

}

#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <span>

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace WendraGame {

/// Mixes the voices to stereo. The mix is always rendered on demand and then handed to the speakers, so the game can
/// look at what was heard and a test hears exactly what a player would.
class AudioDevice {
public:
    static constexpr int FREQUENCY = 44100;
    static constexpr size_t HISTORY = 1024;

    /// Throws when the mixer cannot be made.
    AudioDevice();
    ~AudioDevice();

    /// From now on the system's sound card pulls the mix, on its own thread. Throws when there is none.
    void ConnectSpeakers();
    void HoldSpeakers(bool held);
    /// Mixes the next stretch of sound, left and right interleaved.
    void Render(std::span<float> stereo);
    /// The newest samples of one channel, oldest first.
    void ReadHistory(std::span<float> out, int channel) const;

private:
    void Remember(std::span<const float> stereo);

    ALCdevice_struct* device = nullptr;
    ALCcontext_struct* context = nullptr;
    unsigned speakers = 0;

    mutable std::mutex historyMutex;
    std::array<float, HISTORY * 2> history{};
};

}

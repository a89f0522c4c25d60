/*
 * Keeps the list of running sounds and lets an optional device follow it. In a frame, Advance
 * moves the sounds on, then Submit drops the ended ones and gives voices to the foremost of the
 * rest. The list outlives the device, so one that is opened later picks up the sounds where they
 * are by then.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Playback.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"

namespace WendraGame::Audio {

namespace {

constexpr size_t MAX_VOICES = 48;
/// Speakers begin a sound only when its frame is over, so a slow frame must not count towards the sound's length.
constexpr float LONGEST_FIRST_STEP = 1.0f / 30;

std::unique_ptr<AudioDevice> device;
Output openOutput = Output::Loopback;
bool suspended = false;
std::vector<std::shared_ptr<Playback>> playbacks;

void DropFinished() {
    std::erase_if(playbacks, [](const std::shared_ptr<Playback>& playback) {
        if (!playback->IsOver()) return false;
        // The source may still share this playback, so erasing it from the list alone might not
        // free its voice.
        playback->voice.reset();
        return true;
    });
}

int PriorityOf(const std::shared_ptr<Playback>& playback) {
    return playback->source ? playback->source->priority : INT32_MAX;
}

}

void Open(Output output) {
    Close();
    try {
        device = std::make_unique<AudioDevice>();
        if (output == Output::Speakers) device->ConnectSpeakers();
        // Set only once the speakers are connected; after a failure the Loopback that Close left
        // stands.
        openOutput = output;
    } catch (const IOException& error) {
        device.reset();
        Log::Warning("No sound device ({}); playing in silence.", error.what());
    }
}

void Close() {
    // The voices go before the device that mixes them; the playbacks themselves stay and keep
    // advancing.
    for (const auto& playback : playbacks)
        playback->voice.reset();
    device.reset();
    openOutput = Output::Loopback;
}

bool IsOpen() {
    return device != nullptr;
}

void GetOutputData(std::span<float> samples, int channel) {
    std::ranges::fill(samples, 0.0f);
    if (device) device->ReadHistory(samples, channel);
}

void Render(std::span<float> stereo) {
    if (!device || openOutput != Output::Loopback) throw InvalidOperationException("The loopback output is not open.");
    device->Render(stereo);
}

void Add(std::shared_ptr<Playback> playback) {
    playbacks.push_back(std::move(playback));
}

void Suspend() {
    if (!std::exchange(suspended, true) && device) device->HoldSpeakers(true);
}

void Advance(float seconds) {
    // The first frame after a suspension moves nothing, not even the mixer blends.
    if (std::exchange(suspended, false)) {
        if (device) device->HoldSpeakers(false);
        return;
    }
    AudioMixer::AdvanceAll(seconds);
    if (paused) return;
    // After a frame of 0.2 s, a sound new to the speakers moves on by 1/30 s and the older ones by
    // 0.2 s.
    const float firstStep = openOutput == Output::Speakers ? std::min(seconds, LONGEST_FIRST_STEP) : seconds;
    for (const auto& playback : playbacks)
        playback->Advance(playback->justStarted ? firstStep : seconds);
}

void Submit() {
    DropFinished();
    if (!device) return;

    // The sort is not stable, so a list already in order is left alone; otherwise sounds of equal
    // priority could trade voices.
    if (playbacks.size() > MAX_VOICES && !std::ranges::is_sorted(playbacks, {}, PriorityOf))
        std::ranges::sort(playbacks, {}, PriorityOf);
    for (size_t i = 0; i < playbacks.size(); ++i) {
        if (i < MAX_VOICES)
            playbacks[i]->Sound();
        else
            playbacks[i]->voice.reset();
    }
}

}

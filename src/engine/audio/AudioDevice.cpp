/*
 * Runs OpenAL on a loopback device, which produces sound only when Render asks for it. Render is
 * called either by the owner or, once ConnectSpeakers has succeeded, by SDL's audio callback on
 * another thread. Each rendered stretch is also copied into a short history, which a mutex guards
 * because the game reads it from its own thread.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/base/Exceptions.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL.h>

namespace WendraGame {

namespace {

constexpr int SPEAKER_BUFFER_SAMPLES = 1024;

// SDL counts in bytes: a buffer of 1024 stereo frames is 8192 bytes, so 2048 floats.
void FeedSpeakers(void* device, Uint8* bytes, int size) {
    static_cast<AudioDevice*>(device)->Render({reinterpret_cast<float*>(bytes), size / sizeof(float)});
}

}

AudioDevice::AudioDevice() {
    // clang-format off
    const ALCint attributes[] = {
        ALC_FREQUENCY, FREQUENCY,
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
        ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
        ALC_HRTF_SOFT, ALC_FALSE,
        ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE,
        0};
    // clang-format on
    device = alcLoopbackOpenDeviceSOFT(nullptr);
    context = device ? alcCreateContext(device, attributes) : nullptr;
    // A constructor that throws gets no destructor call, so the device is closed by hand.
    if (!context) {
        if (device) alcCloseDevice(device);
        throw IOException("the mixer could not be started");
    }
    alcMakeContextCurrent(context);
    // AudioSource works out the fading with distance itself; OpenAL must not add its own.
    alDistanceModel(AL_NONE);
}

AudioDevice::~AudioDevice() {
    // Closing the SDL device ends the callback, which would otherwise render from a device that is
    // gone.
    if (speakers) {
        SDL_CloseAudioDevice(speakers);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

void AudioDevice::ConnectSpeakers() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw IOException(SDL_GetError());

    SDL_AudioSpec format{};
    format.freq = FREQUENCY;
    format.format = AUDIO_F32SYS;
    format.channels = 2;
    format.samples = SPEAKER_BUFFER_SAMPLES;
    format.callback = FeedSpeakers;
    format.userdata = this;
    speakers = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
    if (!speakers) {
        // Copied first, since shutting the subsystem down may change SDL's error text.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw IOException(reason);
    }
    // SDL opens a device paused, so it has to be started.
    HoldSpeakers(false);
}

void AudioDevice::HoldSpeakers(bool held) {
    if (speakers) SDL_PauseAudioDevice(speakers, held);
}

void AudioDevice::Render(std::span<float> stereo) {
    alcRenderSamplesSOFT(device, stereo.data(), static_cast<ALCsizei>(stereo.size() / 2));
    Remember(stereo);
}

void AudioDevice::Remember(std::span<const float> stereo) {
    const auto newest = stereo.last(std::min(stereo.size(), history.size()));
    std::scoped_lock lock(historyMutex);
    // shift_left returns the end of what it kept, which is where the new samples belong. 512
    // frames move the upper 1024 floats down and fill the places from 1024 on.
    std::ranges::copy(newest, std::shift_left(history.begin(), history.end(), std::ssize(newest)));
}

void AudioDevice::ReadHistory(std::span<float> out, int channel) const {
    // A longer `out` keeps its front untouched. For 256 samples, `first` is 768, so the right
    // channel is read from index 1537 on.
    const auto newest = out.last(std::min(out.size(), HISTORY));
    const size_t first = HISTORY - newest.size();
    std::scoped_lock lock(historyMutex);
    for (size_t i = 0; i < newest.size(); ++i)
        newest[i] = history.at((first + i) * 2 + channel);
}

}

#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/audio/Voice.h"

namespace WendraGame {

/// One run through a clip on the engine's clock, with the voice that makes it heard while a device is open.
struct Playback {
    enum class State { Running, Ended, Stopped };

    void Advance(float seconds);
    /// Makes the voice if there is none yet, and keeps it fed and in step with the source.
    void Sound();

    bool IsRunning() const { return state == State::Running; }
    /// The device lags a little behind the clock, so an ended sound keeps its voice until that has run dry.
    bool IsOver() const;

    Ref<AudioSource> source;
    AudioClipPtr clip;
    bool isOneShot = false;
    float volumeScale = 1;
    /// Both in seconds.
    float delay = 0;
    double position = 0;
    State state = State::Running;
    bool justStarted = true;
    bool unreadable = false;
    std::unique_ptr<Voice> voice;
};

namespace Audio {

void Add(std::shared_ptr<Playback> playback);

}

}

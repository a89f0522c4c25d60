/*
 * Moves a run through a clip along on frame time and, separately, drives the voice that streams
 * it. Advance alone decides when the run has ended, from position and clip length; Sound turns the
 * position into a start sample once, when it makes the voice, and afterwards only passes settings
 * on.
 */
#include "engine/audio/Playback.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"

namespace WendraGame {

namespace {

/// Absorbs the rounding of summed frame times, so that a sound of a whole number of frames ends on its last one.
constexpr double END_TOLERANCE = 1e-6;

}

void Playback::Advance(float seconds) {
    justStarted = false;
    if (!IsRunning() || source->paused) return;

    const float waited = std::min(delay, seconds);
    delay -= waited;
    // The delay is used up first: with 0.25 left and a frame of 1 second, the position moves by
    // 0.75 times the pitch. A negative pitch counts as 0, so the position never runs backwards.
    position += (seconds - waited) * std::max(source->pitch * source->output.Pitch(), 0.0f);

    const double length = clip->Length();
    if (delay > 0 || position < length - END_TOLERANCE) return;
    if (source->loop && !isOneShot && length > 0)
        position = std::fmod(position, length);
    else
        state = State::Ended;
}

void Playback::Sound() {
    if (delay > 0 || unreadable) return;
    if (!voice) {
        try {
            voice = std::make_unique<Voice>(clip, static_cast<int>(std::lround(position * clip->Frequency())));
        } catch (const IOException& error) {
            unreadable = true;
            Log::Exception(error);
            return;
        }
    }
    if (IsRunning()) {
        voice->settings = source->Settings();
        voice->settings.gain *= volumeScale;
        voice->settings.loop &= !isOneShot;
    } else {
        // An ended run must be able to drain: a looping or paused voice would keep its queue and
        // IsOver would not see it empty.
        voice->settings.loop = false;
        voice->settings.paused = false;
    }
    voice->Update();
}

bool Playback::IsOver() const {
    if (state == State::Ended) return !voice || voice->IsDrained() || voice->HasLooped();
    return state == State::Stopped;
}

}

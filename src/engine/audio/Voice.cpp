/*
 * Streams a clip by cycling a fixed set of OpenAL buffers. Each update applies the settings, takes
 * back the buffers that have been played, refills some with decoded samples and then starts or
 * pauses the source. Between updates a buffer is either in freeBuffers or queued on the source.
 */
#include "engine/audio/Voice.h"

#include <AL/al.h>
#include <AL/alext.h>

namespace WendraGame {

namespace {

// Three seconds are kept ready, which bridges a scene load; decoding them is spread over a few frames.
constexpr int CHUNKS_PER_SECOND = 4;
constexpr int BUFFER_COUNT = 12;
// At normal pitch a new voice needs six updates to fill its twelve buffers.
constexpr int CHUNKS_PER_UPDATE = 2;

int Query(ALuint source, ALenum property) {
    ALint value = 0;
    alGetSourcei(source, property, &value);
    return value;
}

}

// The parameter hides the member and has been moved from, hence this->clip. The member clip must
// stay declared before reader, since members are initialised in that order.
Voice::Voice(AudioClipPtr clip, int startSample) : clip(std::move(clip)), reader(*this->clip), buffers(BUFFER_COUNT) {
    if (startSample > 0) reader.Seek(startSample);
    alGenSources(1, &source);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alGenBuffers(BUFFER_COUNT, buffers.data());
    freeBuffers = buffers;
}

// The source goes first, because OpenAL refuses to delete a buffer that is still queued on a
// source.
Voice::~Voice() {
    alDeleteSources(1, &source);
    alDeleteBuffers(BUFFER_COUNT, buffers.data());
}

void Voice::Update() {
    alSourcef(source, AL_GAIN, settings.gain);
    alSourcef(source, AL_PITCH, settings.pitch);
    // A stereo pair's speakers stand 30 degrees to each side.
    const float angle = glm::radians(30.0f * settings.pan);
    alSource3f(source, AL_POSITION, std::sin(angle), 0.0f, -std::cos(angle));

    // Read before recycling: a source that runs dry in between must not replay what is still queued on it.
    const bool playing = Query(source, AL_SOURCE_STATE) == AL_PLAYING;
    RecycleBuffers();
    // A higher pitch uses up chunks faster: 1.5 rounds up to 2 and allows four chunks, while 1 or
    // less allows two.
    const int chunks = CHUNKS_PER_UPDATE * static_cast<int>(std::ceil(std::max(settings.pitch, 1.0f)));
    for (int i = 0; i < chunks; ++i) {
        if (!QueueChunk()) break;
    }

    if (settings.paused && playing) alSourcePause(source);
    // This also restarts a source that ran dry, once new chunks are queued.
    if (!settings.paused && !playing && Query(source, AL_BUFFERS_QUEUED) > 0) alSourcePlay(source);
}

bool Voice::IsDrained() const {
    return Query(source, AL_BUFFERS_QUEUED) == 0;
}

void Voice::RecycleBuffers() {
    for (int played = Query(source, AL_BUFFERS_PROCESSED); played > 0; --played)
        alSourceUnqueueBuffers(source, 1, &freeBuffers.emplace_back());
}

bool Voice::QueueChunk() {
    if (freeBuffers.empty()) return false;

    static std::vector<float> chunk;
    // Whole frames times channels: 44100 Hz in stereo gives (11025 + 1) * 2 = 22052 values. The
    // vector is shared by all voices, which works because alBufferData copies the samples before
    // the next use.
    chunk.resize(static_cast<size_t>(clip->Frequency() / CHUNKS_PER_SECOND + 1) * clip->Channels());
    size_t filled = reader.Read(chunk);
    // The rest of the chunk is filled from the clip's start, so a repeat follows without a gap; a
    // very short clip may go round several times. An empty clip reads 0 and leaves the loop, which
    // would otherwise never end.
    while (settings.loop && filled < chunk.size()) {
        reader.Seek(0);
        const size_t read = reader.Read(std::span(chunk).subspan(filled));
        if (read == 0) break;
        filled += read;
        looped = true;
    }
    if (filled == 0) return false;

    const ALenum format = clip->Channels() == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32;
    alBufferData(freeBuffers.back(), format, chunk.data(), static_cast<ALsizei>(filled * sizeof(float)),
                 clip->Frequency());
    alSourceQueueBuffers(source, 1, &freeBuffers.back());
    freeBuffers.pop_back();
    return true;
}

}

#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipReader.h"

#include <vector>

namespace WendraGame {

struct VoiceSettings {
    float gain = 1.0f;
    float pitch = 1.0f;
    /// From -1, left, to 1, right.
    float pan = 0.0f;
    bool loop = false;
    bool paused = false;
};

/// Streams one clip to the device, a little ahead of what is heard. It must not outlive the device.
class Voice {
public:
    Voice(AudioClipPtr clip, int startSample);
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;
    ~Voice();

    /// Applies the settings and decodes more of the clip; called once a frame.
    void Update();
    /// The device has played everything it was given.
    bool IsDrained() const;
    /// A repeat of the clip has been handed to the device.
    bool HasLooped() const { return looped; }

    VoiceSettings settings;

private:
    void RecycleBuffers();
    bool QueueChunk();

    AudioClipPtr clip;
    ClipReader reader;
    unsigned source = 0;
    std::vector<unsigned> buffers;
    std::vector<unsigned> freeBuffers;
    bool looped = false;
};

}

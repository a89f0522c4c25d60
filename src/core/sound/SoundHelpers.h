#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace WendraGame {

class AudioSource;
class Renderer;

/// Lets a clip or a control play a sound only while something can be seen.
class PlaySoundIfVisible : public Component {
public:
    static void Describe(Description<PlaySoundIfVisible>& d);

    void PlayIfVisible();

    Ref<AudioSource> audioSrc;
    Ref<Renderer> visibleRenderer;
};

/// Follows the loudness of everything that is heard, for a figure that moves its mouth.
class AmplitudeMonitor : public Component {
public:
    /// The sum of the magnitudes of the latest 500 samples.
    float Amplitude = 0;
    /// With the previous and the present amplitude.
    Event<float, float> AmplitudeChangedListener;

private:
    void OnUpdate() override;
};

namespace AssembleAudioClip {

/// One clip of the parts in order, with silence between them, named "a-b-c" after them.
AudioClipPtr AssembleAudioClipFromParts(const std::vector<AudioClipPtr>& parts, float delayInSeconds);
/// Returns the parts' channel count; throws unless there are some and they agree in channels and frequency.
int CheckClipProperties(const std::vector<AudioClipPtr>& parts);

}

}

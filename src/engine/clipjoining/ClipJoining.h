#pragma once

#include "engine/audio/AudioClip.h"

#include <span>

namespace WendraGame::ClipJoining {

/// One new clip of the parts' samples in order, with `silenceSeconds` of silence between each part and the next,
/// rounded to whole frames so that the channels of a stereo clip stay in their places. The parts must be present and
/// agree in channel count and sample rate; otherwise an ArgumentException (NullReferenceException for a missing part)
/// says what is wrong. A part whose file can no longer be read is logged and left silent, keeping its length.
AudioClipPtr Join(std::span<const AudioClipPtr> parts, float silenceSeconds, std::string name);

/// The channel count of the parts, after the checks of Join.
int CheckParts(std::span<const AudioClipPtr> parts);

}

/*
 * Joins constant-valued clips and checks the result sample by sample, so that a part in the wrong
 * place or a gap of the wrong size shows at once. Pauses are given in seconds but inserted as
 * whole frames, between parts and not after the last. Further tests cover the refused inputs and
 * the playback of a joined clip over game time.
 */
#include "engine/clipjoining/ClipJoining.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Exceptions.h"
#include "support/Harness.h"

namespace WendraGame {
namespace {

/// A clip whose every sample is `value`, frame by frame; in stereo the right channel is the negative of the left.
AudioClipPtr Constant(std::string name, float value, int frames, int channels = 1, int frequency = 22050) {
    // Holds frames times channels values, interleaved.
    std::vector<float> samples;
    for (int frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel)
            samples.push_back(channel == 0 ? value : -value);
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, frequency);
}

TEST(ClipJoining, PutsThePartsInOrderWithWholeFramesOfSilenceBetween) {
    const std::vector<AudioClipPtr> parts = {Constant("a", 0.5f, 3, 2), Constant("b", 0.25f, 2, 2)};
    // 0.0001 s at 22050 Hz is 2.205 frames: two whole frames, four samples.
    const AudioClipPtr joined = ClipJoining::Join(parts, 0.0001f, "a-b");
    EXPECT_EQ(joined->name, "a-b");
    EXPECT_EQ(joined->Channels(), 2);
    EXPECT_EQ(joined->Frequency(), 22050);
    EXPECT_EQ(joined->SampleCount(), 3 + 2 + 2);
    // Three stereo frames, two silent ones and two more make 14 values. The negated right channel
    // would reveal a gap that split a frame and swapped the sides.
    const std::vector<float> expected = {0.5f, -0.5f, 0.5f, -0.5f, 0.5f,   -0.5f, 0,
                                         0,    0,     0,    0.25f, -0.25f, 0.25f, -0.25f};
    EXPECT_EQ(joined->ReadSamples(), expected);

    EXPECT_EQ(ClipJoining::Join(parts, 0, "x")->SampleCount(), 5) << "no pause, no gap";
    EXPECT_EQ(ClipJoining::Join(parts, -1, "x")->SampleCount(), 5) << "a negative pause is none";
    EXPECT_EQ(ClipJoining::Join(std::vector{parts[0]}, 1, "x")->SampleCount(), 3) << "one part has no gap";
    // At 2 Hz a pause of 0.25 s is half a frame, which rounds to even: none.
    EXPECT_EQ(
        ClipJoining::Join(std::vector{Constant("a", 1, 1, 1, 2), Constant("b", 1, 1, 1, 2)}, 0.25f, "x")->SampleCount(),
        2);
    // One second at 22050 Hz adds 22050 frames to the five of the parts.
    EXPECT_FLOAT_EQ(ClipJoining::Join(parts, 1, "x")->Length(), (5 + 22050) / 22050.0f);
}

TEST(ClipJoining, RefusesPartsThatCannotBeJoined) {
    // Each case breaks a single rule, so the message shows which check refused it. The null stands
    // second, so looking at the first part alone would miss it.
    const struct {
        std::vector<AudioClipPtr> parts;
        const char* message;
    } cases[] = {
        {{}, "No audio clips given!"},
        {{Constant("a", 1, 4), nullptr}, "Null audio clip given!"},
        {{Constant("a", 1, 4, 1), Constant("b", 1, 4, 2)},
         "All audio clip parts need to have the same number of channels (mono or stereo)!"},
        {{Constant("a", 1, 4, 1, 22050), Constant("b", 1, 4, 1, 44100)},
         "All audio clip parts need to have the same sample rate!"},
    };
    for (const auto& [parts, message] : cases) {
        try {
            ClipJoining::Join(parts, 0.1f, "x");
            // Reached when Join did not throw. It records a failure and lets the remaining cases
            // run.
            ADD_FAILURE() << "joined: " << message;
        } catch (const Exception& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

TEST(ClipJoining, AJoinedClipPlaysAndReportsItsPositionAndLength) {
    Harness harness;
    const AudioClipPtr joined =
        ClipJoining::Join(std::vector{Constant("a", 0.3f, 22050), Constant("b", 0.3f, 22050)}, 0.5f, "a-b");
    // One second, a gap of half a second and another second.
    EXPECT_FLOAT_EQ(joined->Length(), 2.5f);
    const Ref<AudioSource> source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(joined);
    source->Play();
    // 1.2 s lies inside the silent gap, which must still count as playing. The later 1.5 s bring
    // the total to 2.7, past the end at 2.5.
    harness.Run(1.2);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->PlaybackTime(), 1.2, 0.05);
    harness.Run(1.5);
    EXPECT_FALSE(source->IsPlaying());
}

}
}

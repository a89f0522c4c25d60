/*
 * Checks the speech queue, looping and independent sounds, scene music and the joining of clips,
 * using generated tones instead of sound files where it can. Queue tests hand Note listeners to
 * the engine, which append event, clip name and time to one string, so order and timing are
 * compared in a single step. Time moves only when the harness steps or runs, which is why a test
 * must advance it before it expects a sound to start.
 */
#include "core/run/Game.h"
#include "core/sound/MusicEngine.h"
#include "core/sound/SoundEngine.h"
#include "core/sound/SoundHelpers.h"
#include "engine/base/Exceptions.h"
#include "engine/routine/Time.h"
#include "startup/TolvaniInitializer.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace WendraGame {
namespace {

AudioClipPtr Tone(std::string name, double seconds, int channels = 1) {
    constexpr int RATE = 22050;
    // The frame count is truncated before it is multiplied by the channels, so the clip holds
    // whole frames. The samples are a constant 0.5, so a zero found later can only be added
    // silence.
    return std::make_shared<AudioClip>(std::move(name), std::vector(size_t(seconds * RATE) * channels, 0.5f), channels,
                                       RATE);
}

class SoundEngines : public testing::Test {
protected:
    SoundEngines() {
        TolvaniInitializer::Initialize();
        harness.Step();
        sound = SoundEngine::Instance();
    }

    // The listener holds a pointer to the fixture and must not be called after it is gone. Times
    // are rounded to a tenth, so 3.75 s reads as 3.8.
    SoundListener Note(std::string what) {
        return [this, what](const QueuedSound& entry) {
            heard += fmt::format("{} {} at {:.1f}; ", what, entry.clip ? entry.clip->name : "nothing", Time::realTime);
        };
    }

    // Members are destroyed in reverse order, so the reference to the engine goes before the
    // harness does.
    Harness harness;
    Ref<SoundEngine> sound;
    std::string heard;
};

TEST_F(SoundEngines, SpeechPlaysInOrderWithItsWaitsAndHoldsDuringAPause) {
    // After the 0.5 s wait "a" plays for 0.5 s, is held for the 2 s pause and ends at 3.5. With
    // 0.25 s between sounds, "b" starts at 3.75 and ends at 4.75. The played listener is called
    // once for the pair, after "b".
    sound->QueueSounds({Tone("a", 1), Tone("b", 1)}, {.playedListener = Note("played"),
                                                      .startedListener = Note("started"),
                                                      .waitSecondsBeforePlaying = 0.5,
                                                      .waitBetweenSounds = 0.25});
    // A clip that can't be loaded is reported as played at once, before the sounds queued ahead of
    // it, so its caller isn't left waiting.
    sound->QueueSound(BaseSoundEngine::LoadClip("sound/absent"), {.playedListener = Note("played")});
    harness.Run(1);
    Game::SetPaused(true, PauseCause::manual);
    harness.Run(2);
    Game::SetPaused(false, PauseCause::manual);
    harness.Run(3);
    EXPECT_EQ(heard, "played nothing at 0.0; started a at 0.5; started b at 3.8; played b at 4.8; ");
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(SoundEngines, AClipNobodyWaitsForIsQueuedTwiceAtMost) {
    for (int i = 0; i < 3; ++i)
        sound->QueueSound(Tone("a", 1));
    EXPECT_EQ(sound->GetQueueLength(), 2);
    // The third plain request was dropped, but one with a played listener is queued beyond the
    // limit, since its caller expects an answer.
    sound->QueueSound(Tone("a", 1), {.playedListener = [] {}});
    EXPECT_EQ(sound->GetQueueLength(), 3);
}

TEST_F(SoundEngines, StoppingSparesIndependentSoundsAndForgetsAPendingSkip) {
    const PlayingSound spared = sound->PlayIndependent(Tone("bell", 5));
    const PlayingSound stopped = sound->PlayLoop(Tone("hum", 1));
    // Its listener still hears of it when StopAllSounds drops it from the queue.
    sound->QueueSound(Tone("old", 1), {.playedListener = Note("dropped")});
    sound->SkipCurrent();
    sound->StopAllSounds();
    EXPECT_TRUE(spared.isPlaying());
    EXPECT_FALSE(stopped.isPlaying());

    // A skip left over from before the stop would hit this sound instead of "old".
    sound->QueueSound(Tone("new", 1), {.startedListener = Note("started")});
    harness.Step();
    EXPECT_EQ(heard, "dropped old at 0.0; started new at 0.0; ");
}

TEST_F(SoundEngines, MusicThatTwoScenesShareResumesAndFadesIn) {
    // Loads the scene afresh, raises the start event by hand and returns the channel of the new
    // scene's music.
    const auto enterScene = [&] {
        harness.StartSceneText("- MusicSet: {music: [music/meadow], volume: 0.8}");
        Game::Instance()->SceneStartedEvent.Raise("Test");
        return MusicEngine::FindMusic()->channel;
    };
    const Ref<AudioSource> first = enterScene();
    EXPECT_EQ(first->volume, 0.8f);
    harness.Run(3);

    // The new channel takes over at the old position, about 3 s in, but begins silent and reaches
    // 0.8 within 1.1 s. The first scene's source is gone by then, so its reference tests false.
    const Ref<AudioSource> second = enterScene();
    EXPECT_NEAR(second->PlaybackTime(), 3, 0.05);
    EXPECT_EQ(second->volume, 0);
    harness.Run(1.1);
    EXPECT_EQ(second->volume, 0.8f);
    EXPECT_FALSE(first);
}

TEST(JoinedClips, HaveWholeFramesOfSilenceBetweenParts) {
    using AssembleAudioClip::AssembleAudioClipFromParts;
    const AudioClipPtr joined = AssembleAudioClipFromParts({Tone("a", 1, 2), Tone("b", 1, 2)}, 0.05f);
    EXPECT_EQ(joined->name, "a-b");
    // 0.05 s at 22050 Hz is 1102.5 frames, cut to 1102; two channels make 2204 zeroes. Half a
    // frame would swap the channels of the second part.
    EXPECT_EQ(std::ranges::count(joined->ReadSamples(), 0.0f), 2 * 1102);
    EXPECT_THROW(AssembleAudioClipFromParts({Tone("a", 1, 1), Tone("b", 1, 2)}, 0), ArgumentException);
}

}
}

/*
 * Plays short tones through an audio source and judges the rendered samples by peak level and
 * pitch, not by listening. Most tests open the loopback output, where the fixture itself
 * alternates one game step with one rendered block, so game time and sound time advance together.
 * StartTone gives the reference level that later measurements are divided by. The clips come from
 * memory, from a WAV file written on the spot or from shipped resources. The last tests open the
 * speaker output instead, with the driver chosen through the environment.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipReader.h"
#include "engine/base/Exceptions.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "support/Harness.h"

#include <fstream>

namespace WendraGame {
namespace {

constexpr int RATE = 44100;
// 44100 / 60 is 735 with no remainder, so counting whole blocks loses no time against the frames.
constexpr int SAMPLES_PER_FRAME = RATE / 60;

// Samples are mono with a peak of 0.5, which is why unattenuated levels are tested against 0.2 and
// 0.5.
std::vector<float> Sine(float hertz, float seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * RATE));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * hertz * static_cast<double>(i) / RATE));
    return samples;
}

AudioClipPtr Tone(float seconds) {
    return std::make_shared<AudioClip>("tone", Sine(600, seconds), 1, RATE);
}

// Writes mono 16-bit PCM. The path is the same on each call, so a second call replaces the earlier
// file. HOME must be set.
std::filesystem::path WriteWav(const std::vector<float>& samples) {
    const std::filesystem::path path = std::filesystem::path(std::getenv("HOME")) / "tone.wav";
    std::ofstream file(path, std::ios::binary);
    // Each argument is written with the size of its own type, so the int and int16_t types at the
    // calls decide the header's field widths.
    const auto put = [&](auto... values) { (file.write(reinterpret_cast<const char*>(&values), sizeof values), ...); };
    const auto bytes = static_cast<int32_t>(samples.size() * 2);
    file << "RIFF";
    // The RIFF size leaves out its own eight bytes: 4 for WAVE, 24 for the format chunk and 8 for
    // the data chunk's header make 36.
    put(36 + bytes);
    file << "WAVEfmt ";
    put(16, int16_t(1), int16_t(1), RATE, RATE * 2, int16_t(2), int16_t(16));
    file << "data";
    put(bytes);
    for (const float sample : samples)
        put(static_cast<int16_t>(sample * 32767));
    return path;
}

struct Heard {
    float left = 0;
    float right = 0;
    float hertz = 0;
};

class AudioTest : public testing::Test {
protected:
    /// Runs frames as the speakers would hear them, and measures the last one.
    Heard Listen(int frames = 6) {
        std::vector<float> stereo(2 * SAMPLES_PER_FRAME);
        for (int i = 0; i < frames; ++i) {
            harness.Step();
            Audio::Render(stereo);
        }
        Heard heard;
        // Samples interleave left and right, hence the stride of two. Starting at the second pair
        // gives the crossing test a predecessor.
        for (size_t i = 2; i < stereo.size(); i += 2) {
            heard.left = std::max(heard.left, stereo[i]);
            heard.right = std::max(heard.right, stereo[i + 1]);
            // One upward crossing within a sixtieth of a second stands for 60 Hz. A 600 Hz tone
            // makes about ten, and a tolerance of 60 allows one crossing more or less.
            if (stereo[i - 2] < 0 && stereo[i] >= 0) heard.hertz += 60;
        }
        return heard;
    }

    /// Plays a long tone on the loopback output and returns its level.
    float StartTone() {
        Audio::Open(Audio::Output::Loopback);
        source->SetClip(Tone(10));
        source->Play();
        return Listen().left;
    }

    // Declared before the source, because members are built in this order and the scene object
    // needs a running harness.
    Harness harness;
    Ref<AudioSource> source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
};

TEST_F(AudioTest, VolumeAndMixerGainScaleTheSamples) {
    AudioMixer* mixer = AudioMixer::Load("DefaultAudioMixer");
    source->output = mixer->FindGroup("Effects");
    const float full = StartTone();
    ASSERT_GT(full, 0.2f);

    source->volume = 0.5f;
    EXPECT_NEAR(Listen().left / full, 0.5f, 0.01f);
    // Gains are in decibels: -6 dB is a factor of about 0.501. Volume 0.5 times two such gains
    // gives about 0.125, and the music gain must not touch the Effects group.
    mixer->SetFloat("effectsGain", -6);
    mixer->SetFloat("masterGain", -6);
    mixer->SetFloat("musicGain", -80);
    EXPECT_NEAR(Listen().left / full, 0.125f, 0.005f);

    std::array<float, 500> latest{};
    Audio::GetOutputData(latest);
    EXPECT_NEAR(std::ranges::max(latest) / full, 0.125f, 0.005f);
}

TEST_F(AudioTest, SourceAndMixerPitchMultiply) {
    source->output = AudioMixer::Load("RobotMixer")->FindGroup("Master");
    StartTone();
    EXPECT_NEAR(Listen().hertz, 600, 60);
    source->pitch = 2;
    EXPECT_NEAR(Listen().hertz, 1200, 60);
    source->output.mixer->SetFloat("robotPitch", 1.5f);
    const float before = source->PlaybackTime();
    // Source pitch 2 times mixer pitch 1.5 is 3, so 600 Hz is heard as 1800. Six frames last 0.1
    // s, in which the playback position moves 0.3 s through the clip.
    EXPECT_NEAR(Listen(6).hertz, 1800, 60);
    EXPECT_NEAR(source->PlaybackTime() - before, 0.3f, 0.001f);
}

TEST_F(AudioTest, ASnapshotBlendFadesOverItsTime) {
    AudioMixer* mixer = AudioMixer::Load("TrialAudioMixer");
    source->output = mixer->FindGroup("Master");
    const float full = StartTone();

    mixer->FindSnapshot("Silent").TransitionTo(1);
    // Thirty frames are half of the one-second blend, so half the level is left. The next 34 pass
    // the end at frame 60.
    EXPECT_NEAR(Listen(30).left / full, 0.5f, 0.04f);
    EXPECT_NEAR(Listen(34).left, 0, 0.0001f);
    // A blend time of 0 takes effect at once, and the silent snapshot adds nothing, so the Default
    // weight of 0.25 is the level.
    mixer->TransitionToSnapshots({mixer->FindSnapshot("Default"), mixer->FindSnapshot("Silent")}, {0.25f, 0.75f}, 0);
    EXPECT_NEAR(Listen().left / full, 0.25f, 0.01f);
}

TEST_F(AudioTest, PausingSilencesAndHoldsThePosition) {
    const float full = StartTone();
    const int position = source->SamplePosition();
    source->Pause();
    EXPECT_NEAR(Listen().left, 0, 0.0001f);
    source->Resume();
    // Set before another frame is rendered, so the resumed source cannot move on and the position
    // can be compared exactly.
    Audio::paused = true;
    EXPECT_NEAR(Listen().left, 0, 0.0001f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->SamplePosition(), position);
    Audio::paused = false;
    EXPECT_NEAR(Listen().left, full, 0.01f);
}

TEST_F(AudioTest, APositionalSourceFadesWithDistanceAndComesFromItsSide) {
    const float full = StartTone();
    source->spatialBlend = 1;
    source->rolloff = AudioRolloff::Linear;
    source->minDistance = 0;
    source->maxDistance = 30;
    // Halfway between the distances 0 and 30, linear rolloff leaves half the level.
    source->transform->SetPosition({0, 0, 15});
    EXPECT_NEAR(Listen().left / full, 0.5f, 0.01f);
    // The distance is still 15, so a difference between the channels comes from direction alone.
    source->transform->SetPosition({15, 0, 0});
    const Heard heard = Listen();
    EXPECT_GT(heard.right, heard.left * 1.5f);
}

TEST_F(AudioTest, AFileIsStreamedToItsEndAndLoopsOnRequest) {
    Audio::Open(Audio::Output::Loopback);
    const auto clip = std::make_shared<AudioClip>("long", WriteWav(Sine(600, 5)));
    EXPECT_FLOAT_EQ(clip->Length(), 5);
    EXPECT_NEAR(std::ranges::max(clip->ReadSamples()), 0.5f, 0.001f);

    source->SetClip(clip);
    source->loop = true;
    source->Play();
    // Seven seconds through a five-second clip end two seconds into the second round.
    for (int second = 0; second < 7; ++second)
        EXPECT_GT(Listen(60).left, 0.2f) << second;
    source->loop = false;
    // Three seconds, or 180 frames, remain. Frame 170 must still sound and frame 190 must be
    // silent.
    EXPECT_GT(Listen(170).left, 0.2f);
    EXPECT_NEAR(Listen(20).left, 0, 0.0001f);
    EXPECT_FALSE(source->IsPlaying());
    // The missing file is reported by the constructor, before anything is read or played.
    EXPECT_THROW(AudioClip("none", std::filesystem::path("/nowhere.wav")), IOException);
}

TEST_F(AudioTest, AClipOpenedAgainKnowsItsFileAsItIsNow) {
    const std::filesystem::path path = WriteWav(Sine(600, 2));
    EXPECT_FLOAT_EQ(AudioClip("first", path).Length(), 2);
    EXPECT_FLOAT_EQ(AudioClip("again", path).Length(), 2);
    // The path stays the same while its content changes, so a length remembered for the path alone
    // would still say 2.
    WriteWav(Sine(600, 3));
    const AudioClip rewritten("rewritten", path);
    EXPECT_FLOAT_EQ(rewritten.Length(), 3);
    EXPECT_EQ(rewritten.ReadSamples().size(), static_cast<size_t>(3 * RATE));
    std::filesystem::remove(path);
    EXPECT_THROW(AudioClip("gone", path), IOException);
}

TEST_F(AudioTest, AShippedOggClipKnowsAsManySamplesAsItsDecoderGives) {
    for (const std::string_view name : {"sound/effects/fanfare", "games/balloon/chirp1"}) {
        const AudioClipPtr clip = Resources::Load<AudioClip>(name);
        ASSERT_TRUE(clip) << name;
        // With one channel, samples and frames are the same number, so the decoded total can be
        // compared with SampleCount directly.
        EXPECT_EQ(clip->Channels(), 1) << name;
        std::vector<float> piece(4096);
        size_t decoded = 0;
        ClipReader reader(*clip);
        while (const size_t count = reader.Read(piece))
            decoded += count;
        EXPECT_EQ(decoded, static_cast<size_t>(clip->SampleCount())) << name;
        EXPECT_GT(clip->Length(), 0.1f) << name;
    }

    const std::filesystem::path damaged = std::filesystem::path(std::getenv("HOME")) / "damaged.ogg";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the clip opens them. The right first four letters alone must not be enough.
    std::ofstream(damaged, std::ios::binary) << "OggS" << std::string(200, '\x01');
    EXPECT_THROW(AudioClip("damaged", damaged), IOException);
    std::filesystem::remove(damaged);
}

TEST_F(AudioTest, ASceneFileStartsAShippedSoundThroughItsMixer) {
    Audio::Open(Audio::Output::Loopback);
    // The output is opened first, since playOnEnable starts the sound together with the scene.
    harness.StartSceneText("- {name: Horn, AudioSource: {clip: sound/effects/fanfare, playOnEnable: true, output: "
                           "DefaultAudioMixer/Music}}");
    source = harness.Find("Horn")->GetComponent<AudioSource>();
    EXPECT_EQ(source->output, AudioMixer::Load("DefaultAudioMixer")->FindGroup("Music"));
    EXPECT_GT(Listen().left, 0.01f);
    harness.Run(source->Clip()->Length());
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, TimingIsTheSameWithAndWithoutADevice) {
    // Sounds must run their full length even while game time stands still.
    Time::timeScale = 0;
    const auto script = [this] {
        std::vector<int> lengths;
        const auto measure = [&] {
            int frames = 0;
            // The limit of 1000 frames ends the loop if a sound fails to stop.
            for (; source->IsPlaying() && frames < 1000; ++frames)
                Audio::IsOpen() ? static_cast<void>(Listen(1)) : harness.Step();
            lengths.push_back(frames);
        };
        source->SetClip(Tone(0.5f));
        source->Play();
        measure();
        source->PlayDelayed(0.25f);
        measure();
        source->SetSamplePosition(RATE / 4);
        source->Play();
        measure();
        source->PlayOneShot(Tone(1));
        source->PlayOneShot(Tone(0.1f));
        measure();
        return lengths;
    };
    // At 60 frames a second: 0.5 s is 30; a delay of 0.25 s adds 15; starting a quarter second in
    // leaves 15; of two overlapping one-shots the longer, 1 s, decides.
    EXPECT_THAT(script(), testing::ElementsAre(30, 45, 15, 60));
    Audio::Open(Audio::Output::Loopback);
    EXPECT_THAT(script(), testing::ElementsAre(30, 45, 15, 60));
}

TEST_F(AudioTest, ADestroyedSourceFallsSilent) {
    StartTone();
    // The tone lasts ten seconds and has played for a tenth of one, so the silence cannot come
    // from its end.
    Destroy(source->sceneObject);
    EXPECT_NEAR(Listen().left, 0, 0.0001f);
}

TEST_F(AudioTest, AMissingDeviceIsOneWarning) {
    // Must be set before Open, as SDL reads the driver name when its audio starts. Without a
    // device the sound still counts as playing for its 0.2 s.
    setenv("SDL_AUDIODRIVER", "absent", 1);
    Audio::Open(Audio::Output::Speakers);
    source->PlayOneShot(Tone(0.2f));
    EXPECT_TRUE(source->IsPlaying());
    harness.Run(0.3);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(harness.CountLogged("No sound device"), 1);
}

TEST_F(AudioTest, SpeakersPullTheMixByThemselves) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::Open(Audio::Output::Speakers);
    source->PlayOneShot(Tone(10));
    // Nothing here calls Render: SDL's dummy driver has to request the samples from its own side,
    // so the test waits until they show up.
    EXPECT_TRUE(harness.AwaitThreads([] {
        std::array<float, 500> latest{};
        Audio::GetOutputData(latest);
        return std::ranges::max(latest) > 0.2f;
    }));
}

}
}

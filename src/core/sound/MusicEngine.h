#pragma once

#include "engine/audio/AudioSource.h"

namespace WendraGame {

/// A scene's music: one of its clips plays in a loop, from where that clip was last left.
class MusicSet : public Component {
public:
    static void Describe(Description<MusicSet>& d);

    /// In samples; remembered for the run, by the clip's name.
    static int GetMusicProgress(const std::string& clipid);
    static void SetMusicProgress(const std::string& clipid, int position);

    void StartPlaying();
    void StopPlaying();

    std::vector<AudioClipPtr> music;
    float volume = 1;
    /// The source that the engine last gave this set.
    Ref<AudioSource> channel;
};

/// Plays the music of each scene on sources that outlast the scene, so that it can fade out across the change.
class MusicEngine : public Component {
public:
    static void Describe(Description<MusicEngine>& d);

    /// Created on first use, unless the game has exited.
    static Ref<MusicEngine> Instance();
    static void CreateInstance();

    /// On real time. With `stopWhenComplete` the source is destroyed at the end.
    static Routine FadeRoutine(Ref<AudioSource> channel, float time, float targetVolume, bool stopWhenComplete);

    /// Takes the music volume from the settings file.
    void LoadMusicVolume();
    /// Starts the music of the loaded scene.
    void SceneChanged();
    static Ref<MusicSet> FindMusic();
    void StopCurrentMusic();
    /// Starts or stops the music after its volume has left or reached 0.
    void MusicToggled();
    void PauseMusic(bool value);

    AudioMixerGroup audioMixer;

private:
    void OnStart() override;

    static inline Ref<MusicEngine> instance;

    Ref<MusicSet> currentMusic;
    Ref<AudioSource> activeMusic;
};

}

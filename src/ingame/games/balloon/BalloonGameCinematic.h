#pragma once

#include "engine/audio/AudioClip.h"
#include "ingame/games/balloon/BirdScript.h"
#include "ingame/level/Cinematic.h"

#include <array>

namespace WendraGame {

class AudioSource;
class CameraFollow2D;

namespace balloongame {

class BalloonGame;

/// The balloon game's scripted scenes. In the opening the camera comes close to the bird, which flies in and cries
/// out, and then draws back to the game. In the plain ending the figure drops to the ground and dances while the bird
/// flies to its side; when balloons are left, the bird first calls a flock that pops them one after another. The
/// music of the opening plays on the object's own audio source, which fades out when an ending starts.
class BalloonGameCinematic : public Cinematic {
public:
    static void Describe(Description<BalloonGameCinematic>& d);

    /// The listener is called once, at the opening's end or at a skip.
    void ShowStartCinematic(CinematicEnded listener);
    /// Runs any routine as an ending.
    void StartCinematic(Routine routine, CinematicEnded listener);
    Routine LevelStartCinematic();
    Routine LevelEndCinematic();
    /// The listener hears of every balloon that a bird of the flock reaches.
    Routine LevelEndCinematicWithBirdFlock(BirdScript::DashListener listener);
    /// Ends the opening at once, with the camera on the whole game.
    void SkipCinematic();
    void CreateCinematicSkipButton();
    void EnableWalls(bool value);
    Routine MusicFadeOut(float duration);
    Routine AudioFadeOut(Ref<SceneObject> object, float duration);

    bool Playing() const { return startCinematicPlaying || endCinematicPlaying; }
    bool StartCinematicPlaying() const { return startCinematicPlaying; }
    bool EndCinematicPlaying() const { return endCinematicPlaying; }
    Ref<CameraFollow2D> CameraFollower();
    Vec3 CameraOffset();
    void SetCameraOffset(Vec3 value);
    /// Those that the flock ending made.
    const std::vector<Ref<BirdScript>>& FlockBirds() const { return flock; }

    /// Of the bird's flight, its cry, and the camera's retreat.
    std::array<float, 3> startCinematicTimes{1, 1, 1};
    float endSoundFadingTime = 2;
    /// Over which the flock's dashes are spread.
    float birdFlockDuration = 3;

private:
    void OnCreate() override;
    void OnUpdate() override;
    /// The camera's retreat from the bird to the whole game.
    void DrawBack(float cameraZ, float seconds);
    /// The bird and the game take over from the opening.
    void HandOver();
    void ExitCinematic();
    /// Off its hanger, into its landing pose.
    void LetTheFigureDrop();
    void Cheer();
    /// A bird from the top of the view for each balloon left, each dashing at its own.
    std::vector<Ref<BirdScript>> SendTheFlock(BirdScript::DashListener listener);
    void SetBubbleShown(bool shown);
    Ref<AudioSource> Music() const;

    AudioClipPtr scream, endCheer;
    Ref<BirdScript> birdTemplate;
    Ref<SceneObject> skipButton;

    bool startCinematicPlaying = false;
    bool endCinematicPlaying = false;
    bool soundFaded = false;
    bool cardPanelWasActive = false;
    float musicVolume = 1;
    double endCinematicStarted = 0;
    Ref<BalloonGame> balloonGame;
    Ref<CameraFollow2D> _cameraFollower;
    std::vector<Ref<BirdScript>> flock;
};

}

}

#pragma once

#include "engine/audio/AudioClip.h"
#include "ingame/games/balloon/BirdScript.h"
#include "ingame/level/Cinematic.h"

namespace WendraGame {

namespace balloongame {

class BalloonGame;

/// The opening close-up of the bird, and the endings in which the figure comes down.
class BalloonGameCinematic : public Cinematic {
public:
    static void Describe(Description<BalloonGameCinematic>& d);

    /// The listener is called once, at the end or at a skip.
    void ShowStartCinematic(CinematicEnded listener);
    void SkipCinematic();
    /// The bird calls its friends, who pop every balloon that is left; the listener hears of each pop.
    Routine LevelEndCinematicWithBirdFlock(BirdScript::DashListener listener);
    /// The figure lands and dances.
    Routine LevelEndCinematic();

private:
    void OnCreate() override;
    Routine LevelStartCinematic();
    void ExitCinematic();

    /// Of the bird's flight, its cry, and the camera's retreat.
    std::array<float, 3> startCinematicTimes{1, 1, 1};
    float birdFlockDuration = 3;
    AudioClipPtr scream, endCheer;
    Ref<BirdScript> birdTemplate;
    Ref<SceneObject> skipButton;

    Ref<BalloonGame> balloonGame;
    RoutineHandle opening;
};

}

}

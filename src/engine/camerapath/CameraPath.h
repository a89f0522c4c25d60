#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

#include <vector>

namespace WendraGame {

/// Flies its object, usually a camera, through a row of points and turns it through a row of angles, both spread
/// evenly over `duration` seconds of game time. The way runs smoothly through every point. It plays once or in a
/// loop, forwards or backwards, and may be paused and resumed where it stood; `onFinished` is raised each time a
/// play that does not loop reaches its end.
class CameraPath : public Component {
public:
    static void Describe(Description<CameraPath>& d);

    /// From the start, or from the end when reversed.
    void Play();
    /// Holds the object where it is; Resume goes on from there.
    void Pause() { playing = false; }
    void Resume() { playing = !positions.empty(); }
    /// Back to the start, still.
    void Stop();
    bool IsPlaying() const { return playing; }
    /// Where the object is at `time` seconds into the path, and how it is turned.
    Vec3 PositionAt(float time) const;
    Quat RotationAt(float time) const;

    /// Local positions, and local Euler angles: as many as the positions, or none to leave the turn alone.
    std::vector<Vec3> positions;
    std::vector<Vec3> rotations;
    float duration = 1;
    bool loop = false;
    bool reverse = false;
    bool playOnEnable = false;
    bool unscaledTime = false;
    /// Seconds into the path.
    float time = 0;
    Event<> onFinished;

private:
    void OnEnable() override;
    void OnUpdate() override;
    void Apply();

    bool playing = false;
};

}

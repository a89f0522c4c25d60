#pragma once

#include <cstdint>

/// The engine's clocks, in seconds. They move once a frame, so a test can drive them; only the frame writes them,
/// except for the settings at the end.
namespace WendraGame::Time {

/// Game time: real time multiplied by the time scale.
inline double time = 0;
/// Game time since the last frame; inside a fixed step, the step's length.
inline float deltaTime = 0;
/// Real time since start-up.
inline double realTime = 0;
inline float unscaledDeltaTime = 0;
/// Game time since the last scene that was loaded alone.
inline double timeSinceSceneLoad = 0;
inline int64_t frameCount = 0;

/// Takes effect from the next frame.
inline float timeScale = 1;
inline float fixedDeltaTime = 0.02f;
/// A longer frame moves game time as if it had taken this long.
inline float maximumDeltaTime = 1.0f / 3;

}

#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class GameModule;

/// Pauses play after a stretch without input, and shows a pause screen until the next touch or key.
class AutoPauseHandler : public Component {
public:
    static void CreateInstance();

private:
    void OnStart() override;
    void OnUpdate() override;
    void WatchNewScene();

    float elapsedIdleTime = 0;
    Ref<SceneObject> pauseCanvas;
    Ref<GameModule> module;
};

}

#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Light;

/// Sees to it at start that one light, and only one, reaches the meshes on the UI layer.
class UILight : public Component {
private:
    void OnStart() override;
    void OnDestroy() override { uiLight = nullptr; }

    static inline Ref<Light> uiLight;
};

/// A party light: it drifts between colours, throbs and spins.
class LightUpdater : public Component {
public:
    static void Describe(Description<LightUpdater>& d);

    std::vector<Color> colors{Color::RED, Color::GREEN, Color::BLUE};
    float colorChangeTime = 0.5f;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void ChooseNextColor();

    Ref<Light> light;
    Color prevColor;
    Color nextColor;
    float timer = 0;
};

}

#pragma once

#include "engine/scene/Component.h"

#include <memory>

namespace WendraGame {

class MeshRenderer;
struct ScriptableCurve;

/// Makes a character blink now and then through a blend shape.
class BlendShapeEyeBlinker : public Component {
public:
    static void Describe(Description<BlendShapeEyeBlinker>& d);

    void OpenEyes(float seconds) { Hold(0, seconds); }
    void CloseEyes(float seconds) { Hold(100, seconds); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    void Hold(float weight, float seconds);
    float AdvanceBlink();
    void ShowWeight(float weight) const;

    int blendShapeIndex = 0;
    std::vector<Ref<MeshRenderer>> skins;
    float blinkIntervalMin = 0.5f;
    float blinkIntervalMax = 3;
    float blinkDuration = 0.25f;
    /// How far the eyes are closed over one blink.
    std::shared_ptr<ScriptableCurve> blinkCurve;
    float timer = 0;
    bool isBlinking = false;
    float holdTimer = 0;
    float holdValue = 0;
};

}

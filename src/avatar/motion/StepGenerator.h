#pragma once

#include "engine/base/Color.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

class SpriteRenderer;
struct Sprite;

/// Leaves a fading footprint at each step of a walking clip. On a player's avatar it moves itself to the model, where
/// the clips' events arrive.
class StepGenerator : public Component {
public:
    static void Describe(Description<StepGenerator>& d);

    void FootStep(int stepId);
    /// Takes over the other's footprints and their look, but not how fast they fade.
    void Apply(const StepGenerator& other);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Ref<SpriteRenderer> TakeFootprint();

    std::vector<Ref<SpriteRenderer>> stepPool;
    Ref<SceneObject> stepPoolObject;
    Vec2 stepScale{1};
    std::shared_ptr<Sprite> stepSprite;
    Color stepInitialColor = Color::BLACK;
    /// One for each step identifier.
    std::vector<Vec3> stepOffsets;
    /// Alpha per second.
    float fadingSpeed = 0.1f;
};

}

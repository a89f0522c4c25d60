#pragma once

#include "engine/scene/Transform.h"
#include "ingame/items/objects/TrialObject.h"

namespace WendraGame {

class Joint2D;
class LineRenderer;

namespace balloongame {

/// The look of one balloon: its colour, its size, and the knot and string that lead to the child's hand.
class Balloon : public Component {
public:
    static void Describe(Description<Balloon>& d);

    float Scale() const { return transform->LocalScale().x; }
    void SetScale(float value) { transform->SetUniformScale(value); }
    void ChangeColors(Color color);
    /// Shows the colour for a while, and then its own again.
    Routine Flash(Color color, float seconds);
    /// A brief squeeze, when the bird bumps into it.
    Routine BalloonDownScaling();
    void Inflate(float from, float to, float seconds);

    Color OriginalColor;
    /// Where the string ends.
    Ref<Transform> ropePosition;

private:
    void OnCreate() override;
    void OnLateUpdate() override;

    std::vector<Color> colors;
    std::vector<Ref<SpriteRenderer>> tinted;
    Ref<Transform> stub;
    Ref<LineRenderer> line;
    float stubDistance = 0;
};

/// A balloon stays in the air between trials: a reset only takes its answer away.
class BalloonTrialObject : public TrialObject {
public:
    void ResetTrialObject() override;
};

/// Ties the balloons to its own body.
class CharacterHangerHinge : public Component {
public:
    void AttachBalloon(Ref<SceneObject> balloon);
    void RemoveBalloon(Ref<SceneObject> balloon);

private:
    std::vector<Ref<Joint2D>> joints;
};

}

}

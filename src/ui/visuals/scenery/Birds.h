#pragma once

#include "engine/scene/Transform.h"

namespace WendraGame {

/// One of a flock. It flies in its parent's xy plane.
class Bird : public Component {
public:
    static constexpr float MAX_ACCELERATION = 0.033f;
    /// Units a second: a flock drawn to a point circles it at about 0.1, which on a screen of two units' height is as
    /// fast as calm motion goes; slower, the birds glide and the screen shows them a few times a second.
    static constexpr float MAX_SPEED = 0.04f;

    Vec2 Position() const { return transform->LocalPosition(); }
    void SetPosition(Vec2 position) { transform->SetLocalPosition({position, 0}); }
    void Move(float seconds);

    Vec2 acceleration{0};
    Vec2 speed{0};

private:
    void OnCreate() override;
};

/// A few birds that are drawn to each other and to a point that wanders around an area.
class Birds : public Component {
public:
    static void Describe(Description<Birds>& d);

    Ref<SceneObject> birdPrefab;
    int birdCount = 3;
    /// In the object's own space.
    Rect birdArea{-1, -1, 1, -0.7f};

private:
    void OnStart() override;
    void OnFixedUpdate() override;
    Vec2 Goal() const;

    std::vector<Ref<Bird>> birds;
};

}

// Components that slide a texture over a mesh. Speeds are in texture widths and heights a second.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Mesh;
class Renderer;

/// Moves the texture coordinates of its object's own copy of the mesh.
class MovingWater : public Component {
public:
    static void Describe(Description<MovingWater>& d);

    Vec2 waterSpeed{1, 0};

private:
    void OnCreate() override;
    void OnUpdate() override;

    std::shared_ptr<Mesh> mesh;
};

/// Moves the texture offset of a renderer's own material.
class ScrollingOffset : public Component {
public:
    static void Describe(Description<ScrollingOffset>& d);

    /// The one on the same object unless another is named.
    Ref<Renderer> meshRenderer;
    Vec2 speed{-0.025f, 0};

private:
    void OnCreate() override;
    void OnUpdate() override;
};

/// Slides its object's texture up by its whole height, once for each request.
class ScriptBGBlocks : public Component {
public:
    static void Describe(Description<ScriptBGBlocks>& d);

    void MoveTextureUp(float time);

private:
    void OnUpdate() override;

    double movementStarted = 0;
    float movementDuration = 1;
    bool moved = false;
};

/// Marks the object that holds a shore.
class ShoreLineGenerator : public Component {};

}

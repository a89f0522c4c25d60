#pragma once

#include "engine/scene/Transform.h"

#include <array>

namespace WendraGame {

class Material;
class SpriteRenderer;

/// Zooms the sprite on its object and blacks out everything around it. When created, it puts the object into a
/// wrapper together with the four borders; move that to move them all.
class ZoomFill : public Component {
public:
    static void Describe(Description<ZoomFill>& d);

    Ref<SceneObject> Wrapper() const { return wrapper; }
    bool HasWrapper() const { return static_cast<bool>(wrapper); }
    /// Whether its opaque black borders cover all of `area`, a rectangle of world x and y, that lies outside the
    /// sprite's own square; false unless they are shown, unturned.
    bool CoversAround(const Rect& area) const;

    /// Takes effect in the next frame.
    float zoom = 1;
    Vec3 scaleMul{1};
    /// For the borders.
    std::shared_ptr<Material> materialOverride;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override { ShowBorders(false); }
    Ref<SpriteRenderer> CreateSprite(std::string name, Vec2 pivot);
    void ApplyZoom();
    void ShowBorders(bool shown);

    Ref<SpriteRenderer> target;
    Ref<SceneObject> wrapper;
    std::array<Ref<SpriteRenderer>, 4> borders;
    float updatedZoom = 0;
};

}

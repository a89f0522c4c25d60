#pragma once

#include "engine/base/Color.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {
class Material;
class Mesh;
class MeshRenderer;
}

namespace WendraGame::templegame {

class TempleTrialObject;

/// One stone tile of the temple floor. A usable tile rests at its own height; an unusable one sinks three or four
/// units below it, and is no longer drawn once it is deep enough to be out of sight.
class TempleTile : public Component {
public:
    static constexpr float HIDE_MESH_BELOW_Y = -4.1f;

    static void Describe(Description<TempleTile>& d);

    bool Usable() const { return usable; }
    /// Also sets where the tile moves to.
    void SetUsable(bool value);
    float TargetY() const { return targetY; }
    void SetTargetY(float value) { targetY = value; }
    /// Where the tile rests while it is usable.
    Vec3 OriginalPos() const;
    /// One frame of its motion; the game calls it for every tile.
    void UpdateTile();

    Ref<Transform> tileMesh;
    std::vector<std::shared_ptr<Mesh>> meshVariants;
    /// Seconds of smoothing, and the greatest speed in units a second.
    float movementSmoothing = 0.25f;
    float maxVelocity = 1;
    float currentVelocity = 0;
    /// The symbol last placed here.
    Ref<TempleTrialObject> Item;
    float TileHeight = 0;
    float AnimationDelay = 0;

protected:
    void OnCreate() override;

private:
    float targetY = 0;
    bool usable = true;
    Ref<MeshRenderer> meshRenderer;
};

/// A look of the room: the tiles' and the walls' material and the light that fills it.
struct TempleGameTheme {
    static void Describe(Description<TempleGameTheme>& d);

    void ApplyWallTheme(const std::vector<Ref<MeshRenderer>>& walls) const;
    void ApplyTheme(TempleTile& tile) const;

    std::shared_ptr<Material> tileAtlasMaterial;
    std::shared_ptr<Material> roomWallMaterial;
    Color ambientLightColor{0, 0, 0, 1};
};

}

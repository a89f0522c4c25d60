#pragma once

#include "engine/scene/Event.h"
#include "engine/scene/Transform.h"

#include <optional>

namespace WendraGame {

class BoxCollider2D;
class Camera;
class Label;
class Mesh;
class MeshRenderer;
class SpriteRenderer;
struct Sprite;

/// Keeps the world boxes of its object and of the view of the camera that draws it, and tells its listeners when
/// anything that shapes them changes. It goes on telling every frame until a box is read again.
class BoundsReader : public Component {
public:
    static constexpr float EPSILON = 0.001f;
    static constexpr float SQR_EPSILON = 1e-5f;

    static void Describe(Description<BoundsReader>& d);

    /// The first camera that draws the object's layer, or else the main one.
    Ref<Camera> RenderingCamera();
    /// With none, it is looked up again.
    void SetRenderingCamera(Ref<Camera> value) { camera = value; }

    Bounds ObjectBounds();
    /// At the object's own depth. Throws unless the camera is orthographic.
    Bounds CameraBounds();
    /// The same two, measured now. Children do not count.
    virtual Bounds GetBounds();
    Bounds GetCameraBounds();

    void Invalidate();
    void NotifyChangingListeners() { ChangedListener.Raise(this); }

    Event<Ref<BoundsReader>> ChangedListener;
    bool checkTransform = true;
    bool checkSprite = true;
    bool checkBoxCollider = true;
    bool checkMesh = true;
    bool checkText = true;

private:
    /// What the boxes depended on when they were measured.
    struct Snapshot {
        Vec3 position{0};
        Quat rotation = Math::NO_ROTATION;
        Vec3 scale{0};
        float cameraAspect = 0;
        std::shared_ptr<Sprite> sprite;
        std::shared_ptr<Mesh> mesh;
        std::string text;
        Vec2 boxCenter{0};
        Vec2 boxSize{0};
    };

    void OnCreate() override;
    void OnEnable() override { Invalidate(); }
    void OnUpdate() override;
    void Fetch();
    bool PoseChanged();
    bool ContentChanged() const;

    std::optional<Bounds> lastBounds;
    std::optional<Bounds> lastCameraBounds;
    Snapshot old;
    Ref<Camera> camera;
    int oldLayer = 0;
    Ref<SpriteRenderer> spriteRenderer;
    Ref<MeshRenderer> meshRenderer;
    Ref<Label> label;
    Ref<BoxCollider2D> boxCollider;
};

}

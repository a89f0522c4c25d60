// The particles that mark an answer. Their systems emit nothing by themselves; that of ItemParticles is in world space.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/scene/ObjectPool.h"

namespace WendraGame {

class Camera;

enum class HighlightType { CORRECT, WRONG, UNDEFINED };

/// One burst: a coloured particle with a smaller white one inside it.
class Highlight : public Component {
public:
    using Listener = std::function<void(Ref<SceneObject> highlight)>;

    static void Describe(Description<Highlight>& d);

    static Color32 GetColor(HighlightType type);

    /// Bursts at the target plus the offset, and follows the target if it has a FollowTransform. Without a target the
    /// offset is the place. The listener is called when the burst is over.
    void Emit(Ref<Transform> followTarget, Vec3 offset, HighlightType type, Listener finished = {});
    void CallListener();

    /// Above 0, the coloured particle's size over the diagonal of the target, in place of the system's own size: for
    /// a ring that bursts out from around a large answer, rather than a glow that would tint its face.
    float sizePerTargetDiagonal = 0;
    /// Whether the white particle is emitted.
    bool core = true;
    /// Of the coloured particle.
    Color correctColor = Color(GetColor(HighlightType::CORRECT));
    Color wrongColor = Color(GetColor(HighlightType::WRONG));

private:
    Listener listener;
};

class HighlightPool : public Component {
public:
    static void Describe(Description<HighlightPool>& d);

    void Highlight(Ref<Transform> followObject, Vec3 offset, HighlightType type);

    Ref<WendraGame::Highlight> highlightTemplate;
    /// Added to every burst's offset.
    Vec3 globalOffset{0};

private:
    void OnCreate() override;

    ObjectPool pool;
};

WENDRA_ENUM(ParticlePlane, int32_t, XYPlane, XZPlane, CameraAligned);

/// The ring of particles that flies outwards from a right answer.
class ItemParticles : public Component {
public:
    static void Describe(Description<ItemParticles>& d);

    /// With a radius of 0, a burst from the point in the system's own spread.
    void EmitParticles(Vec3 point, float r);

    int particles = 30;
    ParticlePlane particlePlane = ParticlePlane::XYPlane;
    Vec3 particlePlaneOffset{0};
    /// For CameraAligned; the main camera unless another is named.
    Ref<Camera> alignCamera;
    /// Along that camera's axes.
    Vec3 cameraAlignOffset{0};

private:
    void OnStart() override;
    Vec3 RingOffset(float angle, float r) const;
};

}

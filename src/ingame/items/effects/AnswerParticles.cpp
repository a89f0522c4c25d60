/*
 * Emits the particles that mark an answer: a highlight that can follow its target, and a ring of
 * particles around a point. HighlightPool takes a highlight from its pool and passes Emit a
 * callback that returns it. Emit schedules that callback for just after the particle's lifetime,
 * so a highlight goes back once it has faded.
 */
#include "ingame/items/effects/AnswerParticles.h"

#include "engine/canvas/RectTransform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Description.h"
#include "ingame/EventScheduler.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/motion/Followers.h"

namespace WendraGame {

namespace {

/// Of the target's rectangle on a canvas, or else of what it draws.
float WorldDiagonal(Ref<Transform> target) {
    // On a canvas the corners are taken to world space first, so the scale of the parents is
    // included.
    if (const Ref<RectTransform> rect = target->GetComponent<RectTransform>()) {
        const Rect local = rect->LocalRect();
        return glm::distance(target->TransformPoint(Vec3(local.Min(), 0)),
                             target->TransformPoint(Vec3(local.Max(), 0)));
    }
    return glm::length(GameObjectExtensions::GetBounds(target->sceneObject, true, true).size);
}

}

WENDRA_COMPONENT(Highlight);

void Highlight::Describe(Description<Highlight>& d) {
    d.Field("sizePerTargetDiagonal", &Highlight::sizePerTargetDiagonal);
    d.Field("core", &Highlight::core);
    d.Field("correctColor", &Highlight::correctColor);
    d.Field("wrongColor", &Highlight::wrongColor);
}

Color32 Highlight::GetColor(HighlightType type) {
    switch (type) {
    case HighlightType::CORRECT: return Color32::From(Color::GREEN);
    case HighlightType::WRONG: return Color32::From(Color::RED);
    default: return Color32::From(Color::WHITE);
    }
}

void Highlight::Emit(Ref<Transform> followTarget, Vec3 offset, HighlightType type, Listener finished) {
    constexpr float CORE_SIZE = 0.4f;
    constexpr float MARGIN_SECONDS = 0.1f;

    // Without a target the offset itself is the position.
    Vec3 position = followTarget ? followTarget->Position() + offset : offset;
    if (const Ref<FollowTransform> follower = GetComponent<FollowTransform>()) {
        follower->followTarget = followTarget;
        follower->offset = offset;
        // With a follower the whole system moves to the spot and the particle is emitted at its
        // origin, so it travels along with the system. For a target at (2, 1, 0) and an offset of
        // (0, 0, 1), the system goes to (2, 1, 1) and the particle to (0, 0, 0).
        transform->SetPosition(std::exchange(position, Vec3(0)));
    }

    ParticleSystem& system = *GetComponent<ParticleSystem>();
    const float lifetime = system.startLifetime.Constant();
    // A factor of 1.5 and a diagonal of 2 give a size of 3, and a core of 1.2. Without a factor or
    // a target, the system's own start size is used.
    const float size = sizePerTargetDiagonal > 0 && followTarget ? sizePerTargetDiagonal * WorldDiagonal(followTarget)
                                                                 : system.startSize.Constant();
    const Color color = type == HighlightType::CORRECT ? correctColor
                        : type == HighlightType::WRONG ? wrongColor
                                                       : Color(GetColor(type));
    system.Emit({position, Vec3(0), size, lifetime, color});
    if (core) system.Emit({position, Vec3(0), size * CORE_SIZE, lifetime, Color::WHITE});
    system.Play();

    if (!finished) return;
    listener = std::move(finished);
    // The margin lets the particle die before the object is handed back: a lifetime of 0.5 s calls
    // the listener after 0.6 s.
    EventScheduler::Instance()->ScheduleEvent(Bind(this, &Highlight::CallListener), lifetime + MARGIN_SECONDS);
}

void Highlight::CallListener() {
    // The member is cleared before the call. The listener may return this highlight to the pool,
    // and a listener set by a new Emit during the call must not be wiped out afterwards.
    if (const Listener call = std::exchange(listener, nullptr)) call(sceneObject);
}

WENDRA_COMPONENT(HighlightPool);

void HighlightPool::Describe(Description<HighlightPool>& d) {
    d.Field("highlightTemplate", &HighlightPool::highlightTemplate);
    d.Field("globalOffset", &HighlightPool::globalOffset);
}

void HighlightPool::OnCreate() {
    pool = ObjectPool(highlightTemplate->sceneObject);
    pool.Preallocate(1);
}

void HighlightPool::Highlight(Ref<Transform> followObject, Vec3 offset, HighlightType type) {
    const auto giveBack = Bind(this, [this](Ref<SceneObject> highlight) { pool.Return(highlight); });
    // The class name is qualified because this method's own name hides it here.
    pool.Take()->GetComponent<WendraGame::Highlight>()->Emit(followObject, offset + globalOffset, type, giveBack);
}

WENDRA_COMPONENT(ItemParticles);

void ItemParticles::Describe(Description<ItemParticles>& d) {
    d.Field("particles", &ItemParticles::particles);
    d.Field("particlePlane", &ItemParticles::particlePlane);
    d.Field("particlePlaneOffset", &ItemParticles::particlePlaneOffset);
    d.Field("alignCamera", &ItemParticles::alignCamera);
    d.Field("cameraAlignOffset", &ItemParticles::cameraAlignOffset);
}

void ItemParticles::OnStart() {
    // A camera set in the scene takes precedence over the main one.
    if (particlePlane == ParticlePlane::CameraAligned && !alignCamera) alignCamera = Camera::Main();
}

void ItemParticles::EmitParticles(Vec3 point, float r) {
    ParticleSystem& system = *GetComponent<ParticleSystem>();
    // Without a radius there is no ring: the system is moved to the point and emits by its own
    // settings. This also keeps the division by r below from meeting zero.
    if (r <= 0) {
        transform->SetLocalPosition(point);
        return system.Emit(particles);
    }

    const float speed = system.startSpeed.Constant();
    for (int index = 0; index < particles; ++index) {
        const Vec3 offset = RingOffset(2 * Math::PI * index / particles, r);
        // Dividing by r makes the speed independent of the radius. In a flat plane with r = 2 and
        // a speed of 3, the first offset is (0, 2, 0) and its velocity (0, 3, 0).
        system.Emit({.position = point + offset + particlePlaneOffset, .velocity = offset * speed / r});
    }
}

Vec3 ItemParticles::RingOffset(float angle, float r) const {
    // Angle 0 points up and the angle grows anticlockwise: with r = 2, a quarter turn gives (-2,
    // 0, 0).
    const Vec3 flat{-r * std::sin(angle), r * std::cos(angle), 0};
    if (particlePlane == ParticlePlane::XZPlane) return {flat.x, 0, flat.y};
    // The offset is added in the camera's own axes before the rotation. As part of the result, it
    // also affects the direction in which the particles fly.
    if (particlePlane == ParticlePlane::CameraAligned && alignCamera)
        return alignCamera->transform->TransformDirection(flat + cameraAlignOffset);
    return flat;
}

}

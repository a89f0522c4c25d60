/*
 * Helpers to place, measure, show, find and copy scene objects. Most work directly on the object
 * passed in, but some keep state on it in a component they add when first needed: the logical x
 * for screen changes, named data, or the pulse. Positions convert between local and logical
 * coordinates through the main camera's aspect ratio, so they need a main camera. Sizes and screen
 * boxes all come from GetBounds, and the approximate and case-blind searches share one recursive
 * walk.
 */
#include "ui/objects/GameObjectExtensions.h"
#include "ui/layout/ResolutionChange.h"
#include "ui/visuals/motion/PulseAnimation.h"

#include "engine/animation/AnimationPlayer.h"
#include "engine/base/Text.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Selectable.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"
#include "engine/scene/Scenes.h"
#include "ui/input/EventDispatcher.h"

#include <algorithm>

namespace WendraGame {
namespace {

// Holds the named values of one object. SetInternalData adds it on first use, so the values go
// when the object does.
class InternalDataScript : public Component {
public:
    std::map<std::string, std::any> storedData;
};

WENDRA_COMPONENT(InternalDataScript);

// Null for an object without a renderer, and for a particle system when particles are to be left
// out.
Ref<Renderer> MeasuredRenderer(const SceneObject& object, bool ignoreParticles) {
    const Ref<Renderer> renderer = object.GetComponent<Renderer>();
    return ignoreParticles && renderer.As<ParticleSystem>() ? nullptr : renderer;
}

void IncludeDescendants(Bounds& bounds, const SceneObject& object, bool ignoreParticles) {
    for (const auto& child : object.ChildList()) {
        // Skips the whole subtree, since nothing below an inactive object is drawn.
        if (!child->ActiveSelf()) continue;
        if (const Ref<Renderer> renderer = MeasuredRenderer(*child, ignoreParticles))
            bounds.Encapsulate(renderer->WorldBounds());
        IncludeDescendants(bounds, *child, ignoreParticles);
    }
}

template <class T, class Test>
bool AnyEnabled(const SceneObject& object, Test test) {
    return std::ranges::any_of(object.GetComponentsInChildren<T>(),
                               [&](const Ref<T>& component) { return component->Enabled() && test(*component); });
}

// Starting and stopping both choose their method by this test, so a pulse is stopped the way it
// was started as long as the clip stays on the object.
Ref<AnimationPlayer> PulsePlayer(const SceneObject& object) {
    const Ref<AnimationPlayer> player = object.GetComponent<AnimationPlayer>();
    return player && player->GetClip("pulse") ? player : nullptr;
}

// Tests an object before its children and finishes one branch before the next, so the first match
// in hierarchy order wins; null if there is none.
template <class Test>
Ref<SceneObject> FindByName(Ref<SceneObject> start, Test matches) {
    if (matches(start->name)) return start;
    for (const auto& child : start->ChildList())
        if (const Ref<SceneObject> found = FindByName(child.get(), matches)) return found;
    return nullptr;
}

}

namespace GameObjectExtensions {

void SetScaleX(Ref<SceneObject> object, float value) {
    const Vec3 scale = object->transform->LocalScale();
    object->transform->SetLocalScale({value, scale.y, scale.z});
}

void SetScaleY(Ref<SceneObject> object, float value) {
    const Vec3 scale = object->transform->LocalScale();
    object->transform->SetLocalScale({scale.x, value, scale.z});
}

void SetScale(Ref<SceneObject> object, float value) {
    object->transform->SetLocalScale(Vec3(value));
}

// With an aspect of 16:9, a local x of 8 is a logical x of 4.5.
float GetLogicalPositionX(Ref<SceneObject> object) {
    return object->transform->LocalPosition().x / Camera::Main()->Aspect();
}

float GetLogicalPositionY(Ref<SceneObject> object) {
    return -object->transform->LocalPosition().y;
}

// Records x in the listener as well as moving the object. At 16:9, (4.5, 2) becomes the local
// position (8, -2); the depth is kept.
void SetLogicalPosition(Ref<SceneObject> object, float x, float y) {
    object->GetOrAddComponent<GameObjectResolutionChangeListener>()->realX = x;
    object->transform->SetLocalPosition({Camera::Main()->Aspect() * x, -y, object->transform->LocalPosition().z});
}

void SetLogicalPositionX(Ref<SceneObject> object, float x) {
    SetLogicalPosition(object, x, GetLogicalPositionY(object));
}

// Goes through the full setter, so the listener also gets the logical x worked out from the
// current position.
void SetLogicalPositionY(Ref<SceneObject> object, float y) {
    SetLogicalPosition(object, GetLogicalPositionX(object), y);
}

// Measured in the world, so the scale of the parents counts, unlike in the logical position, which
// is local. Active descendants and particles are included.
float GetLogicalWidth(Ref<SceneObject> object) {
    return GetBounds(object, true, false).size.x / Camera::Main()->Aspect();
}

float GetLogicalHeight(Ref<SceneObject> object) {
    return GetBounds(object, true, false).size.y;
}

float GetZ(ObjectLayer layer) {
    return -0.05f * static_cast<int>(layer);
}

// Changes the local depth only. The layer that cameras filter by is a different thing, set by
// SetLayerRecursively.
void SetObjectLayer(Ref<SceneObject> object, ObjectLayer layer) {
    object->transform->SetLocalPosition({Vec2(object->transform->LocalPosition()), GetZ(layer)});
}

void SetLayerRecursively(Ref<SceneObject> object, int layer) {
    object->layer = layer;
    for (const auto& child : object->ChildList())
        SetLayerRecursively(child.get(), layer);
}

Rect GetScreenRect(Ref<SceneObject> object, const Camera& camera) {
    const Bounds world = GetBounds(object, true, true);
    const Vec3 from = camera.WorldToScreenPoint(world.Min()), to = camera.WorldToScreenPoint(world.Max());
    // Sorted again after projection, because the smaller world corner can land at the larger pixel
    // coordinate.
    return Rect::FromMinMax(Vec2(glm::min(from, to)), Vec2(glm::max(from, to)));
}

// The starting point at the object's position is replaced by its own renderer or graphic, but
// otherwise stays in the box. An empty parent at x = 0 with a child that spans 4 to 6 therefore
// measures 0 to 6, not 4 to 6.
Bounds GetBounds(Ref<SceneObject> object, bool recursive, bool ignoreParticles) {
    Bounds bounds{.center = object->transform->Position()};
    if (const Ref<Renderer> renderer = MeasuredRenderer(*object, ignoreParticles))
        bounds = renderer->WorldBounds();
    else if (const Ref<Graphic> graphic = object->GetComponent<Graphic>())
        bounds = graphic->rectTransform->WorldBounds();
    if (recursive) IncludeDescendants(bounds, *object, ignoreParticles);
    return bounds;
}

// The wrapper takes over the local pose and the target is reset to none of its own, so the two
// together leave the target where it was. The pose has to be copied before the reset.
Ref<SceneObject> Wrap(Ref<SceneObject> target, std::string name) {
    const Ref<SceneObject> wrapper = SceneObject::Create(name.empty() ? target->name : name, target->Parent());
    Transform& inner = *target->transform;
    wrapper->transform->SetLocalPosition(inner.LocalPosition());
    wrapper->transform->SetLocalRotation(inner.LocalRotation());
    wrapper->transform->SetLocalScale(inner.LocalScale());
    target->SetParent(wrapper, Keep::LocalPose);
    inner.SetLocalPosition(Math::ZERO);
    inner.SetLocalRotation(Math::NO_ROTATION);
    inner.SetLocalScale(Math::ONE);
    // The target keeps its own flag too, so after wrapping an inactive target both must be
    // switched on to show it.
    wrapper->SetActive(target->ActiveSelf());
    return wrapper;
}

// The dispatcher goes first, as in IsClickable, so the two agree on which component decides. An
// object with neither is left as it is and counts as not clickable.
void SetClickable(Ref<SceneObject> object, bool value) {
    if (const auto dispatcher = object->GetComponent<EventDispatcher>())
        dispatcher->SetClickable(value);
    else if (const auto widget = object->GetComponent<Selectable>())
        widget->interactable = value;
}

bool IsClickable(Ref<SceneObject> object) {
    if (const auto dispatcher = object->GetComponent<EventDispatcher>()) return dispatcher->IsClickable();
    const auto widget = object->GetComponent<Selectable>();
    return widget && widget->IsInteractable();
}

bool IsVisibleToPlayer(Ref<SceneObject> object, bool checkAlpha) {
    if (alwaysVisibleToPlayer) return true;
    // Something scaled to almost nothing cannot be seen; the limit is a scale vector about
    // 0.000003 long.
    if (Math::SqrMagnitude(object->transform->WorldScale()) <= 1e-11f) return false;
    // A label in the world is a graphic too, but only its renderer knows whether it is in view.
    const auto isOnCanvas = [](const Graphic& graphic) { return static_cast<bool>(graphic.GetCanvas()); };
    if (!AnyEnabled<Renderer>(*object, std::mem_fn(&Renderer::IsVisible)) && !AnyEnabled<Graphic>(*object, isOnCanvas))
        return false;
    const auto hasAlpha = [](const auto& drawn) { return drawn.color.a > 0; };
    // Only sprites and graphics have their alpha looked at, so with checkAlpha an object drawn
    // solely by other renderers yields false.
    return !checkAlpha || AnyEnabled<SpriteRenderer>(*object, hasAlpha) || AnyEnabled<Graphic>(*object, hasAlpha);
}

std::vector<Ref<Camera>> RenderingCameras(Ref<SceneObject> target, bool checkOnlyLayer) {
    if (!checkOnlyLayer && !target->GetComponent<Renderer>()) return {};
    std::vector<Ref<Camera>> cameras = Camera::All();
    // Drops cameras whose mask leaves out the layer. The view test uses the target's position as a
    // point, not the extent of its renderer.
    std::erase_if(cameras, [&](const Ref<Camera>& camera) {
        return !camera->cullingMask.Contains(target->layer) ||
               (!checkOnlyLayer && !camera->ViewFrustum().Touches({.center = target->transform->Position()}));
    });
    return cameras;
}

// Returns a copy and never adds the store, so asking leaves the object unchanged. The caller must
// cast to the type that was stored.
std::any GetInternalData(Ref<SceneObject> object, const std::string& name) {
    const auto store = object->GetComponent<InternalDataScript>();
    return store && store->storedData.contains(name) ? store->storedData.at(name) : std::any();
}

void SetInternalData(Ref<SceneObject> object, const std::string& name, std::any value) {
    object->GetOrAddComponent<InternalDataScript>()->storedData[name] = std::move(value);
}

void StartPulseAnimation(Ref<SceneObject> object) {
    if (const Ref<AnimationPlayer> player = PulsePlayer(*object))
        player->Play("pulse");
    else
        object->GetOrAddComponent<PulseAnimation>()->SetEnabled(true);
}

void StopPulseAnimation(Ref<SceneObject> object) {
    // A null object is accepted here, but not by StartPulseAnimation.
    if (!object) return;
    if (const Ref<AnimationPlayer> player = PulsePlayer(*object))
        player->StopClip("pulse");
    else if (const auto pulse = object->GetComponent<PulseAnimation>())
        pulse->SetEnabled(false);
}

Ref<SceneObject> FindOrCreateGameObject(const std::string& name) {
    const Ref<SceneObject> found = SceneObject::Find(name);
    return found ? found : SceneObject::Create(name);
}

Ref<SceneObject> FindApproximate(std::string_view name) {
    // The exact name goes first, or a search for "Ball" could end at a "Football" that comes
    // earlier in the scene.
    if (const Ref<SceneObject> exact = SceneObject::Find(name)) return exact;
    for (const Ref<SceneObject>& root : Scenes::Active()->Roots())
        if (const Ref<SceneObject> found = TransformExtensions::FindApproximateInChildren(root, name)) return found;
    return nullptr;
}

// Cloning an inactive original gives an inactive copy, whose hooks wait until it is switched on
// after `configure`. The original gets its state back at once, but one that was active does go off
// and on again. The copy ends up as active as the original was.
Ref<SceneObject> InstantiateCustom(Ref<SceneObject> original, const std::function<void(Ref<SceneObject>)>& configure) {
    const bool wasActive = original->ActiveSelf();
    original->SetActive(false);
    const Ref<SceneObject> copy = Clone(original);
    original->SetActive(wasActive);
    if (configure) configure(copy);
    copy->SetActive(wasActive);
    return copy;
}

}

namespace TransformExtensions {

Ref<SceneObject> FindTransformInChildren(Ref<SceneObject> start, std::string_view name) {
    return start->name == name ? start : start->FindDescendant(name);
}

Ref<SceneObject> FindTransformInChildrenIgnoreCase(Ref<SceneObject> start, std::string_view name) {
    return FindByName(start, [&](const std::string& own) { return Text::EqualsIgnoreCase(own, name); });
}

Ref<SceneObject> FindApproximateInChildren(Ref<SceneObject> start, std::string_view name) {
    return FindByName(start, [&](const std::string& own) { return Text::ContainsIgnoreCase(own, name); });
}

// Only the direct children are filtered; below an active one, inactive objects are found as well.
// If the start itself is inactive in the hierarchy, no child qualifies and only its own name can
// match.
Ref<SceneObject> FindOnlyActive(Ref<SceneObject> start, std::string_view name) {
    if (start->name == name) return start;
    for (const Ref<SceneObject>& child : start->Children())
        if (const auto found = child->ActiveInHierarchy() ? FindTransformInChildren(child, name) : nullptr)
            return found;
    return nullptr;
}

}

}

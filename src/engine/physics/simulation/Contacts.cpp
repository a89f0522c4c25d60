/*
 * Turns the pairs reported during a step into enter, stay and exit callbacks by comparing two maps
 * of touches. Report fills the current map, and Dispatch swaps it out, keeps a copy for the next
 * comparison and tells both sides of a pair. Exits go out before enters and stays.
 */
#include "engine/physics/simulation/Contacts.h"

#include "engine/physics/LayerCollisions.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Guarded.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

namespace {

using Callback = void (PhysicsListener::*)(const Collision&);

void TellSide(const Collision& collision, Callback callback) {
    if (!collision.own) return;
    const Ref<SceneObject> object = collision.own->sceneObject;
    const Ref<PhysicsBody> body = object->GetComponentInParent<PhysicsBody>();
    const auto tell = [&](PhysicsListener& listener) { (listener.*callback)(collision); };
    TellListeners(object, tell);
    // The body's object hears of its children's contacts too; the check spares it a second call
    // when it holds the collider itself.
    if (body && body->sceneObject != object) TellListeners(body->sceneObject, tell);
}

void TellBoth(const Collision& collision, Callback callback) {
    TellSide(collision, callback);
    // Swapping the sides means flipping the normal, so that it points towards `own` for either
    // listener.
    TellSide({collision.other, collision.own, collision.point, -collision.normal}, callback);
}

}

bool MayTouch(const CollisionShape& first, const CollisionShape& second, const LayerCollisions& layers) {
    return !layers.Ignores(first.sceneObject->layer, second.sceneObject->layer) && !first.Ignores(second);
}

void TellListeners(Ref<SceneObject> object, const std::function<void(PhysicsListener&)>& tell) {
    for (const Ref<PhysicsListener>& listener : object->GetComponents<PhysicsListener>()) {
        // Checked before each call, since an earlier listener may have switched the object off.
        if (listener && object->ActiveInHierarchy())
            Guarded(object.Get(), "a physics callback", [&] { tell(*listener); });
    }
}

void Contacts::Report(CollisionShape& first, CollisionShape& second, Vec3 point, Vec3 normal) {
    // Sorted tickets make one key for both orders: 7 and 3 or 3 and 7 give (3, 7). The first
    // report of a pair stays, later ones are dropped.
    current.try_emplace(std::minmax(first.ticket, second.ticket),
                        Touch{{&first, &second, point, normal}, first.isTrigger || second.isTrigger});
}

void Contacts::Dispatch() {
    // A listener may step the world itself, so the two lists are settled before the first call.
    const Touches now = std::exchange(current, {});
    const Touches before = std::exchange(previous, now);

    for (const auto& [pair, touch] : before) {
        if (now.contains(pair)) continue;
        TellBoth(touch.collision,
                 touch.isTrigger ? &PhysicsListener::OnTriggerExit : &PhysicsListener::OnCollisionExit);
    }
    for (const auto& [pair, touch] : now) {
        const Callback enter = touch.isTrigger ? &PhysicsListener::OnTriggerEnter : &PhysicsListener::OnCollisionEnter;
        if (!before.contains(pair)) TellBoth(touch.collision, enter);
        if (touch.isTrigger) TellBoth(touch.collision, &PhysicsListener::OnTriggerStay);
    }
}

}

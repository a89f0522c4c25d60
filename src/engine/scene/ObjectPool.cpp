/*
 * Hands out clones of one original, moving them between `spares` and `taken`. Both lists hold Refs
 * that do not own, so entries whose object was destroyed elsewhere are dropped along the way.
 */
#include "engine/scene/ObjectPool.h"

namespace WendraGame {

void ObjectPool::Preallocate(int count) {
    while (std::ssize(spares) < count)
        spares.emplace_back(Clone(original, holder))->SetActive(false);
}

Ref<SceneObject> ObjectPool::Take(Ref<SceneObject> parent) {
    // Purged first, so that the spare taken from the back is known to exist.
    std::erase(spares, nullptr);
    std::erase(taken, nullptr);
    if (!parent) parent = holder;

    Ref<SceneObject> object;
    if (spares.empty()) {
        object = Clone(original, parent);
    } else {
        object = spares.back();
        spares.pop_back();
        object->SetParent(parent, Keep::LocalPose);
        object->transform->SetLocalPosition(original->transform->LocalPosition());
        object->transform->SetLocalRotation(original->transform->LocalRotation());
        object->transform->SetLocalScale(original->transform->LocalScale());
    }
    taken.push_back(object);
    // Activated last, so that the hooks this calls find the parent and pose in place.
    object->SetActive(true);
    return object;
}

void ObjectPool::Return(Ref<SceneObject> object) {
    // The erase doubles as the membership test.
    if (!object || std::erase(taken, object) == 0) return;
    spares.push_back(object);
    object->SetActive(false);
    if (holder) object->SetParent(holder, Keep::LocalPose);
}

void ObjectPool::ReturnAll() {
    // InUse returns a copy, which Return's erasing from `taken` does not disturb.
    for (const Ref<SceneObject>& object : InUse())
        Return(object);
}

std::vector<Ref<SceneObject>> ObjectPool::InUse() const {
    std::vector<Ref<SceneObject>> alive = taken;
    std::erase(alive, nullptr);
    return alive;
}

}

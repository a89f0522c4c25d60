#pragma once

#include "engine/scene/SceneObject.h"

namespace WendraGame {

/// Reuses clones of one template. A spare is inactive; one that was destroyed meanwhile is forgotten.
class ObjectPool {
public:
    ObjectPool() = default;
    /// Spares are kept under `holder`, when there is one.
    explicit ObjectPool(Ref<SceneObject> original, Ref<SceneObject> holder = {}) : original(original), holder(holder) {}

    void Preallocate(int count);
    /// An active clone with the template's local pose, under `parent` or else under the holder.
    Ref<SceneObject> Take(Ref<SceneObject> parent = {});
    /// Giving one back twice is harmless.
    void Return(Ref<SceneObject> object);
    void ReturnAll();
    /// The clones that have been taken and not given back.
    std::vector<Ref<SceneObject>> InUse() const;

private:
    Ref<SceneObject> original;
    Ref<SceneObject> holder;
    std::vector<Ref<SceneObject>> spares;
    std::vector<Ref<SceneObject>> taken;
};

}

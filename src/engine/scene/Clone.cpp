/*
 * Copies an object tree and puts the copy into the active scene or under a parent. Cloner builds
 * every object and component first and records each original with its twin; only then does it copy
 * fields, so that a reference to anything inside the tree can be redirected. PlacedCopy places and
 * wires the result, and Wake refreshes its activity last, which leaves the overload with a pose
 * room to move the copy in between.
 */
#include "engine/base/Exceptions.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Lifecycle.h"

namespace WendraGame {
namespace {

/// Builds a copy offstage: first the whole tree, so that references inside it have somewhere to point.
class Cloner {
public:
    SceneObject& Copy(const SceneObject& original) {
        // Checked before anything is built, so a failure leaves no partial copy. The later steps
        // use the result of ClassInfo::Of without a test and rely on this.
        RequireRegistered(original);
        SceneObject& root = CopyTree(original, nullptr);
        for (const auto& [from, to] : components)
            ClassInfo::Of(*from)->CopyFields(from, to, copies);
        return root;
    }

private:
    static void RequireRegistered(const SceneObject& original) {
        for (const Ref<Component>& component : original.GetComponentsInChildren<Component>(Inactive::Include))
            if (!ClassInfo::Of(*component))
                throw InvalidOperationException("Cannot clone " + component->sceneObject->Path() + ": " +
                                                component->ClassName() + " lacks WENDRA_COMPONENT");
    }

    SceneObject& CopyTree(const SceneObject& original, SceneObject* parent) {
        SceneObject& copy = Lifecycle::NewObject(original.name, parent);
        copy.tag = original.tag;
        copy.layer = original.layer;
        // Takes the object's own flag, not the state inherited from its parents.
        copy.SetActive(original.ActiveSelf());
        copy.transform->SetLocalPosition(original.transform->LocalPosition());
        copy.transform->SetLocalRotation(original.transform->LocalRotation());
        copy.transform->SetLocalScale(original.transform->LocalScale());
        copies[&original] = &copy;
        copies[original.transform.Get()] = copy.transform.Get();

        // The first component is the transform, which the new object already has; its pose and its
        // entry in `copies` were handled above.
        for (const auto& component : std::span(original.ComponentList()).subspan(1)) {
            Component& twin = Lifecycle::Attach(copy, ClassInfo::Of(*component)->create());
            copies[component.get()] = &twin;
            components.emplace_back(component.get(), &twin);
        }
        for (const auto& child : original.ChildList())
            CopyTree(*child, &copy);
        return copy;
    }

    CloneMap copies;
    std::vector<std::pair<const Component*, Component*>> components;
};

SceneObject& PlacedCopy(const SceneObject& original, Ref<SceneObject> parent) {
    SceneObject& copy = Cloner().Copy(original);
    Lifecycle::Place(copy, parent.Get(), Scenes::Active().Get(), Keep::LocalPose);
    Lifecycle::Wire({&copy});
    return copy;
}

Ref<SceneObject> Wake(SceneObject& copy) {
    Lifecycle::NotifyChildrenChanged(copy.Parent().Get());
    Lifecycle::RefreshActivity({&copy});
    return &copy;
}

}

Ref<SceneObject> Clone(Ref<SceneObject> original, Ref<SceneObject> parent) {
    return Wake(PlacedCopy(*original, parent));
}

Ref<SceneObject> Clone(Ref<SceneObject> original, Vec3 position, Quat rotation, Ref<SceneObject> parent) {
    SceneObject& copy = PlacedCopy(*original, parent);
    // Set after placing, since a position that is not local depends on the parent.
    copy.transform->SetPosition(position);
    copy.transform->SetRotation(rotation);
    return Wake(copy);
}

Ref<SceneObject> Instantiate(std::string_view templatePath, Ref<SceneObject> parent) {
    const Ref<SceneObject> original = Resources::LoadTemplate(templatePath);
    if (!original) throw ArgumentException("There is no template '" + std::string(templatePath) + "'");
    return Clone(original, parent);
}

}

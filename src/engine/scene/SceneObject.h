#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string_view>

namespace WendraGame {

class Scene;

/// Which placement an object keeps when it gets a new parent.
enum class Keep { WorldPose, LocalPose };

/// A named node of a scene: a transform, ordered children and ordered components. Its scene owns it.
class SceneObject final : public Object, public ComponentSearch {
public:
    std::string name;
    std::string tag;
    int layer = 0;
    Ref<Transform> transform;

    /// An empty, active object at the origin of `parent`, or at the root of the active scene.
    static Ref<SceneObject> Create(std::string name, Ref<SceneObject> parent = {});

    /// The first active object of that name in any loaded scene. "A/B" is a child B of an A; "/A" is a root.
    static Ref<SceneObject> Find(std::string_view path);
    static Ref<SceneObject> FindWithTag(std::string_view tag);
    static std::vector<Ref<SceneObject>> FindAllWithTag(std::string_view tag);
    /// The top objects of every loaded scene, then those kept across scenes.
    static std::vector<Ref<SceneObject>> AllRoots();

    ~SceneObject() override;

    /// Its own switch. It is active in the hierarchy when every ancestor's is on too, and it is not a template.
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);

    /// Empty for a template.
    Ref<Scene> GetScene() const;
    Ref<SceneObject> Parent() const { return parent; }
    Ref<SceneObject> Root() const;
    /// An empty parent makes it a root of its scene.
    void SetParent(Ref<SceneObject> newParent, Keep keep = Keep::WorldPose);
    /// Makes it a root of that scene, where it is in the world.
    void MoveToScene(Scene& newScene) { MoveTo(nullptr, &newScene, Keep::WorldPose); }
    /// True for the object itself too.
    bool IsWithin(Ref<SceneObject> ancestor) const;
    /// "Root/Child/This", for messages.
    std::string Path() const;

    int ChildCount() const { return static_cast<int>(children.size()); }
    Ref<SceneObject> Child(int index) const;
    /// A copy, so the loop may move or destroy them.
    std::vector<Ref<SceneObject>> Children() const;
    /// By a path of names from this object, active or not.
    Ref<SceneObject> FindChild(std::string_view path) const;
    /// By name at any depth, depth first, active or not.
    Ref<SceneObject> FindDescendant(std::string_view descendantName) const;

    int SiblingIndex() const;
    /// An index past the end means last.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

    /// On an active object OnCreate and OnEnable have run when this returns.
    template <std::derived_from<Component> T>
    Ref<T> AddComponent() {
        auto component = MakeComponent<T>();
        const Ref<T> added = component.get();
        AddComponent(std::move(component));
        return added;
    }

    void AddComponent(std::unique_ptr<Component> component);

    template <std::derived_from<Component> T>
    Ref<T> GetOrAddComponent() {
        const Ref<T> existing = GetComponent<T>();
        return existing ? existing : AddComponent<T>();
    }

    /// For walks that change nothing and must not allocate.
    const std::vector<std::unique_ptr<SceneObject>>& ChildList() const { return children; }
    /// The transform comes first.
    const std::vector<std::unique_ptr<Component>>& ComponentList() const { return components; }

private:
    friend class Lifecycle;

    SceneObject() = default;
    const SceneObject& SearchOrigin() const override { return *this; }
    /// The list that owns this object: its parent's children, its scene's roots, or the templates.
    std::vector<std::unique_ptr<SceneObject>>& Siblings() const;
    void MoveTo(SceneObject* newParent, Scene* newScene, Keep keep);
    void AttachTransform(Keep keep);

    SceneObject* parent = nullptr;
    /// Set on roots only.
    Scene* scene = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool dying = false;
};

/// Every component of that class or interface in the loaded scenes.
template <class T>
std::vector<Ref<T>> FindComponents(Inactive inactive = Inactive::Skip) {
    std::vector<Ref<T>> found;
    for (const Ref<SceneObject>& root : SceneObject::AllRoots()) {
        if (inactive == Inactive::Skip && !root->ActiveInHierarchy()) continue;
        const std::vector<Ref<T>> more = root->GetComponentsInChildren<T>(inactive);
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

template <class T>
Ref<T> FindComponent(Inactive inactive = Inactive::Skip) {
    const std::vector<Ref<T>> found = FindComponents<T>(inactive);
    return found.empty() ? Ref<T>() : found.front();
}

/// Copies an object or template with its children and described fields, under `parent` or at the root of the
/// active scene. It keeps the name and the local pose. References into the original now point into the copy.
Ref<SceneObject> Clone(Ref<SceneObject> original, Ref<SceneObject> parent = {});
/// The copy is at that place in the world before its hooks run.
Ref<SceneObject> Clone(Ref<SceneObject> original, Vec3 position, Quat rotation, Ref<SceneObject> parent = {});

/// Clones the component's object and returns the copy's component.
template <std::derived_from<Component> T>
Ref<T> Clone(Ref<T> original, Ref<SceneObject> parent = {}) {
    return Clone(original->sceneObject, parent)->template GetComponent<T>();
}

/// Clones the template at that resource path; throws when there is none.
Ref<SceneObject> Instantiate(std::string_view templatePath, Ref<SceneObject> parent = {});

/// Destroys a scene object or one component at the end of the frame, or of the first frame after `delay` game
/// seconds. An empty target is ignored.
void Destroy(Ref<Object> target, double delay = 0);
/// The hooks run and every Ref to it is empty when this returns; its memory lasts until the frame's end.
void DestroyNow(Ref<Object> target);

}

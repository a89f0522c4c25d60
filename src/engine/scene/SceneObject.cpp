/*
 * Walks and edits the tree of scene objects. An object sits in one owning list, its parent's
 * children or its scene's roots, and only a root stores its scene, so questions about scene, path
 * and ancestry climb the parent pointers. Changes of parent or scene go through MoveTo, which has
 * Lifecycle place the object, send the notifications and then refresh activity. The static
 * searches start from the roots of the loaded scenes and the persistent one, and skip inactive
 * branches.
 */
#include "engine/scene/SceneObject.h"

#include "engine/base/Exceptions.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Lifecycle.h"

#include <algorithm>

namespace WendraGame {
namespace {

/// Depth first through the active objects, until `visit` returns true.
template <class Visitor>
bool VisitActive(SceneObject& object, const Visitor& visit) {
    // An inactive object hides its whole subtree, since nothing below it can be active in the
    // hierarchy.
    if (!object.ActiveInHierarchy()) return false;
    if (visit(object)) return true;
    return std::ranges::any_of(object.ChildList(), [&](const auto& child) { return VisitActive(*child, visit); });
}

template <class Visitor>
void VisitAllActive(const Visitor& visit) {
    for (const Ref<SceneObject>& root : SceneObject::AllRoots())
        if (VisitActive(*root, visit)) return;
}

bool EndsPath(const SceneObject* object, std::string_view path) {
    // Matches from the last name upwards. For "/A/B" the object must be named B, then its parent
    // is checked against "/A", where the slash at 0 demands an object without a parent. Without a
    // leading slash the match may begin at any depth.
    const size_t slash = path.rfind('/');
    if (!object || object->name != path.substr(slash + 1)) return false;
    if (slash == std::string_view::npos) return true;
    return slash == 0 ? !object->Parent() : EndsPath(object->Parent().Get(), path.substr(0, slash));
}

}

Ref<SceneObject> SceneObject::Create(std::string name, Ref<SceneObject> parent) {
    SceneObject& object = Lifecycle::NewObject(std::move(name), nullptr);
    if (parent) object.layer = parent->layer;
    object.MoveTo(parent.Get(), Scenes::Active().Get(), Keep::LocalPose);
    return &object;
}

Ref<SceneObject> SceneObject::Find(std::string_view path) {
    Ref<SceneObject> found;
    VisitAllActive([&](SceneObject& object) {
        if (object.name == path || EndsPath(&object, path)) found = &object;
        return static_cast<bool>(found);
    });
    return found;
}

Ref<SceneObject> SceneObject::FindWithTag(std::string_view tag) {
    Ref<SceneObject> found;
    VisitAllActive([&](SceneObject& object) {
        if (object.tag == tag) found = &object;
        return static_cast<bool>(found);
    });
    return found;
}

std::vector<Ref<SceneObject>> SceneObject::FindAllWithTag(std::string_view tag) {
    std::vector<Ref<SceneObject>> found;
    VisitAllActive([&](SceneObject& object) {
        if (object.tag == tag) found.emplace_back(&object);
        return false;
    });
    return found;
}

std::vector<Ref<SceneObject>> SceneObject::AllRoots() {
    std::vector<Ref<Scene>> scenes = Scenes::Loaded();
    // The persistent scene is not among the loaded ones, so its roots are added here, and last.
    scenes.emplace_back(&Scenes::Persistent());
    std::vector<Ref<SceneObject>> roots;
    for (const Ref<Scene>& loaded : scenes)
        for (const auto& root : loaded->roots)
            roots.emplace_back(root.get());
    return roots;
}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (std::exchange(activeSelf, active) != active) Lifecycle::RefreshActivity({this});
}

Ref<Scene> SceneObject::GetScene() const {
    Scene* home = Root()->scene;
    return home == &Lifecycle::Offstage() ? nullptr : home;
}

Ref<SceneObject> SceneObject::Root() const {
    return parent ? parent->Root() : const_cast<SceneObject*>(this);
}

void SceneObject::SetParent(Ref<SceneObject> newParent, Keep keep) {
    if (newParent.Get() == parent) return;
    // IsWithin also counts the object itself, so this refuses both a loop through a descendant and
    // an object as its own parent.
    if (newParent && newParent->IsWithin(this))
        throw InvalidOperationException(Path() + " cannot become a child of " + newParent->Path());
    // The scene comes from the current root, so an object detached with an empty parent stays in
    // the scene it was in.
    MoveTo(newParent.Get(), Root()->scene, keep);
}

void SceneObject::MoveTo(SceneObject* newParent, Scene* newScene, Keep keep) {
    if (dying) return;
    // Kept from before the move, because both the old and the new parent are told. A root that
    // goes to another scene has neither, so only its activity is refreshed.
    SceneObject* oldParent = parent;
    Lifecycle::Place(*this, newParent, newScene, keep);
    if (newParent != oldParent) {
        Lifecycle::NotifyParentChanged(*this);
        Lifecycle::NotifyChildrenChanged(oldParent);
        Lifecycle::NotifyChildrenChanged(newParent);
    }
    Lifecycle::RefreshActivity({this});
}

void SceneObject::AttachTransform(Keep keep) {
    transform->Attach(parent ? parent->transform.Get() : nullptr, keep == Keep::WorldPose);
}

bool SceneObject::IsWithin(Ref<SceneObject> ancestor) const {
    return ancestor == this || (parent && parent->IsWithin(ancestor));
}

std::string SceneObject::Path() const {
    return parent ? parent->Path() + "/" + name : name;
}

Ref<SceneObject> SceneObject::Child(int index) const {
    if (index < 0 || index >= ChildCount())
        throw OutOfRangeException(Path() + " has no child " + std::to_string(index));
    return children[index].get();
}

std::vector<Ref<SceneObject>> SceneObject::Children() const {
    std::vector<Ref<SceneObject>> list;
    for (const auto& child : children)
        list.emplace_back(child.get());
    return list;
}

Ref<SceneObject> SceneObject::FindChild(std::string_view path) const {
    // A used-up path ends the recursion at the object reached, so "A/" finds the same child as
    // "A".
    if (path.empty()) return const_cast<SceneObject*>(this);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    if (first == ".") return FindChild(rest);
    if (first == "..") return parent ? parent->FindChild(rest) : nullptr;
    // Siblings may share a name. With two children A of which only the second has a B, "A/B" fails
    // in the first and goes on to the second.
    for (const auto& child : children)
        if (child->name == first)
            if (const Ref<SceneObject> found = child->FindChild(rest)) return found;
    return nullptr;
}

Ref<SceneObject> SceneObject::FindDescendant(std::string_view descendantName) const {
    for (const auto& child : children) {
        // A child is tested before its own descendants, and those before its next sibling; the
        // starting object is not tested.
        if (child->name == descendantName) return child.get();
        if (const Ref<SceneObject> found = child->FindDescendant(descendantName)) return found;
    }
    return nullptr;
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::Siblings() const {
    return parent ? parent->children : scene->roots;
}

int SceneObject::SiblingIndex() const {
    const auto& siblings = Siblings();
    return static_cast<int>(std::ranges::find(siblings, this, &std::unique_ptr<SceneObject>::get) - siblings.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    const auto from = siblings.begin() + SiblingIndex();
    const auto to = siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) return;
    // Rotating shifts the objects in between by one place and keeps their order. In A B C D,
    // moving A to 2 gives B C A D, and moving D to 1 gives A D B C.
    if (from < to)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    Lifecycle::NotifyChildrenChanged(parent);
}

void SceneObject::AddComponent(std::unique_ptr<Component> component) {
    // Requirements are added first, through this same method, so theirs come before them in turn
    // and all are attached before the component that needs them.
    if (const ClassInfo* info = ClassInfo::Of(*component))
        for (const auto makeIfMissing : info->requirements)
            if (auto needed = makeIfMissing(*this)) AddComponent(std::move(needed));
    Lifecycle::Introduce(Lifecycle::Attach(*this, std::move(component)));
}

void DestroyNow(Ref<Object> target) {
    // An empty target matches no branch and is ignored.
    if (const Ref<SceneObject> object = target.As<SceneObject>())
        Lifecycle::DestroyObjects({object.Get()});
    else if (const Ref<Component> component = target.As<Component>())
        Lifecycle::DestroyComponent(*component);
    else if (target)
        throw ArgumentException("Only scene objects and components can be destroyed");
}

}

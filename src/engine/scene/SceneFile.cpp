/*
 * Builds object trees from parsed data and resolves the references written in it. BuildObjects
 * runs a Builder: AddRoot applies each node recursively, expanding templates and making objects
 * and components, while component fields are only noted down. Finish then settles layers, adds
 * required components and reads the fields, at which point references go through
 * ReadContext::Resolve. LoadTemplate uses the same path for one file, wires the result and
 * remembers it. A failure destroys the roots built so far and passes the exception on.
 */
#include "engine/scene/SceneFile.h"

#include "engine/scene/Codec.h"
#include "engine/scene/Lifecycle.h"

#include <deque>
#include <unordered_set>

namespace WendraGame {
namespace {

// Recursion is caught by depth alone: the 17th template nested inside others fails, even if no
// file repeats.
constexpr int MAX_TEMPLATE_DEPTH = 16;

// An entry that starts with an ASCII capital is a component class; the rest are keys of the object
// itself.
bool NamesComponent(const DataNode& entry) {
    return !entry.key.empty() && entry.key[0] >= 'A' && entry.key[0] <= 'Z';
}

// Replaces scalars of the form `$name` throughout the node, preferring the given value to the
// default. With `weight: 3` given, `mass: $weight` becomes `mass: 3`. A name found in neither
// place stays as written, and an inserted value is not searched again.
void Substitute(DataNode& node, const DataNode& defaults, const DataNode* given) {
    if (node.IsScalar() && node.text.starts_with('$')) {
        const std::string_view name = std::string_view(node.text).substr(1);
        const DataNode* value = given ? given->Find(name) : nullptr;
        if (!value) value = defaults.Find(name);
        if (!value) return;
        // Saved because the assignment brings the parameter's key along, and the entry must keep
        // its own.
        std::string key = std::move(node.key);
        node = *value;
        node.key = std::move(key);
        return;
    }
    for (DataNode& item : node.items)
        Substitute(item, defaults, given);
}

/// Makes every object and component first and reads the fields afterwards, so references may point forwards.
class Builder {
public:
    FileScope scope;

    void AddRoot(const DataNode& node) {
        SceneObject& root = NewObject(nullptr);
        // Registered before its contents are applied, so that BuildObjects can destroy it if Apply
        // throws.
        scope.roots.push_back(&root);
        Apply(root, WithParameters(node, nullptr));
    }

    void Finish() {
        for (SceneObject* object : objects) {
            // Parents stand first in `objects`, so one pass carries a layer all the way down: with
            // a root on 5, a child and grandchild that name no layer both get 5.
            if (object->Parent() && !hasOwnLayer.contains(object)) object->layer = object->Parent()->layer;
            // Runs once the listed components exist, so a requirement the file already meets is
            // not added twice, and before the fields are read, so references can find what was
            // added.
            Lifecycle::AttachRequirements(*object);
        }
        // A template's entries were noted before those of the node that uses it, so the latter are
        // read last and win.
        for (const auto& [component, fields] : unread)
            ClassInfo::Of(*component)->ReadFields(component, *fields, {component->sceneObject, &scope});
    }

private:
    SceneObject& NewObject(SceneObject* parent) { return *objects.emplace_back(&Lifecycle::NewObject("", parent)); }

    const DataNode& WithParameters(const DataNode& node, const DataNode* given) {
        const DataNode* defaults = node.Find("parameters");
        // A value for a parameter that the template does not declare is an error, which catches
        // misspelt names.
        if (given)
            for (const DataNode& entry : given->AsMap())
                if (!defaults || !defaults->Find(entry.key))
                    entry.Fail("the template has no parameter '" + entry.key + "'");
        if (!defaults) return node;
        // Works on a copy, as the file's data is shared by other uses of the template. The copy is
        // kept because `unread` will point into it.
        DataNode& filled = filledTemplates.emplace_back(node);
        Substitute(filled, *defaults, given);
        return filled;
    }

    void ApplyTemplate(SceneObject& object, const DataNode& path, const DataNode* given) {
        const ResourceFile* file = Resources::Find(path.AsString(), "yaml");
        if (!file) path.Fail("no template '" + path.text + "'");
        if (++templateDepth > MAX_TEMPLATE_DEPTH) path.Fail("the template '" + path.text + "' contains itself");
        Apply(object, WithParameters(file->ReadData(), given));
        // The file's name is a fallback for a template that names nothing. The using node's own
        // `name` is applied later and replaces it.
        if (object.name.empty()) object.name = file->Name();
        --templateDepth;
    }

    void Apply(SceneObject& object, const DataNode& node) {
        if (const DataNode* path = node.Find("template"))
            ApplyTemplate(object, *path, node.Find("with"));
        else if (const DataNode* given = node.Find("with"))
            given->Fail("'with' needs a 'template'");

        // Taken after the template and before the node's own entries. Two entries of one class
        // therefore make two components when the template has none, instead of the second changing
        // the first.
        std::vector<Ref<Component>> inherited = object.GetComponents<Component>();
        for (const DataNode& entry : node.AsMap()) {
            if (NamesComponent(entry))
                ApplyComponent(object, entry, inherited);
            else
                ApplyKey(object, entry);
        }
    }

    /// Each inherited component is matched once, so the second entry of a class goes to its second component.
    void ApplyComponent(SceneObject& object, const DataNode& entry, std::vector<Ref<Component>>& inherited) {
        const ClassInfo* info = ClassInfo::Find(entry.key);
        if (!info) entry.Fail("no component class '" + entry.key + "'");
        const auto match = std::ranges::find(inherited, info, [](const auto& own) { return ClassInfo::Of(*own); });
        if (match == inherited.end()) {
            unread.emplace_back(&Lifecycle::Attach(object, info->create()), &entry);
        } else {
            unread.emplace_back(match->Get(), &entry);
            inherited.erase(match);
        }
    }

    void ApplyKey(SceneObject& object, const DataNode& entry) {
        const std::string& key = entry.key;
        if (key == "name") {
            // References inside a template may still use the name that the using node replaces, so
            // FindNearest can look it up here.
            if (!object.name.empty()) scope.formerNames.emplace(&object, object.name);
            object.name = entry.AsString();
        } else if (key == "tag") {
            object.tag = entry.AsString();
        } else if (key == "layer") {
            object.layer = Layers::Read(entry);
            hasOwnLayer.insert(&object);
        } else if (key == "active") {
            object.SetActive(entry.AsBool());
        } else if (key == "position") {
            // Position is read over the present value, while rotation and scale below start from
            // the neutral one and so do not build on what a template set.
            object.transform->SetLocalPosition(ReadOver(object.transform->LocalPosition(), entry));
        } else if (key == "rotation") {
            object.transform->SetLocalRotation(ReadOver(Math::NO_ROTATION, entry));
        } else if (key == "scale") {
            object.transform->SetLocalScale(ReadOver(Math::ONE, entry));
        } else if (key == "children") {
            for (const DataNode& child : entry.AsList())
                Apply(NewObject(&object), child);
        } else if (key == "overrides") {
            // Keys are applied in file order, so an override finds descendants from the template
            // and from `children` listed above it, but not from `children` listed below.
            for (const DataNode& change : entry.AsMap())
                Apply(FindOverridden(object, change), change);
        } else if (key != "template" && key != "with" && key != "parameters") {
            entry.Fail("an object has no key '" + key + "'");
        }
    }

    template <class V>
    static V ReadOver(V value, const DataNode& node) {
        Codec::Read(value, node);
        return value;
    }

    static SceneObject& FindOverridden(SceneObject& object, const DataNode& change) {
        Ref<SceneObject> found = object.FindChild(change.key);
        if (!found) found = object.FindDescendant(change.key);
        if (!found) change.Fail("'" + object.name + "' has no descendant '" + change.key + "'");
        return *found;
    }

    /// Parents come before their children.
    std::vector<SceneObject*> objects;
    // Tells an explicit `layer` from an untouched default, so that a child set to layer 0 is not
    // given its parent's layer.
    std::unordered_set<const SceneObject*> hasOwnLayer;
    // Points into the callers' data or into `filledTemplates`, both of which must stay in place
    // until Finish.
    std::vector<std::pair<Component*, const DataNode*>> unread;
    // A deque, because appending to it does not move the nodes already there.
    std::deque<DataNode> filledTemplates;
    int templateDepth = 0;
};

/// Breadth first, so the shallowest match wins. The tree of `searched` is left out.
SceneObject* FindAmong(std::vector<SceneObject*> queue, const SceneObject* searched, std::string_view path) {
    // For "Arm/Hand" the queue is searched for "Arm", and "Hand" is then looked up beneath it. An
    // "Arm" without a "Hand" does not end the search.
    const size_t slash = path.find('/');
    const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    for (size_t i = 0; i < queue.size(); ++i) {
        if (queue[i] == searched) continue;
        if (queue[i]->name == path.substr(0, slash))
            if (const Ref<SceneObject> found = queue[i]->FindChild(rest)) return found.Get();
        for (const auto& child : queue[i]->ChildList())
            queue.push_back(child.get());
    }
    return nullptr;
}

SceneObject* FindNearest(SceneObject& origin, const FileScope* file, std::string_view path) {
    if (path.starts_with('.')) return origin.FindChild(path).Get();
    const SceneObject* searched = nullptr;
    // Widens the search step by step: the origin's own tree, then its parent's, up to the root,
    // each time leaving out the branch already covered. The match closest to the origin wins.
    for (SceneObject* around = &origin; around; searched = around, around = around->Parent().Get()) {
        if (SceneObject* found = FindAmong({around}, searched, path)) return found;
        if (!file) continue;
        // An ancestor that was renamed still answers to its former name. With "Door" as that name,
        // "Door/Handle" is cut after 5 characters and "Handle" is looked up beneath it; if that
        // fails, the search ends here.
        for (auto [former, end] = file->formerNames.equal_range(around); former != end; ++former)
            if (path == former->second || path.starts_with(former->second + "/"))
                return around->FindChild(path.substr(std::min(path.size(), former->second.size() + 1))).Get();
    }
    // The other roots of the file come last; a lookup without a file stays within the origin's own
    // tree.
    return file ? FindAmong(file->roots, searched, path) : nullptr;
}

// Splits off the part before the first colon: "Door:Hinge:1" gives "Door" and leaves "Hinge:1".
// Without a colon it takes everything and leaves the text empty.
std::string_view TakeUpToColon(std::string_view& text) {
    const std::string_view taken = text.substr(0, text.find(':'));
    text.remove_prefix(std::min(text.size(), taken.size() + 1));
    return taken;
}

}

// Reads `path:class:number`, or `res:template:class:number` for a template, where class and number
// may be left out. `accepts` decides what fits the place that needs the reference.
Object& ReadContext::Resolve(const DataNode& node, bool (*accepts)(Object&)) const {
    std::string_view rest = node.AsString();
    const std::string_view path = TakeUpToColon(rest);
    SceneObject* found = nullptr;
    if (path == "res")
        found = Resources::LoadTemplate(TakeUpToColon(rest)).Get();
    else if (object)
        found = FindNearest(*object, file, path);
    if (!found) node.Fail("no object '" + node.text + "'");

    const std::string_view className = TakeUpToColon(rest);
    // With no class named, the object itself is preferred to its components.
    if (className.empty() && accepts(*found)) return *found;
    int skipped = rest.empty() ? 0 : std::atoi(std::string(rest).c_str());
    // The count goes down only for components that pass both tests, so "Door:Hinge:1" picks the
    // second acceptable Hinge on Door.
    for (const auto& component : found->ComponentList())
        if (accepts(*component) && (className.empty() || component->ClassName() == className) && skipped-- == 0)
            return *component;
    node.Fail("'" + node.text + "' has no component of the class that is needed here");
}

std::vector<SceneObject*> BuildObjects(std::span<const DataNode> objects,
                                       const std::function<void(const std::vector<SceneObject*>&)>& built) {
    Builder builder;
    try {
        for (const DataNode& object : objects)
            builder.AddRoot(object);
        // Called when the objects and components exist but their fields are still unread, so the
        // caller can publish the roots before references are resolved.
        if (built) built(builder.scope.roots);
        builder.Finish();
    } catch (const std::exception&) {
        Lifecycle::DestroyObjects(builder.scope.roots);
        throw;
    }
    return builder.scope.roots;
}

Ref<SceneObject> Resources::LoadTemplate(std::string_view path) {
    static std::unordered_map<const ResourceFile*, Ref<SceneObject>> templates;
    const ResourceFile* file = Find(path, "yaml");
    if (!file) return nullptr;
    // The reference stays valid while nested loads add entries, since an unordered_map does not
    // move its elements. If the template was destroyed, or its build failed, the Ref tests false
    // and the next call builds it again.
    Ref<SceneObject>& known = templates[file];
    if (known) return known;

    // Known ahead of its fields, so that templates may refer to each other and to themselves.
    Lifecycle::Wire(BuildObjects(std::span(&file->ReadData(), 1), [&](const std::vector<SceneObject*>& roots) {
        known = roots.front();
        if (known->name.empty()) known->name = file->Name();
    }));
    return known;
}

ResourceRequest<Ref<SceneObject>> Resources::LoadTemplateAsync(std::string_view path) {
    ResourceRequest<Ref<SceneObject>> request;
    // The path is copied into a string because the view may not last until the callback runs. The
    // request is captured by value and shares its outcome with the one returned.
    Prefetch(Find(path, "yaml"), [request, path = std::string(path)] {
        request.outcome->emplace(); // done even if the load throws
        *request.outcome = LoadTemplate(path);
    });
    return request;
}

}

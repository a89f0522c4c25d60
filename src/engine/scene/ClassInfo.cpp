/*
 * Keeps the registry of component classes and uses the field and operation tables of a class to
 * read, copy and call by name. Register stores a class under its name and its type_info with an
 * empty ClassInfo and a describe function. Find and Of both go through Registration::Described,
 * which fills the tables on the first lookup, so registering stays cheap and needs nothing else to
 * be ready. ReadFields, CopyFields and CallOperation then work from those tables alone.
 */
#include "engine/scene/ClassInfo.h"

#include "engine/base/Exceptions.h"
#include "engine/scene/Description.h"
#include "engine/scene/Guarded.h"

#include <algorithm>

namespace WendraGame {
namespace {

struct Registration {
    ClassInfo info;
    /// Null once it has run.
    void (*describe)(ClassInfo&);

    // The shared entries go in before the class's own, and since lookups run backwards, a class
    // can replace "enabled" or SetEnabled by describing the same name itself.
    const ClassInfo* Described() {
        if (describe) {
            Description<Component> common(info);
            common.Property("enabled", &Component::Enabled, &Component::SetEnabled);
            common.Operation("SetEnabled", &Component::SetEnabled);
            // The pointer is cleared before the call, so a lookup of this class from within its
            // own describe returns the info as filled so far instead of recursing.
            std::exchange(describe, nullptr)(info);
        }
        return &info;
    }
};

struct Registry {
    std::map<std::string, Registration, std::less<>> byName;
    /// The program is linked as one piece, so a type has one type_info.
    std::unordered_map<const std::type_info*, Registration*> byType;
};

Registry& TheRegistry() {
    // Created on the first call, so registrations made during static initialisation find it
    // whatever their order, and never deleted, so lookups still work during shutdown.
    static Registry& registry = *new Registry;
    return registry;
}

}

bool ClassInfo::Register(const std::type_info& type, std::string_view className, void (*describe)(ClassInfo&)) {
    const std::string name(className);
    const auto [entry, isNew] = TheRegistry().byName.try_emplace(name, Registration{{.name = name}, describe});
    if (!isNew) throw InvalidOperationException("Two component classes are named " + name);
    // Map nodes do not move when others are inserted, so this pointer, and the ClassInfo pointers
    // handed out, stay valid.
    TheRegistry().byType[&type] = &entry->second;
    return true;
}

const ClassInfo* ClassInfo::Find(std::string_view className) {
    const auto entry = TheRegistry().byName.find(className);
    return entry == TheRegistry().byName.end() ? nullptr : entry->second.Described();
}

const ClassInfo* ClassInfo::Of(const Component& component) {
    // typeid gives the dynamic type, so an unregistered class derived from a registered one is not
    // found under its base.
    const auto entry = TheRegistry().byType.find(&typeid(component));
    return entry == TheRegistry().byType.end() ? nullptr : entry->second->Described();
}

// Both searches go backwards, so that a class's own entry hides its base's.
const FieldInfo* ClassInfo::FindField(std::string_view fieldName) const {
    const auto field = std::find_if(fields.rbegin(), fields.rend(), [&](auto& f) { return f->name == fieldName; });
    return field == fields.rend() ? nullptr : field->get();
}

const OperationInfo* ClassInfo::FindOperation(std::string_view operationName) const {
    const auto operation =
        std::find_if(operations.rbegin(), operations.rend(), [&](auto& o) { return o.name == operationName; });
    return operation == operations.rend() ? nullptr : &*operation;
}

// Fields that the map does not mention keep their present value, which is how defaults survive.
void ClassInfo::ReadFields(void* owner, const DataNode& map, const ReadContext& context) const {
    for (const DataNode& entry : map.AsMap()) {
        const FieldInfo* field = FindField(entry.key);
        if (!field) {
            std::string known;
            for (const auto& candidate : fields)
                known += " " + std::string(candidate->name);
            entry.Fail((name.empty() ? "this record" : name) + " has no field '" + entry.key + "'; it has:" + known);
        }
        field->Read(owner, entry, context);
    }
}

void ClassInfo::CopyFields(const void* from, void* to, const CloneMap& copies) const {
    for (const auto& field : fields)
        field->Copy(from, to, copies);
}

bool CallOperation(Ref<SceneObject> object, std::string_view operation, const Argument& argument) {
    bool called = false;
    for (const Ref<Component>& component : object->GetComponents<Component>()) {
        // The reference is tested anew in each round, because an operation called earlier in the
        // loop can run code that affects the object's other components.
        const ClassInfo* info = component ? ClassInfo::Of(*component) : nullptr;
        const OperationInfo* found = info ? info->FindOperation(operation) : nullptr;
        if (!found) continue;
        Guarded(component.Get(), operation, [&] { found->call(*component, argument); });
        called = true;
    }
    return called;
}

}

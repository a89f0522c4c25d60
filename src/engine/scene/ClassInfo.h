#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

#include <memory>
#include <string_view>
#include <unordered_map>

namespace WendraGame {

struct DataNode;
struct FileScope;

/// Where a value is being read, so that the names in it can be turned into references.
struct ReadContext {
    /// The object that the value is written on. Empty in a data asset.
    Ref<SceneObject> object;
    /// The objects of the same file, which a name may refer to.
    const FileScope* file = nullptr;

    /// The object that the node names, or its first component that `accepts`. Fails when there is none.
    Object& Resolve(const DataNode& node, bool (*accepts)(Object&)) const;
};

/// From each object and component of an original to its copy.
using CloneMap = std::unordered_map<const Object*, Object*>;

/// One described field. `owner` points at the Component base of a component, or at the record itself.
struct FieldInfo {
    std::string_view name;

    virtual ~FieldInfo() = default;
    virtual void Read(void* owner, const DataNode& node, const ReadContext& context) const = 0;
    virtual void Copy(const void* from, void* to, const CloneMap& copies) const {}

    /// How many numbers a clip sees in it: 1 for a number, flag or enumeration, up to 4 for a vector or colour,
    /// 0 when it cannot be blended.
    virtual int Channels() const { return 0; }
    virtual void GetChannels(const void* owner, float* values) const {}
    virtual void SetChannels(void* owner, const float* values) const {}
};

/// A member function that files and clips call by name.
struct OperationInfo {
    std::string_view name;
    std::function<void(Component&, const Argument&)> call;
    /// Reads a constant for it from a file; null when it takes no argument.
    Argument (*readConstant)(const DataNode&, const ReadContext&) = nullptr;
};

/// What a class's Describe said, its bases' entries included.
struct ClassInfo {
    std::string name;
    int priority = 0;
    std::vector<std::unique_ptr<FieldInfo>> fields;
    std::vector<OperationInfo> operations;
    /// Each returns a new component for an object that lacks one this class needs, else null.
    std::vector<std::unique_ptr<Component> (*)(const SceneObject&)> requirements;
    /// Null for a record.
    std::unique_ptr<Component> (*create)() = nullptr;

    /// Null when no class registered that name.
    static const ClassInfo* Find(std::string_view className);
    /// Null when the component's own class is not registered.
    static const ClassInfo* Of(const Component& component);
    /// Used by WENDRA_COMPONENT. `describe` runs when the class is first needed.
    static bool Register(const std::type_info& type, std::string_view className, void (*describe)(ClassInfo&));

    const FieldInfo* FindField(std::string_view fieldName) const;
    const OperationInfo* FindOperation(std::string_view operationName) const;

    void ReadFields(void* owner, const DataNode& map, const ReadContext& context) const;
    void CopyFields(const void* from, void* to, const CloneMap& copies) const;
};

/// Calls the operation on every component of the object that has it; false when none does.
bool CallOperation(Ref<SceneObject> object, std::string_view operation, const Argument& argument = {});

}

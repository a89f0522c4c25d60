/*
 * Translates layer names into numbers and masks by looking them up in the "Layers" resource, which
 * is consulted anew on each lookup.
 */
#include "engine/scene/Layers.h"

#include "engine/base/Exceptions.h"
#include "engine/resources/DataNode.h"
#include "engine/resources/Resources.h"

namespace WendraGame {
namespace {

const DataNode* FindLayer(std::string_view name) {
    const ResourceFile* file = Resources::Find("Layers", "yaml");
    // Null stands for an absent resource as well as an unknown name.
    return file ? file->ReadData().Find(name) : nullptr;
}

}

int Layers::Index(std::string_view name) {
    const DataNode* entry = FindLayer(name);
    if (!entry) throw ArgumentException("There is no layer '" + std::string(name) + "'");
    const long long index = entry->AsInteger();
    if (index < 0 || index >= COUNT) entry->Fail("layers are numbered from 0 to 31");
    return static_cast<int>(index);
}

int Layers::Read(const DataNode& name) {
    // Checked ahead of Index so that the error is raised on the node that holds the name.
    if (!FindLayer(name.AsString())) name.Fail("there is no layer '" + name.text + "'");
    return Index(name.text);
}

LayerMask LayerMask::Of(std::initializer_list<std::string_view> names) {
    // An empty list of names yields a mask with no bits set.
    LayerMask mask{0};
    for (const std::string_view name : names)
        mask.bits |= Only(Layers::Index(name)).bits;
    return mask;
}

}

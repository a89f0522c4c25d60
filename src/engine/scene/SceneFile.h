#pragma once

#include "engine/scene/SceneObject.h"

#include <span>
#include <unordered_map>

namespace WendraGame {

struct DataNode;

/// The objects that the names in one file can refer to.
struct FileScope {
    std::vector<SceneObject*> roots;
    /// An object that was made from a template and renamed still answers to its old name inside the template.
    std::unordered_multimap<const SceneObject*, std::string> formerNames;
};

/// Builds the objects offstage, with their fields read and no hook called. When the data is faulty it throws and
/// leaves nothing behind. `built` is told the roots once they exist, ahead of their fields.
std::vector<SceneObject*> BuildObjects(std::span<const DataNode> objects,
                                       const std::function<void(const std::vector<SceneObject*>&)>& built = {});

}

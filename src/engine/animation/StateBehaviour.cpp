/*
 * Creates a behaviour by class name and fills in its fields from the same entry.
 */
#include "engine/animation/StateBehaviour.h"

#include "engine/scene/ClassInfo.h"

namespace WendraGame {

std::unique_ptr<StateBehaviour> StateBehaviour::Create(const DataNode& entry) {
    const ClassInfo* type = ClassInfo::Find(entry.key);
    std::unique_ptr<Component> made = type ? type->create() : nullptr;
    // The cast gives null for an unknown class as for a wrong one, so both fail here, before
    // `type` is used.
    if (!dynamic_cast<StateBehaviour*>(made.get())) entry.Fail("'" + entry.key + "' is not a state behaviour");
    type->ReadFields(made.get(), entry, {});
    return std::unique_ptr<StateBehaviour>(static_cast<StateBehaviour*>(made.release()));
}

}

/*
 * Turns an escaped exception into a log entry that says which activity failed, on which class of
 * object and, for a component, at which scene path.
 */
#include "engine/scene/Guarded.h"

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

#include <cxxabi.h>

namespace WendraGame {

std::string ShortTypeName(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> full(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    const std::string name = full ? full.get() : type.name();
    // Looking backwards from the first '<' ignores scopes inside template arguments: "A::B<C::D>"
    // becomes "B<C::D>". With no '<' the whole name is searched.
    const size_t scope = name.rfind("::", name.find('<'));
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

void LogEscaped(const std::exception& exception, const Object* owner, std::string_view activity) {
    std::string where(activity);
    if (owner) where += " of " + ShortTypeName(typeid(*owner));
    if (const auto* component = dynamic_cast<const Component*>(owner); component && component->sceneObject)
        where += " on " + component->sceneObject->Path();
    Log::Exception(exception, where);
}

}

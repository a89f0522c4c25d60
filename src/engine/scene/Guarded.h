#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>

namespace WendraGame {

class Object;

/// The name as the source spells it, without namespaces.
std::string ShortTypeName(const std::type_info& type);

/// Logs that the exception ended `activity` of `owner`, which may be null.
void LogEscaped(const std::exception& exception, const Object* owner, std::string_view activity);

/// Runs game code so that an exception ends only that code. Returns whether it ran to its end.
template <class Call>
bool Guarded(const Object* owner, std::string_view activity, Call&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& exception) {
        LogEscaped(exception, owner, activity);
        return false;
    }
}

}

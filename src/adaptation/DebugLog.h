#pragma once

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"

namespace WendraGame {

/// Traces an adaptation's decisions, in debug builds only.
template <class... Args>
void DebugLog(fmt::format_string<Args...> format, Args&&... args) {
    if (Platform::Facts().isDebugBuild) Log::Info(format, std::forward<Args>(args)...);
}

}

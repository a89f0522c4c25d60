#pragma once

#include "engine/base/Exceptions.h"

#include <filesystem>
#include <system_error>

namespace WendraGame {

struct UnauthorizedAccessException : IOException {
    using IOException::IOException;
};

/// Throws the system's error as an IOException. That of a full device begins "Disk full", which is what
/// FileOperations::CheckDiskFullException looks for.
[[noreturn]] void ThrowFileError(std::error_code error, const std::filesystem::path& path);
/// The same for the error in errno.
[[noreturn]] void ThrowLastFileError(const std::filesystem::path& path);

}

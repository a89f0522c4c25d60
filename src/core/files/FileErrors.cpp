/*
 * Turns a system error code and a path into one of the game's exceptions, choosing the type and
 * the wording by the code.
 */
#include "core/files/FileErrors.h"

#include <cerrno>

namespace WendraGame {

void ThrowFileError(std::error_code error, const std::filesystem::path& path) {
    // A used-up disk quota is reported like a full device.
    if (error == std::errc::no_space_on_device || error.value() == EDQUOT)
        throw IOException("Disk full. Path " + path.string());
    const std::string message = error.message() + ". Path " + path.string();
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        throw UnauthorizedAccessException(message);
    throw IOException(message);
}

void ThrowLastFileError(const std::filesystem::path& path) {
    ThrowFileError({errno, std::generic_category()}, path);
}

}

/*
 * Writes a file's new contents through a descriptor to a temporary file, which Commit flushes and
 * renames over the destination. The destructor closes the descriptor and removes what wasn't
 * committed.
 */
#include "core/files/ReplacementFile.h"

#include "core/files/FileErrors.h"
#include "core/files/FileOperations.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace WendraGame {

ReplacementFile::ReplacementFile(std::filesystem::path file, Access access)
    : destination(std::move(file)), temporary(destination.string() + ".tmp") {
    FileOperations::CreateDirectory(destination.parent_path());
    // One left by a killed writer would keep its old permissions.
    unlink(temporary.c_str());
    const mode_t mode = access == Access::OwnerOnly ? 0600 : 0666;
    descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor < 0) ThrowLastFileError(temporary);
}

ReplacementFile::~ReplacementFile() {
    close(descriptor);
    if (!committed) unlink(temporary.c_str());
}

// One call may take only part of the bytes: if 3000 of 8000 are written, the loop goes on with the
// other 5000. A call interrupted by a signal is repeated.
void ReplacementFile::Write(ByteSpan bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written >= 0) {
            bytes = bytes.subspan(written);
        } else if (errno != EINTR) {
            ThrowLastFileError(temporary);
        }
    }
}

void ReplacementFile::Commit() {
    if (fsync(descriptor) != 0) ThrowLastFileError(temporary);
    if (rename(temporary.c_str(), destination.c_str()) != 0) ThrowLastFileError(destination);
    // Set last, so that the destructor still clears up after a failed flush or rename.
    committed = true;
}

}

#pragma once

#include "engine/base/Bytes.h"

#include <filesystem>

namespace WendraGame {

/// The next contents of a file. They are written beside it, under its name and ".tmp", and take its place in one
/// step on Commit; without a Commit the file stays as it was. Failures throw IOException.
class ReplacementFile {
public:
    enum class Access { Everyone, OwnerOnly };

    /// Creates the file's folder when it is missing.
    explicit ReplacementFile(std::filesystem::path destination, Access access = Access::Everyone);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    void Write(ByteSpan bytes);
    /// Waits until the contents are on the device, then moves them into place.
    void Commit();

    const std::filesystem::path& TemporaryPath() const { return temporary; }

private:
    std::filesystem::path destination;
    std::filesystem::path temporary;
    int descriptor = -1;
    bool committed = false;
};

}

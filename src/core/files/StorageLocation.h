#pragma once

#include <filesystem>
#include <string>

namespace WendraGame {

struct LaunchConfig;

/// The two roots of an edition's data.
struct StorageLocation {
    std::filesystem::path commonPath;
    std::filesystem::path publicPath;

    /// Chooses them by the rules of the present platform, creating the common folder and moving in data that an
    /// older release kept elsewhere. Throws IOException when no folder will do.
    static StorageLocation Find(const LaunchConfig& launchConfig);
};

}

#pragma once

#include <filesystem>

namespace WendraGame {

/// Gives the process an empty home folder, no display and no sound device, and removes the folder afterwards.
class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    /// The home folder of the running test.
    static std::filesystem::path Path();

private:
    std::string folder;
};

}

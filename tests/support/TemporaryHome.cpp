/*
 * Makes a unique folder, points HOME at it and sets the environment for tests without the
 * machine's display, sound or proxies. Path reads HOME back, so it needs no instance and also
 * works in forked children.
 */
#include "support/TemporaryHome.h"

#include <cstdlib>

namespace WendraGame {

TemporaryHome::TemporaryHome() {
    folder = std::filesystem::temp_directory_path() / "wendra-test-XXXXXX";
    // Replaces the X's in place, so the folder then holds the real name.
    if (!mkdtemp(folder.data())) throw std::runtime_error("Cannot create " + folder);
    setenv("HOME", folder.c_str(), 1);
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "DISPLAY", "WAYLAND_DISPLAY",
                             "http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
        unsetenv(name);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
}

TemporaryHome::~TemporaryHome() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::filesystem::path TemporaryHome::Path() {
    return std::getenv("HOME");
}

}

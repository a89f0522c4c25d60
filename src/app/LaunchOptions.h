#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace WendraGame {

/// What the command line asks for.
struct LaunchOptions {
    static constexpr int BAD_OPTION_EXIT_CODE = 2;

    /// The options, or else the exit code, once the help or the complaint has been printed.
    static std::variant<LaunchOptions, int> Parse(int argc, const char* const* argv);

    /// Empty for the usual start.
    std::string scene;
    std::filesystem::path dataFolder;
    int width = 1280;
    int height = 720;
    std::optional<int> seed;
    std::filesystem::path screenshot;
    double screenshotAfterSeconds = 1;
    bool batch = false;
    /// Game hours of a robot run.
    double batchHours = 1;
    /// The map that the robots' adventure begins on; empty for the first.
    std::string batchMap;
};

}

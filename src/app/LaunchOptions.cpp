/*
 * Turns the command line into a filled LaunchOptions through CLI11, or into an exit code when the
 * program should not go on. Each option is bound to a field of one local LaunchOptions, so a field
 * whose option is absent keeps its default. Rules between options are declared with needs and
 * excludes, and the parser reports a breach like any other bad option.
 */
#include "app/LaunchOptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace WendraGame {
namespace {

// The trailing %c makes the count 3 when anything follows the height, so "1280x720" gives 2 and
// passes, while "1280x720p" gives 3 and "1280" gives 1. Five digits at most are read for each
// number, so neither can overflow an int.
void ParseSize(const std::string& text, LaunchOptions& options) {
    constexpr int SMALLEST = 64;
    constexpr int LARGEST = 8192;
    char extra = 0;
    if (std::sscanf(text.c_str(), "%5dx%5d%c", &options.width, &options.height, &extra) != 2 ||
        std::min(options.width, options.height) < SMALLEST || std::max(options.width, options.height) > LARGEST)
        throw CLI::ValidationError("--size", "expected a size in pixels such as 1280x720, not '" + text + "'");
}

}

std::variant<LaunchOptions, int> LaunchOptions::Parse(int argc, const char* const* argv) {
    LaunchOptions options;
    CLI::App app("A game that teaches young children to read.");
    CLI::Option* scene =
        app.add_option("--scene", options.scene, "Start from this scene instead of the splash")->type_name("NAME");
    app.add_option("--data", options.dataFolder, "Keep all saved data under this folder")->type_name("DIR");
    app.add_option_function<std::string>(
           "--size", [&](const std::string& text) { ParseSize(text, options); }, "The window's size")
        ->type_name("WxH");
    // Stays empty unless given, which keeps a seed of 0 distinct from no seed.
    app.add_option("--seed", options.seed, "Seed the random source")->type_name("N");
    CLI::Option* screenshot =
        app.add_option("--screenshot", options.screenshot, "Run with no window, save a PNG and exit")
            ->type_name("FILE");
    // The empty description keeps the range out of the help text; the check still applies.
    app.add_option("--after", options.screenshotAfterSeconds, "Game seconds before the screenshot (default 1)")
        ->type_name("SECONDS")
        ->check(CLI::Range(0.0, 86400.0).description(""))
        ->needs(screenshot);
    // The robots play the whole course from their own scene; a scene of its own would wait for a child for ever.
    CLI::Option* batch =
        app.add_flag("--batch", options.batch, "Let the test robots play with no window, as fast as possible")
            ->excludes(screenshot)
            ->excludes(scene);
    app.add_option("--hours", options.batchHours, "Game hours that the robots play in one process (default 1)")
        ->type_name("HOURS")
        ->check(CLI::Range(0.001, 1000.0).description(""))
        ->needs(batch);
    app.add_option("--map", options.batchMap, "The map scene that the robots' adventure begins on")
        ->type_name("NAME")
        ->needs(batch);

    try {
        app.parse(argc, argv);
        return options;
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it has to be caught first, or asking for help
        // would count as a mistake and return 2.
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& error) {
        // A bad size arrives here too, since ValidationError is also a ParseError.
        std::fprintf(stderr, "%s (see --help)\n", error.what());
        return BAD_OPTION_EXIT_CODE;
    }
}

}

/*
 * Runs the layer check script on a small source tree and compares what it prints about the
 * includes. PutLayers writes a tree that passes, and each test then adds or rewrites files to
 * break one rule or more before it checks again.
 */
#include "engine/platform/Platform.h"
#include "support/Files.h"

namespace WendraGame {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

namespace {

/// Checks the small project in the test's home folder; returns what was printed, then the exit code.
std::string CheckLayers() {
    const auto script = Platform::ExecutableFolder() / "../../tools/check_layers.py";
    return OutputOf(fmt::format("/usr/bin/python3 '{}' --project . 2>&1; echo exit $?", script.string()));
}

// Writes the layers from the lowest to the highest, and files that keep to them. Each line of
// `allowed` is an exception: a file, a space, then the include it may have.
void PutLayers(std::string_view allowed) {
    // "ui/front" is a layer of its own inside the folder of "ui", so a file there belongs to the
    // deeper one. The note after "ingame" must not become part of its name.
    PutFile("tools/layers.txt", fmt::format("engine\ncore\nui\nui/front\ningame # the games\nallowed:\n{}", allowed));
    PutFile("src/engine/Clock.h", "#include <SDL.h>\n");
    PutFile("src/core/Files.cpp", "#include \"engine/Clock.h\"\n#include \"Files.h\"\n#include <vector>\n");
    PutFile("src/ui/Button.h", "#include \"core/Files.h\"\n");
    PutFile("src/ui/front/Title.cpp", "#include \"ui/Button.h\"\n");
    // A game may include from its own folder. Wind.h and Title.h are never written, so the check
    // must go by the text of an include alone.
    PutFile("src/ingame/games/kite/Kite.cpp", "#include \"ingame/games/kite/Wind.h\"\n#include \"ui/front/Title.h\"\n");
}

}

TEST(LayerCheck, PassesIncludesDownwardsAndFailsEachRuleWithTheFileAndTheReason) {
    PutLayers("");
    EXPECT_EQ(CheckLayers(), "exit 0\n");

    PutFile("src/core/Sound.cpp", "#include \"ui/Button.h\"\n");
    // The spaces after "#" must not hide the include.
    PutFile("src/ui/Menu.cpp", "#  include \"ui/front/Title.h\"\n");
    // Both files are in the layer "ingame", so the order of layers alone would let this pass.
    PutFile("src/ingame/games/frog/Frog.h", "#include \"ingame/games/kite/Kite.h\"\n");
    PutFile("src/ingame/Round.cpp", "#include <SDL2/SDL.h>\n");
    EXPECT_THAT(CheckLayers(),
                AllOf(HasSubstr("src/core/Sound.cpp includes ui/Button.h: core is below ui"),
                      HasSubstr("src/ui/Menu.cpp includes ui/front/Title.h: ui is below ui/front"),
                      HasSubstr("src/ingame/games/frog/Frog.h includes ingame/games/kite/Kite.h: a mini-game"),
                      HasSubstr("src/ingame/Round.cpp includes SDL2/SDL.h: only the engine"), HasSubstr("exit 1")));
}

TEST(LayerCheck, AnExceptionPassesOnlyItsOwnIncludeAndFailsOnceItIsNoLongerNeeded) {
    PutLayers("src/core/Sound.cpp ui/Button.h\n");
    PutFile("src/core/Sound.cpp", "#include \"ui/Button.h\"\n");
    EXPECT_EQ(CheckLayers(), "exit 0\n");

    // The excepted include must stay out of the report even when another one in the same file
    // fails.
    PutFile("src/core/Sound.cpp", "#include \"ui/Button.h\"\n#include \"ui/Icon.h\"\n");
    EXPECT_THAT(CheckLayers(),
                AllOf(HasSubstr("includes ui/Icon.h"), Not(HasSubstr("ui/Button.h")), HasSubstr("exit 1")));

    // With the include gone, the exception left in layers.txt is itself a failure.
    PutFile("src/core/Sound.cpp", "");
    EXPECT_THAT(CheckLayers(),
                AllOf(HasSubstr("src/core/Sound.cpp no longer needs to include ui/Button.h"), HasSubstr("exit 1")));
}

TEST(LayerCheck, AFolderOutsideTheLayersFails) {
    PutLayers("");
    // The file is empty, so the failure comes from its folder and not from an include.
    PutFile("src/kiosk/Kiosk.cpp", "");
    EXPECT_THAT(CheckLayers(), AllOf(HasSubstr("src/kiosk is in no layer"), HasSubstr("exit 1")));
}

}

/*
 * Runs the asset build script on small projects that each test writes with PutFile, then checks
 * the printed text and the files left under "out". A test builds several times into the same
 * "out", so its later checks also cover what an earlier build left there.
 */
#include "engine/platform/Platform.h"
#include "support/Files.h"

namespace WendraGame {

using testing::HasSubstr;

namespace {

/// Builds the project in the test's home folder into "out"; returns what was printed, then the exit code.
std::string BuildAssets() {
    const auto script = Platform::ExecutableFolder() / "../../tools/build_assets.py";
    // Errors join the printed text through 2>&1, and the exit code that echo adds is the script's
    // own. A build with nothing to say therefore gives exactly "exit 0\n".
    return OutputOf(fmt::format("/usr/bin/python3 '{}' out --project . 2>&1; echo exit $?", script.string()));
}

bool Made(const std::string& path) {
    return exists(TemporaryHome::Path() / "out" / path);
}

}

TEST(AssetPipeline, AChangedWordRemakesOnlyItsOwnClipAndARecordingReplacesOne) {
    PutFile("assets/languages/sv/voice.yaml", "{espeak: sv, items: sound}");
    PutFile("assets/languages/sv/levels/levels.txt", "#A:One\ncontent:\nsol\nbil\n");
    // The two words, and the name of their stream.
    EXPECT_THAT(BuildAssets(), HasSubstr("Making 3 "));
    // Compared whole: a build with nothing changed prints nothing, so no clip is made again.
    EXPECT_EQ(BuildAssets(), "exit 0\n");

    PutFile("assets/languages/sv/levels/levels.txt", "#A:One\ncontent:\nsol\nkatt\n");
    PutFile("assets/languages/sv/sound/Sol.wav", "a recording");
    // Only "katt" is new: the stream's name is unchanged, and Sol.wav stands in for the word "sol"
    // despite its capital.
    EXPECT_THAT(BuildAssets(), HasSubstr("Making 1 "));
    EXPECT_EQ(FileContent("out/languages/sv/resources.txt"), "sound/Sol.wav\nsound/katt.ogg\nsound/streams/A.ogg\n");
    // The first build made both clips in this same folder, so they must have been deleted since.
    EXPECT_FALSE(Made("languages/sv/sound/bil.ogg"));
    EXPECT_FALSE(Made("languages/sv/sound/sol.ogg"));
}

TEST(AssetPipeline, OnlyTheWordsOfLevelsAreSpokenAndNeverAComment) {
    PutFile("assets/languages/sv/voice.yaml", "{espeak: sv, items: sound}");
    // "worm" is absent from the list expected below, so a TempleGame level's content isn't spoken.
    // "sol" comes from both the pairs and the forming level but is listed once, as is the stream A
    // that three levels share.
    PutFile("assets/languages/sv/levels/levels.txt",
            "; the levels\n#A:One\ncontent: file: levels/pairs.txt\n#A:Temple\ntemplate: TempleGame\ncontent:\nworm\n"
            "#A:Free\ntemplate: FreestyleForming\ncontent:\ns o l | [s]ol [l]os\n");
    PutFile("assets/languages/sv/levels/pairs.txt", "; Pairs of words: the short, then the long\nsol bil\n");
    // A list that is no levels file, whose comments begin with "#".
    PutFile("assets/languages/sv/levels/places.txt", "# The places, \"Easy:\" a simple one\n-house\nPic: house\n");
    EXPECT_THAT(BuildAssets(), HasSubstr("exit 0"));
    // The letters to build with, and each word to find with them.
    EXPECT_EQ(
        FileContent("out/languages/sv/resources.txt"),
        "sound/bil.ogg\nsound/l.ogg\nsound/los.ogg\nsound/o.ogg\nsound/s.ogg\nsound/sol.ogg\nsound/streams/A.ogg\n");
}

TEST(AssetPipeline, ADrawingGetsItsSpriteSettingsAndAFaultNamesItsFile) {
    PutFile("assets/common/lamp.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" data-pivot="0.5 0"/>)");
    PutFile("assets/common/noises.effects.yaml", "hum: {wave: kazoo}");
    EXPECT_THAT(BuildAssets(),
                testing::AllOf(HasSubstr("noises.effects.yaml"), HasSubstr("kazoo"), HasSubstr("exit 1")));

    // The same project builds once the wave is a known one, and the clip is named after its key,
    // "hum", not after the file.
    PutFile("assets/common/noises.effects.yaml", "hum: {wave: sine}");
    EXPECT_THAT(BuildAssets(), HasSubstr("exit 0"));
    EXPECT_TRUE(Made("common/lamp.png") && Made("common/hum.ogg"));
    EXPECT_EQ(FileContent("out/common/lamp.sprite"), R"({"pivot": [0.5, 0.0]})");
}

}

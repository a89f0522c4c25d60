/*
 * Checks which folder DataStorage settles on for each platform, how paths are laid out below it,
 * and how LocalSettingsManager keeps settings.ini there. The fixture points the platform's paths
 * into a temporary home; a test arranges files and facts first and then calls Create, which picks
 * the folder from what it finds. The settings tests call Create before touching the manager, since
 * its file lives in the storage's common folder. SimpleProperties is tested on plain text without
 * any storage.
 */
#include "core/files/DataStorage.h"

#include "core/LaunchConfig.h"
#include "core/files/FileErrors.h"
#include "core/files/LocalSettingsManager.h"
#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "support/Files.h"
#include "support/Harness.h"

namespace WendraGame {
namespace {

namespace fs = std::filesystem;

// The constructor body relies on members declared further down, which are already initialised when
// it runs. The callbacks it installs capture the fixture, so they are valid only as long as the
// test object lives.
struct DataStorageTest : testing::Test {
    DataStorageTest() {
        facts.applicationData = home / "appdata";
        facts.documents = home / "documents";
        facts.localApplicationData = home / "local";
        facts.commonApplicationData.clear();
        facts.persistentData = home / "org.Pimora/files";
        facts.externalStorageRoot = [this] { return home / "card"; };
        // Records the message and presses the button at once, so code that acts on the press runs
        // without a user.
        facts.showNativeMessage = [this](auto& text, auto& title, auto& button, auto onPressed) {
            shown = title + "|" + text + "|" + button;
            onPressed();
        };
        PutFile("layer/texts/en/WendraCorvane.txt",
                "storage_storageError=Failed: {0}\nstorage_storageErrorTitle=Storage\n"
                "storage_storagePermissionError=Allow {0}\ngame_OKButton=OK");
        Resources::SetBaseLayers({home / "layer"});
    }

    DataStorage& Create(PlatformKind kind = PlatformKind::Linux, bool useCommonStorage = false) {
        // The platform has to be set before CreateInstance, because the folder is chosen from
        // these facts while the storage is being created.
        facts.kind = kind;
        LaunchConfig config(GameID::Test);
        config.DataFolderName = "data";
        config.UseCommonStorage = useCommonStorage;
        DataStorage::CreateInstance(config);
        return DataStorage::Instance();
    }

    Harness harness;
    PlatformFacts& facts = Platform::Facts();
    // Members are initialised in declaration order, so home has to stand before common, which is
    // built from it.
    const fs::path home = TemporaryHome::Path();
    const fs::path common = home / "appdata/.WendraGame/data";
    std::string shown;
};

TEST_F(DataStorageTest, TheTreeIsLaidOutByPlayerUserAndEdition) {
    const DataStorage& storage = Create();
    EXPECT_EQ(storage.GetPlayerFile(-17, "-17.player"), common / "players/-17/-17.player");
    // The -1 level is the folder of the edition, here GameID::Test, so editions keep their data
    // for the same player apart.
    EXPECT_EQ(storage.GetPlayerGameFile(5, "minilogs/x"), common / "players/5/-1/minilogs/x");
    EXPECT_EQ(storage.GetUnsynchedLogsDir(5), common / "players/5/-1/logs_unsynched");
    EXPECT_EQ(storage.GetUserGameFile(3, "LatestPlayers"), common / "users/3/-1/LatestPlayers");
    EXPECT_EQ(storage.GetCommonGameDir(), common / "games/-1");
    EXPECT_EQ(storage.GetPublicDir("ExportedProfiles"), common / "results/ExportedProfiles");
    // Asking for the paths above creates none of them; only the results folder exists afterwards.
    EXPECT_EQ(OutputOf("ls -A " + common.string()), "results\n");
}

TEST_F(DataStorageTest, NamesCannotLeaveTheirFolder) {
    const DataStorage& storage = Create();
    // Covers a step up at the start, an absolute path, a step up hidden behind a folder, a
    // backslash, which is refused on Linux too, and a bare "..". Two dots inside a longer name are
    // fine, as the next check shows.
    for (const char* name : {"../users/users.proto", "/etc/passwd", "a/../../b", "..\\b", ".."})
        EXPECT_THROW(storage.GetPlayerGroupFile(name), ArgumentException) << name;
    EXPECT_EQ(storage.GetPlayerGroupFile("1..2.proto"), common / "playergroups/1..2.proto");
}

TEST_F(DataStorageTest, LinuxTriesTheNextFolderAndQuitsWhenNoneIsWritable) {
    // A plain file at this path makes creating a folder below it fail whatever rights the test
    // runs with.
    PutFile("appdata", "a file where the folder should be");
    EXPECT_EQ(Create().GetCommonDir(), home / "documents/.WendraGame/data");

    // All three candidates now lead to the blocked path, so no fallback is left.
    facts.documents = facts.localApplicationData = facts.applicationData;
    harness.ExpectError("Exception while initializing DataStorage");
    // Create itself does not throw in this case; the first request for a folder does.
    EXPECT_THAT([&] { Create().GetPlayersDir(); }, FailsWith<IOException>("common directory not initialized"));
    EXPECT_THAT(shown, testing::StartsWith("Storage|Failed: No writable folder"));
    EXPECT_TRUE(Engine::IsQuitting());
}

TEST_F(DataStorageTest, AndroidCopiesThePreviousPackagesDataOnce) {
    // The folder of the previous package lies beside that of the current one.
    PutFile("org.wendragame.tolvani/files/.WendraGame/data/a", "old");
    const DataStorage& storage = Create(PlatformKind::Android);
    EXPECT_EQ(FileContent(storage.GetCommonFile("a")), "old");
    EXPECT_EQ(storage.GetPublicFile("x"), home / "card/WendraGame/results/x");

    // Data deleted after the copy must not return at the next start.
    fs::remove(storage.GetCommonFile("a"));
    EXPECT_FALSE(fs::exists(Create(PlatformKind::Android).GetCommonFile("a")));
    EXPECT_EQ(Create(PlatformKind::Android, true).GetCommonDir(), home / "card/.WendraGame/data");
}

TEST_F(DataStorageTest, WindowsPrefersItsOwnFolderThenThatOfAnotherEdition) {
    facts.publicUser = home / "public";
    // The folder in documents belongs to another edition, "other". It loses to the edition's own
    // "data" folder under local, but once that is gone it decides where the new "data" folder
    // goes.
    PutFile("documents/.WendraGame/other/a", "");
    PutFile("local/.WendraGame/data/a", "");
    EXPECT_EQ(Create(PlatformKind::Windows).GetCommonDir(), home / "local/.WendraGame/data");
    fs::remove_all(home / "local");
    EXPECT_EQ(Create(PlatformKind::Windows).GetCommonDir(), home / "documents/.WendraGame/data");
    EXPECT_EQ(DataStorage::Instance().GetPublicFile("x"), home / "public/WendraGame/results/x");
}

TEST_F(DataStorageTest, ApplePlatformsGetFoldersAndMacOSLeavesTheCache) {
    // macOS may clear Library/Caches, so saved data found there is brought to documents. iOS keeps
    // using the persistent folder it is given.
    facts.persistentData = home / "Library/Caches/game";
    PutFile("Library/Caches/game/.WendraGame/data/a", "saved");
    EXPECT_EQ(Create(PlatformKind::OSX).GetCommonDir(), home / "documents/.WendraGame/data");
    EXPECT_EQ(FileContent("documents/.WendraGame/data/a"), "saved");
    EXPECT_EQ(Create(PlatformKind::IOS).GetCommonDir(), facts.persistentData / ".WendraGame/data");
    EXPECT_THROW(Create(PlatformKind::Other), NotSupportedException);
    EXPECT_THAT([] { DataStorage::CreateInstance(LaunchConfig(GameID::None)); },
                FailsWith<Exception>("Must set gameID"));
}

using LocalSettingsTest = DataStorageTest;

TEST_F(LocalSettingsTest, TheFileIsCreatedWithTheEditionsVolumesAndFollowsEveryChange) {
    Create();
    // The default must be set before the first Instance call, which creates the file with it.
    LocalSettingsManager::SetDefaultEffectsVolume(0.8f);
    LocalSettingsManager& settings = LocalSettingsManager::Instance();
    settings.SetMusicVolume(-0.2f);
    settings.SetVSyncEnabled(false);
    // The volume is clamped from -0.2 to 0, and music then counts as disabled even though
    // musicEnabled stays 1 in the file.
    EXPECT_FALSE(settings.MusicEnabled());
    EXPECT_EQ(FileContent(common / "settings.ini"),
              "[VolumeSettings]\nmusicEnabled=1\nmasterVolume=1\nmusicVolume=0\neffectsVolume=0.800000011920929\n\n"
              "[GraphicsSettings]\nvSync=0\n");
}

TEST_F(LocalSettingsTest, AHandEditedFileIsReadLeniently) {
    Create();
    // A key before any section is ignored, and so is a repeated section, so musicVolume stays at
    // 0.5. Within a section the first value wins, with spaces trimmed: 0.3, not 0.9. "loud" falls
    // back to 0.5, any carriage return is dropped, 2 counts as true and an unknown channel becomes
    // stable.
    PutFile(common / "settings.ini", "musicVolume=0.1\n[VolumeSettings]\n masterVolume = 0.3 \nmasterVolume=0.9\n"
                                     "effectsVolume=loud\n[VolumeSettings]\nmusicVolume=0.2\n"
                                     "[GraphicsSettings]\r\noptimalRes=2\r\n[UpdateSettings]\nUpdateChannel=nightly");
    LocalSettingsManager& settings = LocalSettingsManager::Instance();
    EXPECT_EQ(settings.MasterVolume(), 0.3f);
    EXPECT_EQ(settings.MusicVolume(), 0.5f);
    EXPECT_EQ(settings.EffectsVolume(), 0.5f);
    EXPECT_TRUE(settings.UseOptimalResolution());
    EXPECT_EQ(settings.updateChannel(), UpdateChannel::stable);

    for (const std::string beta : {"beta", "1"}) {
        PutFile(common / "settings.ini", "[UpdateSettings]\nUpdateChannel=" + beta);
        settings.LoadSettings();
        EXPECT_EQ(settings.updateChannel(), UpdateChannel::beta);
    }
}

TEST_F(LocalSettingsTest, AChangeThatCouldNotBeWrittenIsWrittenByTheNextSave) {
    Create();
    LocalSettingsManager& settings = LocalSettingsManager::Instance();
    harness.AllowError("settings.ini");
    // A folder with something in it occupies the name of the temporary file, so the save fails and
    // settings.ini keeps its old value.
    PutFile(common / "settings.ini.tmp/in the way", "");
    settings.SetMusicVolume(0.25f);
    EXPECT_THAT(FileContent(common / "settings.ini"), testing::HasSubstr("musicVolume=0.5"));

    fs::remove_all(common / "settings.ini.tmp");
    // No setter is called again: the manager must have remembered that 0.25 is still unsaved.
    settings.SaveChanges();
    EXPECT_THAT(FileContent(common / "settings.ini"), testing::HasSubstr("musicVolume=0.25"));
}

TEST(SimpleProperties, LaterLinesWinAndCommentsAreSkipped) {
    // Unlike in settings.ini, the last value of a key wins. A second "=" ends the value, so "3=4"
    // gives 3, and a line without "=" is dropped.
    EXPECT_EQ(SimpleProperties::Serialize(SimpleProperties::Load("a=1\n//b=2\nc=3=4\nplain\na=5")), "a=5\nc=3");
}

}
}

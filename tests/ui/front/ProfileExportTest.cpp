/*
 * Exports the saved profiles to a ZIP archive and checks what goes in, what stays out and which
 * earlier archive is replaced. The fixture fills the common folder with files that must be kept
 * and look-alikes that must not; exports are then started from the exit button or by calling the
 * exporter directly. The AUTOEXPORT_LATEST preference links one silent export to the next: it
 * names the file that the next successful one deletes.
 */
#include "accounts/ArchivedPlayers.h"
#include "core/files/DataStorage.h"
#include "engine/platform/Preferences.h"
#include "shell/watchers/Watchers.h"
#include "support/Files.h"
#include "ui/front/SelectorFixture.h"
#include "ui/front/manager/ProfileExporter.h"
#include "ui/menus/MenuManager.h"

#include <fstream>
#include <sstream>

namespace WendraGame {
namespace {

namespace fs = std::filesystem;

/// The entry names of an archive as the system's own unzip tool lists them.
std::vector<std::string> ListedByUnzip(const fs::path& archive) {
    std::vector<std::string> names;
    // Option -Z1 prints bare names, one to a line, and the quotes keep a path with spaces in one
    // piece.
    std::istringstream lines(OutputOf("unzip -Z1 '" + archive.string() + "'"));
    for (std::string line; std::getline(lines, line);)
        names.push_back(line);
    return names;
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so it is closed, and the text written out, by the end of the
    // statement. An existing file is overwritten.
    std::ofstream(file) << text;
}

class Exporting : public SelectorFixture {
protected:
    Exporting() {
        kept = AddPlayer("Onni")->playerID();
        archived = AddPlayer("Aino")->playerID();
        ArchivedPlayers::SetArchived(archived, true);
        ArchivedPlayers::SaveArchivedPlayers();
        common = DataStorage::Instance().GetCommonDir();
        Write(common / "settings.ini", "[VolumeSettings]\n");
        Write(common / "players" / std::to_string(kept) / "settings.ini", "deep");
        // Contains "settings.ini" but is another file, so a filter that looked for that text
        // anywhere in the name would wrongly drop it.
        Write(common / "players" / std::to_string(kept) / "my_settings.ini.bak", "kept");
        Write(common / "autologin_1.proto", "token");
        Write(common / "users" / "users.proto", "tokens");
    }

    fs::path ExportFolder() const { return DataStorage::Instance().GetPublicDir(ProfileExporter::EXPORT_FOLDER); }

    std::vector<fs::path> Exports() const {
        std::vector<fs::path> found;
        // The folder may not exist before the first export, and iterating over a missing folder
        // throws.
        if (fs::exists(ExportFolder()))
            for (const auto& entry : fs::directory_iterator(ExportFolder()))
                found.push_back(entry.path());
        return found;
    }

    int64_t kept = 0, archived = 0;
    fs::path common;
};

TEST_F(Exporting, LeavingTheSelectorExportsEveryoneButTheArchivedWithoutSettingsOrTokens) {
    GameSettings::researchSettings.automaticProfileExport = true;
    Open();
    Write(common / "players" / "notes" / "readme.txt", "not a player");
    harness.Click("ExitButton");
    harness.Click("QuitButton");
    ASSERT_TRUE(harness.RunUntil([this] { return !Exports().empty(); }, 5));
    // The wait above ends at the first sight of a file, so the game runs a little longer before
    // the archive and the preference are read.
    harness.Run(0.2);
    const std::vector<fs::path> exports = Exports();
    ASSERT_EQ(exports.size(), 1u);
    const std::string name = exports[0].filename().string();
    EXPECT_TRUE(name.starts_with("profiles_Pimora_") && name.ends_with(".zip")) << name;
    EXPECT_EQ(Preferences::GetString(ProfileExporter::AUTOEXPORT_LATEST), exports[0].string());
    EXPECT_EQ(harness.CountLogged("Skipped 1 archived players."), 1);

    const std::vector<std::string> entries = ListedByUnzip(exports[0]);
    // An archive that could not be listed would give no names, and the checks for what must be
    // absent would then all pass.
    ASSERT_FALSE(entries.empty());
    const auto has = [&entries](const std::string& part) {
        return std::ranges::any_of(entries,
                                   [&part](const std::string& entry) { return entry.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("players/" + std::to_string(kept) + "/my_settings.ini.bak")) << testing::PrintToString(entries);
    EXPECT_TRUE(has("players/notes/readme.txt")) << "a folder that is not a player's number is kept";
    EXPECT_TRUE(has("playergroups/"));
    EXPECT_FALSE(has("players/" + std::to_string(archived) + "/"));
    // Compares whole file names, since has("settings.ini") would also match my_settings.ini.bak,
    // which belongs in the archive.
    EXPECT_FALSE(std::ranges::any_of(entries, [](const std::string& entry) {
        return entry == "settings.ini" || entry.ends_with("/settings.ini");
    })) << "neither the top one nor the deeper one";
    EXPECT_FALSE(has("autologin_")) << "sign-in tokens stay on the device";
    EXPECT_FALSE(has("users.proto"));
}

TEST_F(Exporting, ASilentExportReplacesOnlyTheLastSilentOne) {
    // Lies inside the export folder and is not created here, so the exporter has to make it.
    const fs::path chosen = ExportFolder() / "chosen";
    const auto interactive = ProfileExporter::DirectorySelected(chosen, false);
    ASSERT_TRUE(interactive);
    EXPECT_EQ(MenuManager::Instance()->GetTopmostMenu()->name, "MessageDialog");
    harness.Run(0.5);
    harness.SaveScreenshot("ProfileExportComplete");
    EXPECT_EQ(Preferences::GetString(ProfileExporter::AUTOEXPORT_LATEST), "") << "the adult's own copy is not tracked";

    // Stands in for an earlier silent export: a file in the folder with the preference pointing at
    // it. The next silent export deletes it and takes over the preference, while the interactive
    // copy, which the preference never named, survives.
    const fs::path older = ExportFolder() / "profiles_Pimora_1.zip";
    Write(older, "an older export");
    Preferences::SetString(ProfileExporter::AUTOEXPORT_LATEST, older.string());
    const auto silent = ProfileExporter::DirectorySelected(ExportFolder(), true);
    ASSERT_TRUE(silent);
    EXPECT_FALSE(fs::exists(older));
    EXPECT_TRUE(fs::exists(*interactive));
    EXPECT_EQ(Preferences::GetString(ProfileExporter::AUTOEXPORT_LATEST), silent->string());
}

TEST_F(Exporting, AFailedWriteIsReportedAndKeepsTheLastGoodExport) {
    const auto good = ProfileExporter::DirectorySelected(ExportFolder(), true);
    ASSERT_TRUE(good);
    harness.ExpectError("Failed to write ZIP");
    harness.AllowError("Not a directory");
    // A file where the folder should be makes the write fail.
    const fs::path blocked = ExportFolder() / "blocked";
    Write(blocked, "not a folder");
    // Both ways of exporting return nothing on failure; the dialog is looked for after the
    // interactive one. The earlier archive and the preference must be untouched, so the old export
    // may be deleted only once a new one is written.
    EXPECT_FALSE(ProfileExporter::DirectorySelected(blocked, true));
    EXPECT_FALSE(ProfileExporter::DirectorySelected(blocked, false));
    EXPECT_EQ(MenuManager::Instance()->GetTopmostMenu()->name, "ErrorDialog");
    EXPECT_EQ(harness.CountLogged("Exported profiles to"), 1) << "only the good one";
    EXPECT_TRUE(fs::exists(*good));
    EXPECT_EQ(Preferences::GetString(ProfileExporter::AUTOEXPORT_LATEST), good->string());
}

}
}

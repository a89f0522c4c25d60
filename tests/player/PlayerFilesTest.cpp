/*
 * Checks how a player's and a user's files are saved, loaded, damaged and removed. Tests change
 * records through the fixture's accessors, save them or let some event do so, and restart the
 * session so that the values must come from disk. PlayAndSave fills the files with known values,
 * which the parameterised DamagedFileTest expects back after spoiling one file at a time. A
 * replacement for fsync, steered by a global flag, imitates a full disk.
 */
#include "accounts/LatestPlayers.h"
#include "accounts/UserHandler.h"
#include "accounts/UserSettings.h"
#include "avatar/PlayerAvatarSettings.h"
#include "core/files/DataStorage.h"
#include "core/run/Game.h"
#include "engine/render/Texture.h"
#include "player/PlayerGroup.h"
#include "player/logs/MiniLogs.h"
#include "player/records/PlayerDataSaver.h"
#include "player/records/ProgressOverview.h"
#include "player/records/RecordFile.h"
#include "support/Files.h"
#include "support/game/PlayerFixture.h"

#include <random>
#include <sys/syscall.h>
#include <unistd.h>

// Read by the fsync below. It lasts for the whole process, so a test that sets it must clear it
// before a save is expected to succeed.
static bool deviceIsFull = false;

/// Every file is flushed before it takes its place, which is where a full device shows.
extern "C" int fsync(int descriptor) {
    // Goes to the kernel directly, because calling fsync by name would call this very function
    // again.
    if (!deviceIsFull) return static_cast<int>(syscall(SYS_fsync, descriptor));
    errno = ENOSPC;
    return -1;
}

namespace WendraGame {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

class PlayerFilesTest : public PlayerFixture {
protected:
    static fs::path GameFile(std::string_view name) {
        return DataStorage::Instance().GetPlayerGameFile(PlayerSession::PLAYER_ID, name);
    }

    /// Leaves a mark in every file of the player and the user.
    void PlayAndSave() {
        // These amounts are repeated as expectations in DamagedFileTest: 12 coins, 4000 ms, item 5
        // and one mini log, whose start date 1000 gives the file name 1000.minilog. Change them in
        // both places.
        progress().ChangeCoinCount(12);
        playedLevels().AddTimes("Main:One", 1, 1);
        analysisData().IncreaseLevelTime(4000);
        player().avatarSettings()->EquipItem(5);
        player().MiniLogs()->SaveMiniLog(std::make_shared<ProtoMiniLog>(ProtoMiniLog{"Main:One", 1000, {}, 2}));
        player().UpdateProgressOverviewTimes();
        PlayerDataSaver::Instance().SaveToDisk();

        User& user = *UserHandler::Instance().CurrentUser();
        UserSettings::Of(user).SetAskForPlayerManagerPassword(true);
        UserHandler::Instance().SaveAutoLogin(user);
        LatestPlayers::SaveLatestPlayersFile({PlayerSession::PLAYER_ID});
    }
};

TEST_F(PlayerFilesTest, ASecondProcessReadsBackWhatWasSaved) {
    player().SetGender(Gender::girl);
    player().SetResearchCode("R1");
    PlayerHandler::SavePlayerToDisk(player());
    PlayAndSave();
    // Collects serialised records and the counter, so that one comparison of tuples covers every
    // field they store.
    const auto snapshot = [&] {
        return std::tuple(player().Serialize(), progress().Serialize(), analysisData().Serialize(),
                          player().avatarSettings()->Serialize(), player().LocalWendraPoints());
    };
    const auto saved = snapshot();
    // A child process can inherit the parent's memory. Dropping the player and the cached users
    // first ensures that the comparison rests on the files.
    session.player = nullptr;
    ForgetPlayersAndUsers();

    // The statement runs in a child process whose exit code carries the answer: 0 when everything
    // matches. std::_Exit ends it at once, without destructors or exit handlers that could write
    // files or alter the code.
    EXPECT_EXIT((session.Restart(), std::_Exit(snapshot() == saved ? 0 : 1)), testing::ExitedWithCode(0), "");
}

TEST_F(PlayerFilesTest, ChangesMadeOnAFullDiskAreWrittenAtTheNextSave) {
    harness.AllowError("");
    progress().ChangeCoinCount(3);
    deviceIsFull = true;
    PlayerDataSaver::Instance().SaveToDisk();
    // The save just failed, so the change exists in memory alone. Unloading has to keep such a
    // record instead of dropping it.
    player().UnloadProgressData();
    EXPECT_NO_THROW(player().UpdateProgressOverviewTimes());
    EXPECT_EQ(progress().CoinCount(), 3) << "loading must not go back to the file";

    deviceIsFull = false;
    // No new change is made after the disk has room again, so the record must still be marked as
    // unsaved for this save to write it.
    SaveAndRestart();
    EXPECT_EQ(progress().CoinCount(), 3);
}

// One way to spoil a file: apply receives the content and returns what is to stand in its place,
// and name labels the failures in the test's trace.
struct Damage {
    const char* name;
    std::function<std::string(std::string)> apply;
};

const Damage DAMAGES[] = {
    {"emptied", [](const std::string&) { return ""; }},
    {"truncated", [](const std::string& bytes) { return bytes.substr(0, bytes.size() - 1); }},
    {"noise",
     [](std::string bytes) {
         // The fixed seed yields the same noise in each run, so a failure can be repeated. The
         // length of the file stays as it was.
         std::ranges::generate(bytes, std::mt19937(3));
         return bytes;
     }},
};

// Searches by name because the files lie in different folders. It throws when nothing matches, so
// a wrong name in the parameter list fails the test instead of damaging nothing.
fs::path FindFile(const fs::path& root, const std::string& name) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().filename() == name) return entry.path();
    }
    throw IOException("No file named " + name);
}

// The parameter is the name of the file to spoil.
class DamagedFileTest : public PlayerFilesTest, public testing::WithParamInterface<std::string> {};

TEST_P(DamagedFileTest, LeavesTheOtherRecordsIntact) {
    const std::string name = GetParam();
    harness.AllowError("");
    PlayAndSave();
    const fs::path root = DataStorage::Instance().GetCommonDir();
    // Must lie where remove_all(root) does not reach it, since each kind of damage starts again
    // from this copy.
    const fs::path pristine = TemporaryHome::Path() / "pristine";
    fs::copy(root, pristine, fs::copy_options::recursive);

    for (const Damage& damage : DAMAGES) {
        SCOPED_TRACE(damage.name);
        fs::remove_all(root);
        fs::copy(pristine, root, fs::copy_options::recursive);
        const fs::path file = FindFile(root, name);
        const std::string damaged = damage.apply(FileContent(file));
        PutFile(file, damaged);

        // The damaged file is in place by now, so the restart and the loads after it meet it as
        // they would at a start of the game.
        session.Restart();
        LatestPlayers::LoadLatestPlayersFile();
        User& user = *UserHandler::Instance().CurrentUser();
        // The checks from here on share one form: a value is intact exactly when the damaged file
        // is not the one that holds it. For files that no check names, such as overview.proto or
        // LatestPlayers, all of them must hold. The player depends on two files, its own and
        // 0_default.proto.
        EXPECT_EQ(bool(user.GetPlayer(PlayerSession::PLAYER_ID)), name != "-7.player" && name != "0_default.proto");
        EXPECT_EQ(UserSettings::Of(user).askForPlayerManagerPassword(), name != "usersettings.dat");
        // When the player itself could not be loaded, a fresh one with the same identifier stands
        // in, so that the remaining files can still be checked.
        if (!session.player) session.player = std::make_shared<Player>(PlayerSession::PLAYER_ID);
        player().LoadLocalData();
        EXPECT_EQ(progress().CoinCount() == 12, name != "playerprogress.proto");
        EXPECT_EQ(analysisData().TotalLevelTimeMS() == 4000, name != "analysisdata");
        EXPECT_EQ(player().MiniLogs()->miniLogs().size() == 1, name != "1000.minilog");
        EXPECT_EQ(player().avatarSettings()->IsEquipped(5), name != "avatarsettings.proto");

        const std::set<std::string> worthKeeping{"playerprogress.proto", "analysisdata", "avatarsettings.proto",
                                                 "users.proto", "0_default.proto"};
        // Records listed above are set aside with their damaged content before they are replaced.
        // An emptied file has nothing to keep, so no backup is expected for it.
        if (!worthKeeping.contains(name) || damaged.empty()) continue;
        const auto backups = RecordFile::List(file.parent_path(), ".bak");
        // ASSERT rather than EXPECT, because front() on an empty list would be undefined.
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_EQ(FileContent(backups.front()), damaged);
    }
}

// Each name must be a file that PlayAndSave leaves behind, or FindFile throws.
INSTANTIATE_TEST_SUITE_P(EveryFile, DamagedFileTest,
                         testing::Values("-7.player", "playerprogress.proto", "analysisdata", "avatarsettings.proto",
                                         "overview.proto", "wendrapoints", "1000.minilog", "users.proto",
                                         "0_default.proto", "usersettings.dat", "autologin_1.proto", "LatestPlayers"));

TEST_F(PlayerFilesTest, TheCounterFileReadsInEveryOlderForm) {
    // Writes the text as the counter file, restarts, and returns the four values read from it.
    const auto load = [&](std::string_view text) {
        PutFile(GameFile("wendrapoints"), text);
        session.Restart();
        return std::tuple(player().LocalWendraPoints(), player().ServerWendraPoints(),
                          player().LatestLogOnServer().ticks, player().CurrentKnownServerDataVersion());
    };
    // Fields absent from a shorter form read as 0. The ninth field, 4, is the server's data
    // version, and anything after it is ignored.
    EXPECT_EQ(load("12,10"), std::tuple(12, 10, 0, 0));
    EXPECT_EQ(load("12,10,1,2,3,4,5,6"), std::tuple(12, 10, 6, 0));
    EXPECT_EQ(load("12,10,1,2,3,4,5,6,4,more"), std::tuple(12, 10, 6, 4));

    harness.AllowError("");
    // One bad or surplus field discards the whole file: even the readable 12 and 10 become 0, and
    // the file is deleted.
    for (const char* damaged : {"12,10,5", "a,b", "12,10,-1,0"}) {
        EXPECT_EQ(load(damaged), std::tuple(0, 0, 0, 0)) << damaged;
        EXPECT_FALSE(fs::exists(GameFile("wendrapoints")));
    }
}

TEST_F(PlayerFilesTest, ZeroCanBeWrittenOverAValueThatWasNeverRead) {
    PutFile(GameFile("wendrapoints"), "12,10,0,0,0,0,0,0,4");
    // A new Player already has version 0 in memory, so skipping the write as "no change" would
    // leave the 4 in the file. The other fields must be read first, or 12 and 10 would be lost.
    Player(PlayerSession::PLAYER_ID).SetCurrentKnownServerDataVersion(0);
    EXPECT_EQ(FileContent(GameFile("wendrapoints")), "12,10,0,0,0,0,0,0,0");
}

TEST_F(PlayerFilesTest, ChangesRaiseTheCounterByTheirImportance) {
    progress().SetSetting(ProgressID::score, 1, DataChangeImportance::Critical);
    progress().RemoveSetting(ProgressID::hasPlayed);
    progress().SetSetting(ProgressID::score, 2, DataChangeImportance::DoesNotTriggerSaveToServer);
    analysisData().IncreaseTrialTime(5);
    // No save was requested, so the counter reaches its file as the changes are made. The four
    // calls add up to 11.
    EXPECT_EQ(FileContent(GameFile("wendrapoints")), "11,0,0,0,0,0,0,0,0");
}

TEST_F(PlayerFilesTest, NothingIsWrittenForAReadOnlyPlayerOrTheTestPlayer) {
    player().readOnly = true;
    progress().ChangeCoinCount(5);
    PlayerHandler::SetTestPlayer();
    // The change goes to the test player, which has become the current one; its folder, that of
    // identifier 0, must not be created.
    PlayerHandler::CurrentPlayer()->progress()->ChangeCoinCount(5);
    PlayerHandler::CurrentPlayer()->UpdateProgressOverviewTimes();
    SaveAndRestart();
    EXPECT_EQ(progress().CoinCount(), 0);
    EXPECT_EQ(player().LocalWendraPoints(), 0);
    EXPECT_FALSE(fs::exists(DataStorage::Instance().GetPlayerDir(0)));
}

TEST_F(PlayerFilesTest, LeavingSavesThePlayerAndTellsTheListeners) {
    int changes = 0;
    PlayerHandler::PlayerChangedEvent.Add([&] { ++changes; });
    PlayerHandler::SetCurrentPlayer(session.player);
    progress().ChangeCoinCount(5);
    PlayerHandler::ExitPlayer();
    // SetCurrentPlayer and ExitPlayer together raise the event once.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(PlayerHandler::CurrentPlayerSessionTimes());
    // With no current player, access through the reference throws instead of crashing.
    EXPECT_THROW(PlayerHandler::CurrentPlayer()->playerID(), NullReferenceException);
    // Restart without a save: the 5 coins can only come from what ExitPlayer wrote.
    session.Restart();
    EXPECT_EQ(progress().CoinCount(), 5);
}

TEST_F(PlayerFilesTest, PuttingTheApplicationAwaySavesChanges) {
    const Ref<SceneObject> persistent = Game::PersistentObject();
    session.Restart();
    progress().ChangeCoinCount(5);
    // Raises the pause event by hand. As nothing else saves before the second restart, the coins
    // must have been written by its listener.
    persistent->GetComponent<PlayerDataSaverEvents>()->OnApplicationPauseListener.Raise(true);
    session.Restart();
    EXPECT_EQ(progress().CoinCount(), 5);
}

TEST_F(PlayerFilesTest, AReplacedRecordDoesNotOverwriteItsSuccessor) {
    progress().ChangeCoinCount(5);
    // The replaced record still has an unsaved change. If it stayed in line for saving, its 5
    // coins would end up over the new record's 0.
    player().SetProgress(std::make_shared<PlayerProgress>(0));
    player().SaveLocalData();
    SaveAndRestart();
    EXPECT_EQ(progress().CoinCount(), 0);
}

TEST_F(PlayerFilesTest, ADeletedPlayerLeavesNoTrace) {
    progress().ChangeCoinCount(5);
    PlayerHandler::DeletePlayer(session.player);
    // The deleted player had an unsaved change too; writing it now would bring the folder back.
    SaveAndRestart();
    EXPECT_FALSE(fs::exists(DataStorage::Instance().GetPlayerDir(PlayerSession::PLAYER_ID)));
    EXPECT_FALSE(UserHandler::Instance().CurrentUser()->HasPlayer());
}

TEST_F(PlayerFilesTest, FoldersWithoutAPlayerAreMovedAside) {
    CreateSavedPlayer("Eino", 42);
    const fs::path players = DataStorage::Instance().GetPlayersDir();
    // One folder has a name that is no number, the other a valid number but no player file. Both
    // are renamed to .bak with their content kept, hence the count of 2 below.
    PutFile(players / "abc/file", "x");
    PutFile(players / "-9/file", "x");
    harness.ExpectError("Invalid player directory name");
    EXPECT_THAT(PlayerHandler::GetAllPlayerIDs(), ElementsAre(-7, 42));
    // Of the two identifiers just the negative one counts as local.
    EXPECT_THAT(PlayerHandler::GetAllLocalPlayerIDs(), ElementsAre(-7));
    EXPECT_EQ(OutputOf(fmt::format("ls {}/*.bak/file | wc -l", players.string())), "2\n");
}

TEST_F(PlayerFilesTest, TemporaryIdentifiersDifferWhileTheClockStandsStill) {
    const auto unsaved = std::make_shared<Player>(0);
    const int64_t other = PlayerHandler::GetUniqueTempPlayerID();
    // The player starts with identifier 0, and saving gives it a negative one, which must differ
    // from the one handed out just before.
    PlayerHandler::SavePlayerToDisk(*unsaved);
    EXPECT_LT(unsaved->playerID(), 0);
    EXPECT_NE(unsaved->playerID(), other);
    EXPECT_TRUE(PlayerHandler::LoadPlayer(unsaved->playerID())->Equals(*unsaved));
}

TEST_F(PlayerFilesTest, TheThumbnailIsRenewedAfterEveryChange) {
    progress().ChangeCoinCount(5);
    // Unsaved values in both records: asking for a thumbnail that does not exist must not reload
    // either of them and lose these.
    player().progressOverview()->SetVaryingInt("unsaved", 1);
    EXPECT_FALSE(player().LoadThumbnail());
    EXPECT_EQ(progress().CoinCount(), 5);
    EXPECT_EQ(player().progressOverview()->GetVaryingInt("unsaved"), 1);

    EXPECT_TRUE(player().ThumbnailNeedsUpdating());
    player().SaveThumbnail(Texture::FromPicture(Picture(3, 2)));
    EXPECT_FALSE(player().ThumbnailNeedsUpdating());
    EXPECT_EQ(player().LoadThumbnail()->Width(), 3);
    progress().ChangeCoinCount(1);
    EXPECT_TRUE(player().ThumbnailNeedsUpdating());
}

TEST_F(PlayerFilesTest, NamesAreCleanedAndMustBeFree) {
    EXPECT_EQ(Player::CleanPlayerName(" Väi <nö>\t#"), "Väinö");
    // Two letters, but three bytes in UTF-8, so a length counted in bytes would be misleading. The
    // next two lines differ in the first letter's case alone, and case decides whether the name is
    // free.
    EXPECT_FALSE(Player::IsPlayerNameOK("jä"));
    EXPECT_FALSE(Player::IsPlayerNameOK("Aino"));
    EXPECT_TRUE(Player::IsPlayerNameOK("aino"));
}

}
}

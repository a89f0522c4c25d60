#include "core/files/DataStorage.h"
#include "core/files/GZipTool.h"
#include "engine/Engine.h"
#include "net/http/HTTPRequest.h"
#include "player/logs/MiniLogs.h"
#include "player/records/PlayerDataSaver.h"
#include "player/records/RecordFile.h"
#include "support/Files.h"
#include "support/servers/ServerFixture.h"
#include "sync/PlayerSync.h"

namespace WendraGame {
namespace {

using namespace testing;
namespace fs = std::filesystem;

/// A registered player, who is playing on the device "school".
class SyncTest : public ServerFixture {
protected:
    SyncTest() { MoveTo("school"); }

    void MoveTo(const std::string& device) {
        SwitchDevice(device);
        SignIn();
        player = ChoosePlayer(playerID);
    }

    void Play(const std::string& mark, int64_t counter) {
        player->SetImmigrantContentLanguage(mark);
        PlayerDataSaver::Instance().SaveToDisk();
        player->SetLocalWendraPoints(counter);
    }

    /// This device rests on a state that another has replaced since.
    void ArrangeConflict(int64_t here, int64_t elsewhere) {
        Play("elsewhere", elsewhere);
        Upload();
        // With the loaded time set back to the epoch, the next upload rests on an older state than
        // the server's. The server counter is set to 1 because after the upload it would equal the
        // local one in a tie of 57 and 57.
        player->SetLoadedServerDataTimeStamp(DateTime::UNIX_EPOCH);
        player->SetServerWendraPoints(1);
        Play("here", here);
    }

    Status Upload() {
        return Call(game(), [&](auto done) { game().SetGameState(player, done, false); });
    }
    Status Download() {
        return Call(game(), [&](auto done) { game().GetGameState(player, done); });
    }
    Status SendLogs() {
        return Call(logs(),
                    [&](auto done) { logs().SendLogs(UserHandler::Instance().CurrentUser(), player, done, true); });
    }
    bool LoadLogs() {
        return Await<bool>([&](auto done) { PlayerSync::LoadPlayerLogsFromServer(player, nullptr, done); });
    }

    // The state is empty until something has been uploaded, and value() then throws.
    std::string MarkOnServer() {
        PlayerProgress progress;
        progress.Deserialize(
            GZipTool::UncompressBytesGZip(servers.Data()->players.at(playerID).state.value().progress));
        return progress.GetSetting(ProgressID::KelvastContentLanguage, "");
    }

    fs::path Folder(std::string_view name) const { return DataStorage::Instance().GetPlayerGameDir(playerID, name); }

    std::vector<std::string> FilesIn(std::string_view folder) const {
        std::vector<std::string> names;
        for (const fs::path& file : RecordFile::List(Folder(folder)))
            names.push_back(file.filename());
        return names;
    }

    static std::map<fs::path, std::string> EveryFile() {
        std::map<fs::path, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(DataStorage::Instance().GetCommonDir())) {
            if (entry.is_regular_file()) files[entry] = FileContent(entry);
        }
        return files;
    }

    // This runs before the constructor's body, so the server knows the player when MoveTo chooses
    // them.
    const int64_t playerID = servers.Data()->AddPlayer(userID, "Aino");
    std::shared_ptr<Player> player;
};

TEST_F(SyncTest, ProgressAndMiniLogsArriveOnASecondDevice) {
    Play("lesson 3", 20);
    const auto miniLog = std::make_shared<ProtoMiniLog>();
    miniLog->startDate = DateTime::UtcNow().ToUnixMilliseconds();
    ASSERT_TRUE(player->MiniLogs()->SaveMiniLog(miniLog));
    EXPECT_TRUE(player->HasUnsynchedGameData());
    PlayerHandler::ExitPlayer();
    Settle();
    EXPECT_FALSE(player->HasUnsynchedGameData());
    EXPECT_EQ(Upload(), Status::NoNewPlayerData);

    MoveTo("home");
    player->LoadLocalData();
    EXPECT_EQ(player->ImmigrantContentLanguage(), "lesson 3");
    EXPECT_EQ(player->LocalWendraPoints(), 20);
    EXPECT_THAT(player->MiniLogs()->miniLogs(), SizeIs(1));
    EXPECT_EQ(FileContent(Folder("minilogscursor")), "1");
}

TEST_F(SyncTest, AnExpiredTokenIsRenewedOnceAndTheUploadSentAgain) {
    Play("lesson 1", 5);
    // The server forgets its tokens, so the first SET_GAME_STATE is refused, one token is fetched
    // and the second request goes through.
    servers.Data()->authTokens.clear();
    EXPECT_EQ(Upload(), Status::OK);
    EXPECT_EQ(servers.Count(Command::GET_AUTH_TOKEN), 1);
    EXPECT_EQ(servers.Count(Command::SET_GAME_STATE), 2);
    EXPECT_EQ(MarkOnServer(), "lesson 1");
    // Neither the password nor a token may reach the log.
    EXPECT_EQ(harness.CountLogged(PASSWORD) + harness.CountLogged("token-"), 0);
}

TEST_F(SyncTest, ATiedConflictGoesToTheDevice) {
    ArrangeConflict(57, 57);
    PlayerSync::SendPlayerData(player, false);
    Settle();
    EXPECT_EQ(MarkOnServer(), "here");
    EXPECT_EQ(player->ServerWendraPoints(), 57);
}

TEST_F(SyncTest, AConflictWithAHigherCounterLoadsTheServersData) {
    ArrangeConflict(57, 58);
    // 58 on the server beats 57 here, so leaving the player ends with the server's data in this
    // device's file and counter.
    PlayerHandler::ExitPlayer();
    Settle();
    EXPECT_EQ(MarkOnServer(), "elsewhere");
    EXPECT_EQ(PlayerProgress::LoadFromFile(playerID)->GetSetting(ProgressID::KelvastContentLanguage, ""), "elsewhere");
    EXPECT_EQ(player->LocalWendraPoints(), 58);
}

TEST_F(SyncTest, WhatIsEarnedDuringAnUploadIsStillToBeSent) {
    Play("before", 5);
    servers.Fail(Command::SET_GAME_STATE, Fault::Stall);
    PlayerSync::SendPlayerData(player, false);
    // The request must have arrived with the counter 5 before play goes on. Its answer then
    // confirms only 5, and the 9 reached meanwhile stays unsent.
    ASSERT_TRUE(harness.AwaitThreads([&] { return servers.Count(Command::SET_GAME_STATE) == 1; }));
    Play("during", 9);
    servers.Recover();
    Settle();
    EXPECT_EQ(player->ServerWendraPoints(), 5);
    EXPECT_TRUE(player->HasUnsynchedGameData());
}

TEST_F(SyncTest, PausingAndQuittingUploadBeforeTheyReturn) {
    Play("paused", 5);
    // No Settle follows, so the upload has to be complete when SetSuspended returns; the same
    // holds for Shutdown.
    Engine::SetSuspended(true);
    EXPECT_EQ(MarkOnServer(), "paused");
    Engine::SetSuspended(false);
    Play("quit", 9);
    Engine::Shutdown();
    EXPECT_EQ(MarkOnServer(), "quit");
}

TEST_F(SyncTest, APlayerWhoMayNotBeWrittenBecomesReadOnly) {
    Play("lesson 1", 5);
    servers.Answer(Command::SET_GAME_STATE, Status::InsufficientRights);
    // The refusal is not passed on as an error: the player becomes read-only, and a second upload
    // finds nothing to send.
    EXPECT_EQ(Upload(), Status::OK);
    EXPECT_TRUE(player->readOnly);
    EXPECT_EQ(Upload(), Status::NoNewPlayerData);
}

TEST_F(SyncTest, ADownloadTakesOnlyWhatIsNewerAndReadable) {
    Play("here", 10);
    // Makes the device expect newer data on the server, then prepares an answer with the given
    // version and counter and four empty blocks.
    const auto offer = [&](int version, int64_t counter) {
        player->SetCurrentKnownServerDataTimeStamp(DateTime::UtcNow());
        servers.Answer(Command::GET_GAME_STATE,
                       {Status::OK, {version, DateTime::UtcNow(), counter, Bytes(), Bytes(), Bytes(), Bytes()}});
        return Download();
    };
    EXPECT_EQ(offer(5, 99), Status::GameStateIncompatible);
    EXPECT_EQ(player->CurrentKnownServerDataVersion(), 5);
    // A counter of 8 is below the local 10: the server's counter is noted and the local one stays.
    // The 12 after it is higher and is taken over, but empty blocks leave the mark alone.
    EXPECT_EQ(offer(4, 8), Status::OK);
    EXPECT_EQ(std::pair(player->LocalWendraPoints(), player->ServerWendraPoints()), std::pair(10L, 8L));
    EXPECT_EQ(offer(4, 12), Status::OK);
    EXPECT_EQ(player->LocalWendraPoints(), 12);
    EXPECT_EQ(player->ImmigrantContentLanguage(), "here");
}

TEST_F(SyncTest, AMisbehavingServerGivesOneCallbackAndChangesNothing) {
    for (const char* error : {"Error reading", "too large", "Unknown parameter type", "HTML response", "ends early"})
        harness.ExpectError(error);
    // Keeps faults that hang from using the full waiting time. The waits are shared between
    // requests, so they are put back after the loop.
    HTTPRequest::waits.transfer = 0.3f;
    Play("here", 10);
    player->SetCurrentKnownServerDataTimeStamp(DateTime::UtcNow());
    const auto before = EveryFile();

    for (const Fault fault : EnumValues<Fault>()) {
        servers.Fail(Command::GET_GAME_STATE, fault);
        servers.Fail(Command::SET_GAME_STATE, fault);
        EXPECT_EQ(Download(), Status::NoConnection) << EnumName(fault);
        EXPECT_EQ(Upload(), Status::NoConnection) << EnumName(fault);
    }
    HTTPRequest::waits = {};
    servers.Answer(Command::SET_GAME_STATE, Status::OK);
    EXPECT_EQ(Upload(), Status::NoConnection);

    harness.ExpectError("gzip");
    // The first block is sound and the second is not gzip. Had the first been applied before the
    // second was read, the mark would be lost, so an answer counts as a whole or not at all.
    const Bytes soundProgress = GZipTool::CompressGZip(PlayerProgress(playerID).Serialize());
    servers.Answer(Command::GET_GAME_STATE,
                   {Status::OK, {4, DateTime::UtcNow(), int64_t{99}, soundProgress, Bytes{1, 2, 3}}});
    EXPECT_EQ(Download(), Status::NoConnection);
    EXPECT_EQ(EveryFile(), before);
    EXPECT_EQ(player->ImmigrantContentLanguage(), "here");
}

TEST_F(SyncTest, LogsGoUpInBatchesAndComeDownInPages) {
    const std::pair<const char*, size_t> sizes[] = {{"a", 153600}, {"b", 102400}, {"c", 20001}, {"d", 20000}, {"e", 0}};
    for (const auto& [name, size] : sizes)
        PutFile(Folder("logs_unsynched") / name, std::string(size, 'x'));
    EXPECT_EQ(SendLogs(), Status::OK);
    EXPECT_EQ(servers.Count(Command::SEND_LOGS_V2), 2);
    EXPECT_THAT(FilesIn("logs_unsynched"), IsEmpty());
    // Only d stays on the device after sending: 20000 bytes is the largest size kept, c is one
    // byte over, and e is empty.
    EXPECT_THAT(FilesIn("logs_synched"), ElementsAre("d"));

    // Four logs in pages of three need two requests. The second LoadLogs adds none to the count.
    servers.Data()->pageSize = 3;
    MoveTo("home");
    EXPECT_TRUE(LoadLogs());
    EXPECT_THAT(FilesIn("logs_synched"), ElementsAre("a", "b", "c", "d"));
    EXPECT_TRUE(LoadLogs());
    EXPECT_EQ(servers.Count(Command::GET_LOGS_V2), 2);
}

TEST_F(SyncTest, ARejectedPlayerTokenIsReplacedThreeTimesAtMost) {
    PutFile(Folder("logs_unsynched") / "a", "log");
    // Six refusals are prepared. The first call uses four, the first try and three with new
    // tokens, and keeps the log; the second call uses the last two and then succeeds.
    servers.Answer(Command::SEND_LOGS_V2, Status::ExpiredPlayerToken, 6);
    EXPECT_EQ(SendLogs(), Status::ExpiredPlayerToken);
    EXPECT_EQ(servers.Count(Command::SEND_LOGS_V2), 4);
    EXPECT_THAT(FilesIn("logs_unsynched"), ElementsAre("a"));
    EXPECT_EQ(SendLogs(), Status::OK);
}

TEST_F(SyncTest, AnAcceptedLogThatCannotBeMovedIsNotSentForEver) {
    harness.ExpectError("filesystem error");
    MoveTo("minilogs");
    // A plain file in the folder's place makes the moving of sent logs fail. The call must still
    // end, after two requests, instead of sending the same logs again and again.
    PutFile(Folder("minilogs_synched"), "in the folder's way");
    for (const char* name : {"a.minilog", "b.minilog", "c.minilog"})
        PutFile(Folder("minilogs") / name, std::string(15000, 'x'));
    const auto send = [&] { return Call(game(), [&](auto done) { game().SendMinilogs(player, done); }); };
    EXPECT_EQ(send(), Status::OK);
    EXPECT_EQ(servers.Count(Command::SEND_MINILOGS), 2);

    fs::remove(Folder("minilogs_synched"));
    send();
    EXPECT_THAT(FilesIn("minilogs_synched"), SizeIs(3));
}

TEST_F(SyncTest, ABundleCannotWriteOutsideItsFolder) {
    harness.ExpectError("other than a plain file");
    // The first name climbs out of the folder; the second is absolute, and joining an absolute
    // path to a folder gives the absolute path alone.
    for (const std::string& name : {std::string("../escaped"), Folder("escaped").string()}) {
        servers.Data()->players[playerID].logs = {{"fine", ToBytes("log")}, {name, ToBytes("log")}};
        EXPECT_FALSE(LoadLogs());
    }
    EXPECT_FALSE(fs::exists(Folder("escaped")));
    // One bad name refuses the whole bundle, so the sound log is not kept and no cursor is written
    // that would mark the bundle as read.
    EXPECT_FALSE(fs::exists(Folder("logscursor")));
    EXPECT_THAT(FilesIn("logs_synched"), IsEmpty());
    EXPECT_THAT(RecordFile::List(DataStorage::Instance().TemporaryCachePath), IsEmpty());
}

}
}

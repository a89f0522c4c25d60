/*
 * Checks that a write either replaces a file completely or leaves the old one whole, and that
 * envelopes, reads, moves and tree operations report bad input by throwing. Write failures are
 * provoked at system level: by a replaced fsync, a file size limit and writers killed by a timer.
 * The fsync flag, the size limit and the signal setting hold for the whole process, not just for
 * one object. The fixture's target lies in folders that do not exist yet, so the first write also
 * has to create them.
 */
#include "core/files/FileOperations.h"

#include "core/Deployment.h"
#include "core/LaunchConfig.h"
#include "core/crypto/EncryptionTool.h"
#include "core/files/GZipTool.h"
#include "engine/base/DateTime.h"
#include "support/Files.h"
#include "support/Harness.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>

namespace {
// While this is set, each fsync in the program fails as if the device had no space left.
bool deviceIsFull = false;
}

// A file system that allocates late reports a full device here, which a test can otherwise not bring about.
extern "C" int fsync(int descriptor) {
    // Setting errno on the working path too does no harm, since it only has meaning after a call
    // that failed.
    errno = ENOSPC;
    // The system call is made directly because calling fsync here would call this function again.
    return deviceIsFull ? -1 : static_cast<int>(syscall(SYS_fsync, descriptor));
}

namespace WendraGame {
namespace {

namespace fs = std::filesystem;
using namespace FileOperations;
using testing::ElementsAre;

struct FileOperationsTest : testing::Test {
    Harness harness;
    const fs::path home = TemporaryHome::Path();
    const fs::path file = home / "new/folder/save";
    const Bytes data = ToBytes("Hyvää päivää, hyvää päivää!");
};

TEST_F(FileOperationsTest, EveryEnvelopeGivesTheDataBack) {
    for (const uint8_t flags : {0, 1, 2, 3}) {
        WriteBinaryFileAuto(data, file, FileFlags{flags});
        // The flags are the first byte of the file, which is how reading knows what to undo.
        EXPECT_EQ(ReadBinaryFileRaw(file).front(), flags);
        EXPECT_EQ(ReadBinaryFileBytesAuto(file), data);
    }
    // 0xF0 sets none of the two known bits, so the 7 after it comes back as plain data.
    EXPECT_THAT(ProcessBinaryBytesAuto(Bytes{0xF0, 7}), ElementsAre(7)) << "unknown flags are ignored";
}

TEST_F(FileOperationsTest, StandardToolsOpenAnEncryptedEnvelopeThatOnlyItsOwnerCanRead) {
    // The leftover must neither block the new write nor pass its own permissions on to the
    // finished file.
    PutFile("new/folder/save.tmp", "left by a killed writer");
    WriteBinaryFileAuto(data, file, FileFlags::CompressionAndEncryption);
    const Bytes stored = ReadBinaryFileRaw(file);
    // Flags 3, for compression and encryption, followed by the two version bytes 01 00.
    EXPECT_EQ(ToHex(ByteSpan(stored).first(3)), "030100");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    const Bytes key = EncryptionTool::GetKeyBytesInsecure(Deployment::FileCipherSeed(), 16);
    // One flag byte, two version bytes and 16 bytes of initialisation vector make 19, and tail
    // counts from 1, so the cipher text starts at byte 20. Unzipping comes last because the data
    // is compressed before it is encrypted.
    EXPECT_EQ(OutputOf(fmt::format("tail -c +20 {} | openssl enc -d -aes-128-cbc -K {} -iv {} | gzip -d", file.string(),
                                   ToHex(key), ToHex(ByteSpan(stored).subspan(3, 16)))),
              AsText(data));

    WriteBinaryFileAuto(data, file, FileFlags::CompressionAndEncryption);
    EXPECT_NE(ReadBinaryFileRaw(file), stored) << "each write has its own initialisation vector";
}

TEST_F(FileOperationsTest, EveryTruncationOfAnEnvelopeIsAnError) {
    // Flag 0 is left out: a plain payload cut short is just a shorter payload and cannot be
    // recognised as damaged.
    for (const FileFlags flags : {FileFlags::Compression, FileFlags::CompressionAndEncryption}) {
        WriteBinaryFileAuto(data, file, flags);
        const Bytes stored = ReadBinaryFileRaw(file);
        for (size_t length = 0; length < stored.size(); ++length)
            EXPECT_THROW(ProcessBinaryBytesAuto(ByteSpan(stored).first(length)), Exception) << length;
    }
}

TEST_F(FileOperationsTest, DecompressionStopsAtTheSizeLimit) {
    // The zeroes shrink to a small input that unpacks to one byte over the limit, so the limit has
    // to apply to the output.
    const std::string bomb = OutputOf(fmt::format("head -c {} /dev/zero | gzip -1", MAX_FILE_SIZE + 1));
    EXPECT_THAT([&] { GZipTool::UncompressBytesGZip(AsBytes(bomb)); }, FailsWith<FormatException>("too big"));
}

TEST_F(FileOperationsTest, AFullDiskKeepsTheOldFileAndTellsTheListeners) {
    WriteTextFile(file, "old");
    harness.ExpectError("Disk full. Path");
    harness.ExpectError("Error writing");
    int told = 0;
    AddDiskFullListener([&] { ++told; });
    // This listener is removed again at once; if it were still called, told would be 101 instead
    // of 1.
    RemoveDiskFullListener(AddDiskFullListener([&] { told += 100; }));

    deviceIsFull = true;
    EXPECT_THAT([&] { WriteTextFile(file, "new"); },
                testing::Throws<DiskFullException>(testing::Field(&DiskFullException::handled, true)));
    EXPECT_EQ(told, 1);
    // The failure comes at fsync, before the new file takes the place of the old one, and the
    // temporary file is cleaned up.
    EXPECT_EQ(ReadTextFile(file), "old");
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(FileOperationsTest, AWriteThatStopsHalfWayKeepsTheOldFile) {
    WriteTextFile(file, "old");
    harness.ExpectError("File too large");
    harness.ExpectError("Error writing");
    // By default this signal ends the process. Ignored, it lets the write beyond the limit fail
    // with an error that can be turned into an exception.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1 << 20, 1 << 20};
    setrlimit(RLIMIT_FSIZE, &limit);

    // 2 MiB against a limit of 1 MiB, so the write gets about half way.
    EXPECT_THROW(WriteBinaryFileRaw(file, Bytes(2 << 20, 1)), IOException);
    EXPECT_EQ(ReadTextFile(file), "old");
}

TEST(SafeWrite, AKilledWriterLeavesAWholeFile) {
    const fs::path file = TemporaryHome::Path() / "save";
    // The two versions differ in length and in every byte, so a mixed or shortened file equals
    // neither.
    const Bytes versions[] = {Bytes(300'000, 1), Bytes(200'000, 2)};
    WriteBinaryFileRaw(file, versions[0]);
    // Each writer has the system stop it a little later than the one before, so that the stops fall all over the
    // write, while the test only waits for the writer to end.
    for (int round = 0; round < 40; ++round) {
        const pid_t writer = fork();
        if (writer == 0) {
            // The default action for the alarm is to end the process, which is the only way out of
            // the endless loop below; the child therefore never goes on to run tests itself.
            std::signal(SIGALRM, SIG_DFL);
            // The stops range from 250 microseconds in the first round to 10 milliseconds in the
            // last.
            const itimerval stop{.it_interval = {}, .it_value = {.tv_sec = 0, .tv_usec = (round + 1) * 250}};
            setitimer(ITIMER_REAL, &stop, nullptr);
            for (int version = 1;; version = 1 - version)
                WriteBinaryFileRaw(file, versions[version]);
        }
        int status = 0;
        waitpid(writer, &status, 0);
        // A writer that ended for another reason, such as an exception, would prove nothing about
        // being stopped.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) << "the writer ended with " << status;
        const Bytes stored = ReadBinaryFileRaw(file);
        ASSERT_TRUE(stored == versions[0] || stored == versions[1]);
    }
}

TEST_F(FileOperationsTest, EmptyAndAllZeroDataIsRefusedExceptInTheTestEdition) {
    harness.ExpectError("File to write is all zeroes. Length 3, destfile: save");
    EXPECT_THAT([&] { WriteBinaryFileRaw(file, {}); }, FailsWith<IOException>("no data"));
    EXPECT_THAT([&] { WriteBinaryFileRaw(file, Bytes(3)); }, FailsWith<Exception>("all zeroes. Length 3"));
    // The refused writes have not created the file either.
    EXPECT_THAT([&] { ReadBinaryFileRaw(file); }, FailsWith<IOException>("does not exist"));

    LaunchConfig::SetInstance(LaunchConfig(GameID::Test));
    WriteBinaryFileRaw(file, Bytes(3));
    EXPECT_EQ(ReadBinaryFileRaw(file), Bytes(3));
}

TEST_F(FileOperationsTest, FilesOfAnAbsurdSizeAreNotRead) {
    // Growing an empty file this way normally takes up no disk space for its content, so going one
    // byte over the limit is cheap.
    fs::resize_file(PutFile("big", ""), MAX_FILE_SIZE + 1);
    EXPECT_THAT([&] { ReadBinaryFileRaw(home / "big"); }, FailsWith<IOException>("too big (100.00 MB)"));
    EXPECT_THAT([&] { ReadTextFile(PutFile("empty", "")); }, FailsWith<IOException>("File length is 0"));
}

TEST_F(FileOperationsTest, TextsAreSplitIntoLines) {
    // The literal is split because a hex escape takes in all hex digits that follow, and the "a"
    // would become part of \xBF.
    PutFile("lines", "\xEF\xBB\xBF"
                     "a\r\n b");
    // CR and LF each end a line, so a CRLF pair leaves an empty line between them. Passing true
    // drops empty and blank lines but keeps the leading space of " b".
    EXPECT_THAT(ReadTextLines(home / "lines", false), ElementsAre("a", "", " b"));
    EXPECT_THAT(ReadTextLines(home / "lines", true), ElementsAre("a", " b"));
    EXPECT_THAT(ReadTextLinesList("a\r\n \r b", true), ElementsAre("a", " b"));
}

TEST_F(FileOperationsTest, AFailedMoveKeepsTheDestination) {
    PutFile("target", "old");
    // The missing source must be noticed before the destination is touched.
    EXPECT_THROW(MoveOrReplace(home / "missing", home / "target"), IOException);
    EXPECT_EQ(FileContent("target"), "old");
    MoveOrReplace(PutFile("source", "new"), home / "target");
    EXPECT_EQ(FileContent("target"), "new");
}

TEST_F(FileOperationsTest, TreesAreCopiedWithoutOverwritingAndDeleted) {
    PutFile("from/a", "theirs");
    PutFile("from/sub/b", "b");
    PutFile("to/a", "ours");
    DirectoryCopy(home / "from", home / "to", true);
    EXPECT_EQ(FileContent("to/a") + FileContent("to/sub/b"), "oursb");

    // With false the folder stays and only its contents go; with true the folder goes too. A
    // missing folder is skipped without an error.
    DelTree(false, {home / "from", home / "missing"});
    DelTree(true, {home / "to"});
    EXPECT_TRUE(fs::is_empty(home / "from"));
    EXPECT_FALSE(fs::exists(home / "to"));
    EXPECT_TRUE(CheckWriteAccess(home / "from"));
    EXPECT_FALSE(CheckWriteAccess(home / "to"));
}

TEST_F(FileOperationsTest, ABackupIsNamedAfterTheMinute) {
    // The clock is set to a fixed time so the name is predictable; single digits are padded, and
    // two backups in the same minute get the same name.
    WallClock::Drive(DateTime::FromDate(2024, 3, 1, 14, 7));
    EXPECT_EQ(GetBakFileName("players/5"), "players/5.2024_03_01_14_07.bak");
}

}
}

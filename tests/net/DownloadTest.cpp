#include "core/Deployment.h"
#include "core/files/Zip.h"
#include "engine/base/Text.h"
#include "engine/platform/GameLock.h"
#include "net/download/AsyncFileDownloader.h"
#include "net/download/FileDownloader.h"
#include "support/Files.h"
#include "support/servers/ServerFixture.h"

namespace WendraGame {
namespace {

using namespace testing;
using Policy = AsyncFileDownloader::ErrorType;
using Report = std::tuple<bool, int, int>;

// The two digests differ in form, hexadecimal and Base64, and FileOK has to accept either one.
constexpr const char* MD5_OF_HELLO = "5d41402abc4b2a76b9719d911017c592";
constexpr const char* SHA1_OF_HELLO = "qvTGHdzF6KLavt4PO0gs2a6pQ00=";

class DownloadTest : public ServerFixture {
protected:
    DownloadTest() { StartGame(); }

    /// A file of the server whose content is "hello".
    FileDownload Offer(const std::string& name, int64_t size = 5, std::string checksum = {}) {
        // Size and checksum in the order are what the client is told; they do not change the five
        // bytes that the server holds.
        servers.Data()->files[name] = ToBytes("hello");
        return {TemporaryHome::Path() / name, {servers.Address("/files/" + name), size, std::move(checksum)}};
    }

    // The report holds the overall result, the number of files fetched and the number asked for.
    Report Fetch(Policy policy, const std::vector<FileDownload>& files) {
        return Await<bool, int, int>(
            [&](auto done) { AsyncFileDownloader(policy, nullptr).DownloadFilesAsync(files, done); });
    }
};

TEST_F(DownloadTest, AnExistingFileIsKeptOnlyWhenSomethingVouchesForIt) {
    PutFile("a", "hello");
    // A size of 0 means unknown: it vouches for nothing alone, but does not spoil a matching
    // checksum. A wrong size, 4, outweighs the right MD5. Hex digits are compared with their case,
    // so the upper-case MD5 fails.
    const std::tuple<int, std::string, bool> cases[] = {
        {5, "", true},           {0, "", false},           {4, MD5_OF_HELLO, false},
        {0, MD5_OF_HELLO, true}, {5, SHA1_OF_HELLO, true}, {5, Text::ToUpper(MD5_OF_HELLO), false}};
    for (const auto& [size, checksum, kept] : cases)
        EXPECT_EQ(Offer("a", size, checksum).FileOK(), kept) << size << " " << checksum;
}

TEST_F(DownloadTest, AFailedTransferFollowsThePolicyAndLeavesNoFile) {
    std::vector<FileDownload> files{Offer("cut"), Offer("moved"), Offer("local")};
    servers.FailFile("cut", Fault::CloseEarly);
    servers.FailFile("moved", Fault::RedirectLoop);
    // This file exists and could be read, so its absence at the destination shows that addresses
    // other than the server's kind are refused.
    files[2].downloadInfo.fileURI = "file://" + PutFile("secret", "hello").string();
    for (int i = 0; i < 20; ++i)
        files.push_back(Offer(fmt::format("good{}", i)));

    // CONTINUE counts as a success even with failures: 20 good files out of 3 + 20 = 23.
    EXPECT_EQ(Fetch(Policy::CONTINUE, files), Report(true, 20, 23));
    EXPECT_EQ(FileContent("good19"), "hello");
    EXPECT_EQ(Fetch(Policy::FAIL, {files[0]}), Report(false, 0, 1));
    // RETRY must give up in the end; a file that keeps failing would otherwise hold the download
    // forever.
    EXPECT_EQ(Fetch(Policy::RETRY, {files[1]}), Report(false, 0, 1));
    for (const char* name : {"cut", "moved", "local"})
        EXPECT_FALSE(std::filesystem::exists(TemporaryHome::Path() / name)) << name;
}

TEST_F(DownloadTest, CancellingReportsOnceAndDeletesThePartialFile) {
    const FileDownload file = Offer("slow");
    servers.FailFile("slow", Fault::Stall);
    AsyncFileDownloader downloader(Policy::CONTINUE, nullptr);
    EXPECT_FALSE(Await<bool>([&](auto done) {
        downloader.DownloadFilesAsync({file}, done);
        // Waits until the transfer has created its file. Cancelling earlier would leave nothing to
        // delete and prove nothing.
        while (!std::filesystem::exists(file.destinationFilePath))
            GameLock::Sleep(1);
        downloader.Cancel();
    }));
    EXPECT_FALSE(std::filesystem::exists(file.destinationFilePath));
}

TEST_F(DownloadTest, TheSequentialDownloaderResumesAndVerifies) {
    FileDownloader downloader;
    // The capitals mark the bytes already on disk. "HEllo" shows that three bytes were added,
    // while a fresh download would give "hello".
    PutFile("partial", "HE");
    // The size is unknown here, so the MD5 alone reveals that "xx" can't be continued and the file
    // must be fetched anew.
    PutFile("corrupt", "xx");
    int64_t progress = 0;
    downloader.DownloadFiles([&](int64_t bytes, int64_t) { progress = bytes; },
                             {Offer("partial"), Offer("corrupt", 0, MD5_OF_HELLO)});
    EXPECT_EQ(FileContent("partial"), "HEllo");
    EXPECT_EQ(FileContent("corrupt"), "hello");
    // Both files count in full, 5 + 5 = 10, including the two bytes that were there before the
    // download.
    EXPECT_EQ(progress, 10);

    EXPECT_THAT([&] { downloader.DownloadFile(nullptr, Offer("a", 6)); },
                FailsWith<IOException>("size on server is 5"));
    EXPECT_THAT([&] { downloader.DownloadFile(nullptr, Offer("b", 5, "wrong")); }, FailsWith<IOException>("2 times"));
    // Clears Running from within the progress report, so the download is stopped while it is under
    // way.
    const auto stop = [&](int64_t, int64_t) { downloader.Running = false; };
    EXPECT_EQ(Await<ProcessDoneResult>([&](auto done) { downloader.DownloadFilesInThread(done, stop, {Offer("c")}); }),
              ProcessDoneResult::CANCELED);
}

TEST(FileListTest, LoadsOnlyWhatTheUpdateServerSigned) {
    // This is the form the signature covers: entries sorted without regard to case, three fields
    // each, joined by a single newline with none at the end.
    PutFile("signed", "https://a|1|x\nhttps://B|22|");
    OutputOf("openssl genrsa -out key.pem 2048 2>&1");
    const std::string signature = OutputOf("openssl dgst -sha1 -sign key.pem signed | base64 -w0");
    // OpenSSL prints the modulus in hexadecimal after an equals sign, while the key's XML form
    // needs it in Base64.
    const std::string modulus = Text::Trim(OutputOf("openssl rsa -in key.pem -noout -modulus | cut -d= -f2"));
    Deployment::Override("Security", "updaterPublicKey",
                         fmt::format("<RSAKeyValue><Modulus>{}</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>",
                                     ToBase64(FromHex(modulus))));

    FileList list;
    // The list differs from the signed text in order, line ends, a blank line and a fourth field.
    // Loading must bring it into the signed form before it verifies, and the entries come out
    // sorted.
    list.Load(PutFile("list", signature + "\r\nhttps://B|22|\r\n\r\nhttps://a|1|x|ignored\r\n"));
    EXPECT_THAT(list.entries, ElementsAre(Field(&FileListEntry::fileSize, 1), Field(&FileListEntry::fileSize, 22)));
    // One changed size, 23 for 22, must be enough to make the whole list fail.
    EXPECT_THAT([&] { list.Load(PutFile("list", signature + "\nhttps://B|23|\nhttps://a|1|x")); },
                FailsWith<IOException>("File signature verification failed!"));
}

}
}

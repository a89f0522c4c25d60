/*
 * Checks packing and unpacking of archives, using the unzip program as an independent reader.
 * Tests put small files below the temporary home, pack them through ZipFileCreator and inspect the
 * result with unzip or ZipFileExtractor. Besides the contents they fix what happens on missing
 * input, on cancelling and on entry names that lead out of the destination. Relative paths given
 * to PutFile and to commands mean the same home folder.
 */
#include "core/files/Zip.h"

#include "support/Files.h"
#include "support/Harness.h"

namespace WendraGame {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

struct ZipTest : testing::Test {
    Harness harness;
    const fs::path home = TemporaryHome::Path();
};

TEST_F(ZipTest, ALogWithExtraFilesPassesUnzipAndReadsBack) {
    // The text becomes the first entry, under the given name, and the extra files follow. Two of
    // them share a file name, and the contents of both must be kept.
    ZipFileCreator::CreateZip(home / "logs/a.zip", "{\"ä\": 1}", "ä.log",
                              {PutFile("x/p.png", "1"), PutFile("y/p.png", "2")});
    OutputOf("unzip -t logs/a.zip");
    EXPECT_EQ(OutputOf("unzip -p logs/a.zip"), "{\"ä\": 1}12");
    EXPECT_EQ(ZipFileExtractor::ReadZipAsString(home / "logs/a.zip", "ä.log"), "{\"ä\": 1}");
    EXPECT_THROW(ZipFileExtractor::ReadZipAsString(home / "logs/a.zip", "other"), IOException);
    EXPECT_THROW(ZipFileExtractor::ReadZipAsString(home / "none.zip", "ä.log"), IOException);

    EXPECT_THROW(ZipFileCreator::CreateZip(home / "logs/a.zip", "", "b.log", {home / "missing"}), IOException);
    // The failed call above must leave the earlier archive readable, so a missing extra file can't
    // cost an existing log.
    OutputOf("unzip -t logs/a.zip");
    ZipFileCreator::CreateZip(home / "logs/a.zip", "", "b.log");
    // An empty entry reads back as empty text, unlike a missing one, which throws.
    EXPECT_EQ(ZipFileExtractor::ReadZipAsString(home / "logs/a.zip", "b.log"), "");
}

TEST_F(ZipTest, AFolderIsPackedThroughItsFilters) {
    // Each file contains its own name, so contents tell where a file came from.
    for (const char* name : {"data/z", "data/skip", "data/players/1/p", "data/users/u"})
        PutFile(name, name);
    fs::create_directory(home / "data/empty");
    EXPECT_TRUE(ZipFileCreator::CreateZipOfFolder(
        home / "a.zip", home / "data", [](const fs::path& file) { return file.filename() != "skip"; },
        [](const fs::path& folder) { return folder.filename() != "users"; }));
    // Entry names are relative to the packed folder, and its own files come before those of
    // subfolders. The rejected folder isn't entered, and the empty one leaves no entry.
    EXPECT_EQ(OutputOf("unzip -Z1 a.zip"), "z\nplayers/1/p\n");

    EXPECT_TRUE(ZipFileCreator::CreateZipOfFolder(home / "empty.zip", home / "data/empty"));
    EXPECT_TRUE(fs::exists(home / "empty.zip"));
    harness.ExpectError("missing");
    // A missing folder is logged and answered with false, while an empty folder still makes an
    // archive.
    EXPECT_FALSE(ZipFileCreator::CreateZipOfFolder(home / "b.zip", home / "missing"));
}

TEST_F(ZipTest, BatchesReportProgressAndCanBeCanceled) {
    for (const char* name : {"one/a", "one/sub/b", "two/c", "two/d"})
        PutFile(name, name);
    // One archive can have several source folders, separated by "|".
    std::vector<ArchiveInfo> archives{{home / "out/all.zip", fmt::format("{0}/one|{0}/two", home.string())}};
    std::vector<float> fractions;
    const auto record = [&](float fraction) { fractions.push_back(fraction); };

    ZipFileCreator creator;
    EXPECT_EQ(creator.CompressFiles(record, archives), ProcessDoneResult::OK);
    ZipFileExtractor().ExtractFiles(record, {{home / "out/all.zip", home / "unpacked"}});
    // Four files give steps of a quarter, first for packing and then again for unpacking.
    EXPECT_THAT(fractions, ElementsAre(0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f, 0.75f, 1));
    // The source folder's own name isn't stored: one/sub/b is unpacked as sub/b.
    EXPECT_EQ(FileContent("unpacked/sub/b") + FileContent("unpacked/d"), "one/sub/btwo/d");

    // Clearing Running from within the progress callback ends the work with an exception rather
    // than an OK result.
    EXPECT_THAT([&] { creator.CompressFiles([&](float) { creator.Running = false; }, archives); },
                FailsWith<OperationCanceledException>("Zip creation canceled"));
}

TEST_F(ZipTest, EntriesCannotBeExtractedOutsideTheDestination) {
    fs::create_directory(home / "inside");
    // The link lies inside the destination but points to its parent, so a name that looks harmless
    // would be written outside.
    fs::create_directory_symlink(home, home / "inside/link");
    // A parent step, an absolute path and a link would each lead to the same file, home/escaped.
    for (const std::string& name :
         {std::string("../escaped"), (home / "escaped").string(), std::string("link/escaped")}) {
        ZipFileCreator::CreateZip(home / "evil.zip", "x", name);
        EXPECT_THROW(ZipFileExtractor().ExtractFiles({}, {{home / "evil.zip", home / "inside"}}), ArgumentException);
        EXPECT_FALSE(fs::exists(home / "escaped")) << name;
    }
}

}
}

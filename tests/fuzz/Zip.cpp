/*
 * Writes the input as an archive, reads one entry from it as a string, extracts it into "out", and
 * then checks that nothing landed beside that folder. The check relies on the exact layout that
 * Run builds, so a new file in the input folder or the temporary home must be added to its lists.
 */
#include "Fuzz.h"

#include "core/files/Zip.h"
#include "support/TemporaryHome.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace WendraGame::Fuzz {

namespace {

/// What a folder holds, one level deep.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory order is not fixed, and the check compares whole lists.
    std::ranges::sort(names);
    return names;
}

/// An entry that leads out of its folder is a finding, whatever the extractor says about it.
void RequireNothingOutside(const std::filesystem::path& input) {
    // Two levels are looked at: an entry named "../x" would land beside "out", and "../../x" in
    // the home itself.
    const std::vector<std::string> home = Names(TemporaryHome::Path()), beside = Names(input);
    if (home == std::vector<std::string>{"input"} && beside == std::vector<std::string>{"archive.zip", "out"}) return;
    std::fprintf(stderr, "An entry left its folder\n");
    // An Exception would be counted as a refusal; abort stops the process, and the input is
    // reported.
    std::abort();
}

}

void Run(std::span<const std::uint8_t> bytes) {
    const std::filesystem::path input = FreshFolder(), archive = input / "archive.zip";
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    // Made before extraction, so that "out" is there for the check even when the archive is
    // refused.
    std::filesystem::create_directories(input / "out");
    try {
        ZipFileExtractor::ReadZipAsString(archive, "session.log");
    } catch (const Exception&) {
    }
    // A separate try, so that a refusal while reading the string does not skip the extraction.
    try {
        ZipFileExtractor().ExtractFiles({}, {{archive, input / "out"}});
    } catch (const Exception&) {
    }
    RequireNothingOutside(input);
}

std::vector<Input> Seeds() {
    std::vector<Input> seeds;
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream stream(file, std::ios::binary);
        return Input(std::istreambuf_iterator<char>(stream), {});
    };
    // Asked for once only, as a second call would delete the files made so far.
    const std::filesystem::path folder = FreshFolder();
    ZipFileCreator::CreateZip(folder / "one.zip", R"({"events": []})", "session.log");
    seeds.push_back(read(folder / "one.zip"));
    std::filesystem::create_directories(folder / "tree/inner");
    std::ofstream(folder / "tree/a.txt") << "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
    std::ofstream(folder / "tree/inner/b.txt") << "b";
    // The archive is placed beside the tree, not in it, so it cannot take itself in.
    ZipFileCreator::CreateZipOfFolder(folder / "tree.zip", folder / "tree");
    seeds.push_back(read(folder / "tree.zip"));
    return seeds;
}

}

// Without libFuzzer, each target is a program that reads its seeds and the files it is given, and fails when one of
// them crashes it. With libFuzzer, WENDRA_FUZZ_SEEDS names a folder for the seeds, and the program writes them and
// exits before fuzzing.
#include "Fuzz.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "support/TemporaryHome.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace WendraGame::Fuzz {

namespace {

void Setup() {
    // FreshFolder builds on the home's path, so both entry points call Setup before they ask for
    // seeds or run an input. Being static, the home lasts until the process ends.
    static const TemporaryHome home;
    Log::SetPrintThreshold(static_cast<LogType>(99)); // a refusal is logged, and fuzzing refuses millions
}

Input ReadFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

[[maybe_unused]] void WriteSeeds(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    // Seeds may use FreshFolder for its own files, so the whole list is gathered in memory before
    // the first seed is written.
    const std::vector<Input> seeds = Seeds();
    for (size_t i = 0; i < seeds.size(); ++i)
        std::ofstream(folder / fmt::format("seed-{:03}", i), std::ios::binary)
            .write(reinterpret_cast<const char*>(seeds[i].data()), std::ssize(seeds[i]));
}

}

Input ToInput(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<Input> ProjectFiles(const std::string& folder, std::string_view suffix, size_t most) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(WENDRA_SOURCE_DIR) / folder))
        if (entry.is_regular_file() && entry.path().string().ends_with(suffix)) files.push_back(entry.path());
    // A directory is walked in no fixed order; sorting before the cut picks the same files on
    // every run.
    std::ranges::sort(files);
    // The minimum keeps resize from growing the list with empty paths: 3 files with a limit of 12
    // stay 3.
    files.resize(std::min(files.size(), most));
    std::vector<Input> inputs;
    for (const std::filesystem::path& file : files)
        inputs.push_back(ReadFile(file));
    return inputs;
}

std::filesystem::path FreshFolder() {
    const std::filesystem::path folder = TemporaryHome::Path() / "input";
    // Each call wipes what the one before it left, so a caller must read back what it needs before
    // it asks again. A folder that does not exist yet is no error here.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}

using namespace WendraGame;

namespace {

size_t refused = 0;
std::string lastRefusal;

}

// Only the game's Exception is caught. Anything else that is thrown passes through and ends the
// process, which is how a finding shows. A refusal returns 0 like a success, so libFuzzer may keep
// such an input in its corpus.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    try {
        Fuzz::Run({data, size});
    } catch (const Exception& error) {
        ++refused;
        // Copied, because the text of what() need not outlive the exception.
        lastRefusal = error.what();
    }
    return 0;
}

#ifdef WENDRA_FUZZ

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    if (const char* folder = std::getenv("WENDRA_FUZZ_SEEDS")) {
        Fuzz::WriteSeeds(folder);
        // Leaves before libFuzzer begins its loop. std::exit still destroys static objects, the
        // temporary home among them.
        std::exit(0);
    }
    return 0;
}

#else

int main(int argc, char** argv) {
    Fuzz::Setup();
    size_t inputs = 0;
    // Seeds() has finished before the first input runs, so both can use the one folder that
    // FreshFolder empties.
    for (const Fuzz::Input& seed : Fuzz::Seeds()) {
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
        ++inputs;
    }
    for (int i = 1; i < argc; ++i) {
        // A folder that is missing is passed over, since the iterator below would throw on it.
        if (!std::filesystem::exists(argv[i])) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[i])) {
            if (!entry.is_regular_file()) continue;
            const Fuzz::Input input = Fuzz::ReadFile(entry.path());
            LLVMFuzzerTestOneInput(input.data(), input.size());
            ++inputs;
        }
    }
    std::printf("Replayed %zu inputs without a crash; %zu were refused, the last with: %s\n", inputs, refused,
                lastRefusal.c_str());
}

#endif

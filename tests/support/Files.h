// For tests that look at files, and check them with programs that are not ours.
#pragma once

#include "support/TemporaryHome.h"

#include <cstdio>
#include <fstream>
#include <gmock/gmock.h>

namespace WendraGame {

/// Writes a file under the test's home folder, with the folders it needs.
inline std::filesystem::path PutFile(const std::filesystem::path& name, std::string_view content) {
    const std::filesystem::path file = TemporaryHome::Path() / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

inline std::string FileContent(const std::filesystem::path& name) {
    std::ifstream stream(TemporaryHome::Path() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

/// What a shell command prints when run in the test's home folder. The test fails when the command does.
inline std::string OutputOf(const std::string& command) {
    FILE* pipe = popen(("cd && " + command).c_str(), "r");
    std::string output;
    for (int character; (character = std::fgetc(pipe)) != EOF;)
        output += static_cast<char>(character);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

/// Matches a callable that throws E with the text in its message.
template <class E>
auto FailsWith(const std::string& text) {
    return testing::ThrowsMessage<E>(testing::HasSubstr(text));
}

}

#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// A fuzz target for one reader of outside bytes. Each target's file defines Run and Seeds; FuzzMain.cpp gives the
/// rest, both for libFuzzer and for the replay of saved inputs that ./test runs every time.
namespace WendraGame::Fuzz {

using Input = std::vector<std::uint8_t>;

/// Reads one input as the game would. A refusal through the game's own exceptions is a normal end; anything else
/// that escapes, a crash, a hang or an allocation sized by the input is a finding.
void Run(std::span<const std::uint8_t> bytes);

/// Real files to start from, made by the game's own writers or shipped with it.
std::vector<Input> Seeds();

Input ToInput(std::string_view text);

/// Up to `most` files of the project's folder `folder` whose names end in `suffix`, in name order.
std::vector<Input> ProjectFiles(const std::string& folder, std::string_view suffix, size_t most);

/// An empty folder for one input's files, inside the process's temporary home.
std::filesystem::path FreshFolder();

}

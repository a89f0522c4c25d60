#pragma once

#include "engine/resources/DataNode.h"

#include <optional>

/// Small pieces of the one-line notations in clips, state machines and timelines.
namespace WendraGame::Notation {

std::optional<float> Number(std::string_view text);
/// The key of a map's entry as a number; fails when it is not one.
float KeyNumber(const DataNode& entry);
std::string_view Trim(std::string_view text);
/// Takes the last blank-separated word off the text and returns it.
std::string_view PopWord(std::string_view& text);
/// Takes the prefix off the text if it begins with it.
bool Consume(std::string_view& text, std::string_view prefix);

}

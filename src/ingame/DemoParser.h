#pragma once

#include <memory>
#include <string>

namespace WendraGame {

class GameLevel;

/// Reads the demonstrations that a level asks for, one at a time.
///
/// A sequence is tokens between "|": "#name" plays that level, "@text" is an item of a join demonstration, and
/// "$sound" is an instruction for the token that follows it.
namespace DemoParser {

/// Takes the next demonstration out of the level's settings. Null when it names a level that does not exist; throws
/// when there is none or a token is malformed.
std::shared_ptr<GameLevel> GetDemoLevel(GameLevel& level);
/// Removes the "$" tokens that nothing follows, which may leave the level without a demonstration.
void DropTrailingSounds(GameLevel& level);
/// A level that joins the given text, in the voice and the font of `level`.
std::shared_ptr<GameLevel> CreateJoinDemo(const GameLevel& level, const std::string& joinDemo,
                                          const std::string& instructions);

}

}

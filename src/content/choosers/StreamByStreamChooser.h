#pragma once

#include "content/choosers/DefaultLevelChooser.h"

namespace WendraGame {

class GameLevelStream;

/// The base of the choosers that take a player through the levels file in order, one stream after another.
class StreamByStreamChooser : public DefaultLevelChooser {
public:
    static constexpr int DEFAULT_SKIP_AFTER_TRIES = 5;

    void OnLevelSetChanged() override { LevelChooser::OnLevelSetChanged(); }
    bool NeedToAlwaysHaveLevels() override { return GiveRandomLevelsAtEnd; }
    std::shared_ptr<GameLevel> GetNextPlayLevel(const GameLevels& levels) override;

    /// Any available level of the streams from this index on, passed or not. Null when the draws find none.
    std::shared_ptr<GameLevel> GetRandomLevel(const GameLevels& levels, int fromStreamIndex) const;

    /// Keeps the game going with random levels when none is left.
    bool GiveRandomLevelsAtEnd = false;

protected:
    /// The level to play in this stream; null when the player is through with it.
    virtual std::shared_ptr<GameLevel> FindInStream(const GameLevelStream& stream, bool isTestStream) = 0;

    /// Takes the names on the first request; later ones keep them.
    void RememberStreamNames(const GameLevels& levels);
    /// What to offer when the walk finds nothing; may be null.
    std::shared_ptr<GameLevel> GetLevelAfterEnd(const GameLevels& levels, int fromStreamIndex) const;

    /// A test is done once it is tried, any other level once it is passed.
    static bool IsDone(const GameLevel& level, bool isTestStream);
    /// How often a level is tried before the chooser moves on.
    static int TryLimit(const GameLevel& level);

    std::vector<std::string> streamNames;
    /// Where the walk begins.
    int startStreamIndex = 0;
    /// Where the last walk found its level.
    int currentStreamIndex = 0;
};

}

#pragma once

#include "content/GameLevel.h"

namespace WendraGame {

/// A named, ordered list of levels.
class GameLevelStream {
public:
    explicit GameLevelStream(std::string name) : name(std::move(name)) {}

    const std::string& StreamName() const { return name; }
    /// Renames the stream's levels too.
    void SetStreamName(std::string streamName);

    /// By full name when `levelName` has a colon, otherwise by level name; ignores letter case. Null when not found.
    std::shared_ptr<GameLevel> FindLevel(std::string_view levelName) const;

    std::shared_ptr<GameLevelStream> DeepCopy() const;
    /// Replaces the other stream's contents; it keeps its name, and its default settings when this one has none.
    void DeepCopy(GameLevelStream& copiedStream) const;

    std::string description;
    LevelList streamLevels;
    /// What the stream's levels start from, before their template is applied.
    OptionalLevelSettings streamDefaultSettings;
    std::vector<int> streamRewards;

private:
    std::string name;
};

using StreamList = std::vector<std::shared_ptr<GameLevelStream>>;

}

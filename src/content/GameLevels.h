#pragma once

#include "content/GameLevelStream.h"

#include <functional>

namespace WendraGame {

/// The levels database: the streams and levels of one levels file (see docs/levels.md). Main thread only.
///
/// `Get` operations hand out the database's own objects, for reading; `Copy` operations give the caller its own.
/// Names are compared ignoring letter case, and a search that finds nothing gives null.
class GameLevels {
public:
    using LevelCheckDelegate = std::function<bool(const GameLevel&)>;

    static constexpr bool ShouldLevelExist = true;
    /// The text resource that `CreateInstance` loads.
    static inline std::string LevelsResourcePath = "levels/levels.txt";

    /// Do not keep the reference: choosing another levels file replaces the database. Its levels live on.
    static GameLevels& Instance();
    static bool Exists();
    /// Replaces the instance with a newly loaded one.
    static void CreateInstance();
    static void SetInstance(std::unique_ptr<GameLevels> levels);
    /// Never fails: a file that cannot be loaded is logged and gives an empty database.
    static std::unique_ptr<GameLevels> LoadDefaultLevelsFile();

    /// Replaces the streams with those of the text. Throws, changing nothing, when the text has an error.
    void Load(std::string_view text, std::string_view levelsFileName);

    /// A name without a stream part is looked for in the edition's main stream. `shouldExist` logs a miss.
    std::shared_ptr<GameLevel> GetLevel(std::string_view levelName, bool shouldExist = ShouldLevelExist) const;
    std::shared_ptr<GameLevelStream> GetStream(std::string_view streamName) const;
    const StreamList& GetStreamsReference() const { return streams; }
    std::vector<std::string> GetStreamNamesList() const;
    /// Every level, in stream order.
    LevelList GetLevelList() const;

    /// Copies of all streams that hold a level.
    StreamList GetStreamsCopy(bool includeInactive = true) const;
    /// A stream that the file lacks is logged and copied as an empty one.
    std::shared_ptr<GameLevelStream> CopyStream(std::string_view streamName, bool includeInactive = true) const;
    /// The copy holds no placeholders: each is resolved, or left out when there is no level to stand in for it.
    std::shared_ptr<GameLevelStream> CopyStream(const GameLevelStream& stream, bool includeInactive = true) const;

    void HandleDynamicReferences(LevelList& levels) const;
    /// For a placeholder, a copy of the level of its stream that the player has tried least; otherwise the level.
    std::shared_ptr<GameLevel> HandleDynamicReferences(std::shared_ptr<GameLevel> level) const;

    std::shared_ptr<GameLevel> GetFirstApplicableLevel(const LevelCheckDelegate& levelChecker) const;
    static std::shared_ptr<GameLevel> GetFirstApplicableLevelFromStream(const GameLevelStream& stream,
                                                                        const LevelCheckDelegate& levelChecker);
    std::shared_ptr<GameLevel> GetLastApplicableLevel(const LevelCheckDelegate& levelChecker) const;
    bool HasLevelsWithIntention(LevelIntention intention) const;

private:
    std::shared_ptr<GameLevel> GetLevelOfMainStream(std::string_view levelName, bool shouldExist) const;

    StreamList streams;
};

}

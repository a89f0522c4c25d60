#pragma once

#include "content/GameLevelStream.h"

#include <unordered_map>
#include <unordered_set>

namespace WendraGame {

/// Turns the text of one levels file into streams of levels. The format is described in docs/levels.md.
///
/// Lines are read in one pass. A level's setting overrides, adaptation parameters and reference to another level
/// wait until the whole file is known.
class LevelsFileParser {
public:
    /// Throws at the first error, after logging the file and line it arose in. An error that has a cause carries it
    /// as a nested exception.
    static StreamList LoadFileInternal(std::string_view levelsFileText, std::string_view levelsFileName);

private:
    /// What the lines being read belong to.
    enum class Phase { None, DefaultSettings, StreamSettings, LevelSettings, LevelContent };

    /// What a file shares with the files that its levels refer to.
    struct SharedState {
        Phase phase = Phase::None;
        OrderedMap<std::string, std::string> stringReplacements;
        /// The texts now being parsed, outermost first. One file has many spellings of its path, but only one text.
        std::vector<std::string_view> openFiles;
        /// The bytes that replacements have added so far.
        size_t replacedGrowth = 0;
    };

    struct LevelOrigin {
        int headLine = 0;
        /// A "content:" line counts even when no content follows it.
        bool hasContent = false;
    };

    LevelsFileParser(SharedState& shared, std::string_view fileName) : shared(shared), fileName(fileName) {}

    StreamList Parse(std::string_view text);
    void ReadLine(const std::string& line);
    bool SkipComment(std::string_view line);
    void ReadPhaseLine(const std::string& line);

    void ReadDefaultLine(const std::string& line);
    void ReadReplacement(const std::string& line);
    void AddStringReplacement(const std::string& key, std::string value);
    std::string ApplyReplacements(std::string line) const;

    void BeginStream(std::string_view line);
    void CopyStream(std::string_view line);
    void ReadStreamLine(std::string_view line);
    LevelSettings& StreamDefaults();
    std::shared_ptr<GameLevelStream> FindStream(std::string_view name) const;
    void AddStream(const std::shared_ptr<GameLevelStream>& added);

    void BeginLevel(std::string fullName);
    void AddLevel(const std::shared_ptr<GameLevel>& added, bool hasContent);
    void ReadLevelLine(const std::string& line);
    void ReadContentLine(const std::string& line);
    void ReadSettingLine(const std::string& line);
    void ApplyTemplate(const std::string& templateName);
    void ApplyReferenceFile(const std::string& path);
    void BeginContent();

    void ApplyPendingLines(GameLevel& pending);
    void ResolveReferenceLevels();
    void TakeFromReference(GameLevel& referrer, const GameLevel& target);

    std::string LineMessage(std::string_view problem) const;
    std::string Location() const;
    std::string LevelMessage(const GameLevel& failed, std::string_view problem) const;

    SharedState& shared;
    std::string fileName;
    int lineNumber = 0;
    bool inComment = false;
    SettingOverrides defaults;

    StreamList streams;
    LevelList levels;
    /// Names are kept in upper case in these two.
    std::unordered_map<std::string, std::shared_ptr<GameLevelStream>> streamsByName;
    std::unordered_set<std::string> levelNames;
    std::unordered_map<const GameLevel*, LevelOrigin> origins;

    std::shared_ptr<GameLevelStream> stream;
    std::shared_ptr<GameLevel> level;
};

}

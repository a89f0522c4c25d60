#pragma once

#include "content/choosers/DefaultLevelChooser.h"

#include <cstdint>

namespace WendraGame {

class GameLevelStream;
class MiniLogs;

/// For second-language learners: walks one stream in order and adds a story to every third offer.
class KelvastLevelChooser : public DefaultLevelChooser {
public:
    KelvastLevelChooser(std::string mainStreamName, std::string storyStreamName);

    LevelList FindNextPlayLevels(int preferredCount, IGenericModuleChooser& genericModuleChooser,
                                 const LevelNames& restrictToLevels = {}) override;
    std::shared_ptr<GameLevel> GetNextPlayLevel(const GameLevels& levels) override;

    /// Call after loading the levels file of a player's language.
    void ReloadLevels();

private:
    std::string mainStreamName;
    std::string storyStreamName;
    /// The active levels of the main stream; null until they are first loaded.
    std::shared_ptr<GameLevelStream> levelStream;
};

/// Draws a mix of letter and easy-word levels, with more words the more letters are known.
class DravikLevelChooser : public LevelChooser {
public:
    static inline bool ForceAutomaticReadingLevel = false;

    DravikLevelChooser(std::string letterStream, std::string easyWordStream);

    LevelList FindNextPlayLevels(int preferredCount, IGenericModuleChooser& genericModuleChooser,
                                 const LevelNames& restrictToLevels = {}) override;

private:
    std::string letterStreamName;
    std::string easyWordStreamName;
};

/// A pre-assessment first and then random levels of the main stream, with the assessment repeated at intervals.
class GeneralDimensionLevelChooser : public DefaultLevelChooser {
public:
    /// Throws for a restriction.
    LevelList FindNextPlayLevels(int preferredCount, IGenericModuleChooser& genericModuleChooser,
                                 const LevelNames& restrictToLevels = {}) override;
    void OnLevelSetChanged() override { LevelChooser::OnLevelSetChanged(); }

    /// Adds the assessment stream to the player's level queue, provided all of it has been passed before.
    /// Returns whether the queue changed.
    bool QueueAssessmentLevels();

    std::string preAssessmentStreamName;

private:
    std::shared_ptr<GameLevel> GetRepeatedAssessment();
    std::shared_ptr<GameLevel> GetPreAssessment(const GameLevels& levels) const;
};

/// Offers a passed level again six hours after it was last played.
class SaravoLevelChooser : public DefaultLevelChooser {
public:
    std::shared_ptr<GameLevel> GetNextPlayLevel(const GameLevels& levels) override;

    /// Opens every level at once, for the rest of this run.
    void Reset();

private:
    bool IsOpen(const GameLevel& level, int64_t now) const;

    /// In Unix milliseconds.
    int64_t resetTime = 0;
};

/// Chooses like the default chooser, and scores how well the player's present sitting has gone.
class OptimalLevelChooser : public DefaultLevelChooser {
public:
    /// The mean percentage of correct trials in the latest levels, back to the first longer break; 100 for none.
    static float CalculatePerformance(MiniLogs& miniLogs, int maxLevels, int maxBreakMinutes);
};

}

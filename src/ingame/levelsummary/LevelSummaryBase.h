#pragma once

#include "engine/scene/Component.h"
#include "ingame/LevelResultStats.h"
#include "player/records/PlayedLevels.h"

namespace WendraGame {

/// The screen that tells the child how a level went. It is on the root of its template, is shown once, and removes
/// itself.
class LevelSummaryBase : public Component {
public:
    static constexpr const char* LEVEL_MASTERED_SOUND = "levelmastered";
    static constexpr const char* LEVEL_PASSED_SOUND = "levelpassed";
    static constexpr const char* LEVEL_FAILED_SOUND = "levelfailed";
    static constexpr const char* LEVEL_SUMMARY_SOUND_FOLDER = "sound/levelsummary";

    /// Ends when the summary has closed, or when it is destroyed or hidden first. The caller activates the object
    /// first, and owns the routine; what the summary waits for runs as its own routines, which stop with it.
    virtual Routine ShowSummaryRoutine(std::shared_ptr<GameLevel> currentLevel,
                                       std::shared_ptr<LevelResultStats> resultStats) = 0;
    /// For the hidden summary, made as the level starts: its pictures are decoded on a worker now, so that the frame
    /// it appears in does not stall on them.
    void DecodePicturesAhead() const;
    /// Shows the summary without a level, with made-up stars.
    void TestShowSummary(std::shared_ptr<LevelResultStats> resultStats);

protected:
    static LevelStars StarsOf(const GameLevel* level, const LevelResultStats& resultStats);
    /// 0 without answers.
    static float PercentCorrect(const LevelResultStats& resultStats);
    static std::string PercentText(const LevelResultStats& resultStats);

    /// Says that the level was mastered, passed or failed, unless that is being said already.
    virtual void PlayGenericFeedback(const LevelResultStats& resultStats, int stars, int maxStars, float delay);

    bool feedbackSoundIsPlaying = false;
};

}

#pragma once

#include "content/choosers/LevelChooser.h"
#include "shell/settings/SettingsEnums.h"

namespace WendraGame {

/// The beginner editions' chooser. Every request is a fresh weighted draw from four streams, which shifts from
/// letters to words to fluency as the child learns; levels are never used up.
///
/// Only auditory-duration levels get their kind of game here: the others may still be generic when returned.
class PimoraLevelChooser : public LevelChooser {
public:
    /// Ignores the reading level set for the player when choosing.
    static inline bool ForceAutomaticReadingLevel = false;

    PimoraLevelChooser(std::string letterStream, std::string wordStream, std::string fluencyStreamName,
                       std::string auditoryDurationStreamName);

    LevelList FindNextPlayLevels(int preferredCount, IGenericModuleChooser& genericModuleChooser,
                                 const LevelNames& restrictToLevels = {}) override;
    bool CanRead(ContentType content) override;

    /// How far the player has come in the word list of any word-reading task.
    static int GetBestWordLevelIndex();

private:
    /// What one request knows of the player, and the levels it has not yet offered.
    struct Request {
        int preferredCount = 0;
        ReadingLevelSetting setting = ReadingLevelSetting::Automatic;
        float wordLikelihood = 0;
        int bestWordIndex = 0;
        LevelList letters;
        LevelList words;
        LevelList fluency;
        LevelList durations;
    };

    static void IncreaseLikeliHoodOfHardWordLevels(const LevelList& words);
    static float AuditoryDurationLikelihood(const Request& request);
    static LevelList GiveAuditoryDurationLevels(Request& request, IGenericModuleChooser& genericModuleChooser);
    static LevelList GiveRegularLevels(Request& request);
    static void MakeSureWeCanGetProgress(ReadingLevelSetting setting, LevelList& offer);
    static void AddProgressLevelIfRequired(ReadingLevelSetting setting, LevelList& offer);
    static void MakeSureWeHaveEnoughFluencyLevels(ReadingLevelSetting setting, LevelList& offer);

    std::string letterStreamName;
    std::string wordStreamName;
    std::string fluencyStreamName;
    std::string auditoryDurationStreamName;
};

/// The beginner chooser, except that two reading levels in a row are followed by writing levels.
class MorvelLevelChooser : public PimoraLevelChooser {
public:
    using PimoraLevelChooser::PimoraLevelChooser;

    LevelList FindNextPlayLevels(int preferredCount, IGenericModuleChooser& genericModuleChooser,
                                 const LevelNames& restrictToLevels = {}) override;

private:
    LevelList GiveWritingLevel(int preferredCount, IGenericModuleChooser& genericModuleChooser,
                               const LevelNames& restrictToLevels);
};

}

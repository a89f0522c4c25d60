/*
 * Builds small writing levels in memory and picks one by edition. The edition table names a maker
 * function, which gets a bare level from MakeLevel and then changes the settings in which it
 * differs. Editions without a row get the common level.
 */
#include "ingame/games/writing/WritingTestLevels.h"

#include "content/params/AdaptationParams.h"
#include "ingame/games/writing/BaseWritingGameParams.h"
#include "shell/settings/GameSettings.h"

#include <utility>

namespace WendraGame {
namespace {

using enum GameID;

// Each string becomes one raw content entry, in the given order. The sound folder is set here, so
// a maker that needs another has to overwrite it afterwards.
std::shared_ptr<GameLevel> MakeLevel(const char* templateName, const std::vector<std::string>& content) {
    const auto level = std::make_shared<GameLevel>(templateName);
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    for (const std::string& line : content)
        level->AddContentRawData(line);
    return level;
}

/// Letters, pre-placed letters ("*"), extra blocks after "|", and parts of more than one letter.
std::shared_ptr<GameLevel> CommonLevel() {
    const auto level = MakeLevel("WordForming", {"s,u,n", "c a t", "d*,o,g", "h,a,t | m,s", "m a p | o", "p,i*,g",
                                                 "f,r,o,g | l", "t e n t | d", "sh,i,p | ch", "m,oo,n | oa"});
    // The other makers leave this parameter alone, so a change here touches the common level and
    // no edition in the table.
    level->moduleSettings().AddModuleParam(BaseWritingGameParams::applyAnswerAutomatically, false);
    return level;
}

/// Pairs of words that differ in the length of one sound.
std::shared_ptr<GameLevel> DurationLevel() {
    // The one entry names a file instead of spelling out a word.
    const auto level = MakeLevel("WordForming", {"file: levels/duration_words.txt"});
    level->settings->instructionSettings.instructionSounds = "sound/instructions/writing,sound/instructions/length";
    level->settings->trialSettings.imageFolder = "graphics/picturematching";
    level->adaptationSettings().adaptation = AdaptationType::AuditoryDurationWritingAdaptation;
    level->moduleSettings().AddModuleParam(BaseWritingGameParams::playWrongWordSound, true);
    return level;
}

std::shared_ptr<GameLevel> FrenchLevel() {
    return MakeLevel("WordForming-Game",
                     {"c,h,a,t", "l,u*,n,e", "s,o,l | a", "r,o,b,e | i,u", "la,pin", "ch*,â,t,eau | o", "vé,lo | va",
                      "p,o,m,m,e", "ma*,man", "s[souris],o,u,r,i,s"});
}

std::shared_ptr<GameLevel> MissingSyllableLevel() {
    using Params = WritingMissingPartAdaptationParams;
    // Here hyphens part the syllables, where the other makers use commas or blanks. The adaptation
    // parameters below belong to this notation: the missing part is a syllable.
    const auto level = MakeLevel("WordForming_MissingSyllable",
                                 {"sa-na", "le-lu", "ka-la", "tu-li", "o-me-na", "a-pi-na", "pe-ru-na", "ki-ta-ra"});
    auto& adaptation = level->adaptationSettings();
    adaptation.adaptation = AdaptationType::WritingMissingPartAdaptation;
    adaptation.AddAdaptationParam(Params::missingPartType, "syllable");
    adaptation.AddAdaptationParam(Params::indexName, "MissingSyllableWriting");
    adaptation.AddAdaptationParam(Params::maxDistractors, 0);
    return level;
}

// Holds functions, not levels, so that nothing is built until an edition is chosen. Several
// editions may share one maker.
const std::pair<GameID, std::shared_ptr<GameLevel> (*)()> EDITION_LEVELS[] = {
    {Pimora, DurationLevel},         {WendraGame_French, FrenchLevel}, {WendraGame_French_2016, FrenchLevel},
    {MorvelC, MissingSyllableLevel}, {MorvelD, MissingSyllableLevel},
};

}

// The first matching row wins, and each call builds a fresh level that the caller may change.
// MorvelD passes four rows and takes the fifth.
std::shared_ptr<GameLevel> WritingTestLevel(GameID edition) {
    for (const auto& [id, make] : EDITION_LEVELS)
        if (id == edition) return make();
    return CommonLevel();
}

}

#pragma once

#include "core/sound/RandomSound.h"

#include <optional>
#include <string>
#include <vector>

namespace WendraGame {

/// One spoken and written message that a level's summary may show.
struct LevelFeedback {
    /// The numbers are stored in the player's progress.
    enum class LevelFeedbackID {
        LearnedLetter,
        LevelDone,
        NoRush,
        PracticeMakesPerfect,
        BetterThanLastTime,
        GoodSpeed,
        MoreSpeed,
        ErrorInWord,
        ReverseReading,
        LetterMistake,
        Duration,
    };

    enum class LevelFeedbackImportance { Trivial, Normal, Critical };

    LevelFeedback(LevelFeedbackID id, int showInterval) : id(id), showInterval(showInterval) {}

    /// The feedback speech of that name, if it is shipped.
    static std::optional<RandomSound> FindSound(const std::string& name);

    void AddText(std::string text, std::optional<RandomSound> sound = std::nullopt);
    void AddSound(std::optional<RandomSound> sound);

    /// Appends a word of praise, chosen at random, with its speech.
    void AddGenericGood();

    LevelFeedbackID id;
    /// Played one after another. Sounds that were not found are left out.
    std::vector<RandomSound> sounds;
    /// Shown joined with single blanks.
    std::vector<std::string> texts;
    LevelFeedbackImportance importance = LevelFeedbackImportance::Normal;
    /// The message is held back while its id is among this many of the last ones shown.
    int showInterval;
};

using LevelFeedbackID = LevelFeedback::LevelFeedbackID;
using LevelFeedbackImportance = LevelFeedback::LevelFeedbackImportance;

}

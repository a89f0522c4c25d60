#pragma once

#include "adaptation/PlayerKnowledge.h"
#include "content/ContentFixture.h"
#include "content/choosers/GenericModuleChooser.h"
#include "engine/base/DateTime.h"
#include "player/logs/MiniLogs.h"
#include "shell/settings/LevelSelectionSettings.h"

namespace WendraGame {

/// Plays a simulated child through the running edition's level chooser.
class ChooserFixture : public ContentFixture {
protected:
    using Strings = std::vector<std::string>;

    /// Each entry is a level's full name, then optionally its own lines. The template is a generic one unless named.
    static void Start(GameID edition, const Strings& levels) {
        GameSettings::LoadSettings(edition);
        std::string text;
        for (const std::string& level : levels) {
            const bool complete =
                level.find("template:") != std::string::npos || level.find("reference") != std::string::npos;
            const size_t nameEnd = std::min(level.find('\n'), level.size());
            text += fmt::format("#{}\n{}{}\n", level.substr(0, nameEnd), complete ? "" : "template: Generic-Grouped",
                                level.substr(nameEnd));
        }
        Load(text);
    }

    template <class T = LevelChooser>
    static T& Chooser() {
        return dynamic_cast<T&>(*GameSettings::levelSelection->levelChooser);
    }

    LevelList Offer(int count = 1) { return Chooser().FindNextPlayLevels(count, modules); }

    static void Play(const std::string& name, bool pass, int correct = 10) {
        Played().AddTimes(name, 1, pass ? 1 : 0);
        Played().LevelPlayed(name, correct, 1, DateTime::UtcNow().ToUnixMilliseconds());
    }

    /// Plays the level on offer until none is left or `limit` are played, and lists them. Fails those in `hard`.
    Strings Walk(size_t limit, const Strings& hard = {}) {
        Strings path;
        while (path.size() < limit) {
            const LevelList offer = Offer();
            if (offer.empty()) break;
            EXPECT_FALSE(offer[0]->IsGeneric());
            path.push_back(offer[0]->FullName());
            Play(path.back(), std::ranges::count(hard, path.back()) == 0);
        }
        return path;
    }

    /// Gives the edition an alphabet of four letters, of which the player knows this many.
    static void KnowLetters(int count) {
        const Strings alphabet{"a", "ä", "i", "s"};
        const Strings learnedAs{"a", "Ä", "i", "S"};
        GameSettings::generalSettings.letterScreenLetters = alphabet;
        for (int i = 0; i < count; ++i)
            PlayerKnowledge::IncreaseItemKnowledge(learnedAs[i], 4);
    }

    static void AddMiniLog(std::string levelName, int minutesAgo, const std::vector<bool>& answers) {
        auto log = std::make_shared<ProtoMiniLog>();
        log->levelName = std::move(levelName);
        log->levelTime = 30;
        log->startDate = DateTime::UtcNow().ToUnixMilliseconds() - minutesAgo * 60'000;
        for (const bool correct : answers)
            log->trials.emplace_back().answerWasCorrect = correct;
        PlayerHandler::CurrentPlayer()->MiniLogs()->SaveMiniLog(log);
    }

    static inline const std::string PLACEHOLDER = "\nreferenceNextLevelFromStream: Nowhere";
    DefaultGenericModuleChooser modules;
};

}

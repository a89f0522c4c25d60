/*
 * Installs a factory that sets up how player data becomes statistics. When called, it reads the
 * statistics choice from the general settings and takes the letters branch, the learning branch or
 * neither. In either branch one provider object goes both into the settings and to the data
 * processor as the first listener added, with alert and graph listeners after it. The processor
 * must already exist, because it is dereferenced on entry.
 */
#include "content/stats/WendraLearnPlayerStatsProvider.h"
#include "player/alerts/AlertRules.h"
#include "player/stats/CurrentPlayerKnowledge.h"
#include "player/stats/LearningGraphs.h"
#include "player/stats/PimoraPlayerStatsProvider.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

namespace {

/// Makes the edition's statistics provider and listeners, in the order in which they must run: the provider first,
/// since the rules after it read what it stores, and since the learning provider empties the alerts at the start.
void CreateStatistics() {
    GeneralSettings& settings = GameSettings::generalSettings;
    const StatisticsChoice& choice = settings.statistics;
    PlayerDataProcessor& processor = *settings.PlayerDataProcessor;
    // Takes the shared pointer by value, so a provider passed by name stays in the settings too.
    // Only the two graphs pass false for backwards.
    const auto add = [&](std::shared_ptr<IProcessPlayerData> listener, bool backwards = true) {
        processor.AddListener(std::move(listener), backwards);
    };

    using Provider = StatisticsChoice::Provider;
    if (choice.provider == Provider::Letters) {
        const std::vector<std::string>& letters = settings.letterScreenLetters;
        auto provider = std::make_shared<PimoraPlayerStatsProvider>(letters);
        settings.PlayerStatsProvider = provider;
        add(provider);
        add(std::make_shared<CurrentPlayerKnowledge>(letters));
        add(std::make_shared<LetterMistakeAlertProcessor>(letters));
        add(std::make_shared<ReverseReadingAlertProcessor>());
        add(std::make_shared<LetterLearnedGraph>(letters), false);
        add(std::make_shared<ReadingLevelGraph>(), false);
        if (choice.doubleLetterAlert) add(std::make_shared<AuditoryDurationAlertProcessor>());
    } else if (choice.provider == Provider::Learning) {
        auto provider =
            std::make_shared<WendraLearnPlayerStatsProvider>(choice.collectItemMistakes, choice.includeAssessments);
        provider->showCorrectPercentageSorting = true;
        settings.PlayerStatsProvider = provider;
        add(provider);
        if (choice.threeAlerts) {
            add(std::make_shared<OverallPercentageAlertProcessor>());
            add(std::make_shared<LastPlayedAlertProcessor>());
            add(std::make_shared<LevelTimeAlertProcessor>());
        }
    }
}

// Initialised at program start, so the factory is in place without a call from here; the comma
// expression assigns the pointer and yields true.
[[maybe_unused]] const bool registered = (CreateEditionStatistics = &CreateStatistics, true);

}

}

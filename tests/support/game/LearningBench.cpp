/*
 * Sets up players, resource files and levels so that an adaptation can be run without a game
 * scene. The constructor resets the settings, installs a nearly empty resource layer and makes a
 * fresh player current. A test then fills in `settings` and knowledge and calls StartLevel, which
 * builds a level from them.
 */
#include "support/game/LearningBench.h"

#include "core/ResourceList.h"
#include "engine/resources/Resources.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "player/stats/PlayerKnowledge.h"
#include "shell/settings/GameSettings.h"
#include "support/TemporaryHome.h"

#include <fstream>

namespace WendraGame {

LearningBench::LearningBench() {
    GameSettings::ResetToDefaults();
    UseFiles({});
    NewPlayer();
}

Player& LearningBench::NewPlayer(const std::string& name) {
    // Counts down from the session's own id of -7, so the first player gets -8 and the next -9,
    // and none shares an id with another.
    const auto player = std::make_shared<Player>(PlayerSession::PLAYER_ID - ++playerCount);
    player->SetPlayerName(name);
    player->progress()->SetSetting(ProgressID::letterCase, ItemCase::CaseSensitive);
    PlayerHandler::SetCurrentPlayer(player);
    player->SetCurrentPlayerKnowledge(std::make_shared<stats::PlayerKnowledge>());
    return *player;
}

void LearningBench::UseFiles(std::map<std::string, std::string> files) {
    // Added only if the caller has not supplied this path; a file given by the test wins.
    files.try_emplace("texts/fi/BadWords.txt", "game_badwords=yuck");
    // Each call gets a new folder, so files from an earlier call cannot show through.
    const auto layer = TemporaryHome::Path() / fmt::format("layer{}", ++layerCount);
    for (const auto& [path, text] : files) {
        std::filesystem::create_directories((layer / path).parent_path());
        std::ofstream(layer / path) << text;
    }
    Resources::SetLayers({layer.string()});
    ResourceList::DeInit();
}

void LearningBench::Know(const std::vector<std::string>& items, float knowledge) {
    for (const std::string& item : items) {
        // Reset first, so the amount given does not add to what an earlier call left.
        PlayerKnowledge::ResetItemKnowledge(item);
        PlayerKnowledge::IncreaseItemKnowledge(item, knowledge);
    }
}

std::shared_ptr<AdaptationBase> LearningBench::StartLevel(AdaptationType type, std::vector<std::string> content) {
    auto level = std::make_shared<GameLevel>();
    level->settings = settings;
    level->adaptationSettings().adaptation = type;
    level->contentRawData = std::move(content);
    return AdaptationBase::CreateAdaptationInstance(level);
}

std::vector<std::string> LearningBench::Texts(const TrialItems& items) {
    std::vector<std::string> texts;
    for (const auto& item : items)
        texts.push_back(item->RichText());
    return texts;
}

std::vector<std::string> LearningBench::Targets(const std::vector<TrialPtr>& trials) {
    std::vector<std::string> names;
    // Each trial must have a first target, as it is dereferenced unchecked.
    for (const auto& trial : trials)
        names.push_back(trial->firstTarget()->name);
    return names;
}

}

/*
 * Turns a named place into a scene and switches to it. The level selector's scene comes from a
 * function handed in at start-up, so SceneOf and GoOnWith check their hooks before calling them.
 */
#include "shell/WhereNext.h"

#include "engine/base/Log.h"
#include "shell/GameModule.h"
#include "shell/Tolvani.h"

namespace WendraGame {

SceneName WhereNext::SceneOf(Place place) {
    switch (place) {
    case Place::levelSelector: return levelSelectorScene ? levelSelectorScene() : SceneName::none;
    case Place::playerSelector: return SceneName::PlayerSelector;
    case Place::credits: return SceneName::Credits;
    }
    return SceneName::none;
}

void WhereNext::Go(Place place) {
    const SceneName scene = SceneOf(place);
    if (scene == SceneName::none) return Log::Error("No level selector to go back to");
    if (place == Place::playerSelector) {
        const Ref<Tolvani> game = Tolvani::TolvaniInstance();
        if (!game) return;
        // Set before the switch, so the robot's state is settled when the selector loads.
        game->SetTestRobotActive(Tolvani::robotBatchRunning);
        return game->ActivateModule(scene, true);
    }
    if (const Ref<Game> game = Game::Instance()) game->ActivateModule(scene);
}

void WhereNext::GoOnWith(const std::shared_ptr<Player>& chosenPlayer) {
    // True from the hook means that it has already switched scenes, so going on here would
    // override the form.
    if (!prepareChosenPlayer || !prepareChosenPlayer(chosenPlayer)) Go(Place::levelSelector);
}

bool WhereNext::AtLevelSelector() {
    const Ref<GameModule> module = GameModule::FindModule();
    return module && module->ChoosesLevels();
}

}

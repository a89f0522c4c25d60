#pragma once

#include "core/run/SceneName.h"

#include <functional>
#include <memory>

namespace WendraGame {
class Player;
}

namespace WendraGame::WhereNext {

/// The places that a level's end, the judge, the pause menu, the settings, the forms and the shop send the player on
/// to. The screens that stand there are above this layer: the others name the place, and the switch here finds the
/// scene.
enum class Place { levelSelector, playerSelector, credits };

/// The edition's level selector for the current player. The level selectors hand it in when the program starts.
inline std::function<SceneName()> levelSelectorScene;
/// Readies the levels that a chosen player's content language asks for, and is true when it has gone to the form
/// that asks for the language instead. Handed in by the level selectors.
inline std::function<bool(const std::shared_ptr<Player>&)> prepareChosenPlayer;
/// Where the credits go back to when they end; `none` goes to the level selector.
inline SceneName afterCredits = SceneName::none;

/// `none` while the level selectors have handed nothing in.
SceneName SceneOf(Place place);
/// Switches to the place's scene; logs an error when there is none. The player selector is always loaded afresh,
/// with the robot on for a batch run.
void Go(Place place);
/// Goes to the level selector, unless the player's content language has to be asked first.
void GoOnWith(const std::shared_ptr<Player>& chosenPlayer);
/// Whether the running module chooses the levels, so that its menu button stands in for the exit button.
bool AtLevelSelector();

}

/*
 * Makes the console commands that list things, switch scenes, change the time scale and toggle
 * developer aids. Each factory wraps a function in a NamedCommand, whose returned string is the
 * reply; the helpers in the unnamed namespace do the longer work. Bad input is answered either
 * with a reply string or with an exception, which DebugConsole logs and shows in red. Scene
 * changes here go through SwitchTo.
 */
#include "devtools/cheats/DebugCommands.h"
#include "devtools/console/ConsoleCommands.h"

#include "accounts/UserHandler.h"
#include "core/run/Game.h"
#include "economy/cards/CardsMap.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/base/Text.h"
#include "engine/routine/Time.h"
#include "engine/scene/Scenes.h"
#include "player/PlayerGroup.h"
#include "shell/Tolvani.h"
#include "ui/menus/MenuManager.h"

#include <cmath>

namespace WendraGame::ConsoleCommandSet {

namespace {

using Parameters = std::optional<std::string>;

// The numbers can be typed as well as the names: "list 2" gives the same as "list cards".
WENDRA_ENUM(ListParams, int32_t, listCommands = 0, players = 1, cards = 2, scenes = 3);

// The filter is matched with regard to case, unlike the names typed to run a command; an empty
// filter lets every command through.
std::string ListCommands(const ConsoleCommands::CommandMap& commands, std::string_view filter) {
    std::string listing;
    for (const auto& command : commands)
        if (command->commandName().starts_with(filter))
            listing += command->commandName() + " - " + command->info() + "\n";
    return listing;
}

// Needs a current user with a current group, as both are dereferenced unchecked.
std::string ListPlayers() {
    std::string listing;
    for (const std::shared_ptr<Player>& player :
         UserHandler::Instance().CurrentUser()->CurrentGroup()->iterablePlayers())
        listing += fmt::format("{} - {}\n", player->playerID(), player->playerName());
    return listing;
}

std::string ListCards() {
    std::string listing;
    for (const CardInfo& card : CardsMap::Instance().GetFilteredCardInfoList())
        listing += fmt::format("{} - {}\n", card.name, card.prefabID);
    return listing;
}

std::string ListScenes() {
    std::string listing;
    for (const SceneName scene : EnumValues<SceneName>())
        listing += EnumName(scene) + "\n";
    return listing;
}

/// A member name in its exact case, or a number.
template <NamedEnum E>
std::optional<E> ParseNameOrNumber(std::string_view text) {
    if (const auto named = ParseEnum<E>(text)) return named;
    // The cast accepts numbers that belong to no member, so callers have to cope with undefined
    // values.
    if (const auto number = Format::TryParseInt(text)) return static_cast<E>(*number);
    return std::nullopt;
}

// "list" alone shows all commands. "list $s" strips the $ and shows those starting with "s". "list
// $s listCommands" does the same by way of the switch, while "list $s cards" lists all cards,
// because the filter applies to commands alone.
std::string List(const ConsoleCommands::CommandMap& commands, const Parameters& parameters) {
    const std::string header = "Available commands:\n";
    if (!parameters) return header + ListCommands(commands, "");
    std::vector<std::string> words = Text::SplitWords(*parameters);
    std::string filter;
    if (!words.empty() && words.front().starts_with('$')) {
        filter = words.front().substr(1);
        // Once the filter word is removed, what remains should be the single word that names the
        // list.
        words.erase(words.begin());
        if (words.empty()) return header + ListCommands(commands, filter);
    }
    if (words.size() != 1) return "Max 1 parameter allowed with optional search limit";
    const std::optional<ListParams> kind = ParseNameOrNumber<ListParams>(words.front());
    if (!kind)
        throw ArgumentException(
            fmt::format("'{}' is not a list: give listCommands, players, cards or scenes", words.front()));
    switch (*kind) {
    case ListParams::listCommands: return header + ListCommands(commands, filter);
    case ListParams::players: return header + ListPlayers();
    case ListParams::cards: return header + ListCards();
    case ListParams::scenes: return header + ListScenes();
    }
    // Reached for a number outside the enum, such as "list 7", which the cast let through; the
    // reply is then the bare header.
    return header;
}

bool ActiveSceneIs(SceneName scene) {
    // There may be no active scene, which counts as no match and must be tested before the name is
    // read.
    return Scenes::Active() && Scenes::Active()->name == EnumName(scene);
}

void SwitchTo(SceneName scene) {
    Game::Instance()->ActivateModule(scene, false);
}

// Without a parameter the current scale is reported and nothing changes. "timeScale 0.5" stores
// 0.5 and "timeScale 0" is accepted too, while "timeScale -1" is refused and the scale in force is
// kept. The refusal is a normal reply, so it isn't logged as an exception.
std::string TimeScaleReply(const Parameters& parameters) {
    if (!parameters) return fmt::format("Time scale is {}", Time::timeScale);
    if (const std::optional<float> scale = Format::TryParseFloat(*parameters)) {
        // A negative or endless scale would run the game's clocks backwards or break every wait.
        if (!std::isfinite(*scale) || *scale < 0)
            return fmt::format(
                "<color=\"red\">The time scale must be a finite number of 0 or more; it stays {}</color>",
                Time::timeScale);
        Time::timeScale = *scale;
    }
    return fmt::format("Time scale set to {}", Time::timeScale);
}

std::string StartSceneReply(const Parameters& parameters) {
    if (!parameters) throw ArgumentException("Give the scene to start: startScene sceneName");
    const std::optional<SceneName> scene = ParseNameOrNumber<SceneName>(Text::Trim(*parameters));
    // IsDefined catches numbers that ParseNameOrNumber cast without a check; EnumName and SwitchTo
    // below then receive real members only.
    if (!scene || !IsDefined(*scene))
        throw ArgumentException(fmt::format("There is no scene '{}'; 'list scenes' names them", *parameters));
    // A defined member, so it passes the check above and has to be turned away before the switch.
    if (*scene == SceneName::none) return "Cannot load scene 'none'.";
    SwitchTo(*scene);
    return "Loading scene " + EnumName(*scene);
}

}

std::unique_ptr<ConsoleCommands::BaseCommand> List(std::weak_ptr<const ConsoleCommands::CommandMap> commands) {
    return std::make_unique<NamedCommand>(
        "list",
        "[string] List available commands.\n\tList only commands starting with str with $str.\n\tParams: players, "
        "cards, scenes.",
        [commands](const Parameters& parameters) {
            // Locking keeps the table alive while it is being listed; if it is already gone, the
            // reply is empty. A strong reference in this lambda would form a cycle with the table
            // that owns the command, and neither would be freed.
            const std::shared_ptr<const ConsoleCommands::CommandMap> table = commands.lock();
            return table ? List(*table, parameters) : std::string();
        });
}

// The delegate runs before the reply is returned, so the caller gets "Exit" after closing has been
// requested.
std::unique_ptr<ConsoleCommands::BaseCommand> Exit(DefaultDelegate exitDelegate) {
    return std::make_unique<NamedCommand>("exit", "Exits the console", [exitDelegate](const Parameters&) {
        exitDelegate();
        return std::string("Exit");
    });
}

std::unique_ptr<ConsoleCommands::BaseCommand> Fps() {
    return std::make_unique<NamedCommand>("fps", "Toggle FPS info", [](const Parameters&) {
        if (const Ref<DebugCommands> commands = DebugCommands::Find()) commands->ToggleFPSMeter();
        return std::string("FPS info toggled");
    });
}

std::unique_ptr<ConsoleCommands::BaseCommand> SoundTest() {
    return std::make_unique<NamedCommand>("soundTest", "Listen to the game sounds", [](const Parameters&) {
        // Refused with a plain reply instead of an exception, so nothing is logged; the scene
        // changes only when PlayerSelector is active.
        if (!ActiveSceneIs(SceneName::PlayerSelector))
            return std::string("Sound test only available in PlayerSelector!");
        SwitchTo(SceneName::SoundTest);
        return std::string("Loading sound test scene");
    });
}

// Can be started from any scene, in contrast to soundTest.
std::unique_ptr<ConsoleCommands::BaseCommand> StartAnalysis() {
    return std::make_unique<NamedCommand>("startAnalysis", "Start an analysis tool", [](const Parameters&) {
        SwitchTo(SceneName::Analysis);
        return std::string("Loading analysis scene");
    });
}

// TimeScaleReply already has the signature of an Action and is passed as it is.
std::unique_ptr<ConsoleCommands::BaseCommand> TimeScale() {
    return std::make_unique<NamedCommand>("timeScale",
                                          "Set the time scale to the given parameter, default is 1.0. If no parameter "
                                          "is given, print the current time scale.",
                                          TimeScaleReply);
}

// ConsoleCommands adds this one only when the edition's dimension settings are active. It needs a
// live MenuManager, whose instance is used unchecked.
std::unique_ptr<ConsoleCommands::BaseCommand> DimensionVisualizer() {
    return std::make_unique<NamedCommand>("dimensionVisualizer", "Show dimension adaptation visualizer",
                                          [](const Parameters&) {
                                              MenuManager::Instance()->SwitchMenu("DimensionKnowledge");
                                              return std::string("Menu opened");
                                          });
}

// Added to the table in debug builds only. The value returned by the toggle picks the reply, so
// the text follows the robot's new state; without a Tolvani instance the command throws before
// anything is toggled.
std::unique_ptr<ConsoleCommands::BaseCommand> Robot() {
    return std::make_unique<NamedCommand>("robot", "Toggle test robot", [](const Parameters&) {
        const Ref<Tolvani> tolvani = Tolvani::TolvaniInstance();
        if (!tolvani) throw InvalidOperationException("The game has not started, so there is no robot");
        return std::string(tolvani->ToggleTestRobot() ? "Test robot enabled" : "Test robot disabled");
    });
}

// Also limited to debug builds. The scene may be given by exact name or by number, and surrounding
// blanks are trimmed before it is parsed.
std::unique_ptr<ConsoleCommands::BaseCommand> StartScene() {
    return std::make_unique<NamedCommand>("startScene", "Start a scene, param: sceneName", StartSceneReply);
}

}

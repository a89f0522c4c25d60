/*
 * Builds the developer console's command table, runs a typed line against it and completes a
 * half-typed name. The constructor fills the table; after that ParseCommand splits a line into
 * name and parameters, looks the name up with Find and hands back the command's reply. Exceptions
 * thrown by a command pass through to the caller.
 */
#include "devtools/console/ConsoleCommands.h"

#include "adaptation/dimension/DimensionSettings.h"
#include "core/run/Game.h"
#include "engine/base/Text.h"

namespace WendraGame {

ConsoleCommands::ConsoleCommands(DefaultDelegate exitDelegate) {
    AddCommands(std::move(exitDelegate));
}

void ConsoleCommands::AddCommands(DefaultDelegate exitDelegate) {
    using namespace ConsoleCommandSet;
    // The new table must be in place before List is made: List keeps a weak reference, which would
    // expire with the table replaced here.
    commands = std::make_shared<CommandMap>();
    AddCommand(List(commands));
    AddCommand(Exit(std::move(exitDelegate)));
    AddCommand(Fps());
    AddCommand(TestPlayer());
    AddCommand(DeletePlayer());
    AddCommand(SoundTest());
    AddCommand(StartAnalysis());
    AddCommand(AddCoins());
    AddCommand(AllCards());
    AddCommand(GiveCard());
    AddCommand(AllPets());
    AddCommand(TimeScale());
    AddCommand(LevelQueue());
    if (DimensionSettings::OfEdition().isActive) AddCommand(DimensionVisualizer());
    if (!Game::IsDebugBuild) return;
    AddCommand(Robot());
    AddCommand(StartScene());
    AddCommand(AddSessionTime());
}

// A replacement takes over the earlier command's slot, so the listing order stays, but pointers
// that Find returned for the old one dangle.
void ConsoleCommands::AddCommand(std::unique_ptr<BaseCommand> command) {
    const auto same = std::ranges::find_if(*commands, [&](const std::unique_ptr<BaseCommand>& entry) {
        return Text::EqualsIgnoreCase(entry->commandName(), command->commandName());
    });
    if (same != commands->end())
        *same = std::move(command);
    else
        commands->push_back(std::move(command));
}

ConsoleCommands::BaseCommand* ConsoleCommands::Find(std::string_view name) const {
    for (const std::unique_ptr<BaseCommand>& command : *commands)
        if (Text::EqualsIgnoreCase(command->commandName(), name)) return command.get();
    return nullptr;
}

std::string ConsoleCommands::ParseCommand(std::string_view commandLine) {
    const std::string line = Text::Trim(commandLine);
    const size_t blank = line.find(' ');
    // "timeScale 0.5" has its blank at 9, giving the name "timeScale" and the parameters "0.5";
    // without a blank the whole line is the name.
    const std::string name = line.substr(0, blank);
    const std::optional<std::string> parameters =
        blank == std::string::npos ? std::nullopt : std::optional(line.substr(blank + 1));
    if (BaseCommand* command = Find(name)) return command->Execute(parameters);
    return "<color=\"red\">Command " + name + " not found</color>";
}

std::optional<std::string> ConsoleCommands::AutoCompleteCommand(std::string_view partialCommand) const {
    if (Text::Trim(partialCommand).find(' ') != std::string::npos) return std::string(partialCommand);
    std::optional<std::string> result;
    for (const std::unique_ptr<BaseCommand>& command : *commands) {
        const std::string name = command->commandName();
        if (!Text::StartsWithIgnoreCase(name, partialCommand)) continue;
        // A second match makes the prefix ambiguous: "start" fits both startAnalysis and
        // startScene in a debug build, so it comes back as typed.
        if (result) return std::string(partialCommand);
        result = name;
        // An exact name wins over longer names later in the table that begin with it.
        if (Text::EqualsIgnoreCase(name, partialCommand)) break;
    }
    return result;
}

}

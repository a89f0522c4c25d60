#pragma once

#include "engine/scene/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace WendraGame {

/// The developer console's table of commands and the parser of one typed line. A command that fails throws; the
/// console shows the failure as one line and stays usable.
class ConsoleCommands {
public:
    class BaseCommand {
    public:
        virtual ~BaseCommand() = default;
        /// What is typed to run the command; matched without regard to case.
        virtual std::string commandName() const = 0;
        /// The line that `list` shows for it.
        virtual std::string info() const = 0;
        /// `commandParams` is the text after the line's first blank, or nothing. Returns the reply, which may be
        /// empty.
        virtual std::string Execute(const std::optional<std::string>& commandParams) = 0;
    };

    /// In the order the commands were added; listing and completion keep it.
    using CommandMap = std::vector<std::unique_ptr<BaseCommand>>;

    /// `exitDelegate` closes the console window.
    explicit ConsoleCommands(DefaultDelegate exitDelegate);

    /// A later command of the same name takes the place of the earlier one.
    void AddCommand(std::unique_ptr<BaseCommand> command);
    BaseCommand* Find(std::string_view name) const;
    const CommandMap& Commands() const { return *commands; }

    std::string ParseCommand(std::string_view commandLine);
    /// The full name of a uniquely typed prefix; the text as typed when it is ambiguous or has parameters; nothing
    /// when no name starts so.
    std::optional<std::string> AutoCompleteCommand(std::string_view partialCommand) const;

private:
    void AddCommands(DefaultDelegate exitDelegate);

    std::shared_ptr<CommandMap> commands = std::make_shared<CommandMap>();
};

/// A command made of its name, its line of help and what it does.
class NamedCommand : public ConsoleCommands::BaseCommand {
public:
    using Action = std::function<std::string(const std::optional<std::string>& commandParams)>;

    NamedCommand(std::string name, std::string help, Action action)
        : name(std::move(name)), help(std::move(help)), action(std::move(action)) {}

    std::string commandName() const override { return name; }
    std::string info() const override { return help; }
    std::string Execute(const std::optional<std::string>& commandParams) override { return action(commandParams); }

private:
    std::string name;
    std::string help;
    Action action;
};

/// The commands of the table. Each file of commands makes its own.
namespace ConsoleCommandSet {

/// Holds the table weakly, since the table holds it.
std::unique_ptr<ConsoleCommands::BaseCommand> List(std::weak_ptr<const ConsoleCommands::CommandMap> commands);
std::unique_ptr<ConsoleCommands::BaseCommand> Exit(DefaultDelegate exitDelegate);
std::unique_ptr<ConsoleCommands::BaseCommand> Fps();
std::unique_ptr<ConsoleCommands::BaseCommand> SoundTest();
std::unique_ptr<ConsoleCommands::BaseCommand> StartAnalysis();
std::unique_ptr<ConsoleCommands::BaseCommand> TimeScale();
std::unique_ptr<ConsoleCommands::BaseCommand> DimensionVisualizer();
std::unique_ptr<ConsoleCommands::BaseCommand> Robot();
std::unique_ptr<ConsoleCommands::BaseCommand> StartScene();

std::unique_ptr<ConsoleCommands::BaseCommand> TestPlayer();
std::unique_ptr<ConsoleCommands::BaseCommand> DeletePlayer();
std::unique_ptr<ConsoleCommands::BaseCommand> AddCoins();
std::unique_ptr<ConsoleCommands::BaseCommand> AllCards();
std::unique_ptr<ConsoleCommands::BaseCommand> GiveCard();
std::unique_ptr<ConsoleCommands::BaseCommand> AllPets();
std::unique_ptr<ConsoleCommands::BaseCommand> LevelQueue();
std::unique_ptr<ConsoleCommands::BaseCommand> AddSessionTime();

}

}

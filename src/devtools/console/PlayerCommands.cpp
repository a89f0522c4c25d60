/*
 * Each function at the end of this file builds one console command that changes or prints the
 * state of the loaded player. A command gets its typed text as an optional string and answers with
 * the reply to print. The card commands share one path: take the inventory from the player's
 * progress, add cards to it, then hand it to StoreInventory. Most commands reach the player
 * through CurrentPlayer, which throws when none is loaded, so their bodies need no check of their
 * own. Deleting a player and starting the test player depend on the active scene instead.
 */
#include "devtools/console/ConsoleCommands.h"

#include "accounts/UserHandler.h"
#include "core/run/SceneName.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/CardsMap.h"
#include "economy/inventory/InventoryActivator.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/base/Text.h"
#include "engine/scene/Scenes.h"
#include "player/PlayerGroup.h"
#include "player/PlayerHandler.h"
#include "player/SessionPlayTimes.h"
#include "player/records/PlayerProgress.h"
#include "shell/GameModule.h"
#include "ui/front/selector/PlayerSelector.h"

#include <fmt/ranges.h>

#include <limits>

namespace WendraGame::ConsoleCommandSet {

namespace {

using Parameters = std::optional<std::string>;

// Never returns without a player: the exception ends the command before it can touch any progress.
Player& CurrentPlayer() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (!player) throw InvalidOperationException("No player loaded!");
    return *player;
}

// Compares by scene name, so the enum's names must match those of the scenes. With no active scene
// the answer is false.
bool ActiveSceneIsOneOf(std::initializer_list<SceneName> scenes) {
    const Ref<Scene> active = Scenes::Active();
    return active && std::ranges::any_of(scenes, [&](SceneName scene) { return active->name == EnumName(scene); });
}

// The last step of each command that adds cards. The inventory is written back to the progress as
// a setting first, and the avatar buttons are refreshed after that, so that they are judged
// against the new contents.
void StoreInventory(const std::shared_ptr<PlayerInventory>& inventory) {
    CurrentPlayer().progress()->SetSetting(ProgressID::playerInventory, inventory);
    AvatarButtonManager::UpdateButtonsAvailability();
}

std::string DeletePlayerReply(const Parameters& parameters) {
    if (!ActiveSceneIsOneOf({SceneName::PlayerSelector, SceneName::PlayerManager}))
        return "Deleting players only available in PlayerSelector/PlayerManager!";
    const std::string wanted = parameters.value_or("");
    PlayerGroup& group = *UserHandler::Instance().CurrentUser()->CurrentGroup();
    const std::optional<int64_t> playerID = Format::TryParseLong(wanted);
    // Text that parses as a number other than 0 is taken as an ID. The rest, including "0", is
    // looked up as a name with the blanks around it trimmed.
    const Shared<Player> player =
        playerID && *playerID != 0 ? group.GetPlayer(*playerID) : group.GetPlayer(Text::Trim(wanted));
    if (!player) return "Could not find player " + wanted;
    // The reply is put together before the deletion, while the player's ID and name are sure to be
    // there to read.
    const std::string reply = fmt::format("Deleted player {} - {}", player->playerID(), player->playerName());
    PlayerHandler::DeletePlayer(player);
    return reply;
}

std::string AddCoinsReply(const Parameters& parameters) {
    const std::optional<int> coins = parameters ? Format::TryParseInt(*parameters) : std::nullopt;
    if (!coins) return "Usage:\n\taddCoins [COIN_COUNT]\nOptions:\n\tCOIN_COUNT\tThe amount of silver coins.";
    PlayerProgress& progress = *CurrentPlayer().progress();
    // The sum is made in 64 bits so that it cannot overflow before it is checked. With 2147483000
    // coins, adding 1000 gives 2147484000, above the limit of 2147483647, and the count stays as
    // it was. A negative amount takes coins away and is held to the lower limit in the same way.
    const int64_t total = int64_t(progress.CoinCount()) + *coins;
    if (total > std::numeric_limits<int32_t>::max() || total < std::numeric_limits<int32_t>::min())
        return fmt::format("<color=\"red\">That many coins would not fit in the count; it stays {}</color>",
                           progress.CoinCount());
    progress.ChangeCoinCount(*coins);
    return fmt::format("Player coint count: {}", progress.CoinCount());
}

std::string GiveCardReply(const Parameters& parameters) {
    if (!parameters) return "No parameters";
    const auto inventory = PlayerInventory::Of(*CurrentPlayer().progress());
    const CardsMap& cards = CardsMap::Instance();
    // Spaces and commas both separate items, and empty pieces are dropped, so "12, 15" gives two
    // lookups. Each item may be an ID or a name.
    for (const std::string& item : Text::SplitAny(*parameters, " ,", Text::SplitOptions::RemoveEmpty)) {
        const std::optional<int> cardID = Format::TryParseInt(item);
        const CardInfo card = cardID && *cardID != 0 ? cards.GetCardInfo(*cardID) : cards.FindCardInfoByName(item);
        // An item that yields a card with prefabID 0 is passed over without a message, and the
        // rest of the list is still added.
        if (card.prefabID != 0) inventory->AddCard(card);
    }
    StoreInventory(inventory);
    return "Added cards to player inventory";
}

std::string AddSessionTimeReply(const Parameters& parameters) {
    const std::optional<double> seconds = parameters ? Format::TryParseDouble(*parameters) : std::nullopt;
    // Infinity and NaN parse as doubles but have no integer value, so they must be stopped before
    // the cast to milliseconds below.
    if (!seconds || !std::isfinite(*seconds))
        throw FormatException(fmt::format("'{}' is not a number of seconds", parameters.value_or("")));
    // Called only for its exception: it stops the command when no player is loaded, before the
    // session times are dereferenced.
    CurrentPlayer();
    SessionPlayTimes& times = *PlayerHandler::CurrentPlayerSessionTimes();
    // The cast drops any fraction of a millisecond: 1.2345 seconds count as 1234. The same amount
    // goes to the level time and to the whole session time, which keeps the two in step.
    const auto milliseconds = static_cast<int64_t>(*seconds * 1000);
    times.IncreaseSessionLevelPlayTime(milliseconds);
    times.IncreaseSessionPlayTime(milliseconds);
    return fmt::format("Increased player's session play time by {:.1f} seconds", *seconds);
}

}

std::unique_ptr<ConsoleCommands::BaseCommand> TestPlayer() {
    return std::make_unique<NamedCommand>("testPlayer", "Play with test player", [](const Parameters&) {
        const Ref<PlayerSelector> selector = GameModule::FindModule<PlayerSelector>();
        if (!ActiveSceneIsOneOf({SceneName::PlayerSelector}) || !selector)
            return std::string("Starting test player only available in PlayerSelector!");
        selector->StartTestPlayer();
        return std::string("Playing with test player");
    });
}

std::unique_ptr<ConsoleCommands::BaseCommand> DeletePlayer() {
    return std::make_unique<NamedCommand>("deletePlayer", "Delete a player (by ID)", DeletePlayerReply);
}

std::unique_ptr<ConsoleCommands::BaseCommand> AddCoins() {
    return std::make_unique<NamedCommand>("addCoins", "Add n amount of silver coins", AddCoinsReply);
}

std::unique_ptr<ConsoleCommands::BaseCommand> AllCards() {
    // Adds every listed card without asking whether the player has it already, unlike allPets.
    return std::make_unique<NamedCommand>("allCards", "Gives all the cards to the player", [](const Parameters&) {
        const auto inventory = PlayerInventory::Of(*CurrentPlayer().progress());
        for (const CardInfo& card : CardsMap::Instance().GetFilteredCardInfoList())
            inventory->AddCard(card);
        StoreInventory(inventory);
        return std::string("All items added to player inventory");
    });
}

std::unique_ptr<ConsoleCommands::BaseCommand> GiveCard() {
    return std::make_unique<NamedCommand>(
        "giveCard", "[int/string](+)\n\tGives specified cards (list of ids or names) to the player", GiveCardReply);
}

std::unique_ptr<ConsoleCommands::BaseCommand> AllPets() {
    // Goes through the same list as allCards but adds only pets that the inventory lacks, so pets
    // already held are not added again.
    return std::make_unique<NamedCommand>("allPets", "Gives all the pets to the player", [](const Parameters&) {
        const auto inventory = PlayerInventory::Of(*CurrentPlayer().progress());
        for (const CardInfo& card : CardsMap::Instance().GetFilteredCardInfoList())
            if (HasAny(card.cardCategory, CardCategory::PETS) && !inventory->HasCard(card.prefabID))
                inventory->AddCard(card);
        StoreInventory(inventory);
        return std::string("All pets added to player inventory");
    });
}

std::unique_ptr<ConsoleCommands::BaseCommand> LevelQueue() {
    return std::make_unique<NamedCommand>(
        "levelQueue", "Print the level queue for the current player", [](const Parameters&) {
            // Asks for the player directly rather than through CurrentPlayer, so that a missing
            // player gives a plain reply and not an exception.
            const Shared<Player>& player = PlayerHandler::CurrentPlayer();
            if (!player) return std::string("No player loaded!");
            const auto queue = player->progress()->GetSetting<std::vector<std::string>>(ProgressID::levelQueue);
            return fmt::format("Level queue is: {}", fmt::join(queue, ","));
        });
}

std::unique_ptr<ConsoleCommands::BaseCommand> AddSessionTime() {
    return std::make_unique<NamedCommand>("addSessionTime", "Add player session time (sec)", AddSessionTimeReply);
}

}

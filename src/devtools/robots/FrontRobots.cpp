/*
 * Gets the robots through the screens that come before a game: picking or creating a player,
 * confirming an avatar and choosing levels. Enabling a component starts a coroutine that waits,
 * looks up its screen and then clicks as a person would. The player selector and the new-player
 * form share selectPlayerName: the form stores the name it typed, and the selector later looks for
 * that name in the strip. The level list weighs its choices by the counts kept in Robot, so kinds
 * of game chosen least come first. The stars robot stops after one chosen level, while the desk
 * and list robots keep looping.
 */
#include "devtools/robots/FrontRobots.h"

#include "accounts/creation/BasePlayerCreationForm.h"
#include "engine/base/DateTime.h"
#include "engine/base/Text.h"
#include "engine/base/TrueClock.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/canvas/widgets/Toggle.h"

#include "content/GameLevel.h"
#include "content/GameLevelStream.h"
#include "content/GameLevels.h"
#include "core/run/Game.h"
#include "devtools/robots/Watchdog.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "levelselector/DeskLevelSelector.h"
#include "levelselector/ListLevelSelector.h"
#include "levelselector/StarsLevelSelector.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayedLevels.h"
#include "ui/front/selector/PlayerSelector.h"
#include "ui/front/selector/PlayerStrip.h"
#include "ui/front/selector/SelectablePlayer.h"
#include "ui/front/selector/SelectorWidgets.h"
#include "ui/input/GUIHandler.h"

#include <map>
#include <regex>

namespace WendraGame {
namespace {

// More visible profiles than this trigger a clean-up before a new player is made; exactly this
// many do not.
constexpr size_t MOST_PROFILES = 50;
// Lower bound for one clean-up, so that it is not repeated for every single new profile.
constexpr size_t FEWEST_DELETED = 5;
// In seconds of Time::time, the clock that the desk robot compares it with.
constexpr float WATCHDOG_TEST_INTERVAL = 30;
/// How long the robot waits for the server's players before it plays on what the device holds, as a child would.
constexpr int SERVER_PATIENCE_SECONDS = 10;

}

WENDRA_COMPONENT(PlayerSelectorRobot);
WENDRA_COMPONENT(RobotDeskLevelSelector);
WENDRA_COMPONENT(RobotListLevelSelector);
WENDRA_COMPONENT(StarsLevelSelectorRobot);
WENDRA_COMPONENT(PlayerAvatarCustomizationRobot);

void PlayerSelectorRobot::OnEnable() {
    Robot::OnEnable();
    StartRoutine(RunRobot());
}

// Takes the profile named in selectPlayerName if the strip shows it. Otherwise, and whenever that
// name is empty, it starts the creation of a new player.
Routine PlayerSelectorRobot::RunRobot() {
    co_await Seconds(1);
    const auto selector = GameModule::FindModule<PlayerSelector>();
    // By whichever clock runs faster: the run drives the game's, and a server that trickles or holds its answer would
    // otherwise keep the robot here until its watchdog ends the run.
    const auto patience = TrueClock::Now() + std::chrono::seconds(SERVER_PATIENCE_SECONDS);
    const double drivenPatience = Time::realTime + SERVER_PATIENCE_SECONDS;
    const auto waitingForServer = [&] {
        return PlayerSelector::loadingStatus() != LoadingStatus::Loaded && TrueClock::Now() < patience &&
               Time::realTime < drivenPatience;
    };
    // The patience bounds only the wait for the server. While the selector is still listing
    // players the loop goes on past both deadlines.
    while (waitingForServer() || selector->IsListingPlayers())
        co_await NextFrame();
    if (PlayerSelector::loadingStatus() != LoadingStatus::Loaded)
        Log::Info("The server is slow to list the players; the robot goes on with those on this device");

    PlayerStrip::Entries players = selector->strip->VisibleEntries();
    // Entries without a player go first, because the search below reads PlayerData unchecked and
    // the count should cover real profiles only.
    std::erase_if(players, [](const Ref<SelectablePlayer>& entry) { return !entry->PlayerData; });
    const auto own = std::ranges::find_if(players, [](const Ref<SelectablePlayer>& entry) {
        return !selectPlayerName.empty() && entry->PlayerData->playerName() == selectPlayerName;
    });
    if (own == players.end()) {
        // The subtraction runs only above the limit, so the unsigned result cannot wrap. With 51
        // profiles the larger of 1 and 5 asks for 5 deletions, with 60 it asks for 10.
        if (players.size() > MOST_PROFILES)
            DeleteOldRobotProfiles(*selector, std::max(players.size() - MOST_PROFILES, FEWEST_DELETED));
        NewPlayerButton::StartNewPlayerCreation();
        co_return;
    }
    selector->strip->ScrollTo(*own);
    // The player is selected only after the strip has come to rest on the entry, checked every
    // tenth of a second.
    while (!selector->strip->IsCentred(*own))
        co_await Seconds(0.1f);
    selector->PlayerSelected(*own, false);
}

// Turns a robot's name into a number that sorts by date and then by the number after the
// underscore. Names that do not fit the pattern give an empty result, which keeps them out of the
// deletion.
std::optional<int64_t> PlayerSelectorRobot::RobotProfileKey(const std::string& playerName) {
    // Older names have no leading zeros in the month and the day.
    static const std::regex pattern(R"(Robot_(\d{4})(1[12](?=\d{1,2}_)|\d(?=\d{1,2}_)|\d{2})(\d{1,2})_(\d+))",
                                    std::regex::icase);
    std::smatch match;
    // The lookaheads settle how many digits belong to the month. After the year, "0315_" splits
    // into 03 and 15, "315_" into 3 and 15, and "1115_" into 11 and 15. Case is ignored, so the
    // lower-case names from FreeName match too.
    if (!std::regex_search(playerName, match, pattern)) return {};
    try {
        const auto number = [&](int group) { return std::stoll(match[group]); };
        // Year, month and day take two decimal places each below the year, and the last number
        // gets six. Month 3, day 15 and number 4567 thus end the key in 0315004567. A second of
        // the day is at most 86399 and so never spills into the day.
        return ((number(1) * 100 + number(2)) * 100 + number(3)) * 1'000'000 + number(4);
    } catch (const std::exception& failure) {
        // Reached when a run of digits is too long for std::stoll, which throws; the groups are
        // logged and the name counts as no robot's.
        Log::Error("Failed to parse robot name: {} - {}", match.str(), failure.what());
        std::string groups = "Groups:";
        for (size_t i = 0; i < match.size(); ++i)
            groups += fmt::format("\n- {} - {}", i, match.str(i));
        Log::Info("{}", groups);
        return {};
    }
}

// Deletes up to `count` profiles, lowest key first. Only names that RobotProfileKey can read are
// candidates, so fewer may go when the strip holds other players.
void PlayerSelectorRobot::DeleteOldRobotProfiles(const PlayerSelector& selector, size_t count) {
    Log::Warning("Too many profiles created! Deleting old ones ({})", count);
    // A multimap, because two names can give the same key, for instance when they differ only in
    // case or leading zeros; a map would drop one of them.
    std::multimap<int64_t, std::shared_ptr<Player>> oldestFirst;
    for (const Ref<SelectablePlayer>& entry : selector.strip->VisibleEntries())
        if (const auto key = entry->PlayerData ? RobotProfileKey(entry->PlayerData->playerName()) : std::nullopt)
            oldestFirst.emplace(*key, entry->PlayerData);
    Log::Info("Found {} robot players for deleting.", oldestFirst.size());
    for (const auto& [key, player] : oldestFirst) {
        if (count-- == 0) break;
        PlayerHandler::DeletePlayer(player);
    }
}

void RobotDeskLevelSelector::OnEnable() {
    Robot::OnEnable();
    StartRoutine(RunRobot());
}

// Presses the desk's level button about once a second, and at longer intervals checks whether any
// level is left.
Routine RobotDeskLevelSelector::RunRobot() {
    double lastWatchdogTest = Time::time;
    while (true) {
        co_await Seconds(1);
        const auto desk = GameModule::FindModule<DeskLevelSelector>();
        ClickObject(desk->levelButton->sceneObject);
        if (Time::time - lastWatchdogTest < WATCHDOG_TEST_INTERVAL) continue;
        // With no next level the robot has nothing to move on to, so the watchdog is reset to keep
        // the wait from counting against it.
        if (const Ref<Watchdog> watchdog = GetComponent<Watchdog>(); watchdog && !desk->GetNextLevel())
            watchdog->Reset();
        // Set whether or not the watchdog was reset, so the next check is again a full interval
        // away. After a check at 10, a pass at 39 skips it and one at 40 makes it.
        lastWatchdogTest = Time::time;
    }
}

void StarsLevelSelectorRobot::Describe(Description<StarsLevelSelectorRobot>& d) {
    d.Field("module", &StarsLevelSelectorRobot::module);
}

void StarsLevelSelectorRobot::OnEnable() {
    Robot::OnEnable();
    // Stops a routine still held from before, so that two never click side by side.
    robotRoutine.Stop();
    robotRoutine = StartRoutine(RunRobot(1));
}

void StarsLevelSelectorRobot::OnDisable() {
    robotRoutine.Stop();
    Robot::OnDisable();
}

// Leaves a finished stream for the stream view, opens the stream offered there, and clicks about
// until it takes a level.
Routine StarsLevelSelectorRobot::RunRobot(double delay) {
    co_await Seconds(delay);
    // Looked up only when the described field has not already supplied it.
    if (!module) module = GameModule::FindModule<StarsLevelSelector>();
    // Read once, before anything is clicked. A robot that began in the stream view therefore never
    // enters the inner loop below, and does not back out of a stream it has just opened.
    const StarsLevelSelector::StarsLevelSelectorState started = module->State();
    while (Enabled()) {
        // An open modal object holds back only the stream steps. The level check and the random
        // click further down still run, so the modal object can be answered.
        if (GUIHandler::CurrentModalObject()) {
            co_await NextFrame();
        } else {
            while (started == StarsLevelSelector::StarsLevelSelectorState::LevelView && module->currentStreamPassed &&
                   module->State() == StarsLevelSelector::StarsLevelSelectorState::LevelView) {
                // A passed stream is left only once no chest in it can be opened; until then
                // random clicks go on, one every half second.
                if (!module->HasOpenableChests()) {
                    Log::Info("Return to stream selection");
                    module->ExitModule();
                    co_await Seconds(0.5);
                    break;
                }
                ClickRandomClickable();
                co_await Seconds(0.5);
            }
            if (module->State() == StarsLevelSelector::StarsLevelSelectorState::StreamView &&
                module->latestStreamButton) {
                Log::Info("Click stream button");
                ClickObject(module->latestStreamButton->sceneObject);
                co_await Seconds(0.5);
                co_await NextFrame();
            }
        }
        const Ref<Button> level = module->latestLevelButton;
        // Even a ready level is taken in only about half of the passes; in the others the random
        // click below gets its turn.
        if (level && level->IsActiveAndEnabled() && level->IsInteractable() && Random::Value() > 0.5f) {
            Log::Info("Choose level");
            ClickObject(level->sceneObject);
            // The robot's work here ends with one level. Enabling it again starts a new routine
            // through OnEnable.
            SetEnabled(false);
            co_return;
        }
        ClickRandomClickable();
        co_await Seconds(0.5);
    }
}

void RobotListLevelSelector::OnEnable() {
    Robot::OnEnable();
    StartRoutine(RunRobot());
}

// Chooses a level or a kind of game only in passes where no module is loading and the random click
// found nothing to press.
Routine RobotListLevelSelector::RunRobot() {
    while (true) {
        co_await Seconds(1);
        // A level that the robot plays in a loop starts by itself.
        if (Game::IsLoadingNextModule() || ClickRandomClickable()) continue;
        const auto list = GameModule::FindModule<ListLevelSelector>();
        // While the chooser is open, the kind of game has to be settled before the list is used
        // again.
        if (list->moduleChooser && list->moduleChooser->ActiveInHierarchy())
            ChooseModule(*list->moduleChooser->FindChild("ModuleButtons"));
        else
            ChooseLevel(*list);
    }
}

namespace {

/// How often the robots chose the level's kind of game; for a level that leaves the kind open, its least chosen one.
int64_t KindTimes(const GameLevel& level) {
    if (!level.IsGeneric()) return Robot::TimesChosen(level.moduleSettings().gameModule);
    // Starts at the int maximum, which a level without possible kinds keeps. It then ranks behind
    // the others but still below the int64 maximum that ChooseLevel starts from, so it can be
    // chosen if nothing else is there.
    int64_t fewest = std::numeric_limits<int>::max();
    for (const IngameModule kind : level.moduleSettings().possibleGameModules)
        fewest = std::min<int64_t>(fewest, Robot::TimesChosen(kind));
    return fewest;
}

}

// Goes through all streams and clicks at most once. A level in a stream not shown takes two
// passes: the first switches the stream, and a later one finds the level again and clicks it.
void RobotListLevelSelector::ChooseLevel(ListLevelSelector& list) {
    const PlayedLevels& played = *PlayerHandler::CurrentPlayer()->playedLevels();
    std::optional<std::pair<size_t, size_t>> chosen;
    std::shared_ptr<GameLevel> chosenLevel;
    // A kind of game chosen least, and of its levels the least tried.
    std::pair<int64_t, int> fewest{std::numeric_limits<int64_t>::max(), std::numeric_limits<int>::max()};
    for (size_t stream = 0; stream < list.streams.size(); ++stream) {
        const LevelList levels = GameLevels::Instance().CopyStream(list.streams[stream], true)->streamLevels;
        // Pairs compare by kind first and by tries second: a kind chosen 1 time with 7 tries beats
        // a kind chosen 2 times with 0. The strict comparison keeps the earliest level on a tie.
        for (size_t level = 0; level < levels.size(); ++level)
            if (const std::pair tries{KindTimes(*levels[level]), played.GetTimesTried(levels[level]->FullName())};
                tries < fewest) {
                fewest = tries;
                chosen = {stream, level};
                chosenLevel = levels[level];
            }
    }
    if (!chosen) return;
    // The list shows one stream at a time, in the order of the levels file.
    const auto [stream, level] = *chosen;
    if (stream != list.lastSelectedStreamIndex) {
        ClickObject(list.streamButtonsPanel->Children().at(stream));
        return;
    }
    // Counted only when the level itself is clicked, not when the stream is switched, so one
    // choice counts once. A generic level is counted in ChooseModule, where its kind becomes
    // known.
    if (!chosenLevel->IsGeneric()) NoteChosen(chosenLevel->moduleSettings().gameModule);
    ClickObject(list.levelEntries.at(level));
}

// Presses one of the buttons whose kind was chosen least, at random among equals, and counts the
// choice.
void RobotListLevelSelector::ChooseModule(SceneObject& buttons) {
    // Each button is labelled with the name of its game.
    const auto kindOf = [](const Ref<SceneObject>& button) {
        const Ref<Label> label = button->GetComponentInChildren<Label>();
        // A missing label or an unknown name counts as Generic, so the button stays in the draw.
        return ParseEnum<IngameModule>(label ? label->text : "").value_or(IngameModule::Generic);
    };
    std::vector<Ref<SceneObject>> least;
    int fewest = std::numeric_limits<int>::max();
    for (const Ref<SceneObject>& button : buttons.Children()) {
        const int times = TimesChosen(kindOf(button));
        // A lower count discards the buttons gathered so far. Counts of 3, 1, 1 leave the second
        // and third button. The empty test lets the first button in whatever its count.
        if (times < fewest || least.empty()) fewest = times, least.clear();
        if (times == fewest) least.push_back(button);
    }
    if (least.empty()) return;
    const Ref<SceneObject> pressed = Random::Pick(least);
    NoteChosen(kindOf(pressed));
    ClickObject(pressed);
}

void PlayerAvatarCustomizationRobot::Describe(Description<PlayerAvatarCustomizationRobot>& d) {
    d.Field("applyButton", &PlayerAvatarCustomizationRobot::applyButton);
}

void PlayerAvatarCustomizationRobot::OnEnable() {
    Robot::OnEnable();
    StartRoutine(RunRobot());
}

Routine PlayerAvatarCustomizationRobot::RunRobot() {
    co_await Seconds(1);
    // Raises the button's event directly instead of going through ClickObject, once per enabling.
    applyButton->onClick.Raise();
}

namespace playercreation {

WENDRA_COMPONENT(NewPlayerFormRobot);

void NewPlayerFormRobot::OnEnable() {
    Robot::OnEnable();
    StartRoutine(FillIn());
}

std::string NewPlayerFormRobot::FreeName() {
    // "robot_", the date and the second of the day fill the form's twenty letters exactly; a second that is taken, as
    // by a run a moment before on the same data, gives way to the next free one.
    const DateTime now = DateTime::Now();
    // Date and second come from the same reading of the clock, and the date stays fixed while the
    // loop counts up.
    const std::string day = now.ToString("yyyyMMdd");
    int second = static_cast<int>(now.TimeOfDay().ticks / TimeSpan::TICKS_PER_SECOND);
    std::string name;
    do {
        // Five digits with leading zeros hold any second of the day: 01:16:07 is second 4567 and
        // is written 04567.
        name = fmt::format("robot_{}_{:05}", day, second++);
    } while (!Player::IsPlayerNameOK(name));
    return name;
}

// Names the first reason that applies, testing the length before whether the name is taken. A
// research code field that is absent or inactive is no reason.
std::string NewPlayerFormRobot::Refusal(const BasePlayerCreationForm& form) {
    const std::string name = form.playerNameField->GetText();
    if (Text::Length(name) < Player::MIN_NAME_LENGTH)
        return fmt::format("the name '{}' is shorter than {} letters", name, Player::MIN_NAME_LENGTH);
    if (!Player::IsPlayerNameOK(name)) return fmt::format("the name '{}' is taken", name);
    if (form.researchCodeField && form.researchCodeField->IsActiveAndEnabled() &&
        form.researchCodeField->GetText().empty())
        return "the research code is empty";
    return fmt::format("the name '{}' and the rest are accepted, but the button stays off", name);
}

// Fills in the form whenever its button is off and presses the button whenever it is on, about
// once a second, so the same loop also serves the page that follows.
Routine NewPlayerFormRobot::FillIn() {
    const auto form = GameModule::FindModule<BasePlayerCreationForm>();
    // The settings page follows the first.
    std::string lastRefusal;
    while (true) {
        co_await NextFrame();
        if (!form->createButton->interactable) {
            form->playerNameField->SetText(FreeName());
            // Read back from the field, so that the stored name is the text the form really holds;
            // PlayerSelectorRobot compares it exactly.
            PlayerSelectorRobot::selectPlayerName = form->playerNameField->GetText();
            form->excludeFromAnalysisToggle->SetIsOn(true);
            if (form->researchCodeField) form->researchCodeField->SetText("robot");
        }
        // Asked again because the entries just made may have switched the button on, which allows
        // the click in the same pass.
        if (form->createButton->interactable) {
            ClickObject(form->createButton->sceneObject);
        } else if (std::string refusal = Refusal(*form); refusal != lastRefusal) {
            // Said once, so that a robot stuck here leaves the reason beside the watchdog's word.
            Log::Warning("The new-player form refuses to go on: {}", refusal);
            lastRefusal = std::move(refusal);
        }
        co_await Seconds(1);
    }
}

}

}

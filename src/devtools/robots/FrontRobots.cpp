#include "devtools/robots/FrontRobots.h"

#include "devtools/robots/Watchdog.h"
#include "engine/base/Log.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "levelselector/DeskLevelSelector.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "ui/front/selector/PlayerSelector.h"
#include "ui/front/selector/PlayerStrip.h"
#include "ui/front/selector/SelectablePlayer.h"
#include "ui/front/selector/SelectorWidgets.h"

#include <map>
#include <regex>

namespace WendraGame {
namespace {

constexpr size_t MOST_PROFILES = 50;
constexpr size_t FEWEST_DELETED = 5;
constexpr float WATCHDOG_TEST_INTERVAL = 30;

}

WENDRA_COMPONENT(PlayerSelectorRobot);
WENDRA_COMPONENT(RobotDeskLevelSelector);
WENDRA_COMPONENT(PlayerAvatarCustomizationRobot);

void PlayerSelectorRobot::OnEnable() {
    Robot::OnEnable();
    StartRoutine(RunRobot());
}

Routine PlayerSelectorRobot::RunRobot() {
    co_await Seconds(1);
    while (PlayerSelector::loadingStatus() != LoadingStatus::Loaded)
        co_await NextFrame();

    const auto selector = GameModule::FindModule<PlayerSelector>();
    const PlayerStrip::Entries entries = selector->strip->VisibleEntries();
    const auto own = std::ranges::find_if(entries, [](const Ref<SelectablePlayer>& entry) {
        return entry->PlayerData && entry->PlayerData->playerName() == selectPlayerName;
    });
    if (own == entries.end()) {
        if (entries.size() > MOST_PROFILES)
            DeleteOldRobotProfiles(*selector, std::max(entries.size() - MOST_PROFILES, FEWEST_DELETED));
        NewPlayerButton::StartNewPlayerCreation();
        co_return;
    }
    selector->strip->ScrollTo(*own);
    while (!selector->strip->IsCentred(*own))
        co_await Seconds(0.1f);
    selector->PlayerSelected(*own, false);
}

std::optional<int64_t> PlayerSelectorRobot::RobotProfileKey(const std::string& playerName) {
    // Older names have no leading zeros in the month and the day.
    static const std::regex pattern(R"(Robot_(\d{4})(1[12](?=\d{1,2}_)|\d(?=\d{1,2}_)|\d{2})(\d{1,2})_(\d{1,6}))",
                                    std::regex::icase);
    std::smatch match;
    if (!std::regex_search(playerName, match, pattern)) return {};
    const auto number = [&](int group) { return std::stoll(match[group]); };
    return ((number(1) * 100 + number(2)) * 100 + number(3)) * 1'000'000 + number(4);
}

void PlayerSelectorRobot::DeleteOldRobotProfiles(const PlayerSelector& selector, size_t count) {
    Log::Warning("Too many profiles created! Deleting old ones ({})", count);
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

Routine RobotDeskLevelSelector::RunRobot() {
    double lastWatchdogTest = Time::time;
    while (true) {
        co_await Seconds(1);
        const auto desk = GameModule::FindModule<DeskLevelSelector>();
        ClickObject(desk->levelButton->sceneObject);
        if (Time::time - lastWatchdogTest < WATCHDOG_TEST_INTERVAL) continue;
        if (!desk->GetNextLevel()) GetComponent<Watchdog>()->Reset();
        lastWatchdogTest = Time::time;
    }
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
    applyButton->onClick.Raise();
}

}

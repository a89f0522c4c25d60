/*
 * Decides which selector scene opens, which levels file is in use and which level starts. When a
 * selector opens, OnStart loads the player's level set, books pending coins and takes the level
 * handed out last off the queue. StartLevel prefers a queued level to the requested one and
 * settles generic levels on a copy before GameHandler gets them. The removal marker, the queue and
 * the pending coins are kept in the player's progress, whereas the levels file and the scene
 * override are static and outlast a single selector.
 */
#include "levelselector/BaseLevelSelector.h"

#include "accounts/creation/BasePlayerCreationForm.h"
#include "content/GameLevels.h"
#include "content/LevelIconCollection.h"
#include "content/LevelQueue.h"
#include "content/LevelSetAsset.h"
#include "content/choosers/EditionChoosers.h"
#include "content/choosers/GenericModuleChooser.h"
#include "core/LaunchConfig.h"
#include "engine/base/Log.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "ingame/GameHandler.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/SessionPlayTimes.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "shell/WhereNext.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"
#include "ui/front/selector/PlayerSelector.h"

namespace WendraGame {
namespace {

/// Null when nobody is playing, or their progress is not loaded.
PlayerProgress* ProgressOf(const Player* player) {
    return player ? player->progress().get() : nullptr;
}

PlayerProgress* CurrentProgress() {
    return ProgressOf(PlayerHandler::CurrentPlayer().get());
}

/// The screens below the selectors go back to them through this.
const bool HANDED_DOWN = (WhereNext::levelSelectorScene = &BaseLevelSelector::DefaultLevelSelectorType,
                          WhereNext::prepareChosenPlayer = &BaseLevelSelector::PrepareImmigrantContent, true);

/// In these editions only those who had already begun on the map screen stay on it.
bool HasMovedToAdventureMap() {
    const GameID edition = LaunchConfig::Instance().gameID;
    // Without loaded progress the answer is false, and the caller falls back on the configured
    // selector. A player who has mapScreenProgress moves only once adventureMapEnabledSetting is
    // true.
    const PlayerProgress* progress = CurrentProgress();
    return (edition == GameID::Pimora || edition == GameID::Kelvast) && progress &&
           (progress->GetSetting(ProgressID::adventureMapEnabledSetting, false) ||
            !progress->FindSetting(ProgressID::mapScreenProgress));
}

/// The name comes from synchronised player data, so it may only pick one of the shipped files.
std::optional<std::string> LevelsFileNamed(const std::string& name) {
    const std::string path = "levels/" + name + ".txt";
    // The name "levels-xx" becomes "levels/levels-xx.txt". A slash, a backslash or ".." could lead
    // out of the levels folder, so such names are turned down before the file is looked up.
    if (name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos &&
        Resources::Exists<TextAsset>(path))
        return path;
    Log::Warning("There is no levels file named '{}'; keeping {}", name, GameLevels::LevelsResourcePath);
    return std::nullopt;
}

void LoadLevels(const std::string& path) {
    // CreateInstance takes no argument, so the path has to be in place before the call.
    GameLevels::LevelsResourcePath = path;
    GameLevels::CreateInstance();
}

}

BaseLevelSelector::BaseLevelSelector() = default;
BaseLevelSelector::~BaseLevelSelector() = default;

void BaseLevelSelector::Describe(Description<BaseLevelSelector>& d) {
    d.Base<GameModule>();
    d.Field("levelIcons", &BaseLevelSelector::levelIcons);
}

void BaseLevelSelector::StartLevelSelector() {
    WhereNext::Go(WhereNext::Place::levelSelector);
}

SceneName BaseLevelSelector::DefaultLevelSelectorType() {
    // An override beats both the edition's rule and the configured selector until it is set back
    // to none.
    if (overrideSelector != SceneName::none) return overrideSelector;
    return HasMovedToAdventureMap() ? SceneName::AdventureMapLevelSelector
                                    : ResolveLevelSelector(GameSettings::levelSelection->levelSelector);
}

SceneName BaseLevelSelector::ResolveLevelSelector(LevelSelectorType selector) {
    switch (selector) {
    case LevelSelectorType::LIST: return SceneName::ListLevelSelector;
    case LevelSelectorType::MAP: return SceneName::MapScreen;
    case LevelSelectorType::STARS: return SceneName::StarsLevelSelector;
    case LevelSelectorType::DESK: return SceneName::DeskLevelSelector;
    case LevelSelectorType::ADVENTURE_MAP: return SceneName::AdventureMapLevelSelector;
    }
    // An int32_t enum can hold a number that matches no case; such a value ends up here and still
    // gets a working screen.
    Log::Warning("Level selector type {} not implemented, defaulting to ListLevelSelector", selector);
    return SceneName::ListLevelSelector;
}

std::optional<std::string> BaseLevelSelector::RemoveFromLevelQueue() {
    // Only reads the marker, so asking twice gives the same answer. LevelCanceled and
    // HandleLevelQueue are the ones that clear it.
    const PlayerProgress* progress = CurrentProgress();
    if (!progress || !progress->FindSetting(ProgressID::LevelToBeRemovedFromQueue)) return std::nullopt;
    return progress->GetSetting<std::string>(ProgressID::LevelToBeRemovedFromQueue);
}

void BaseLevelSelector::LevelCanceled() {
    // A value proves that there is progress, so the pointer needs no check. With the marker gone,
    // the next HandleLevelQueue leaves the queue alone.
    if (RemoveFromLevelQueue()) CurrentProgress()->RemoveSetting(ProgressID::LevelToBeRemovedFromQueue);
}

void BaseLevelSelector::LoadLevelSet(Player* selectedPlayer) {
    if (!GameSettings::levelSelection->UseLevelSets) return;
    PlayerProgress* progress = ProgressOf(selectedPlayer);
    // A null player, or one without loaded progress, gives an empty name and so gets the default
    // set.
    std::string name = progress ? progress->GetSetting<std::string>(ProgressID::LevelSetName) : "";
    if (name.empty()) {
        const std::optional<std::string> defaultName = LevelSetAsset::GetDefaultLevelSetName();
        if (!defaultName) return Log::Error("Failed to get default level set!");
        name = *defaultName;
        // Once stored, this name is used instead of asking for the default again. Filling it in
        // does not trigger a save to the server.
        if (progress)
            progress->SetSetting(ProgressID::LevelSetName, name, DataChangeImportance::DoesNotTriggerSaveToServer);
    }

    const std::optional<std::string> path = LevelsFileNamed(name);
    // An unknown name keeps the present levels. A file already in use is not loaded again, and the
    // chooser hears of no change.
    if (!path || *path == GameLevels::LevelsResourcePath) return;
    Log::Info("Using level set {}..", *path);
    LoadLevels(*path);
    // The chooser is told last, when the new levels are in place.
    GameSettings::levelSelection->levelChooser->OnLevelSetChanged();
}

bool BaseLevelSelector::PrepareImmigrantContent(const std::shared_ptr<Player>& selectedPlayer) {
    if (LaunchConfig::Instance().gameID != GameID::Kelvast) return false;
    const std::string language = selectedPlayer->ImmigrantContentLanguage();
    if (language.empty()) {
        Log::Info("Content language not set, asking..");
        // The form gets its task and its player through these statics, so both are set before the
        // module is activated.
        playercreation::BasePlayerCreationForm::AdjustImmigrantContentLanguage = true;
        playercreation::BasePlayerCreationForm::newPlayer = selectedPlayer;
        Game::Instance()->ActivateModule(SceneName::NewPlayerForm);
        return true;
    }
    // A missing file leaves the levels as they are, and the result is still false: only an unset
    // language holds the caller up.
    if (const std::optional<std::string> path = LevelsFileNamed("levels-" + language)) {
        Log::Info("Immigrant game detected, overriding levels with {}..", *path);
        LoadLevels(*path);
        // The cast to a reference throws std::bad_cast for another type, so this edition must be
        // configured with a KelvastLevelChooser.
        dynamic_cast<KelvastLevelChooser&>(*GameSettings::levelSelection->levelChooser).ReloadLevels();
    }
    return false;
}

void BaseLevelSelector::OnStart() {
    // Play returns to normal speed, except under the test robot, whose time scale is left alone.
    if (!Tolvani::TolvaniInstance()->testRobotActive()) Time::timeScale = 1;
    // A selector needs a current player with loaded progress, as both are dereferenced from here
    // on.
    Player& player = *PlayerHandler::CurrentPlayer();
    LoadLevelSet(&player);

    PlayerProgress& progress = *player.progress();
    if (!progress.GetSetting(ProgressID::hasPlayed, false)) progress.SetSetting(ProgressID::hasPlayed, true);
    if (const int earned = progress.GetSetting(ProgressID::pendingCoins, 0)) {
        // Cleared as they are booked, so the next opening does not pay again: 15 pending coins
        // raise the count by 15 once and leave 0.
        progress.SetSetting(ProgressID::pendingCoins, 0);
        progress.ChangeCoinCount(earned);
    }
    HandleLevelQueue();
}

void BaseLevelSelector::OnUpdate() {
    const auto& session = PlayerHandler::CurrentPlayerSessionTimes();
    // A maxSessionTime of 0 or less means no limit. Exactly 0 seconds left still counts as within
    // the session, and an open dialogue keeps this from making another in the next frame.
    if (timeOutDialogue || GameSettings::generalSettings.maxSessionTime <= 0 || !session ||
        session->SessionTimeRemaining >= 0)
        return;
    Log::Info("Maximum session time reached, exiting game.");
    timeOutDialogue = Instantiate("SessionTimeout");
    // The session is left through this click, not by the dialogue appearing.
    timeOutDialogue->GetComponentInChildren<Button>()->onClick.Add(&*Tolvani::TolvaniInstance(), &Tolvani::ExitPlayer);
}

IGenericModuleChooser& BaseLevelSelector::genericModuleChooser() {
    if (!moduleChooserInUse) moduleChooserInUse = std::make_unique<DefaultGenericModuleChooser>();
    return *moduleChooserInUse;
}

LevelList BaseLevelSelector::FindNextPlayLevels(int preferredCount) {
    // A queued level comes alone, whatever preferredCount says.
    if (std::shared_ptr<GameLevel> queued = LevelQueue::GetQueuedLevel()) return {queued};
    return GameSettings::levelSelection->levelChooser->FindNextPlayLevels(preferredCount, genericModuleChooser());
}

void BaseLevelSelector::StartNextLevel() {
    const LevelList next = FindNextPlayLevels(1);
    if (!next.empty()) StartLevel(next.front());
}

void BaseLevelSelector::StartLevel(std::shared_ptr<GameLevel> level) {
    // The longer form is virtual, so a selector that overrides it is reached from here too.
    StartLevel(std::move(level), false);
}

void BaseLevelSelector::StartLevel(std::shared_ptr<GameLevel> level, bool ignoreQueue) {
    // The given level may be null only if a queued one takes its place, since it is dereferenced
    // next.
    if (std::shared_ptr<GameLevel> queued = ignoreQueue ? nullptr : LevelQueue::GetQueuedLevel()) level = queued;
    if (level->IsGeneric()) {
        // The chooser gets a level it can change, so it works on a copy and the shared original
        // can be settled afresh another time.
        level = level->DeepCopy();
        genericModuleChooser().ChooseGenericModule(*level);
    }
    GameHandler::Instance().StartLevel(std::move(level));
}

void BaseLevelSelector::HandleLevelQueue() {
    const std::optional<std::string> name = RemoveFromLevelQueue();
    if (!name) return;
    if (Game::IsDebugBuild) Log::Info(" REMOVE FROM LEVEL QUEUE: {}", *name);
    PlayerProgress& progress = *CurrentProgress();
    // The marker goes before the queue is checked, so a mismatch below is logged once and not at
    // every opening.
    progress.RemoveSetting(ProgressID::LevelToBeRemovedFromQueue);

    auto queue = progress.GetSetting<std::vector<std::string>>(ProgressID::levelQueue);
    if (queue.empty()) return Log::Error("Trying to remove level ({}) from empty queue", *name);
    const auto entry = std::ranges::find(queue, *name);
    if (entry == queue.end()) return Log::Error("{} did not exist in queue!", *name);
    // Takes out the first match only: from A, B, A with marker A, the queue keeps B, A.
    queue.erase(entry);
    if (queue.empty())
        progress.RemoveSetting(ProgressID::levelQueue);
    else
        progress.SetSetting(ProgressID::levelQueue, std::move(queue));
}

void BaseLevelSelector::RecreateNextPlayLevels(bool) {
    throw NotSupportedException(ClassName() + " keeps no levels to recreate");
}

bool BaseLevelSelector::ExitModule() {
    // When an exit is due after the current pause, lifting the pause is all that happens here; no
    // other screen is opened.
    if (Game::Paused() && Tolvani::TolvaniInstance()->ShouldExitAfterCurrentPause()) {
        Game::SetPaused(false, PauseCause::manual);
        return true;
    }
    // Done before the player selector opens, while this player is still the current one.
    if (const auto& player = PlayerHandler::CurrentPlayer()) player->UpdateProgressOverviewTimes();
    DisableGUIButtons();
    if (GameSettings::uiSettings.showNaggingScreen && PlayerHandler::IsPlayerSelected()) {
        Log::Info("Show nagging screen");
        Game::Instance()->ActivateModule(SceneName::NaggingScreen);
    } else {
        PlayerSelector::StartPlayerSelector();
    }
    return true;
}

void BaseLevelSelector::HandleLevelCheat() {
    // The checks hold for this way in; ProcessModuleCheat calls ProcessLevelCheat directly.
    if (!Game::Paused() && AllowLevelsCheat()) ProcessLevelCheat();
}

void BaseLevelSelector::ProcessLevelCheat() {
    Game::Instance()->ActivateModule(SceneName::ListLevelSelector);
}

}

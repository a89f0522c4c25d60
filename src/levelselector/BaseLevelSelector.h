#pragma once

#include "content/choosers/LevelChooser.h"
#include "core/run/SceneName.h"
#include "shell/GameModule.h"

#include <optional>

namespace WendraGame {

class LevelIconCollection;
class Player;
enum class LevelSelectorType : int32_t;

/// The base of every screen on which the child picks the next level. It knows which of them the edition opens, hands
/// out and clears the level queue, books the coins of the last level, and ends a session that has run out of time.
class BaseLevelSelector : public GameModule {
public:
    static void Describe(Description<BaseLevelSelector>& d);

    static void StartLevelSelector();
    /// The selector of the current player.
    static SceneName DefaultLevelSelectorType();
    static SceneName ResolveLevelSelector(LevelSelectorType selector);
    /// `SceneName::none` ends the override.
    static void OverrideLevelSelector(SceneName overrideScene) { overrideSelector = overrideScene; }

    /// The queue entry that was handed out last, and leaves the queue when a selector next opens. It is kept in the
    /// player's progress, so it outlasts the run and never reaches another player.
    static std::optional<std::string> RemoveFromLevelQueue();
    /// An aborted level stays first in the queue.
    static void LevelCanceled();

    /// In editions with several levels files, loads the one chosen for the player, who may be null.
    static void LoadLevelSet(Player* selectedPlayer);
    /// In the second-language edition, loads the levels of the player's language. True when the language has to be
    /// asked first, in which case the caller must not open a selector.
    static bool PrepareImmigrantContent(const std::shared_ptr<Player>& selectedPlayer);

    BaseLevelSelector();
    ~BaseLevelSelector() override;
    bool ChoosesLevels() const override { return true; }
    void PlayerSettingsChanged() override { RecreateNextPlayLevels(false); }

    virtual IGenericModuleChooser& genericModuleChooser();

    /// The first queued level alone, if there is one, and otherwise the level chooser's offer.
    LevelList FindNextPlayLevels(int preferredCount);
    /// Does nothing when no level is left.
    void StartNextLevel();
    virtual void StartLevel(std::shared_ptr<GameLevel> level);
    /// Unless the queue is ignored, its first level is started in place of the given one.
    virtual void StartLevel(std::shared_ptr<GameLevel> level, bool ignoreQueue);
    /// Takes the level that was handed out last off the queue.
    void HandleLevelQueue();
    /// For selectors that keep levels on show, after the queue has changed. The others throw.
    virtual void RecreateNextPlayLevels(bool forceRecreate);

    bool ExitModule() override;
    virtual bool AllowExit() const { return true; }

    void ProcessModuleCheat() override { ProcessLevelCheat(); }
    void HandleLevelCheat();
    /// Opens the list of all levels.
    virtual void ProcessLevelCheat();
    virtual bool AllowLevelsCheat() const { return true; }

    /// Null where the common icons will do.
    std::shared_ptr<LevelIconCollection> levelIcons;

protected:
    /// A selector's own OnStart calls this one first.
    void OnStart() override;
    void OnUpdate() override;

    /// Made on first use unless a selector has set its own.
    std::unique_ptr<IGenericModuleChooser> moduleChooserInUse;

private:
    static inline SceneName overrideSelector = SceneName::none;

    Ref<SceneObject> timeOutDialogue;
};

}

#pragma once

#include "data/LevelEnums.h"
#include "engine/base/Color.h"
#include "levelselector/BaseLevelSelector.h"

namespace WendraGame {

class Button;
class ScrollView;
struct Sprite;

/// Every level there is: the streams in a row, and the chosen stream's levels in a grid. In editions that have another
/// selector, the level cheat opens it.
class ListLevelSelector : public BaseLevelSelector {
public:
    static void Describe(Description<ListLevelSelector>& d);

    void SelectStream(Ref<Button> streamButton, const std::string& streamName);
    using BaseLevelSelector::StartLevel;
    /// Never hands out the queue. For a generic level it asks which game to play.
    void StartLevel(std::shared_ptr<GameLevel> level) override;
    void StartLevelWithModule(std::shared_ptr<GameLevel> level, IngameModule module);
    /// Has the robot play the level over and over.
    void StartRobotLoop(std::shared_ptr<GameLevel> level);
    bool ExitModule() override;
    void ProcessLevelCheat() override;

private:
    friend class RobotListLevelSelector;

    void OnStart() override;
    Color StreamColor(const std::string& streamName) const;
    void ShowLevel(SceneObject& entry, const std::shared_ptr<GameLevel>& level);
    void SetLevelClickEvent(Button& button, const std::shared_ptr<GameLevel>& level);
    void AskForModule(const std::shared_ptr<GameLevel>& level);
    std::shared_ptr<Sprite> ModuleIcon(const GameLevel& level, IngameModule module) const;

    static inline size_t lastSelectedStreamIndex = 0;

    Ref<SceneObject> streamSelectionButtonPrefab, levelSelectionButtonPrefab;
    Ref<SceneObject> moduleChooserPrefab, moduleChooseButtonPrefab;
    std::shared_ptr<Sprite> missingLevelIconSprite, demoLevelIconSprite;
    Ref<SceneObject> streamButtonsPanel, levelButtonsPanel;
    Ref<ScrollView> streamScrollRect;
    Color defaultStreamButtonColor;
    Color selectedStreamButtonColor{0, 1, 1, 1};
    Color passedColor{0, 1, 0, 1};
    Color normalButtonColor;

    std::vector<std::string> streams;
    std::vector<Ref<SceneObject>> levelEntries;
    Ref<Button> selectedStreamButton;
    Ref<SceneObject> moduleChooser;
};

}

/*
 * Builds a row of stream buttons and a grid of the chosen stream's levels, and starts the level
 * that is pressed. OnStart makes the stream buttons and selects one; SelectStream then refills a
 * reused pool of level entries through ShowLevel. A press goes to StartLevel, which starts an
 * ordinary level directly but sends a generic one through AskForModule and StartLevelWithModule,
 * and so back to StartLevel with a module set. The index of the chosen stream is static, so a
 * selector built later opens on the same stream.
 */
#include "levelselector/ListLevelSelector.h"

#include "content/GameLevels.h"
#include "content/templates/LevelSettingsExtensions.h"
#include "core/sound/RandomSound.h"
#include "core/sound/SoundEngine.h"
#include "engine/canvas/Image.h"
#include "shell/settings/LevelSelectionSettings.h"

#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/GameHandler.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayedLevels.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "ui/front/selector/PlayerSelector.h"

#include <algorithm>

#include "ui/controls/Tooltip.h"
#include "ui/input/Gestures.h"

#include "ui/menus/MenuManager.h"

namespace WendraGame {
namespace {

// Used only to work out the scroll position in OnStart: the number of stream buttons taken to fit
// in the row at once.
constexpr size_t STREAMS_IN_VIEW = 4;
/// Where the asset build puts the spoken title of each stream, under the stream's name.
constexpr std::string_view STREAM_NAMES = "sound/streams/";

const PlayedLevels& Played() {
    return *PlayerHandler::CurrentPlayer()->playedLevels();
}

/// What a parent reads on a stream's button: the stream's description when it has one, since its name is a key of
/// the levels file.
std::string StreamTitle(const std::string& streamName) {
    const std::string& description = GameLevels::Instance().GetStream(streamName)->description;
    return description.empty() ? streamName : description;
}

// The queue is emptied first, so that titles still waiting from earlier presses do not have to be
// heard before this one.
void SayStreamTitle(const std::string& streamName) {
    const Ref<SoundEngine> sounds = SoundEngine::Instance();
    sounds->ClearQueue(false);
    sounds->LoadAndQueueSound(RandomSound{{std::string(STREAM_NAMES) + streamName}});
}

// Decides where ExitModule leads: when this is true, the list is itself the level selector that
// the settings name.
bool IsTheEditionsSelector() {
    return GameSettings::levelSelection->levelSelector == LevelSelectorType::LIST;
}

}

WENDRA_COMPONENT(ListLevelSelector);

void ListLevelSelector::Describe(Description<ListLevelSelector>& d) {
    d.Base<BaseLevelSelector>();
    d.Field("streamSelectionButtonPrefab", &ListLevelSelector::streamSelectionButtonPrefab);
    d.Field("levelSelectionButtonPrefab", &ListLevelSelector::levelSelectionButtonPrefab);
    d.Field("moduleChooserPrefab", &ListLevelSelector::moduleChooserPrefab);
    d.Field("moduleChooseButtonPrefab", &ListLevelSelector::moduleChooseButtonPrefab);
    d.Field("missingLevelIconSprite", &ListLevelSelector::missingLevelIconSprite);
    d.Field("demoLevelIconSprite", &ListLevelSelector::demoLevelIconSprite);
    d.Field("streamButtonsPanel", &ListLevelSelector::streamButtonsPanel);
    d.Field("levelButtonsPanel", &ListLevelSelector::levelButtonsPanel);
    d.Field("streamScrollRect", &ListLevelSelector::streamScrollRect);
    d.Field("selectedStreamButtonColor", &ListLevelSelector::selectedStreamButtonColor);
    d.Field("passedColor", &ListLevelSelector::passedColor);
    d.Field("normalButtonColor", &ListLevelSelector::normalButtonColor);
}

void ListLevelSelector::OnStart() {
    BaseLevelSelector::OnStart();
    streams = GameLevels::Instance().GetStreamNamesList();
    if (streams.empty()) return;
    // The static index may come from an earlier selector with a longer list. With index 7 and only
    // 5 streams it falls back to 0, which keeps the lookups below in range.
    if (lastSelectedStreamIndex >= streams.size()) lastSelectedStreamIndex = 0;
    // Has to be read before the loop, because StreamColor gives this colour to streams that are
    // not passed.
    defaultStreamButtonColor = streamSelectionButtonPrefab->GetComponent<Image>()->color;

    std::vector<Ref<Button>> buttons;
    for (const std::string& stream : streams) {
        const Ref<SceneObject> entry = Clone(streamSelectionButtonPrefab, streamButtonsPanel);
        // SelectStream reads the stream's name back from the object's name when it restores the
        // colour, so the two must stay equal.
        entry->name = stream;
        entry->GetComponentInChildren<Label>()->text = StreamTitle(stream);
        entry->GetComponent<Image>()->color = StreamColor(stream);
        const Ref<Button> button = buttons.emplace_back(entry->GetComponent<Button>());
        button->onClick.Add(this, [this, button, stream] {
            SayStreamTitle(stream);
            SelectStream(button, stream);
        });
    }
    // Called directly rather than through the click handler, so opening the selector does not
    // speak the stream's title.
    SelectStream(buttons[lastSelectedStreamIndex], streams[lastSelectedStreamIndex]);
    // Scrolls only when the stream lies beyond the first few. With 10 streams, index 5 gives 5 / 6
    // = 0.83, while index 9 gives 1.5 and is cut to 1. An index above 4 means at least 6 streams,
    // so the divisor is at least 2.
    if (lastSelectedStreamIndex > STREAMS_IN_VIEW)
        streamScrollRect->SetHorizontalPosition(
            std::min(1.f, float(lastSelectedStreamIndex) / float(streams.size() - STREAMS_IN_VIEW)));
}

Color ListLevelSelector::StreamColor(const std::string& streamName) const {
    return Played().IsStreamPassed(*GameLevels::Instance().GetStream(streamName)) ? passedColor
                                                                                  : defaultStreamButtonColor;
}

// Moves the highlight and refills the level grid. Pressing the stream that is already selected
// changes nothing, so the grid is not rebuilt for it.
void ListLevelSelector::SelectStream(Ref<Button> streamButton, const std::string& streamName) {
    if (streamButton == selectedStreamButton) return;
    if (selectedStreamButton)
        selectedStreamButton->GetComponent<Image>()->color = StreamColor(selectedStreamButton->sceneObject->name);
    // The old button must get its own colour back before this line, since afterwards nothing here
    // refers to it any more.
    selectedStreamButton = streamButton;
    streamButton->GetComponent<Image>()->color = selectedStreamButtonColor;
    // Remembered for the next OnStart. A name that is not in streams would give streams.size(),
    // which OnStart turns back into 0.
    lastSelectedStreamIndex = std::ranges::find(streams, streamName) - streams.begin();

    const LevelList levels = GameLevels::Instance().CopyStream(streamName, true)->streamLevels;
    // The pool grows to the largest stream seen and does not shrink. Going from 8 levels to 12
    // clones 4 entries; going on to 5 levels leaves 7 entries inactive for later use.
    while (levelEntries.size() < levels.size())
        levelEntries.push_back(Clone(levelSelectionButtonPrefab, levelButtonsPanel));
    for (size_t i = 0; i < levelEntries.size(); ++i) {
        levelEntries[i]->SetActive(i < levels.size());
        // Entries are reused, so without this a press would also run the handler of the level that
        // the entry showed before.
        levelEntries[i]->GetComponent<Button>()->onClick.Clear();
        if (i < levels.size()) ShowLevel(*levelEntries[i], levels[i]);
    }
}

// Fills one pooled entry. Each part that depends on the level is set both ways, on or off, because
// the entry may still show another stream's level.
void ListLevelSelector::ShowLevel(SceneObject& entry, const std::shared_ptr<GameLevel>& level) {
    entry.GetComponentInChildren<Label>()->text = level->VisibleName();
    entry.GetComponent<Image>()->color = Played().GetTimesPassed(*level) > 0 ? passedColor : normalButtonColor;
    entry.FindChild("LevelIcon")->GetComponent<Image>()->sprite =
        level->GetLevelPicture(levelIcons.get(), missingLevelIconSprite, demoLevelIconSprite);
    entry.FindChild("SupportLevel")->SetActive(level->IsSupportLevel());
    if (const auto tooltip = entry.GetComponentInChildren<TouchTooltipTrigger>())
        tooltip->tooltipText = level->description;

    const int tries = Played().GetTimesTried(level->FullName());
    const Ref<SceneObject> counter = entry.FindChild("Tries");
    counter->SetActive(tries > 0);
    counter->FindChild("Count")->GetComponent<Label>()->text = std::to_string(tries);
    SetLevelClickEvent(*entry.GetComponent<Button>(), level);
}

// Adds the click handler without clearing older ones; SelectStream has done that already. The long
// press handlers are cleared here instead, for the same reason of reuse.
void ListLevelSelector::SetLevelClickEvent(Button& button, const std::shared_ptr<GameLevel>& level) {
    button.onClick.Add(this, [this, level] { StartLevel(level); });
    const auto longPress = button.GetComponent<LongPressEventTrigger>();
    longPress->onLongPress.Clear();
    longPress->onLongPress.Add(this, [this, level] {
        // Asked at the moment of the press, so switching cheats on or off takes effect without
        // refilling the grid.
        if (Tolvani::CheatsEnabled()) StartRobotLoop(level);
    });
}

// The base class's StartLevel is named explicitly to get past the override below, which would stop
// at a generic level to ask for a module. The level is handed to the loop first, because the last
// line moves it away.
void ListLevelSelector::StartRobotLoop(std::shared_ptr<GameLevel> level) {
    Tolvani::TolvaniInstance()->SetRobotLevelLoop(level);
    SetEnabled(false);
    BaseLevelSelector::StartLevel(std::move(level), true);
}

// A generic level ends up here twice: first to open the chooser, then again from
// StartLevelWithModule once its module is set. If the settings left the level generic, it would
// simply ask again.
void ListLevelSelector::StartLevel(std::shared_ptr<GameLevel> level) {
    if (level->IsGeneric()) {
        AskForModule(level);
    } else {
        if (!GameHandler::Instance().StartLevel(level))
            MenuManager::Instance()->ShowErrorDialog(
                "Failed to start level",
                "Failed to start level <b>" + level->FullName() +
                    "</b>! Perhaps there is something wrong with the level specifications in levels.txt?");
        // The chooser is only hidden here; AskForModule destroys it when it next builds one.
        if (moduleChooser) moduleChooser->SetActive(false);
    }
    SetEnabled(false);
}

// Offers one button per possible module. A level without modules throws before the old chooser is
// touched, and an old chooser is destroyed before the new one is made, so there is at most one.
void ListLevelSelector::AskForModule(const std::shared_ptr<GameLevel>& level) {
    const std::vector<IngameModule>& modules = level->moduleSettings().possibleGameModules;
    if (modules.empty()) throw InvalidOperationException("No possible modules for " + level->FullName());
    if (moduleChooser) Destroy(moduleChooser);
    moduleChooser = Clone(moduleChooserPrefab);
    moduleChooser->FindChild("Text")->GetComponent<Label>()->text = "Choose module for " + level->FullName();

    for (const IngameModule module : modules) {
        const Ref<SceneObject> entry = Clone(moduleChooseButtonPrefab, moduleChooser->FindChild("ModuleButtons"));
        entry->FindChild("LevelIcon")->GetComponent<Image>()->sprite = ModuleIcon(*level, module);
        entry->GetComponentInChildren<Label>()->text = EnumName(module);
        // The copy is made at the press, because StartLevelWithModule writes the module's settings
        // into the level it is given.
        entry->GetComponent<Button>()->onClick.Add(
            this, [this, level, module] { StartLevelWithModule(level->DeepCopy(), module); });
    }
}

std::shared_ptr<Sprite> ListLevelSelector::ModuleIcon(const GameLevel& level, IngameModule module) const {
    GameLevel played = level;
    LevelSettingsExtensions::SetBaseSettings(*played.settings, module);
    return played.GetLevelPicture(levelIcons.get(), missingLevelIconSprite, demoLevelIconSprite);
}

// Changes the level passed in, so callers should hand over a copy that they own.
void ListLevelSelector::StartLevelWithModule(std::shared_ptr<GameLevel> level, IngameModule module) {
    LevelSettingsExtensions::SetBaseSettings(*level->settings, module);
    StartLevel(std::move(level));
}

// When the list is the selector named in the settings there is no other level selector to go back
// to, so leaving leads to the player selector.
bool ListLevelSelector::ExitModule() {
    if (IsTheEditionsSelector())
        PlayerSelector::StartPlayerSelector();
    else
        StartLevelSelector();
    return true;
}

void ListLevelSelector::ProcessLevelCheat() {
    if (IsTheEditionsSelector()) PlayerSelector::StartPlayerSelector();
}

}

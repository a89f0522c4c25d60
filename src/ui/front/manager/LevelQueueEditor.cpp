/*
 * Edits one queue of levels on behalf of several players and stores it in the progress of each.
 * LevelQueue holds full level names and is the single source for the list: each edit changes it,
 * sets IsDirty and has PopulateList rebuild the rows. New levels come from LevelPickerMenu, which
 * hands its choice back through the OnLevelSelected callback. The players' progress has to be
 * loaded before ApplyChanges, which EnsurePlayerDataIsLoaded can see to; ApplyChanges then saves
 * to disk and, where a server can be reached, queues an upload.
 */
#include "ui/front/manager/LevelQueueEditor.h"
#include "sync/PlayerSync.h"

#include "content/GameLevel.h"
#include "content/GameLevelStream.h"
#include "content/GameLevels.h"
#include "content/LevelIconCollection.h"
#include "core/text/Language.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Dropdown.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/EventScheduler.h"
#include "net/GameServer.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerDataSaver.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"
#include "ui/controls/Tooltip.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/ProgressDialogUI.h"

#include <fmt/format.h>

namespace WendraGame {

WENDRA_COMPONENT(LevelQueueUIEntry);
WENDRA_COMPONENT(EditLevelQueueMenu);
WENDRA_COMPONENT(LevelPickerMenu);

namespace {

/// A stream's name is the levels file's own; a parent reads its description, where the file gives one.
std::string ShownStreamName(const GameLevelStream& stream) {
    return stream.description.empty() ? stream.StreamName() : stream.description;
}

// A name that matches no stream is shown as it stands.
std::string ShownStreamName(const std::string& streamName) {
    const std::shared_ptr<GameLevelStream> stream = GameLevels::Instance().GetStream(streamName);
    return stream ? ShownStreamName(*stream) : streamName;
}

/// The children of a holder after its first, which is the template.
std::vector<Ref<SceneObject>> CopiesIn(const Ref<SceneObject>& holder) {
    // The check matters because erasing begin() of an empty vector is undefined.
    std::vector<Ref<SceneObject>> children = holder->Children();
    if (!children.empty()) children.erase(children.begin());
    return children;
}

// White stands in when the object is null or has no Image.
Color ColorOf(const Ref<SceneObject>& object) {
    const Ref<Image> image = object ? object->GetComponent<Image>() : nullptr;
    return image ? image->color : Color::WHITE;
}

void Paint(const Ref<SceneObject>& object, Color color) {
    if (const Ref<Image> image = object ? object->GetComponent<Image>() : nullptr) image->color = color;
}

}

void LevelQueueUIEntry::Describe(Description<LevelQueueUIEntry>& d) {
    d.Base<Component>();
    d.Field("levelName", &LevelQueueUIEntry::levelName);
    d.Field("levelIcon", &LevelQueueUIEntry::levelIcon);
    d.Field("upButton", &LevelQueueUIEntry::upButton);
    d.Field("downButton", &LevelQueueUIEntry::downButton);
    d.Field("removeButton", &LevelQueueUIEntry::removeButton);
}

void EditLevelQueueMenu::Describe(Description<EditLevelQueueMenu>& d) {
    d.Base<BaseMenu>();
    d.Field("queueItemModel", &EditLevelQueueMenu::queueItemModel);
    d.Field("queueContents", &EditLevelQueueMenu::queueContents);
    d.Field("addLevelButton", &EditLevelQueueMenu::addLevelButton);
    d.Field("levelIcons", &EditLevelQueueMenu::levelIcons);
    d.Field("missingLevelIconSprite", &EditLevelQueueMenu::missingLevelIconSprite);
    d.Field("demoLevelIconSprite", &EditLevelQueueMenu::demoLevelIconSprite);
    d.Operation("AddLevelToQueue", &EditLevelQueueMenu::AddLevelToQueue);
    d.Operation("ApplyChanges", &EditLevelQueueMenu::ApplyChanges);
}

// Loads all players at once and calls finished a single time, after the last answer. The argument
// is true only if none failed: with three players and one failure, the third answer brings
// finished(false). The counters are static and reset here, so one load should end before another
// begins.
void EditLevelQueueMenu::EnsurePlayerDataIsLoaded(std::vector<std::shared_ptr<Player>> players, BoolDelegate finished) {
    playersWithErrors = 0;
    playersLoaded = 0;
    ProgressDialogUI::ShowProgressDialog(Language::Get("loadingPlayers", "Servers"));
    const int count = static_cast<int>(players.size());
    const auto loaded = [count, finished](std::shared_ptr<Player> player, bool succeeded) {
        ++playersLoaded;
        if (!succeeded) {
            ++playersWithErrors;
            Log::Error(" - failed to load player data for {}/{}", player->playerName(), player->playerID());
        }
        // Answers may come in any order, so the count decides which one is last. Failed loads
        // count too; otherwise the progress dialog would stay open.
        if (playersLoaded < count) return;
        ProgressDialogUI::CloseProgressDialog();
        if (finished) finished(playersWithErrors == 0);
    };
    // With no players there is no answer to wait for, so success is reported at once.
    if (players.empty()) {
        ProgressDialogUI::CloseProgressDialog();
        if (finished) finished(true);
        return;
    }
    for (const std::shared_ptr<Player>& player : players)
        PlayerSync::LoadGameStateFromServer(player, {}, [player, loaded](bool succeeded) {
            // Passes the answer to the main thread, so that the counters, the dialog and finished
            // are touched from there alone.
            MainThread::Post([player, loaded, succeeded] { loaded(player, succeeded); });
        });
}

// Rebuilds the rows from LevelQueue. The children of queueContents are kept in a fixed order: the
// template first, then the rows, then the add button. The loop below relies on it and destroys
// what lies between the two ends; with four children, those are indices 1 and 2.
void EditLevelQueueMenu::PopulateList(bool scrollToBottom) {
    const std::vector<Ref<SceneObject>> children = queueContents->Children();
    for (size_t i = 1; i + 1 < children.size(); ++i)
        DestroyNow(children[i]);
    entries.clear();
    if (LevelQueue && !LevelQueue->empty()) {
        // The template is active only while it is being cloned, so that the copies are visible and
        // the template is not.
        queueItemModel->SetActive(true);
        std::vector<std::string>& queue = *LevelQueue;
        for (size_t i = 0; i < queue.size();) {
            const std::shared_ptr<GameLevel> level = GameLevels::Instance().GetLevel(queue[i], true);
            if (!level) {
                // A name that no longer resolves to a level is removed from the queue itself, and
                // i stays put because the next name has moved into its place. This does not set
                // IsDirty, so on its own it causes no save.
                queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            const Ref<LevelQueueUIEntry> entry =
                Clone(queueItemModel, queueContents)->GetComponent<LevelQueueUIEntry>();
            entry->level = level;
            entry->levelName->text = fmt::format("<alpha=#80><b>{}.</b><alpha=#ff> {} : {}", i + 1,
                                                 ShownStreamName(level->StreamName()), level->VisibleName());
            if (entry->levelIcon)
                entry->levelIcon->sprite =
                    level->GetLevelPicture(levelIcons.get(), missingLevelIconSprite, demoLevelIconSprite);
            // The handlers keep this index by value. It stays right because each change to the
            // queue rebuilds the rows with new indices.
            const int index = static_cast<int>(i);
            const auto bind = [this](const Ref<Button>& button, bool usable, std::function<void()> call) {
                if (!button) return;
                button->SetInteractable(usable);
                button->onClick.RemoveAll(this);
                button->onClick.Add(this, std::move(call));
            };
            // The first row cannot move up and the last cannot move down; ReorderLevel checks the
            // same limits again.
            bind(entry->upButton, i > 0, [this, index] { ReorderLevel(index, -1); });
            bind(entry->downButton, i + 1 < queue.size(), [this, index] { ReorderLevel(index, 1); });
            bind(entry->removeButton, true, [this, index] { RemoveLevel(index); });
            entries.push_back(entry);
            ++i;
        }
    }
    queueItemModel->SetActive(false);
    // New rows were added behind the button. Without this move the next rebuild would take a row
    // for the last child and destroy the button.
    addLevelButton->SetAsLastSibling();
    if (!scrollToBottom) return;
    // Runs a frame later, when the menu may be gone, hence the check of self. It climbs from the
    // list to the nearest ScrollView above it, where position 0 is the bottom.
    EventScheduler::Instance()->ScheduleNextFrame([self = Ref<EditLevelQueueMenu>(this)] {
        if (!self) return;
        for (Ref<SceneObject> up = self->queueContents->Parent(); up; up = up->Parent())
            if (const Ref<ScrollView> scroll = up->GetComponent<ScrollView>()) {
                scroll->SetVerticalPosition(0);
                return;
            }
    });
}

// The picker knows nothing of the queue; it only calls the callback set here. The callback is set
// anew on each opening, so it refers to the menu that asked last.
void EditLevelQueueMenu::AddLevelToQueue() {
    MenuManager::Instance()->SwitchMenu(
        MenuManager::LEVEL_PICKER_MENU, [self = Ref<EditLevelQueueMenu>(this)](Ref<SceneObject> menu) {
            menu->GetComponent<LevelPickerMenu>()->OnLevelSelected = [self](std::shared_ptr<GameLevel> level) {
                if (self) self->OnLevelSelected(std::move(level));
            };
        });
}

// The queue may be unset, so it is created on the first addition. A level already in the queue is
// added again, as duplicates are not filtered.
void EditLevelQueueMenu::OnLevelSelected(std::shared_ptr<GameLevel> level) {
    IsDirty = true;
    if (!LevelQueue) LevelQueue.emplace();
    LevelQueue->push_back(level->FullName());
    PopulateList(true);
}

// Removing the last level leaves an empty list, which ApplyChanges treats like no queue at all.
void EditLevelQueueMenu::RemoveLevel(int index) {
    if (!LevelQueue || index < 0 || index >= static_cast<int>(LevelQueue->size())) return;
    IsDirty = true;
    LevelQueue->erase(LevelQueue->begin() + index);
    PopulateList(false);
}

// Swaps a level with its neighbour: index 2 with offset -1 trades places with index 1. A target
// outside the list changes nothing and leaves IsDirty alone.
void EditLevelQueueMenu::ReorderLevel(int index, int offset) {
    if (!LevelQueue) return;
    const int other = index + offset;
    const int size = static_cast<int>(LevelQueue->size());
    if (index < 0 || index >= size || other < 0 || other >= size) return;
    IsDirty = true;
    std::swap((*LevelQueue)[static_cast<size_t>(index)], (*LevelQueue)[static_cast<size_t>(other)]);
    PopulateList(false);
}

// Gives the same queue to each selected player, replacing the one that player had. Without edits
// it only goes back to the previous menu.
void EditLevelQueueMenu::ApplyChanges() {
    if (IsDirty) {
        for (const std::shared_ptr<Player>& player : SelectedPlayers) {
            // A player without progress is skipped with a warning, and the others are still
            // updated.
            if (!player->progress()) {
                Log::Warning("Player progress should be loaded at this point! Player {} / {}", player->playerName(),
                             player->playerID());
                continue;
            }
            PlayerProgress& progress = *player->progress();
            // An empty queue is stored as no setting rather than as an empty list. Neither call
            // triggers a save to the server, because the upload is queued explicitly below.
            if (LevelQueue && !LevelQueue->empty())
                progress.SetSetting(ProgressID::levelQueue, *LevelQueue,
                                    DataChangeImportance::DoesNotTriggerSaveToServer);
            else
                progress.RemoveSetting(ProgressID::levelQueue, DataChangeImportance::DoesNotTriggerSaveToServer);
            player->ChangeWendraPointsCount(1);
            // Saving comes after the setting and the points have changed, so that the files
            // include both. It does not depend on the network: with no connection the edit is
            // still written to disk.
            PlayerHandler::SavePlayerToDisk(*player);
            PlayerDataSaver::Instance().SaveToDisk();
            // The queued call holds the player by shared pointer, so it can still run after
            // OnLeavingMenus has cleared SelectedPlayers.
            if (GameSettings::onlineSettings.useServers() && GameServer::ConnectionAvailable())
                GameServer::Instance().QueueNetworkCall(
                    [player] {
                        GameServer::Instance().SetGameState(
                            player,
                            [](WendraStatusCode result, std::shared_ptr<Player> sent, int localVersion,
                               DateTime localTime, int64_t localPoints, int serverVersion, DateTime serverTime,
                               int64_t serverPoints) {
                                PlayerDataSent(result, sent, localVersion, localTime, localPoints, serverVersion,
                                               serverTime, serverPoints);
                            },
                            false);
                    },
                    10);
        }
        Log::Info("Updated level queue for {} players.", SelectedPlayers.size());
    }
    BackToPreviousMenu();
}

// Runs after the menu has moved on, so a failure is only logged, with local and server versions,
// times and points side by side for comparison. The queue was already saved to disk before the
// call was made.
void EditLevelQueueMenu::PlayerDataSent(WendraStatusCode result, const std::shared_ptr<Player>& player,
                                        int localVersion, const DateTime& localTimeStamp, int64_t localPoints,
                                        int serverVersion, const DateTime& serverTimeStamp, int64_t serverPoints) {
    if (result == WendraStatusCode::OK) return;
    Log::Warning(" - Failed attempt to send data for {}/{}:\nlocal ver:{}, local ts:{}, local points:{}, server ver: "
                 "{}, server ts: {}, server points:{}",
                 player->playerName(), player->playerID(), localVersion, localTimeStamp.ToString(), localPoints,
                 serverVersion, serverTimeStamp.ToString(), serverPoints);
    Log::Error("Failed to send player data after level queue edit! Result: {}", EnumName(result));
}

// Drops the players and the queue, so that neither carries over to the next use of the menu.
// Whoever opens it must set them again.
void EditLevelQueueMenu::OnLeavingMenus() {
    BaseMenu::OnLeavingMenus();
    ScreenShotTaker::FreeScreenShot();
    SelectedPlayers.clear();
    LevelQueue.reset();
}

void LevelPickerMenu::Describe(Description<LevelPickerMenu>& d) {
    d.Base<BaseMenu>();
    d.Field("streamButtonModel", &LevelPickerMenu::streamButtonModel);
    d.Field("streamButtonsHolder", &LevelPickerMenu::streamButtonsHolder);
    d.Field("levelButtonModel", &LevelPickerMenu::levelButtonModel);
    d.Field("levelButtonsHolder", &LevelPickerMenu::levelButtonsHolder);
    d.Field("levelSelectionGroup", &LevelPickerMenu::levelSelectionGroup);
    d.Field("applyButton", &LevelPickerMenu::applyButton);
    d.Field("levelFilterDropdown", &LevelPickerMenu::levelFilterDropdown);
    d.Field("levelIcons", &LevelPickerMenu::levelIcons);
    d.Field("missingLevelIconSprite", &LevelPickerMenu::missingLevelIconSprite);
    d.Field("demoLevelIconSprite", &LevelPickerMenu::demoLevelIconSprite);
    d.Field("assessmentColor", &LevelPickerMenu::assessmentColor);
    d.Operation("LevelSelectionConfirmed", &LevelPickerMenu::LevelSelectionConfirmed);
}

// Creates the stream buttons in the order of streams, so that an index means the same in both. The
// default colours must be read before ShowStreamLevels, which paints with them.
void LevelPickerMenu::OnStart() {
    streams = GameLevels::Instance().GetStreamsReference();
    for (size_t i = 0; i < streams.size(); ++i)
        CreateStreamButton(static_cast<int>(i), *streams[i]);
    streamButtonModel->SetActive(false);
    defaultStreamButtonColor = ColorOf(streamButtonModel);
    defaultLevelButtonColor = ColorOf(levelButtonModel);
    applyButton->SetInteractable(false);
    ShowStreamLevels(0, false);
    if (levelFilterDropdown) {
        levelFilterDropdown->ClearOptions();
        // The order of the options counts, because LevelFilterChanged casts the chosen index to
        // LevelFilter.
        levelFilterDropdown->options = {{Language::Get("levelPicker_filterAllLevels")},
                                        {Language::Get("levelPicker_filterAssessmentLevels")}};
        levelFilterDropdown->RefreshShownValue();
        levelFilterDropdown->onValueChanged.Add(this, [this](int filter) { LevelFilterChanged(filter); });
    }
}

void LevelPickerMenu::CreateStreamButton(int index, const GameLevelStream& stream) {
    const Ref<SceneObject> copy = Clone(streamButtonModel, streamButtonsHolder);
    copy->SetActive(true);
    if (const Ref<Label> label = copy->GetComponentInChildren<Label>()) label->text = ShownStreamName(stream);
    if (const Ref<Button> button = copy->GetComponent<Button>())
        button->onClick.Add(this, [this, index] { ShowStreamLevels(index, false); });
}

// Each showing starts without a selection, so a level picked earlier cannot be confirmed by
// accident.
void LevelPickerMenu::OnShowMenu() {
    AllTogglesOff();
}

// Switching a toggle off can run LevelSelected, so selectedLevel and the apply button are reset
// after the toggles.
void LevelPickerMenu::AllTogglesOff() {
    for (const Ref<SceneObject>& button : CopiesIn(levelButtonsHolder))
        if (const Ref<Toggle> toggle = button->GetComponent<Toggle>()) toggle->SetIsOn(false);
    if (levelSelectionGroup) levelSelectionGroup->SetAllTogglesOff();
    selectedLevel = nullptr;
    if (applyButton) applyButton->SetInteractable(false);
}

// Removes levels from the stream it is given, so it must get a copy, as ShowStreamLevels passes,
// and not an entry of streams. A level without settings is dropped before its analysis settings
// are read.
void LevelPickerMenu::ApplyLevelFilter(GameLevelStream& stream) const {
    if (levelFilter != LevelFilter::AssessmentsOnly) return;
    LevelList& levels = stream.streamLevels;
    // Going backwards, an erase shifts only levels that were already checked. The decrement inside
    // the condition lets the unsigned index stop after 0 without wrapping.
    for (size_t i = levels.size(); i-- > 0;)
        if (!levels[i]->settings || levels[i]->analysisSettings().levelIntention != LevelIntention::ASSESSMENT_LEVEL)
            levels.erase(levels.begin() + static_cast<std::ptrdiff_t>(i));
}

// Fills the level buttons for one stream. The current stream is not rebuilt unless forceRefresh is
// set, which a changed filter needs, since the index is then the same.
void LevelPickerMenu::ShowStreamLevels(int streamIndex, bool forceRefresh) {
    if (streamIndex == selectedStreamIndex && !forceRefresh) return;
    if (streamIndex < 0 || streamIndex >= static_cast<int>(streams.size())) return;
    AllTogglesOff();
    const std::shared_ptr<GameLevelStream> stream =
        GameLevels::Instance().CopyStream(*streams[static_cast<size_t>(streamIndex)], true);
    ApplyLevelFilter(*stream);
    const LevelList& levels = stream->streamLevels;
    // Buttons are reused and never destroyed; the extra one is the template. After a stream of 12
    // levels, one of 5 finds 13 children, fills five copies and hides the other seven.
    while (levelButtonsHolder->Children().size() < levels.size() + 1)
        Clone(levelButtonModel, levelButtonsHolder);
    const std::vector<Ref<SceneObject>> buttons = CopiesIn(levelButtonsHolder);
    for (size_t k = 0; k < buttons.size(); ++k) {
        const Ref<SceneObject>& button = buttons[k];
        button->SetActive(k < levels.size());
        if (k >= levels.size()) continue;
        const std::shared_ptr<GameLevel>& level = levels[k];
        // A level without settings counts as an ordinary one, so it can be selected and gets the
        // default colour.
        const LevelIntention intention =
            level->settings ? level->analysisSettings().levelIntention : LevelIntention::LEVEL;
        if (const Ref<SceneObject> text = button->FindChild("Text"))
            if (const Ref<Label> label = text->GetComponent<Label>()) label->text = level->VisibleName();
        if (const Ref<SceneObject> support = button->FindChild("SupportLevel"))
            support->SetActive(level->IsSupportLevel());
        if (const Ref<SceneObject> icon = button->FindChild("LevelIcon"))
            if (const Ref<Image> image = icon->GetComponent<Image>())
                image->sprite = level->GetLevelPicture(levelIcons.get(), missingLevelIconSprite, demoLevelIconSprite);
        const Ref<Toggle> toggle = button->GetComponent<Toggle>();
        // The button may have served another level, whose handler is still attached. It is
        // switched off silently first, and then the old handler is replaced, so that neither runs
        // during the change.
        toggle->SetIsOnWithoutNotify(false);
        // Demo levels are listed but cannot be chosen.
        toggle->SetInteractable(intention != LevelIntention::DEMO);
        toggle->onValueChanged.RemoveAll(this);
        toggle->onValueChanged.Add(this, [this, level](bool on) { LevelSelected(on, level); });
        if (levelSelectionGroup) toggle->SetGroup(levelSelectionGroup);
        Paint(button, intention == LevelIntention::ASSESSMENT_LEVEL ? assessmentColor : defaultLevelButtonColor);
        if (const Ref<TouchTooltipTrigger> tooltip = button->GetComponent<TouchTooltipTrigger>())
            tooltip->tooltipText = level->description;
    }
    levelButtonModel->SetActive(false);
    // The old button is repainted before the new one, so a refresh of the same stream still ends
    // with its button white.
    if (selectedStreamButton) Paint(selectedStreamButton->sceneObject, defaultStreamButtonColor);
    const std::vector<Ref<SceneObject>> streamButtons = CopiesIn(streamButtonsHolder);
    if (static_cast<size_t>(streamIndex) < streamButtons.size()) {
        selectedStreamButton = streamButtons[static_cast<size_t>(streamIndex)]->GetComponent<Button>();
        Paint(streamButtons[static_cast<size_t>(streamIndex)], Color::WHITE);
    }
    // Stored last, for the early return above and for LevelFilterChanged, which uses it to refresh
    // the stream on display.
    selectedStreamIndex = streamIndex;
}

void LevelPickerMenu::LevelFilterChanged(int filter) {
    const LevelFilter previous = levelFilter;
    levelFilter = static_cast<LevelFilter>(filter);
    if (levelFilter != previous) ShowStreamLevels(selectedStreamIndex, true);
}

// Called for both directions of a toggle; switching off clears the selection and disables the
// apply button.
void LevelPickerMenu::LevelSelected(bool on, std::shared_ptr<GameLevel> level) {
    selectedLevel = on ? std::move(level) : nullptr;
    applyButton->SetInteractable(on && selectedLevel);
}

// The callback runs before the menu closes, so the queue already holds the level when its menu
// returns. With nothing selected this simply goes back.
void LevelPickerMenu::LevelSelectionConfirmed() {
    if (selectedLevel && OnLevelSelected) OnLevelSelected(selectedLevel);
    BackToPreviousMenu();
}

// Leaves out the hidden spare buttons that ShowStreamLevels keeps for longer streams.
std::vector<Ref<SceneObject>> LevelPickerMenu::LevelButtons() const {
    std::vector<Ref<SceneObject>> shown;
    for (const Ref<SceneObject>& button : CopiesIn(levelButtonsHolder))
        if (button->ActiveSelf()) shown.push_back(button);
    return shown;
}

std::vector<Ref<SceneObject>> LevelPickerMenu::StreamButtons() const {
    return CopiesIn(streamButtonsHolder);
}

}

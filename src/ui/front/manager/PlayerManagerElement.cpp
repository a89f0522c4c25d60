/*
 * Fills and runs the compact card for one player or one group in the manager's list. An Init
 * overload reads the player or group, keeps the values and formatted dates in the card's fields
 * and pushes them into the widgets, so UpdateDynamicField can switch the extra field without
 * asking the player again. Clicks and toggle changes go back to the manager, whose mode decides
 * whether a click expands or selects. The expanded card derives from this class and copies from a
 * card of this kind, so Init must have run on that card first. A small separate label component
 * shows the current player's name.
 */
#include "ui/front/manager/PlayerManagerElement.h"

#include "accounts/ArchivedPlayers.h"
#include "core/run/Game.h"
#include "core/text/Language.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "player/Player.h"
#include "player/PlayerGroup.h"
#include "player/PlayerHandler.h"
#include "player/records/ProgressOverview.h"
#include "player/stats/PlayerStatsProvider.h"
#include "player/stats/StatFormats.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "ui/front/manager/PlayerManager.h"
#include "ui/front/settings/PlayerSettingsMenu.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/ParentalGate.h"

namespace WendraGame {

WENDRA_COMPONENT(PlayerManagerElement);
WENDRA_COMPONENT(PlayerName);

void PlayerManagerElement::Describe(Description<PlayerManagerElement>& d) {
    d.Base<Component>();
    d.Field("icon", &PlayerManagerElement::icon);
    d.Field("sharedIcon", &PlayerManagerElement::sharedIcon);
    d.Field("nameText", &PlayerManagerElement::nameText);
    d.Field("idText", &PlayerManagerElement::idText);
    d.Field("levelPlayTime", &PlayerManagerElement::levelPlayTime);
    d.Field("lastPlayedTime", &PlayerManagerElement::lastPlayedTime);
    d.Field("contentLanguageText", &PlayerManagerElement::contentLanguageText);
    d.Field("progressText", &PlayerManagerElement::progressText);
    d.Field("selectionToggle", &PlayerManagerElement::selectionToggle);
    d.Field("progressBar", &PlayerManagerElement::progressBar);
    d.Field("statsButton", &PlayerManagerElement::statsButton);
    d.Field("playerSettingsButton", &PlayerManagerElement::playerSettingsButton);
    d.Field("dynamicFieldArea", &PlayerManagerElement::dynamicFieldArea);
    d.Field("dynamicFieldName", &PlayerManagerElement::dynamicFieldName);
    d.Field("dynamicFieldValue", &PlayerManagerElement::dynamicFieldValue);
    d.Field("normalBGColor", &PlayerManagerElement::normalBGColor);
    d.Field("mediumAlertBGColor", &PlayerManagerElement::mediumAlertBGColor);
    d.Field("highAlertBGColor", &PlayerManagerElement::highAlertBGColor);
    d.Field("alertIcon", &PlayerManagerElement::alertIcon);
    d.Field("alertIcons", &PlayerManagerElement::alertIcons);
    d.Field("background", &PlayerManagerElement::background);
    d.Operation("CardClicked", &PlayerManagerElement::CardClicked);
    d.Operation("SelectionToggled", &PlayerManagerElement::SelectionToggled);
    d.Operation("OpenPlayerSettingsMenu", &PlayerManagerElement::OpenPlayerSettingsMenu);
}

// A new card starts unselected and without its extra field. The toggle is reset silently, so no
// selection handler runs because of it.
void PlayerManagerElement::OnCreate() {
    if (selectionToggle) selectionToggle->SetIsOnWithoutNotify(false);
    if (dynamicFieldArea) dynamicFieldArea->SetActive(false);
}

void PlayerManagerElement::Init(std::shared_ptr<Player> player, Ref<PlayerManager> screen) {
    playerRef = player;
    elementType = ElementType::PlayerCard;
    playerID = player->playerID();
    SetShared(player->isShared());
    manager = screen;
    createdTimeValue = player->createdTimeStamp();
    const std::shared_ptr<ProgressOverview> overview = player->progressOverview();
    lastPlayedTimeValue = overview ? overview->lastPlayedTimeStamp() : DateTime{};
    totalCorrectPercentage = overview ? overview->totalCorrectPercentage() : 0;

    // The provider is optional. Without one, every alert and progress value is reset, so a card
    // initialised again keeps nothing from its earlier player.
    if (const auto& stats = GameSettings::PlayerStatsProvider()) {
        SetAlertLevel(stats->GetPlayerAlertLevel(*player, alertLevelDetailed));
        AlertCount = stats->GetPlayerAlertsCount(*player);
        SetProgressBarVisible(stats->SupportsPlayerMainProgress());
        // This reads back the flag that the line above has just written to the slider's object, so
        // the two must stay in this order.
        if (ProgressBarVisible()) {
            SetProgressValue(stats->GetPlayerMainProgress(*player));
            progressTextStr = stats->GetPlayerMainProgressText(*player);
        }
    } else {
        SetAlertLevel(PlayerAlertLevel::NoAlert);
        alertLevelDetailed = 0;
        AlertCount = 0;
        SetProgressValue(0);
        SetProgressBarVisible(false);
        progressTextStr.reset();
    }
    // The text needs both a visible bar and a non-empty string. With the bar off, progressTextStr
    // is not refreshed above, so the string alone cannot decide.
    if (progressText) {
        progressText->text = progressTextStr.value_or("");
        progressText->sceneObject->SetActive(ProgressBarVisible() && !progressText->text.empty());
    }
    ShowContentLanguage(*player);
    SetID(playerID);
    SetPlayerName(player->playerName());

    // Both dates are formatted once here. The extra field and the expanded card reuse the strings.
    createdTimeStr = StatFormats::GetDateString(createdTimeValue);
    lastPlayedTimeStr = StatFormats::GetDateString(lastPlayedTimeValue);
    playTimeValue = overview ? overview->totalPlayTime() : 0;
    levelTimeValue = overview ? overview->totalLevelTime() : 0;
    // The card shows the time in levels, not the total play time; playTimeValue is only kept here
    // for the expanded card to show.
    levelPlayTime->text = StatFormats::GetPlayTimeString(levelTimeValue);
    lastPlayedTime->text = lastPlayedTimeStr;

    // AddUnique keeps a second Init from registering SelectionToggled twice. The click handlers
    // are lambdas, so ReplaceClickHandlers clears the old ones instead.
    if (screen) {
        if (selectionToggle) selectionToggle->onValueChanged.AddUnique(this, &PlayerManagerElement::SelectionToggled);
        ReplaceClickHandlers(true);
    }
    ShowPicture(player, screen);
    if (playerSettingsButton) playerSettingsButton->SetActive(PlayerSettingsMenu::HaveSettingsForPlayer(*player));
}

void PlayerManagerElement::ShowContentLanguage(Player& player) {
    if (!contentLanguageText) return;
    const std::string language = player.progressOverview()->GetString(ProgressOverview::KEY_IMMIGRANT_CONTENT_LANGUAGE);
    contentLanguageText->text = language;
    // An empty language hides the label rather than leaving a blank one on the card.
    contentLanguageText->sceneObject->SetActive(!language.empty());
}

void PlayerManagerElement::ShowPicture(const std::shared_ptr<Player>& player, Ref<PlayerManager> screen) {
    const std::shared_ptr<Texture> picture = screen ? screen->GetCachedThumbnail(*player) : player->LoadThumbnail();
    // A missing picture clears the sprite and disables the image, so a reused card cannot go on
    // showing the previous player's picture.
    icon->sprite = picture ? Sprite::Create(picture) : nullptr;
    icon->SetEnabled(picture != nullptr);
}

// Clear drops every handler on the button, including any added elsewhere, before the single new
// one goes in. CardClicked is virtual, so on an expanded card the same lambda reaches that class's
// override. The stats button passes true, which expands the card even in Selection mode.
void PlayerManagerElement::ReplaceClickHandlers(bool withStatsButton) {
    if (const Ref<Button> button = GetComponent<Button>()) {
        button->onClick.Clear();
        button->onClick.Add(this, [this] { CardClicked(false); });
    }
    if (withStatsButton && statsButton) {
        statsButton->onClick.Clear();
        statsButton->onClick.Add(this, [this] { CardClicked(true); });
    }
}

void PlayerManagerElement::Init(std::shared_ptr<PlayerGroup> group, Ref<PlayerManager> screen,
                                const std::shared_ptr<PlayerGroup>& archiveGroup) {
    manager = screen;
    elementType = ElementType::GroupCard;
    groupRef = group;
    SetShared(group->isShared);
    SetID(group->groupID);
    SetAlertLevel(PlayerAlertLevel::NoAlert);
    alertLevelDetailed = 0;
    AlertCount = 0;
    SetPlayerName(group->groupName);

    // Archived members are counted apart from the rest. With 5 members of whom 2 are also in the
    // archive group, the field shows a bold 3 followed by a smaller, fainter note about 2
    // archived; with none archived it shows just a bold 5.
    int archived = 0;
    if (archiveGroup && archiveGroup->count() > 0)
        for (const std::shared_ptr<Player>& player : group->iterablePlayers())
            if (archiveGroup->ContainsPlayerID(player->playerID())) ++archived;
    if (dynamicFieldValue) {
        dynamicFieldValue->text =
            archived == 0
                ? fmt::format("<b>{}</b>", group->count())
                : fmt::format("<b>{}</b> <alpha=#66><size=75%>({})", group->count() - archived,
                              Format::Composite(Language::Get("playerGroups_archivedPlayersInGroup"), archived));
    }
    if (selectionToggle) selectionToggle->onValueChanged.AddUnique(this, &PlayerManagerElement::SelectionToggled);
    ReplaceClickHandlers(false);
    // CardClicked expands player cards only, so this button would have nothing to open on a group
    // card.
    if (statsButton) statsButton->sceneObject->SetActive(false);
}

void PlayerManagerElement::SetID(int64_t number) {
    // The number is shown only in debug builds or with cheats on. Otherwise the label is hidden
    // and its old text is left alone.
    const bool shown = Tolvani::CheatsEnabled() || Game::IsDebugBuild;
    idText->sceneObject->SetActive(shown);
    if (shown) idText->text = std::to_string(number);
}

void PlayerManagerElement::UpdateDynamicField(SortField field, const std::string& caption) {
    // A template without the area skips the extra field altogether. One that has it must also have
    // the name and value labels, which are used unchecked below.
    if (!dynamicFieldArea) return;
    switch (field) {
    case SortField::CreationDate:
        dynamicFieldName->text = caption;
        dynamicFieldValue->text = createdTimeStr;
        dynamicFieldArea->SetActive(true);
        break;
    case SortField::TotalCorrectPercentage:
        dynamicFieldName->text = caption;
        dynamicFieldValue->text = StatFormats::WholePercent(totalCorrectPercentage);
        dynamicFieldArea->SetActive(true);
        break;
    // These sorts hide the area on purpose and quietly. A SortField value that is not listed also
    // hides it, but logs an error, so a new sort needs its own case.
    case SortField::None:
    case SortField::PlayerName:
    case SortField::PlayTime:
    case SortField::LastPlayedDate:
    case SortField::AlertLevel: dynamicFieldArea->SetActive(false); break;
    default: Log::Error("Unhandled field type: {}", static_cast<int>(field)); dynamicFieldArea->SetActive(false);
    }
}

// Starts from the normal look, so any level other than medium or high also undoes an earlier
// alert. The background colour is overwritten each time, and any tint put on it must be applied
// after this call.
void PlayerManagerElement::SetAlertLevel(PlayerAlertLevel level) {
    alertLevel = level;
    Color backColor = normalBGColor;
    Color iconColor = Color::WHITE;
    bool iconShown = false;
    if (level == PlayerAlertLevel::MediumAlert) {
        backColor = mediumAlertBGColor;
        iconColor = alertIcons.mediumAlert.color;
        iconShown = true;
    } else if (level == PlayerAlertLevel::HighAlert) {
        backColor = highAlertBGColor;
        iconColor = alertIcons.highAlert.color;
        iconShown = true;
    }
    if (background) background->color = backColor;
    if (alertIcon) {
        alertIcon->color = iconColor;
        alertIcon->sceneObject->SetActive(iconShown);
    }
}

void PlayerManagerElement::SetPlayerName(std::string name) {
    playerName = std::move(name);
    nameText->text = playerName;
}

void PlayerManagerElement::SetShared(bool shared) {
    isShared = shared;
    if (sharedIcon) sharedIcon->SetActive(shared);
}

// The slider itself stores the progress, and its scene object the visibility; there are no fields
// beside them. Unlike the toggle, progressBar is not optional in a template.
float PlayerManagerElement::ProgressValue() const {
    return progressBar->Value();
}

void PlayerManagerElement::SetProgressValue(float value) {
    progressBar->SetValueWithoutNotify(value);
}

bool PlayerManagerElement::ProgressBarVisible() const {
    return progressBar->sceneObject->ActiveSelf();
}

void PlayerManagerElement::SetProgressBarVisible(bool visible) {
    progressBar->sceneObject->SetActive(visible);
}

// A template without a toggle counts as never selected.
bool PlayerManagerElement::IsSelected() const {
    return selectionToggle && selectionToggle->IsOn();
}

void PlayerManagerElement::SetSelected(bool selected) {
    if (selectionToggle) selectionToggle->SetIsOn(selected);
}

void PlayerManagerElement::CardClicked(bool forceExpand) {
    if (!manager) return;
    const bool playerCard = elementType == ElementType::PlayerCard;
    // A group card skips this branch even when forced. In Normal mode a click on it does nothing,
    // while in Selection mode it flips the toggle, which then reports through SelectionToggled.
    if (playerCard && (forceExpand || manager->CurrentMode() == PlayerManagerMode::Normal))
        manager->ExpandCard(GetComponent<PlayerManagerElement>());
    else if (manager->CurrentMode() == PlayerManagerMode::Selection && selectionToggle)
        selectionToggle->SetIsOn(!selectionToggle->IsOn());
}

void PlayerManagerElement::SelectionToggled(bool selected) {
    if (!manager) return;
    if (selected) return manager->SetCurrentMode(PlayerManagerMode::Selection);
    // The manager leaves Selection mode only with the last deselection. With two cards selected,
    // turning one off leaves a count of 1 and the mode stays; turning off the other gives 0 and
    // returns to Normal.
    if (manager->CountSelectedPlayers() == 0) manager->SetCurrentMode(PlayerManagerMode::Normal);
    manager->UpdateRenameButtons();
}

void PlayerManagerElement::OpenPlayerSettingsMenu() {
    if (!playerRef) return Log::Error("No player ref??");
    // Captures copies of the player and the manager reference, not the card, because the gate
    // calls back later, when the card may already be gone.
    const auto open = [player = playerRef, screen = manager] {
        MenuManager::Instance()->SwitchMenu(MenuManager::PLAYER_SETTINGS_MENU, [player, screen](Ref<SceneObject> menu) {
            const Ref<PlayerSettingsMenu> settings = menu->GetComponent<PlayerSettingsMenu>();
            settings->CurrentPlayer = player;
            settings->ManagerRef = screen;
        });
    };
    // A card with a manager is already past the parental gate, so the menu opens directly. A card
    // shown elsewhere has to ask first.
    if (manager) return open();
    ParentalGate::ShowParentalGate([open](bool passed) {
        if (passed) open();
    });
}

void PlayerName::Describe(Description<PlayerName>& d) {
    d.Base<Component>();
    d.Field("textComponent", &PlayerName::textComponent);
    d.Operation("SetName", &PlayerName::SetName);
}

// With a current player, this replaces a name given to SetName before the start.
void PlayerName::OnStart() {
    if (!textComponent) textComponent = GetComponent<Label>();
    if (const std::shared_ptr<Player> player = PlayerHandler::CurrentPlayer()) SetName(player->playerName());
}

void PlayerName::SetName(const std::string& text) {
    // SetName can be called before OnStart, so it looks up the label for itself.
    if (!textComponent) textComponent = GetComponent<Label>();
    if (textComponent) textComponent->text = text;
}

}

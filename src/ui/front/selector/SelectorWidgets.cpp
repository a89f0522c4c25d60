/*
 * Connects the small controls around the player selector to the selector, the parental gate and
 * the signed-in user. The search field cleans what is typed and lets the selector filter by it,
 * and the two buttons start a new player or a test player. The name panel is filled once on start
 * and again when UpdateUserNamePanel is called. The connection warning instead reads the
 * selector's SelectorSync each frame and also clears its error text.
 */
#include "ui/front/selector/SelectorWidgets.h"

#include "accounts/UserHandler.h"
#include "core/run/Game.h"
#include "core/text/Language.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "net/protocol/StatusText.h"
#include "player/Player.h"
#include "player/PlayerGroup.h"
#include "shell/settings/GameSettings.h"
#include "ui/front/selector/PlayerSelector.h"
#include "ui/menus/ParentalGate.h"

namespace WendraGame {
namespace {

// Compared with the group's size before the new player is added: with 6 players the form still
// opens directly, with 7 the gate comes first.
constexpr int MAX_PLAYERS_WITHOUT_GATE = 6;

}

WENDRA_COMPONENT(PlayerSearchField);
WENDRA_COMPONENT(NewPlayerButton);
WENDRA_COMPONENT(TestPlayerButton);
WENDRA_COMPONENT(LoggedUserName);
WENDRA_COMPONENT(ConnectionWarnings);

void PlayerSearchField::Describe(Description<PlayerSearchField>& d) {
    d.Field("inputField", &PlayerSearchField::inputField);
    d.Field("playerSelector", &PlayerSearchField::playerSelector);
    d.Field("exclamation", &PlayerSearchField::exclamation);
    d.Field("normalColor", &PlayerSearchField::normalColor);
    d.Field("errorColor", &PlayerSearchField::errorColor);
    d.Field("shake", &PlayerSearchField::shake);
    d.Operation("TextUpdated", &PlayerSearchField::TextUpdated);
    d.Operation("EndEdit", &PlayerSearchField::EndEdit);
}

void PlayerSearchField::OnStart() {
    if (!Game::IsMobile) inputField->Activate();
}

// previousRawText holds the cleaned text, so a notification that brings the same text again ends
// at the first line. The cleaned text is written back without notifying, which keeps this handler
// from setting itself off.
void PlayerSearchField::TextUpdated() {
    if (inputField->GetText() == previousRawText) return;
    previousRawText = Player::CleanPlayerName(inputField->GetText());
    inputField->SetTextWithoutNotify(previousRawText);
    // UpdateSearchTerm gives the number of matching players; zero brings up the exclamation and
    // the error colour.
    const bool noMatch = playerSelector->UpdateSearchTerm(previousRawText, true) == 0;
    exclamation->SetActive(noMatch);
    inputField->targetGraphic->color = noMatch ? errorColor : normalColor;
}

// Shakes only while the exclamation is up, so a search that found somebody ends quietly.
void PlayerSearchField::EndEdit() {
    if (shake && exclamation->ActiveSelf()) shake->SetEnabled(true);
}

void NewPlayerButton::Describe(Description<NewPlayerButton>& d) {
    d.Operation("OnClick", &NewPlayerButton::OnClick);
}

void NewPlayerButton::OpenNewPlayerCreation() {
    if (UserHandler::Instance().CurrentUser()->CurrentGroup()->count() <= MAX_PLAYERS_WITHOUT_GATE)
        return StartNewPlayerCreation();
    // A failed gate does nothing, and the selector stays as it is.
    ParentalGate::ShowParentalGate([](bool passed) {
        if (passed) StartNewPlayerCreation();
    });
}

void NewPlayerButton::StartNewPlayerCreation() {
    Game::Instance()->ActivateModule(GameSettings::playerCreation.playerCreationScene);
}

void TestPlayerButton::Describe(Description<TestPlayerButton>& d) {
    d.Field("playerSelector", &TestPlayerButton::playerSelector);
    d.Operation("OnClick", &TestPlayerButton::OnClick);
}

void TestPlayerButton::OnClick() {
    playerSelector->StartTestPlayer();
}

void LoggedUserName::Describe(Description<LoggedUserName>& d) {
    d.Field("onlinePanel", &LoggedUserName::onlinePanel);
    d.Field("localPanel", &LoggedUserName::localPanel);
    d.Field("userName", &LoggedUserName::userName);
    d.Field("warnings", &LoggedUserName::warnings);
}

// Without servers the panels keep the state they were set up with.
void LoggedUserName::OnStart() {
    if (GameSettings::onlineSettings.useServers()) UpdateUserNamePanel();
}

void LoggedUserName::UpdateUserNamePanel() {
    const User& user = *UserHandler::Instance().CurrentUser();
    if (userName) userName->text = user.isLocal() ? "" : user.UserName();
    if (localPanel) localPanel->SetActive(user.isLocal());
    if (onlinePanel) onlinePanel->SetActive(!user.isLocal());
    if (warnings) warnings->SetActive(!user.isLocal());
}

void ConnectionWarnings::Describe(Description<ConnectionWarnings>& d) {
    d.Field("internetWarning", &ConnectionWarnings::internetWarning);
    d.Field("textComponent", &ConnectionWarnings::textComponent);
}

void ConnectionWarnings::OnStart() {
    // May find no selector, in which case OnUpdate leaves the warning untouched.
    playerSelector = GameModule::FindModule<PlayerSelector>();
    errorText = Language::Get("noServerConn", "Servers");
}

void ConnectionWarnings::OnUpdate() {
    if (!playerSelector || !GameSettings::onlineSettings.useServers()) return;
    SelectorSync& sync = *playerSelector->sync;
    const bool failing = sync.UnableToLoadPlayerProfilesFromServer || sync.UnableToSendPlayerDataToServer() ||
                         sync.UnableToSendLogDataToServer();
    internetWarning->SetActive(failing);
    // Clearing here keeps the reason for a past failure from turning up beside the next one.
    if (!failing) return sync.serverErrorText.clear();
    // With an errorText of "A" and a server text of "B" this gives "A (B)"; without a server text,
    // just "A".
    const std::string what =
        sync.serverErrorText.empty() ? errorText : fmt::format("{} ({})", errorText, sync.serverErrorText);
    textComponent->text = fmt::format("{}\n{}", what, PlaysOfflineText(true));
}

}

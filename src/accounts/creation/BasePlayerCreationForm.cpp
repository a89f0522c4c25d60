/*
 * Carries the steps that the creation forms share, from setting up the fields to passing the
 * player on. The player being made lives in playerData; CreatePlayer publishes it as newPlayer,
 * and a form that opens while newPlayer is filled takes up that player and its answers again. If
 * AdjustImmigrantContentLanguage is set, the same form ends in the level selector instead of the
 * avatar scene.
 */
#include "accounts/creation/BasePlayerCreationForm.h"

#include "accounts/creation/PlayerAvatarCustomization.h"
#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Description.h"
#include "engine/text/CanvasLabel.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "shell/WhereNext.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

namespace playercreation {

namespace {

constexpr int NAME_LIMIT_IN_RESEARCH = 32;
constexpr Color NAME_COLOR{0, 0, 0, 1};
constexpr Color REFUSED_NAME_COLOR{1, 0, 0, 1};

}

void BasePlayerCreationForm::Describe(Description<BasePlayerCreationForm>& d) {
    d.Base<GameModule>();
    d.Field("playerNameField", &BasePlayerCreationForm::playerNameField);
    d.Field("researchCodeGroup", &BasePlayerCreationForm::researchCodeGroup);
    d.Field("researchCodeField", &BasePlayerCreationForm::researchCodeField);
    d.Field("createButton", &BasePlayerCreationForm::createButton);
    d.Field("boyToggle", &BasePlayerCreationForm::boyToggle);
    d.Field("girlToggle", &BasePlayerCreationForm::girlToggle);
    d.Field("excludeFromAnalysisToggle", &BasePlayerCreationForm::excludeFromAnalysisToggle);
    d.Operation("CreatePlayerButtonClicked", &BasePlayerCreationForm::CreatePlayerButtonClicked);
    d.Operation("CleanAndValidate", &BasePlayerCreationForm::CleanAndValidate);
    d.Operation("UpdateCreateButton", &BasePlayerCreationForm::UpdateCreateButton);
}

void BasePlayerCreationForm::OnCreate() {
    const bool asksCode = GameSettings::playerCreation.askPlayerResearchCode;
    researchCodeGroup->SetActive(asksCode);
    if (asksCode) playerNameField->characterLimit = NAME_LIMIT_IN_RESEARCH;
    playerName = playerNameField->label;

    // Coming back from the avatar scene, the form goes on with the same object, so no second
    // temporary player is made or cached.
    playerData = newPlayer;
    if (playerData) return;
    playerData = std::make_shared<Player>(PlayerHandler::GetUniqueTempPlayerID());
    playerData->readOnly = true;
    PlayerHandler::CachePlayer(playerData);
}

void BasePlayerCreationForm::OnStart() {
    if (newPlayer) return InitializeForm(*newPlayer);
    // Groups chosen for an earlier player must not pass to this one. A player taken up again
    // returned above and keeps the chosen groups.
    NewPlayer::selectedGroups.clear();
    NewPlayerAssignGroupsButton::ShouldSelectCurrentGroup = true;
    if (!Platform::IsMobile()) playerNameField->Activate();
}

void BasePlayerCreationForm::InitializeForm(const Player& player) {
    playerNameField->SetText(player.playerName());
    Log::Info("Gender was {}", EnumName(player.gender()));
    (player.gender() == Gender::boy ? boyToggle : girlToggle)->SetIsOn(true);
    excludeFromAnalysisToggle->SetIsOn(player.excludedFromAnalysis());
}

// The order matters: nameOK has to be set before UpdateCreateButton, whose overrides read it. The
// cleaned text goes back without a notification because a change of the name calls this method,
// which would then run again. An empty name keeps the normal colour, so an untouched field does
// not look refused.
void BasePlayerCreationForm::CleanAndValidate() {
    const std::string cleaned = Player::CleanPlayerName(playerNameField->GetText());
    nameOK = Player::IsPlayerNameOK(cleaned);
    playerName->color = nameOK || cleaned.empty() ? NAME_COLOR : REFUSED_NAME_COLOR;
    playerNameField->SetTextWithoutNotify(cleaned);
    UpdateCreateButton();
}

void BasePlayerCreationForm::CreatePlayer() {
    sceneObject->SetActive(false);
    // Has to run while the adjust flag is still set, since an override may use it to choose whose
    // data to write.
    UpdatePlayerData();
    if (AdjustImmigrantContentLanguage) {
        if (WhereNext::prepareChosenPlayer) WhereNext::prepareChosenPlayer(PlayerHandler::CurrentPlayer());
        WhereNext::Go(WhereNext::Place::levelSelector);
        // The flag is shared and outlives this form; left set, the next form would again take the
        // adjusting path instead of making a player.
        AdjustImmigrantContentLanguage = false;
        newPlayer = nullptr;
        return;
    }
    newPlayer = playerData;
    // Leaving the avatar scene without registering then leads back here, where newPlayer refills
    // the form.
    PlayerAvatarCustomization::SetPreviousModule(SceneName::NewPlayerForm);
    Game::Instance()->ActivateModule(SceneName::PlayerAvatarCustomization);
}

bool BasePlayerCreationForm::ExitModule() {
    // With newPlayer dropped, the next form starts with a fresh player and empty groups.
    newPlayer = nullptr;
    AdjustImmigrantContentLanguage = false;
    sceneObject->SetActive(false);
    WhereNext::Go(WhereNext::Place::playerSelector);
    return true;
}

}

}

/*
 * Runs the creation form as a chain of pages: name and gender, then the content language, then the
 * player's settings, the last two only where the edition has them. SwitchFormState changes the
 * page and refreshes the buttons that depend on it. The create button first passes the research
 * code check, then ProceedWithPlayerCreation chooses the next page or ends with CreatePlayer,
 * which calls back into UpdatePlayerData. With AdjustImmigrantContentLanguage set, the language
 * page is the first and last one, and its choice goes to the current player.
 */
#include "accounts/creation/NewPlayerForm.h"

#include "accounts/UserHandler.h"
#include "avatar/PlayerAvatarSettings.h"
#include "core/run/Game.h"
#include "core/text/Language.h"
#include "economy/cards/ColorsMap.h"
#include "engine/animation/Animator.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "net/GameServer.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "shell/settings/GameSettings.h"
#include "ui/front/settings/ContentLanguage.h"
#include "ui/front/settings/PlayerSettingsMenu.h"
#include "ui/input/GInput.h"

#include "ui/menus/MenuManager.h"
#include "ui/menus/ProgressDialogUI.h"

namespace WendraGame {

namespace playercreation {

WENDRA_COMPONENT(NewPlayerForm);
WENDRA_COMPONENT(GenderButtonSelected);

void NewPlayerForm::Describe(Description<NewPlayerForm>& d) {
    d.Base<BasePlayerCreationForm>();
    d.Field("nameAndGenderGroup", &NewPlayerForm::nameAndGenderGroup);
    d.Field("backButton", &NewPlayerForm::backButton);
    d.Field("playerSettingsGroup", &NewPlayerForm::playerSettingsGroup);
    d.Field("playerSettingsMenu", &NewPlayerForm::playerSettingsMenu);
    d.Field("contentLanguageGroup", &NewPlayerForm::contentLanguageGroup);
    d.Field("languageGroupContents", &NewPlayerForm::languageGroupContents);
    d.Field("languageButtonPrefab", &NewPlayerForm::languageButtonPrefab);
    d.Operation("BackToNameAndGender", &NewPlayerForm::BackToNameAndGender);
}

// The base comes first because it settles whether the research code group is active, which
// UpdateCreateButton reads during SwitchFormState. The languages are loaded here rather than in
// OnStart, so that the toggles and immigrantVersion are ready when the base's OnStart calls
// InitializeForm.
void NewPlayerForm::OnCreate() {
    BasePlayerCreationForm::OnCreate();
    GInput::OnEscapePressedEvent.Add(this, &NewPlayerForm::OnEscPressed);
    SwitchFormState(FormState::NameAndGender);
    LoadImmigrantContentLanguages();
}

void NewPlayerForm::LoadImmigrantContentLanguages() {
    const std::shared_ptr<ContentLanguageAsset> asset = ContentLanguageAsset::Load();
    // Without the asset immigrantVersion stays false, and the language page is left out of the
    // chain.
    if (!asset) return;
    languageToggleGroup = languageGroupContents->GetComponent<ToggleGroup>();
    Log::Info(" - Found {} content languages.", asset->languages.size());
    for (const ContentLanguage& language : asset->languages) {
        const Ref<SceneObject> object = Clone(languageButtonPrefab, languageGroupContents);
        // The object's name carries the language code; InitializeForm finds the toggle of a stored
        // language by it.
        object->name = language.languageCode;
        const auto button = object->GetComponent<ContentLanguageButton>();
        button->icon->sprite = language.languageIcon;
        button->nameText->text = language.languageName;
        button->descriptionText->text = language.languageDescription;

        const Ref<Toggle> toggle = languageToggles.emplace_back(object->GetComponent<Toggle>());
        toggle->SetGroup(languageToggleGroup);
        // The code is copied into the handler because the asset is held only by a local pointer. A
        // toggle that goes off is ignored, so the selection keeps the language last switched on.
        toggle->onValueChanged.Add(this, [this, code = language.languageCode](bool on) {
            if (on) LanguageSelectionChanged(code);
        });
    }
    immigrantVersion = true;
}

void NewPlayerForm::SwitchFormState(FormState state) {
    currentFormState = state;
    nameAndGenderGroup->SetActive(state == FormState::NameAndGender);
    contentLanguageGroup->SetActive(state == FormState::SelectContentLanguage);
    playerSettingsGroup->SetActive(state == FormState::PlayerSettings);

    // While only the language is being adjusted, its page has nothing before it, so it offers exit
    // in place of back.
    const bool isFirstPage = state == FormState::NameAndGender ||
                             (state == FormState::SelectContentLanguage && AdjustImmigrantContentLanguage);
    exitButton->SetActive(isFirstPage);
    backButton->SetActive(!isFirstPage);
    // The menu gets playerData each time its page opens. The form's own answers are written there
    // later, by UpdatePlayerData.
    if (state == FormState::PlayerSettings) playerSettingsMenu->Initialize(playerData);
    // Must follow the change of currentFormState, since the button's rule differs from page to
    // page.
    UpdateCreateButton();
}

void NewPlayerForm::InitializeForm(const Player& player) {
    BasePlayerCreationForm::InitializeForm(player);
    if (researchCodeField) researchCodeField->SetText(player.ResearchCode().value_or(""));
    // The local copy keeps the comparison below steady: switching a toggle on can call
    // LanguageSelectionChanged, which overwrites selectedContentLanguage.
    const std::string language = selectedContentLanguage = player.ImmigrantContentLanguage();
    if (!immigrantVersion) return;
    for (const Ref<Toggle>& toggle : languageToggles)
        toggle->SetIsOn(Text::EqualsIgnoreCase(toggle->sceneObject->name, language));
    // A player who already has a language returns to the page that was left, not to the name; an
    // adjustment opens there even when no language is stored.
    if (!language.empty() || AdjustImmigrantContentLanguage) SwitchFormState(FormState::SelectContentLanguage);
}

// The language page wants a selected language and a good name, but no name when only the language
// is adjusted. The other pages want a good name and, as long as the research code group is active,
// a code that is not empty.
void NewPlayerForm::UpdateCreateButton() {
    if (currentFormState == FormState::SelectContentLanguage)
        createButton->interactable = (nameOK || AdjustImmigrantContentLanguage) && !selectedContentLanguage.empty();
    else
        createButton->interactable =
            nameOK && !(researchCodeGroup->ActiveSelf() && researchCodeField->GetText().empty());
}

void NewPlayerForm::CreatePlayerButtonClicked() {
    if (currentFormState == FormState::NameAndGender)
        ValidateResearchCodeAndProceed();
    else
        ProceedWithPlayerCreation();
}

// The server is asked only when the settings demand both the code and its check, the servers are
// in use and the user is not local. In all other cases the form goes on at once, with the code
// unchecked.
void NewPlayerForm::ValidateResearchCodeAndProceed() {
    const std::shared_ptr<User> user = UserHandler::Instance().CurrentUser();
    const auto& settings = GameSettings::playerCreation;
    if (!settings.askPlayerResearchCode || !settings.validatePlayerCode || !researchCodeField ||
        !GameSettings::onlineSettings.useServers() || user->isLocal())
        return ProceedWithPlayerCreation();

    // Input stays off until ResearchCodeChecked turns it on again, so each call queued here has to
    // end in that answer.
    GInput::inputEnabled = false;
    ProgressDialogUI::ShowProgressDialog("Validating player code...");
    // The call may run after this method has returned, so it carries its own user pointer and the
    // code as it was at the press.
    GameServer::Instance().QueueNetworkCall(
        [user, code = researchCodeField->GetText(), answer = Bind(this, &NewPlayerForm::ResearchCodeChecked)] {
            GameServer::Instance().ValidatePlayerCode(user, code, answer);
        });
}

// The dialog is closed and input restored before the status is looked at, so both outcomes leave a
// usable form. After a refusal the first page stays, and the code can be corrected.
void NewPlayerForm::ResearchCodeChecked(WendraStatusCode status) {
    ProgressDialogUI::CloseProgressDialog();
    GInput::inputEnabled = true;
    if (status == WendraStatusCode::OK) return ProceedWithPlayerCreation();
    Log::Warning("Failed to validate research code {}", EnumName(status));
    MenuManager::Instance()->ShowErrorDialog("Error", Language::Get("invalidResearchCode", "Servers"));
}

// With languages and settings the presses lead from name to language, to settings, to
// CreatePlayer. Without languages the second step drops out. On the settings page, or while
// adjusting, settingsFollow is false, and the press goes straight to CreatePlayer.
void NewPlayerForm::ProceedWithPlayerCreation() {
    // An edition that offers no settings for the new player leaves out their page rather than show it empty.
    const bool settingsFollow =
        currentFormState == FormState::NameAndGender ||
        (currentFormState == FormState::SelectContentLanguage && !AdjustImmigrantContentLanguage);
    if (currentFormState == FormState::NameAndGender && immigrantVersion)
        SwitchFormState(FormState::SelectContentLanguage);
    else if (settingsFollow && PlayerSettingsMenu::HaveSettingsForPlayer(*playerData))
        SwitchFormState(FormState::PlayerSettings);
    else
        CreatePlayer();
}

void NewPlayerForm::UpdatePlayerData() {
    // An adjustment writes the language alone and returns, so the blank name and default gender of
    // the form never reach the current player.
    if (const auto& current = PlayerHandler::CurrentPlayer(); current && AdjustImmigrantContentLanguage)
        return current->SetImmigrantContentLanguage(selectedContentLanguage);

    playerData->SetPlayerName(playerNameField->GetText());
    playerData->SetGender(boyToggle->IsOn() ? Gender::boy : Gender::girl);
    playerData->SetExcludedFromAnalysis(excludeFromAnalysisToggle->IsOn());
    playerData->avatarSettings()->SetGender(playerData->gender());
    if (researchCodeField) playerData->SetResearchCode(researchCodeField->GetText());
    if (immigrantVersion) playerData->SetImmigrantContentLanguage(selectedContentLanguage);
    // Drawn at each submission: a child who returns from the avatar scene and goes on again gets
    // another face.
    if (GameSettings::playerCreation.avatarModel == AvatarModelType::NewAvatar) DrawFace();
}

void NewPlayerForm::DrawFace() {
    // The models are built directly from the numbers drawn, so these counts have to agree with the
    // models that exist.
    constexpr int HEADS = 6, EARS = 5, BROWS = 6;
    PlayerAvatarSettings& avatar = *playerData->avatarSettings();
    avatar.SetEyeColorPrefabID(Random::Pick(ColorsMap::Instance().GetColors(ColorUnlockType::Eyes, true)).prefabID);
    avatar.SetHeadModel(HeadModel{Random::Range(0, HEADS)});
    avatar.SetEarsModel(EarModel{Random::Range(0, EARS)});
    avatar.SetEyeBrowsModel(EyeBrowModel{Random::Range(0, BROWS)});
    Log::Info("{}", avatar.ToString());
}

void NewPlayerForm::LanguageSelectionChanged(const std::string& language) {
    if (Game::IsDebugBuild) Log::Info("Selected content language: {}", language);
    selectedContentLanguage = language;
    UpdateCreateButton();
}

// During an adjustment there is no name page to return to, so the call does nothing.
void NewPlayerForm::BackToNameAndGender() {
    if (!AdjustImmigrantContentLanguage) SwitchFormState(FormState::NameAndGender);
}

// Goes back one page and tells whether the key was used. The open settings menu gets it first and
// may keep it. From the settings the step leads to the language page if there is one, whereas
// BackToNameAndGender skips that page. During an adjustment the page stays, but the result is
// still true.
bool NewPlayerForm::OnEscPressed() {
    if (currentFormState == FormState::NameAndGender) return false;
    const bool onSettings = currentFormState == FormState::PlayerSettings;
    if (onSettings && playerSettingsMenu->CheckESCPress()) return true;
    if (onSettings && immigrantVersion)
        SwitchFormState(FormState::SelectContentLanguage);
    else
        BackToNameAndGender();
    return true;
}

void GenderButtonSelected::Describe(Description<GenderButtonSelected>& d) {
    d.Operation("ButtonSelected", &GenderButtonSelected::ButtonSelected);
}

void GenderButtonSelected::OnCreate() {
    animator = GetComponent<Animator>();
    toggle = GetComponent<Toggle>();
}

void GenderButtonSelected::OnEnable() {
    ButtonSelected(toggle->IsOn());
}

void GenderButtonSelected::OnStart() {
    if (!toggle->IsOn()) return;
    animator->Play("Selected");
    ButtonSelected(true);
}

// A change that arrives before OnCreate has found the animator is dropped without harm, because
// OnEnable reads the toggle again.
void GenderButtonSelected::ButtonSelected(bool on) {
    if (animator) animator->SetBool("isOn", on);
}

}

}

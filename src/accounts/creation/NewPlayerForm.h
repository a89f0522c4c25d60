/*
 * Adds pages to the base creation form. The public methods are what buttons, the name field and
 * the language toggles lead to, and the private ones carry out the move between pages. The player
 * and the handover to the avatar scene stay with the base class; the page, the language choice and
 * its toggles are kept here.
 */
#pragma once

#include "accounts/creation/BasePlayerCreationForm.h"
#include "net/protocol/WendraStatusCode.h"

namespace WendraGame {

class Animator;
class PlayerSettingsMenu;
class ToggleGroup;

namespace playercreation {

/// The creation form in pages: who the child is, their home language where the edition has several, and their settings.
class NewPlayerForm : public BasePlayerCreationForm {
public:
    // The pages follow one another as NameAndGender, SelectContentLanguage, PlayerSettings, so the
    // order of the values cannot be used to step through them.
    enum class FormState { NameAndGender, PlayerSettings, SelectContentLanguage };

    static void Describe(Description<NewPlayerForm>& d);

    void CreatePlayerButtonClicked() override;
    void UpdateCreateButton() override;
    void BackToNameAndGender();
    void LanguageSelectionChanged(const std::string& language);

private:
    void OnCreate() override;
    void InitializeForm(const Player& player) override;
    void UpdatePlayerData() override;
    bool OnEscPressed();

    void LoadImmigrantContentLanguages();
    void SwitchFormState(FormState state);
    void ValidateResearchCodeAndProceed();
    void ResearchCodeChecked(WendraStatusCode status);
    void ProceedWithPlayerCreation();
    void DrawFace();

    Ref<SceneObject> nameAndGenderGroup;
    Ref<SceneObject> backButton;
    Ref<SceneObject> playerSettingsGroup;
    Ref<PlayerSettingsMenu> playerSettingsMenu;
    Ref<SceneObject> contentLanguageGroup;
    Ref<SceneObject> languageGroupContents;
    Ref<SceneObject> languageButtonPrefab;

    /// The form has the language page.
    bool immigrantVersion = false;
    // Empty until a language is chosen or taken from the player; while it is empty, the language
    // page keeps the create button disabled.
    std::string selectedContentLanguage;
    std::vector<Ref<Toggle>> languageToggles;
    Ref<ToggleGroup> languageToggleGroup;
    FormState currentFormState = FormState::NameAndGender;
};

/// Passes a gender toggle's state to its animator.
class GenderButtonSelected : public Component {
public:
    static void Describe(Description<GenderButtonSelected>& d);

    void ButtonSelected(bool on);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

    Ref<Animator> animator;
    Ref<Toggle> toggle;
};

}

}

/*
 * Carries out the buttons of the cheat panel, mostly by finding the running module, level chooser
 * or game object and passing the request on; where there is none, nothing happens. ToggleCheats
 * flips the global switch and then has HighlightCheatButtons bring the panel in line with it. The
 * same method runs in OnStart, so both paths give the same look. The original button colours are
 * remembered inside this component, for as long as the panel lives.
 */
#include "devtools/cheats/CheatScript.h"

#include "content/choosers/EditionChoosers.h"
#include "content/choosers/LevelChooser.h"
#include "devtools/cheats/DebugCommands.h"
#include "devtools/cheats/NumpadScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "ingame/level/BaseTrialGame.h"
#include "levelselector/BaseLevelSelector.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"
#include "ui/front/manager/ProfileExporter.h"

namespace WendraGame {

WENDRA_COMPONENT(CheatScript);

namespace {

/// How much stronger a cheat button is drawn while cheats are on.
constexpr float CHEAT_ALPHA_RAISE = 0.25f;

// The pointers lead into the button's own colours, so writing through them changes the button.
// Their order is also the order of origButtonColors, and the two must stay matched.
std::array<Color*, 4> StateColorsOf(Button& button) {
    return {&button.colors.normal, &button.colors.highlighted, &button.colors.pressed, &button.colors.disabled};
}

// Gives null both when there are no level selection settings and when the chooser is of another
// type, so a caller needs one test before using it.
template <class T>
std::shared_ptr<T> EditionChooser() {
    const auto& settings = GameSettings::levelSelection;
    return settings ? std::dynamic_pointer_cast<T>(settings->levelChooser) : nullptr;
}

}

void CheatScript::Describe(Description<CheatScript>& d) {
    d.Field("numpad", &CheatScript::numpad);
    d.Field("buttons", &CheatScript::buttons);
    d.Field("codePadButton", &CheatScript::codePadButton);
    d.Operation("ToggleCheats", &CheatScript::ToggleCheats);
    d.Operation("CheatButton1", &CheatScript::CheatButton1);
    d.Operation("ShowDebugConsole", &CheatScript::ShowDebugConsole);
    d.Operation("RobotCheatButton", &CheatScript::RobotCheatButton);
    d.Operation("ModuleCheatButton", &CheatScript::ModuleCheatButton);
    d.Operation("ExportProfileCheat", &CheatScript::ExportProfileCheat);
    d.Operation("SuperPassLevel", &CheatScript::SuperPassLevel);
    d.Operation("EndAndFailLevel", &CheatScript::EndAndFailLevel);
    d.Operation("QueueAssessment", &CheatScript::QueueAssessment);
    d.Operation("ResetSaravoLevelChooser", &CheatScript::ResetSaravoLevelChooser);
    d.Operation("Close", &CheatScript::Close);
}

void CheatScript::OnCreate() {
    audioSource = GetComponent<AudioSource>();
    // Uses the same test as CheatButton1, so the button is hidden in just the case where pressing
    // it would open nothing.
    if (codePadButton) codePadButton->SetActive(NumpadScript::AnyCodeSet());
}

void CheatScript::OnStart() {
    // Cheats may already be on when the panel opens, so the look is set from the switch and not
    // assumed to be off.
    HighlightCheatButtons();
}

void CheatScript::PlaySound() {
    if (audioSource) audioSource->Play();
}

void CheatScript::ToggleCheats() {
    Tolvani::SetCheatsEnabled(!Tolvani::CheatsEnabled());
    // The switch has been flipped by now, so the sound marks turning cheats on, and turning them
    // off is silent.
    if (Tolvani::CheatsEnabled()) PlaySound();
    HighlightCheatButtons();
}

/// The cheat-only buttons may be those drawn stronger, so they are shown before and hidden after their colours change.
void CheatScript::HighlightCheatButtons() {
    const bool cheatsOn = Tolvani::CheatsEnabled();
    if (buttons && cheatsOn) buttons->SetActive(true);
    if (const Ref<SceneObject> cheatButtons = SceneObject::Find("CheatButtons")) {
        for (const Ref<SceneObject>& child : cheatButtons->Children())
            if (const Ref<Button> button = child->GetComponent<Button>()) Highlight(*button, cheatsOn);
    }
    if (buttons && !cheatsOn) buttons->SetActive(false);
}

void CheatScript::Highlight(Button& button, bool cheatsOn) {
    const std::array<Color*, 4> colors = StateColorsOf(button);
    // The exchange returns the old flag, so the colours are copied on the first call alone, before
    // the loop below alters them. A copy taken later could hold raised values, and turning cheats
    // off would then not bring the old look back.
    if (!std::exchange(origButtonColorsSet, true))
        for (size_t state = 0; state < colors.size(); ++state)
            origButtonColors[state] = *colors[state];
    for (size_t state = 0; state < colors.size(); ++state) {
        const float remembered = origButtonColors[state].a;
        const float raised = std::clamp(colors[state]->a + CHEAT_ALPHA_RAISE, 0.0f, 1.0f);
        // Only the alpha changes. With a remembered and current alpha of 0.5, turning cheats on
        // gives 0.75 and turning them off gives 0.5 again; from 0.9 the sum of 1.15 is clamped to
        // 1.
        colors[state]->a = cheatsOn ? std::max(remembered, raised) : remembered;
    }
}

void CheatScript::CheatButton1() {
    if (numpad && NumpadScript::AnyCodeSet()) numpad->SetActive(true);
}

void CheatScript::ShowDebugConsole() {
    DebugCommands::ShowDebugConsole();
}

void CheatScript::RobotCheatButton() {
    if (!Tolvani::CheatsEnabled()) return;
    if (const Ref<Tolvani> game = Tolvani::TolvaniInstance()) game->ToggleTestRobot();
}

void CheatScript::ModuleCheatButton() {
    if (!Tolvani::CheatsEnabled()) return;
    if (const Ref<GameModule> module = FindComponent<GameModule>()) module->ProcessModuleCheat();
}

void CheatScript::ExportProfileCheat() {
    PlaySound();
    ProfileExporter::ExportProfiles(false);
}

void CheatScript::SuperPassLevel() {
    if (const Ref<BaseTrialGame> game = GameModule::FindModule<BaseTrialGame>()) game->DoLevelSkip(true);
}

void CheatScript::EndAndFailLevel() {
    if (const Ref<BaseTrialGame> game = GameModule::FindModule<BaseTrialGame>()) game->EndAndFailLevel();
}

void CheatScript::QueueAssessment() {
    const auto chooser = EditionChooser<GeneralDimensionLevelChooser>();
    // The list of next levels is rebuilt only after the chooser reports success, and only where a
    // level selector is the running module. Elsewhere the queued levels stay with the chooser and
    // nothing is redrawn from here.
    if (!chooser || !chooser->QueueAssessmentLevels()) return;
    if (const Ref<BaseLevelSelector> selector = GameModule::FindModule<BaseLevelSelector>())
        selector->RecreateNextPlayLevels(true);
}

void CheatScript::ResetSaravoLevelChooser() {
    if (const auto chooser = EditionChooser<SaravoLevelChooser>()) chooser->Reset();
}

void CheatScript::Close() {
    Destroy(sceneObject->Root());
}

}

/*
 * Lists the display modes, applies the chosen mode and quality, and puts both back if the player
 * does not confirm. OnShowMenu records the state to return to, the lines and widgets hold the
 * pending choice, and ApplySettings puts it into effect. SetConfirming moves the menu between its
 * form and the confirmation, while OnLateUpdate handles the keys and runs the countdown. Where the
 * resolution panel is off, as on mobile, only the quality can be changed and it needs no
 * confirmation.
 */
#include "ui/menus/ResolutionMenu.h"

#include "core/files/LocalSettingsManager.h"
#include "core/run/Game.h"
#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Quality.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "shell/GameModule.h"
#include "ui/menus/MenuManager.h"

#include <algorithm>

namespace WendraGame {
namespace {

// Both the start value of revertTimer and the divisor that turns it into the fill of the countdown
// image.
constexpr float CONFIRMATION_SECONDS = 10;

}

WENDRA_COMPONENT(ResolutionMenu);
WENDRA_COMPONENT(ResolutionButton);

void ResolutionMenu::Describe(Description<ResolutionMenu>& d) {
    d.Base<BaseMenu>();
    d.Field("resolutionPanel", &ResolutionMenu::resolutionPanel);
    d.Field("resolutionContents", &ResolutionMenu::resolutionContents);
    d.Field("resolutionLinePrefab", &ResolutionMenu::resolutionLinePrefab);
    d.Field("resolutionScroll", &ResolutionMenu::resolutionScroll);
    d.Field("qualitySlider", &ResolutionMenu::qualitySlider);
    d.Field("fullScreenToggle", &ResolutionMenu::fullScreenToggle);
    d.Field("helpText", &ResolutionMenu::helpText);
    d.Field("form", &ResolutionMenu::form);
    d.Field("confirmDialog", &ResolutionMenu::confirmDialog);
    d.Field("countdown", &ResolutionMenu::countdown);
    d.Operation("ApplySettings", &ResolutionMenu::ApplySettings);
    d.Operation("AcceptResolution", &ResolutionMenu::AcceptResolution);
    d.Operation("RevertResolution", &ResolutionMenu::RevertResolution);
    d.Operation("CancelRevert", &ResolutionMenu::CancelRevert);
}

// The ratio is rounded to hundredths before the lookup, so near ratios share a name: 1920 x 1080
// gives 177.78 and 1366 x 768 gives 177.86, both 178 and so "16:9". 2560 x 1080 gives 237, which
// has no entry, and reads "2.37".
std::string ResolutionMenu::AspectName(int width, int height) {
    static const std::map<int, std::string> NAMES = {{100, "1:1"},  {120, "6:5"},   {125, "5:4"}, {133, "4:3"},
                                                     {150, "3:2"},  {160, "16:10"}, {166, "5:3"}, {167, "5:3"},
                                                     {177, "16:9"}, {178, "16:9"},  {233, "21:9"}};
    const int hundredths = Math::RoundToInt(100.0 * width / height);
    return NAMES.contains(hundredths) ? NAMES.at(hundredths) : fmt::format("{:.2f}", hundredths / 100.0);
}

void ResolutionMenu::OnCreate() {
    resolutionPanel->SetActive(!Game::IsMobile);
    helpText->text = (Game::IsMobile ? "" : Language::Get("graphicsSettings_HelpTextResolution") + "\n\n") +
                     Language::Get("graphicsSettings_HelpTextQuality");
}

// Takes the snapshot that RevertResolution restores, so it has to run before anything is applied.
void ResolutionMenu::OnShowMenu() {
    SetConfirming(false);
    selected = previous = {Screen::Width(), Screen::Height()};
    previousFullScreen = Screen::FullScreen();
    previousQualityLevel = Quality::Level();
    // Levels count from 0, so six of them give a maximum of 5. The range is set before the value
    // so that the current level lies within it.
    qualitySlider->maxValue = static_cast<float>(Quality::Levels().size() - 1);
    qualitySlider->SetValue(static_cast<float>(previousQualityLevel));
    if (!resolutionPanel->ActiveSelf()) return;

    fullScreenToggle->SetIsOn(previousFullScreen);
    ListResolutions();
    SelectResolution(selected.width, selected.height);
    resolutionScroll->SetVerticalPosition(1);
}

// SelectResolution uses an index in resolutionList as a child index, so the old lines must be gone
// before new ones are added, and the lines must follow the order of the list.
void ResolutionMenu::ListResolutions() {
    for (const Ref<SceneObject>& line : resolutionContents->Children())
        DestroyNow(line);
    resolutionList = Screen::Resolutions();
    // Widest first, then tallest: 1920 x 1080, 1280 x 1024, 1280 x 720.
    std::ranges::stable_sort(resolutionList, std::greater(), [](Resolution r) { return std::pair(r.width, r.height); });

    for (const Resolution& mode : resolutionList) {
        const Ref<Toggle> line = Clone(resolutionLinePrefab, resolutionContents);
        line->GetComponentInChildren<Label>()->text =
            fmt::format("{} x {} <alpha=#66>({})", mode.width, mode.height, AspectName(mode.width, mode.height));
        line->SetGroup(resolutionContents->GetComponent<ToggleGroup>());
        // The mode is captured by value, since the loop variable does not outlive the loop. A line
        // that is switched off leaves the choice alone; the one switched on sets it.
        line->onValueChanged.Add(this, [this, mode](bool on) {
            if (on) selected = mode;
        });
    }
}

// Switches on the line of this mode. A size that is not listed, such as that of a resized window,
// leaves no line on, and `selected` keeps its value.
void ResolutionMenu::SelectResolution(int width, int height) {
    const auto mode =
        std::ranges::find_if(resolutionList, [&](Resolution r) { return r.width == width && r.height == height; });
    if (mode == resolutionList.end())
        resolutionContents->GetComponent<ToggleGroup>()->SetAllTogglesOff();
    else
        resolutionContents->Child(static_cast<int>(mode - resolutionList.begin()))
            ->GetComponent<Toggle>()
            ->SetIsOn(true);
}

void ResolutionMenu::ApplySettings() {
    Quality::SetLevel(static_cast<int>(qualitySlider->Value()));
    Window::vSync = LocalSettingsManager::Instance().VSyncEnabled();
    Log::Info("Switching resolution to {} x {} {}\nSetting quality level to {}: {}", selected.width, selected.height,
              fullScreenToggle->IsOn() ? "fullscreen." : "windowed.", Quality::Level(), Quality::Current().name);
    // Without the panel there is no mode to try out, so the quality stands and the menu closes.
    if (!resolutionPanel->ActiveSelf()) return BackToPreviousMenu();
    Screen::SetResolution(selected.width, selected.height, fullScreenToggle->IsOn());
    SetConfirming(true);
}

// Dialog, form and timer change together here, so that the form cannot be used while the dialog is
// open.
void ResolutionMenu::SetConfirming(bool confirming) {
    confirmDialog->SetActive(confirming);
    form->interactable = !confirming;
    // Lets OnLateUpdate tell that a key pressed in this frame may already have been used for this
    // change.
    confirmingSetOnFrame = Time::frameCount;
    revertTimer = confirming ? CONFIRMATION_SECONDS : -1;
}

void ResolutionMenu::AcceptResolution() {
    // Closes the dialog before leaving, because OnHideMenu takes an open dialog for an unconfirmed
    // mode and reverts it.
    SetConfirming(false);
    BackToPreviousMenu();
}

// Restores mode and quality, then brings the form back in line with them. It stops the timer
// through SetConfirming, so the countdown triggers it once.
void ResolutionMenu::RevertResolution() {
    Log::Info("Reverting resolution to {} x {} {}", previous.width, previous.height,
              previousFullScreen ? "fullscreen.." : "windowed..");
    SetConfirming(false);
    Screen::SetResolution(previous.width, previous.height, previousFullScreen);
    Quality::SetLevel(previousQualityLevel);
    // Set directly, because no line does it when the previous mode is not in the list.
    selected = previous;
    SelectResolution(previous.width, previous.height);
    qualitySlider->SetValue(static_cast<float>(previousQualityLevel));
    fullScreenToggle->SetIsOn(previousFullScreen);
}

void ResolutionMenu::OnHideMenu() {
    // Leaving the menu without an answer counts as a refusal.
    if (confirmDialog->ActiveSelf()) RevertResolution();
}

// Return, Enter and Space accept while the countdown runs and apply otherwise. They are ignored in
// the frame of a SetConfirming call, or one press could both apply and accept, and while the
// usable full-screen toggle is selected.
void ResolutionMenu::OnLateUpdate() {
    const bool submitted = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
                           Input::GetKeyDown(KeyCode::Space);
    // The same keys work the selected widget, which has had its turn already.
    const bool taken =
        confirmingSetOnFrame == Time::frameCount || (form->interactable && fullScreenToggle->IsSelected());
    if (submitted && !taken) revertTimer > 0 ? AcceptResolution() : ApplySettings();
    if (revertTimer > 0 && (revertTimer -= Time::unscaledDeltaTime) <= 0) RevertResolution();
    // With 2.5 seconds left the image is a quarter full; the idle value of -1 is raised to 0.
    countdown->fillAmount = std::max(0.0f, revertTimer / CONFIRMATION_SECONDS);
}

void ResolutionButton::OnCreate() {
    // With no module found the button stays visible.
    if (const Ref<GameModule> module = GameModule::FindModule(); module && module->PlaysLevel())
        sceneObject->SetActive(false);
    GetComponent<Button>()->onClick.Add(this,
                                        [] { MenuManager::Instance()->SwitchMenu(MenuManager::RESOLUTION_MENU); });
}

}

/*
 * Places pieces of interface on a canvas and handles the ways out of a screen: aborting a level,
 * quitting, leaving a module or opening an address. CanvasSwitcher picks its canvas from the UI
 * holder, or from a fallback when the scene has none, and registers modal objects with GUIHandler.
 * The exits look up the scene's GameModule at the moment of use and leave the work to it where
 * they find one. EULALink passes its links through OpenUrl, so both share one check of the scheme.
 */
#include "ui/controls/ScreenSwitches.h"
#include "ui/layout/WendraResolution.h"

#include "core/sound/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Description.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "shell/GameModule.h"
#include "shell/Tolvani.h"
#include "shell/WhereNext.h"
#include "ui/controls/ClickHelpers.h"
#include "ui/input/GInput.h"
#include "ui/input/GUIHandler.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {
namespace {

/// For a scene that has no UI holder.
Ref<SceneObject> FallbackCanvas(bool forModalObject) {
    // A canvas made by an earlier call carries this same name, so several switchers in one scene
    // share it.
    if (const Ref<SceneObject> existing = SceneObject::Find("UI Canvas")) return existing;
    Log::Warning("UI Holder was not found, consider adding it to the scene. Creating new canvas..");
    if (forModalObject) Log::Error("Modal GUI objects are only supported for scenes with the UI Holder!");
    return SceneObject::Create("UI Canvas")->AddComponent<WendraResolution>()->sceneObject;
}

}

WENDRA_COMPONENT(CanvasSwitcher);
WENDRA_COMPONENT(ExitGame);
WENDRA_COMPONENT(ExitModule);
WENDRA_COMPONENT(OpenUrl);
WENDRA_COMPONENT(EULALink);

void CanvasSwitcher::Describe(Description<CanvasSwitcher>& d) {
    d.Field("isOverlay", &CanvasSwitcher::isOverlay);
    d.Field("makeModal", &CanvasSwitcher::makeModal);
    d.Field("deactivateWhenClickedOutside", &CanvasSwitcher::deactivateWhenClickedOutside);
}

Ref<SceneObject> CanvasSwitcher::FindCanvas() const {
    const Ref<SceneObject> holder = GUIHandler::FindUIHolder();
    if (!holder) return FallbackCanvas(makeModal);
    // makeModal outranks isOverlay: with both set, the object goes to ModalCanvas.
    const auto canvas = holder->FindDescendant(makeModal ? "ModalCanvas" : isOverlay ? "OverlayCanvas" : "Canvas");
    if (canvas && canvas->GetComponent<Canvas>()) return canvas;
    Log::Error("UI Holder should contain child objects 'Canvas', 'OverlayCanvas' and 'ModalCanvas'!");
    return nullptr;
}

void CanvasSwitcher::ForceInit() {
    // The flag is set before the search, so after a ForceInit by a caller the following OnEnable
    // does nothing, and a failed search is not repeated until the object has been disabled.
    if (std::exchange(handled, true)) return;
    const Ref<SceneObject> canvas = FindCanvas();
    if (!canvas) return;
    CanvasChangedListeners.Raise();
    canvas->SetActive(true);
    if (!sceneObject->IsWithin(canvas)) sceneObject->SetParent(canvas, Keep::LocalPose);
    sceneObject->SetAsLastSibling();

    if (!makeModal) return;
    GUIHandler::BeginModalObject(sceneObject);
    if (deactivateWhenClickedOutside) sceneObject->GetOrAddComponent<ClickedOutsideGuiDestroy>();
}

void CanvasSwitcher::OnDisable() {
    // Lets the next enabling place the object again and, if modal, register it again.
    handled = false;
    if (makeModal) DismissModal();
}

void CanvasSwitcher::DismissModal() {
    if (Game::Exited() || Game::IsLoadingNextModule() || !GUIHandler::HasModalObject()) return;
    // Read before EndModalObject, so that the object hidden below is the one that was current on
    // entry.
    const Ref<SceneObject> newest = GUIHandler::CurrentModalObject();
    GUIHandler::EndModalObject();
    if (newest) newest->SetActive(false);
}

void ExitGame::Describe(Description<ExitGame>& d) {
    d.Field("exitType", &ExitGame::exitType);
    d.Operation("OnClick", &ExitGame::OnClick);
}

void ExitGame::OnClick() {
    if (exitType == ExitType::ExitApplication) {
        // A module takes over the whole quitting; the two calls below serve a scene without one.
        if (const Ref<GameModule> module = GameModule::FindModule()) return module->QuitApplication();
        GameModule::DisableGUIButtons();
        Tolvani::ExitGame();
        return;
    }
    const Ref<GameModule> game = GameModule::FindModule();
    // A module that plays no level is treated like a missing one: the error is logged, and neither
    // the menu nor the level changes.
    if (!game || !game->PlaysLevel())
        return Log::Error("Could not find BaseTrialGame component in {}", Scenes::Active()->name);
    MenuManager::Instance()->BackToPreviousMenu();
    game->AbortLevel(true);
}

void ExitModule::Describe(Description<ExitModule>& d) {
    d.Field("SceneToStart", &ExitModule::SceneToStart);
    d.Field("exitInMenus", &ExitModule::exitInMenus);
    d.Operation("OnClick", &ExitModule::OnClick);
}

void ExitModule::OnEnable() {
    GInput::OnEscapePressedEvent.Add(this, &ExitModule::OnEscPressed);
}

void ExitModule::OnDisable() {
    GInput::OnEscapePressedEvent.Remove(this);
}

bool ExitModule::OnEscPressed() {
    // An object without a Button still answers Escape; a button that is present must be
    // interactable. exitInMenus is not consulted here, only in OnClick.
    if (const Ref<Button> button = GetComponent<Button>(); button && !button->IsInteractable()) return false;
    Log::Info("ExitModule");
    SoundEngine::Instance()->PlayClickEffect();
    DoExit();
    return true;
}

void ExitModule::OnClick() {
    if (Enabled() && (exitInMenus || !MenuManager::Instance()->InMenus())) DoExit();
}

void ExitModule::DoExit() {
    // A named scene wins over the module. With neither, the player selector is the last resort, so
    // the user is not left stuck on the screen.
    if (SceneToStart != SceneName::none) return Game::Instance()->ActivateModule(SceneToStart);
    if (const Ref<GameModule> module = GameModule::FindModule()) {
        module->ExitModule();
    } else {
        Log::Error("Could not find GameModule!");
        WhereNext::Go(WhereNext::Place::playerSelector);
    }
}

void OpenUrl::Describe(Description<OpenUrl>& d) {
    d.Operation("OpenURL", &OpenUrl::OpenURL);
}

void OpenUrl::Open(const std::string& url) {
    // Compares the start of the address without regard to case: "MAILTO:" passes, while "file:" or
    // an empty string falls through to the warning. The address is handed on unchanged.
    for (const char* scheme : {"https://", "http://", "mailto:"}) {
        if (!Text::StartsWithIgnoreCase(url, scheme)) continue;
        Platform::OpenUrl(url);
        return;
    }
    Log::Warning("Not opening '{}', which is no web or mail address", url);
}

void EULALink::OnPointerClick(PointerEvent& event) {
    Label& label = *GetComponent<Label>();
    // Zero is a valid link index, and a negative one means the click hit no link. The link's id
    // serves as the address.
    if (const int link = label.LinkAt(event.position); link >= 0) OpenUrl::Open(label.GetLayout().links[link].id);
}

}

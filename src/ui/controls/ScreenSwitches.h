#pragma once

#include "core/run/SceneName.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace WendraGame {

/// Moves a piece of user interface onto one of the scene's canvases when it is switched on, and may make it modal.
class CanvasSwitcher : public Component {
public:
    static void Describe(Description<CanvasSwitcher>& d);

    /// For a caller that needs the object in place before it is switched on.
    void ForceInit();
    /// Ends and hides the newest modal object.
    static void DismissModal();

    /// Raised just before the object is placed.
    Event<> CanvasChangedListeners;
    bool isOverlay = true;
    bool makeModal = false;
    bool deactivateWhenClickedOutside = false;

private:
    void OnEnable() override { ForceInit(); }
    void OnDisable() override;
    Ref<SceneObject> FindCanvas() const;

    bool handled = false;
};

/// The button that abandons the level, or quits.
class ExitGame : public Component {
public:
    WENDRA_NESTED_ENUM(ExitType, int32_t, AbortLevel, ExitApplication);

    static void Describe(Description<ExitGame>& d);

    void OnClick();

    ExitType exitType = ExitType::AbortLevel;
};

/// The button, and the answer to Escape, that leaves the screen.
class ExitModule : public Component {
public:
    static void Describe(Description<ExitModule>& d);

    void OnClick();
    void DoExit();

    /// With none, the scene's module decides where to go.
    SceneName SceneToStart = SceneName::none;
    bool exitInMenus = false;

private:
    void OnEnable() override;
    void OnDisable() override;
    bool OnEscPressed();
};

/// Opens web and mail addresses, and no other kind.
class OpenUrl : public Component {
public:
    static void Describe(Description<OpenUrl>& d);

    static void Open(const std::string& url);
    void OpenURL(const std::string& url) { Open(url); }
};

/// Opens the link of its label that is clicked.
class EULALink : public Component, public ClickHandler {
public:
    void OnPointerClick(PointerEvent& event) override;
};

}

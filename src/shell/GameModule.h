#pragma once

#include "engine/scene/SceneObject.h"
#include "shell/IAvatarScaler.h"

namespace WendraGame {

/// The base of whatever runs a scene: a selector, a map, a trial game. A scene has one, on the object tagged
/// "GameController".
class GameModule : public Component, public IAvatarScaler {
public:
    static void Describe(Description<GameModule>& d);

    /// The scene's module if it is a T, else empty.
    template <class T = GameModule>
    static Ref<T> FindModule() {
        const Ref<SceneObject> controller = SceneObject::FindWithTag("GameController");
        return controller ? controller->GetComponent<T>() : nullptr;
    }

    /// For a module that is leaving its scene, so that no button reacts any more.
    static void DisableGUIButtons();

    std::string GetModuleName() const { return ClassName(); }

    /// Whether the scene plays a level: its time counts as the session's time in levels.
    virtual bool PlaysLevel() const { return false; }
    /// Ends the level that the module plays, and goes to the level selector if asked; nothing for a module that plays
    /// none.
    virtual void AbortLevel(bool startLevelSelector) {}
    /// Whether the module is a level selector.
    virtual bool ChoosesLevels() const { return false; }
    /// The current player's settings have changed while the module runs.
    virtual void PlayerSettingsChanged() {}
    /// Whether the idle watcher may pause play here.
    virtual bool CanAutoPause() const { return true; }
    /// True when the module takes the automatic exit of the player over and carries it out itself once it can;
    /// the map does while it changes from one map to another.
    virtual bool PostponePlayerExit() { return false; }
    /// Leaves the scene in the module's own way.
    virtual bool ExitModule() = 0;
    /// Closes the game from this module's screen. A module that must finish something first does that before.
    virtual void QuitApplication();
    bool OnAvatarScale(Vec3& scaleMul, AvatarBodyPart bodyPart) override { return true; }
    void OnAvatarScaleFinished() override {}
    virtual void ProcessModuleCheat() {}
    /// Switches the robots of the loaded scenes on or off.
    virtual void SetTestRobotActive(bool testRobotActive);

    Ref<SceneObject> exitButton;
    Ref<SceneObject> forwardButton;
    /// When such a scene is started directly, it is played by the test player.
    bool mustHaveCurrentPlayer = true;
};

}

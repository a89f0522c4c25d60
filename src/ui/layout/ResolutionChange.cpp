/*
 * Polls cameras every frame and raises the listeners' event for each one whose pixel size or
 * aspect differs from its stored reading. Instance finds or makes the component that does this,
 * Watch compares, and Broadcast renews the screen rectangle before it calls the listeners.
 * GameObjectResolutionChangeListener is such a listener and places its object by the main camera's
 * aspect. ScreenDPI supplies the density for turning pixels into lengths.
 */
#include "ui/layout/ResolutionChange.h"

#include "core/math/VectorExtensions.h"
#include "core/run/Game.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Description.h"

namespace WendraGame {

float ScreenDPI::DPI() {
    // Worked out at the first call and then kept. The platform's figure goes before the screen's,
    // and the default replaces anything not above zero, so callers can divide by the result.
    static const float cachedDPI = [] {
        const float given = Platform::Facts().screenDensity;
        const float reported = given > 0 ? given : Screen::Dpi();
        return reported > 0 ? reported : DEFAULT_DPI;
    }();
    return cachedDPI;
}

float ScreenDPI::DPIMultiplier() {
    // 1 at 96 dots per inch, 2 at 192.
    return DPI() / DEFAULT_DPI;
}

float ScreenDPI::SimulatedDPI() {
    return DPI();
}

WENDRA_COMPONENT(ResolutionChange);

ResolutionChange& ResolutionChange::Instance() {
    // The reference is static but the component goes with its scene, so this can be empty again
    // later in the run.
    if (instance) return *instance;
    if (Game::Exited()) throw InvalidOperationException("Trying to instantiate ResolutionChange after game has exited");
    Ref<SceneObject> object = SceneObject::Find("ResolutionChange");
    if (!object) object = SceneObject::Create("ResolutionChange");
    instance = object->GetOrAddComponent<ResolutionChange>();
    return *instance;
}

Ref<Camera> ResolutionChange::GUIOrMainCamera(bool warn) {
    if (const Ref<Camera> camera = Game::GetGUICamera()) return camera;
    if (warn && Game::IsDebugBuild) Log::Warning("No camera tagged as GUICamera, using main cam");
    return Camera::Main();
}

ResolutionChange::CameraResolution ResolutionChange::CameraResolution::Of(Ref<Camera> camera) {
    return {camera, camera->PixelWidth(), camera->PixelHeight(), camera->Aspect()};
}

void ResolutionChange::ForceUpdate() {
    // Makes Watch treat every active camera on its list as changed; with none active, nothing is
    // broadcast.
    firstUpdateDone = false;
    Watch();
}

void ResolutionChange::Watch() {
    if (!lastResolutions) {
        lastResolutions.emplace();
        for (const Ref<Camera>& camera : Camera::All())
            lastResolutions->push_back({camera});
    }
    // Taken before the loop, because Broadcast sets the flag. In a forced pass each active camera
    // therefore broadcasts, not just the first.
    const bool forced = !firstUpdateDone;
    for (CameraResolution& last : *lastResolutions) {
        // A camera that is switched off keeps its old reading, so a change made meanwhile is
        // noticed when it is active again.
        if (!last.camera || !last.camera->sceneObject->ActiveSelf()) continue;
        if (!forced && last == CameraResolution::Of(last.camera)) continue;
        Broadcast();
        // Read again, since a listener may have set the camera's shape.
        if (last.camera) last = CameraResolution::Of(last.camera);
    }
}

void ResolutionChange::Broadcast() {
    // Set before the listeners run, so that one attached by another listener during the broadcast
    // can be called immediately.
    firstUpdateDone = true;
    if (const Ref<Camera> camera = GUIOrMainCamera(!std::exchange(warnedInScene, true)))
        screenRect = camera->PixelRect();
    listeners.Raise();
}

WENDRA_COMPONENT(GameObjectResolutionChangeListener);

void GameObjectResolutionChangeListener::Describe(Description<GameObjectResolutionChangeListener>& d) {
    d.Field("realX", &GameObjectResolutionChangeListener::realX);
}

void GameObjectResolutionChangeListener::OnStart() {
    // Must come before attaching, which may call ResolutionChanged at once and pass this value on
    // as the old aspect.
    if (Camera::Main()) lastAspect = Camera::Main()->Aspect();
    ResolutionChange::Instance().AttachListener(this, &GameObjectResolutionChangeListener::ResolutionChanged, true);
}

void GameObjectResolutionChangeListener::ResolutionChanged() {
    if (!Enabled() || !Camera::Main()) return;
    const float aspect = Camera::Main()->Aspect();
    EventHandler.Raise(sceneObject, lastAspect, aspect);
    // A realX of 2 gives x = 3 at an aspect of 1.5 and x = 4 at an aspect of 2; y and z stay.
    transform->SetLocalPosition(WithX(transform->LocalPosition(), aspect * realX));
    lastAspect = aspect;
}

}

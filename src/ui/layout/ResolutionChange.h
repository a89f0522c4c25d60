#pragma once

#include "engine/scene/Event.h"
#include "engine/scene/Transform.h"

#include <optional>

namespace WendraGame {

class Camera;

/// The screen's density, read once for the run.
namespace ScreenDPI {

/// Stands in where the platform does not tell.
inline constexpr float DEFAULT_DPI = 96;
inline constexpr float INCH_TO_CM = 2.54f;

float DPI();
float DPIMultiplier();
float SimulatedDPI();

}

/// Tells its listeners when a camera's size in pixels or its shape changes, and once at first. It goes with its
/// scene, and watches only the cameras that were enabled when it first looked.
class ResolutionChange : public Component {
public:
    /// Made on first use; throws once the game has exited.
    static ResolutionChange& Instance();

    /// A listener is listed once. It is called at once only if there has been a first broadcast.
    template <class Receiver, class Method>
    void AttachListener(Receiver* receiver, Method method, bool callImmediately) {
        listeners.AddUnique(receiver, method);
        if (firstUpdateDone && callImmediately) (receiver->*method)();
    }

    /// A receiver that is being destroyed need not do this.
    template <class Method>
    static void DetachListener(const Object* receiver, Method method) {
        if (instance) instance->listeners.Remove(receiver, method);
    }

    /// Broadcasts now, changed or not.
    void ForceUpdate();
    /// The pixels of the GUI camera, or else the main one, at the last broadcast.
    Rect ScreenRect() const { return screenRect; }

    /// The camera tagged "GUICamera", or else the main one; with `warn`, a debug build logs that it fell back.
    static Ref<Camera> GUIOrMainCamera(bool warn);

private:
    struct CameraResolution {
        Ref<Camera> camera;
        int width = -1;
        int height = -1;
        float aspect = 0;

        static CameraResolution Of(Ref<Camera> camera);
        bool operator==(const CameraResolution&) const = default;
    };

    void OnUpdate() override { Watch(); }
    void OnDisable() override { firstUpdateDone = false; }
    void Watch();
    void Broadcast();

    static inline Ref<ResolutionChange> instance;

    std::optional<std::vector<CameraResolution>> lastResolutions;
    Event<> listeners;
    Rect screenRect;
    bool firstUpdateDone = false;
    bool warnedInScene = false;
};

/// Keeps its object's logical x when the main camera changes shape.
class GameObjectResolutionChangeListener : public Component {
public:
    static void Describe(Description<GameObjectResolutionChangeListener>& d);

    /// The local x over the aspect ratio.
    float realX = 0;
    /// With the object, the old aspect ratio and the new one, before the object is moved.
    Event<Ref<SceneObject>, float, float> EventHandler;

private:
    void OnStart() override;
    void ResolutionChanged();

    float lastAspect = 0;
};

}

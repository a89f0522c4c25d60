#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/ObjectPool.h"
#include "engine/tween/Tween.h"
#include "shell/GameModule.h"
#include "ui/input/GUIHandler.h"

#include <array>

namespace WendraGame {

class Camera;
class Light;
class ParticleSystem;

/// A rocket: it rises with a trail, bursts into one of its explosions and goes back to its pool.
class Firework : public Component {
public:
    static void Describe(Description<Firework>& d);

    void Shoot(float flyHeight, bool useLights);
    void Explode();
    void Recycle();

    std::vector<Ref<SceneObject>> explosionPrefabs;
    Ref<ParticleSystem> trail;
    Ref<Light> pointLight;
    /// Where the rocket came from, and where its bursts go back to.
    ObjectPool* pool = nullptr;

private:
    void OnCreate() override;

    Vec3 targetPos{0};
    bool useLights = false;
};

/// A burst of sparks with a bang, pitched a little differently every time.
class FireworkExplosion : public Component {
public:
    static void Describe(Description<FireworkExplosion>& d);

    void Play(ObjectPool* pool);

    Ref<ParticleSystem> explosion;
    Ref<ParticleSystem> trailExplosion;

private:
    void OnCreate() override;

    std::vector<Ref<class AudioSource>> audioSources;
};

/// Takes the camera into a nearly level view of the night sky for the show, and back.
class FireworksCameraZoom : public Component {
public:
    static void Describe(Description<FireworksCameraZoom>& d);

    void ZoomIn(float duration);
    void ZoomOut(float duration, std::function<void()> close);
    bool IsAdventureMap = false;

private:
    void OnCreate() override;
    void OnDestroy() override;

    Ref<Camera> cam;
    float fov = 60;
    float nearClip = 0.1f;
    Vec3 position{0};
    Vec3 rotation{0};
    Ref<SceneObject> playerAvatar;
    Vec3 targetOffset{0};
    float orbitDistance = 0;
    Color bgColor;
    Color fogColor;
    float fogStart = 0;
    float fogEnd = 0;
    std::array<Tween, 5> tweens;
};

/// A short show over a map: the scene darkens, twelve rockets burst while the figure dances, and then all is as it
/// was.
class Fireworks : public Component {
public:
    static void Describe(Description<Fireworks>& d);

    void Close();

    Ref<SceneObject> fireworkPrefab;
    Event<> closeListener;
    float transitionTime = 1;

private:
    void OnStart() override;
    Routine Show();
    void SetMapStuffEnabled(bool enabled);
    void SetModuleInputsEnabled(bool enabled);

    float intensity = 1;
    Color ambientColor;
    Ref<Light> directionalLight;
    Ref<SceneObject> avatar;
    std::optional<std::vector<GUIHandler::StoredCanvas>> storedCanvases;
    bool isAdventureMap = false;
    ObjectPool rockets;
};

/// The long show, a screen of its own after a child has played every level: fifty rockets, then what comes next.
class FireworksReward : public GameModule {
public:
    static void Describe(Description<FireworksReward>& d);

    bool ExitModule() override;

    Ref<SceneObject> fireworkPrefab;
    Ref<SceneObject> fireworkParent;
    Ref<SceneObject> text;
    int RocketsShot() const { return rocketsShot; }

private:
    void OnStart() override;
    Routine Show();

    ObjectPool rockets;
    int rocketsShot = 0;
};

/// For a control of a scene: starts the short show where the camera looks.
class FireworksStarter : public Component {
public:
    static void Describe(Description<FireworksStarter>& d);

    void StartFireworks();
};

}

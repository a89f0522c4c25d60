/*
 * Runs two fireworks displays, along with the rockets, bursts and camera moves they are made of.
 * Fireworks and FireworksReward each take rockets from their own pool, set Firework::pool and call
 * Shoot; the rocket rises, takes a burst from a pool shared per template, and returns itself.
 * Fireworks first saves and changes the input, light and ambient state, while FireworksCameraZoom
 * does the same for camera and fog. ZoomIn therefore has to run before ZoomOut, whose callback
 * leads to Close, where the map is switched back on and the show destroyed.
 */
#include "adventuremap/fireworks/Fireworks.h"

#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/MapCamera.h"
#include "avatar/PlayerAvatar.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "ingame/GameHandler.h"
#include "levelselector/map/MapAvatar.h"
#include "levelselector/map/MapLevelCreator.h"
#include "levelselector/map/MapPaths.h"
#include "levelselector/map/MapPawnFactories.h"
#include "levelselector/map/MapScreen.h"
#include "ui/input/GInput.h"

namespace WendraGame {

WENDRA_COMPONENT(Firework);
WENDRA_COMPONENT(FireworkExplosion);
WENDRA_COMPONENT(FireworksCameraZoom);
WENDRA_COMPONENT(Fireworks);
WENDRA_COMPONENT(FireworksReward);
WENDRA_COMPONENT(FireworksStarter);

namespace {

// A missing avatar or animator is passed over, so callers need not test for either.
void SetDancing(const Ref<SceneObject>& avatar, bool dancing) {
    if (!avatar) return;
    if (const Ref<Animator> animator = avatar->GetComponentInChildren<Animator>()) animator->SetBool("Dance", dancing);
}

/// Explosions are pooled per template, for as long as the scene lasts.
ObjectPool& PoolFor(const Ref<SceneObject>& prefab) {
    // The list is static, so all rockets share it. Each pool sits behind a unique_ptr, which keeps
    // its address fixed when the vector grows; bursts hold on to that address while they wait to
    // be returned.
    static std::vector<std::pair<Ref<SceneObject>, std::unique_ptr<ObjectPool>>> pools;
    // Entries whose template is gone are dropped on each call, together with their pools.
    std::erase_if(pools, [](const auto& entry) { return !entry.first; });
    for (auto& [original, pool] : pools)
        if (original == prefab) return *pool;
    return *pools.emplace_back(prefab, std::make_unique<ObjectPool>(prefab)).second;
}

}

void Firework::Describe(Description<Firework>& d) {
    d.Base<Component>();
    d.Field("explosionPrefabs", &Firework::explosionPrefabs);
    d.Field("trail", &Firework::trail);
    d.Field("pointLight", &Firework::pointLight);
}

void Firework::OnCreate() {
    if (pointLight) pointLight->SetEnabled(false);
}

void Firework::Shoot(float flyHeight, bool lights) {
    useLights = lights;
    if (trail) trail->Play();
    const float s = transform->WorldScale().x;
    // Height and scatter both follow the rocket's world scale: a flyHeight of 10 at scale 0.5 aims
    // 5 units up, give or take 0.75 in any direction.
    targetPos = transform->Position() + Vec3(0, 1, 0) * flyHeight * s + Random::InsideUnitSphere() * 1.5f * s;
    // The 0.4 s delay and the 1.5 s climb put the burst about 1.9 s after Shoot. The rocket may be
    // gone by then, so the callback tests self.
    TweenPosition(transform, targetPos, 1.5f).Delay(0.4f).Ease(Ease::SineInOut).OnComplete([self = Ref(this)] {
        if (self) self->Explode();
    });
}

void Firework::Explode() {
    if (trail) trail->Stop();
    if (!explosionPrefabs.empty()) {
        const Ref<SceneObject>& prefab = explosionPrefabs[static_cast<size_t>(Random::Index(explosionPrefabs.size()))];
        ObjectPool& bursts = PoolFor(prefab);
        // The burst gets the rocket's own parent, so the local position can be copied straight
        // across. It is a separate object and stays behind when the rocket is recycled.
        const Ref<SceneObject> burst = bursts.Take(sceneObject->Parent());
        burst->transform->SetLocalPosition(transform->LocalPosition());
        Color color = Color::WHITE;
        // The flash takes its colour from the burst's second child if that has a particle system,
        // and is white otherwise.
        if (burst->ChildCount() > 1)
            if (const Ref<ParticleSystem> sparks = burst->Child(1)->GetComponent<ParticleSystem>())
                color = sparks->startColor.Constant();
        if (const Ref<FireworkExplosion> explosion = burst->GetComponent<FireworkExplosion>()) explosion->Play(&bursts);
        if (useLights && pointLight) {
            // Starting from 0 matters because a pooled rocket may have flashed before.
            pointLight->intensity = 0;
            pointLight->SetEnabled(true);
            pointLight->color = color;
            const Ref<Light> light = pointLight;
            // The flash rises to 0.75 in 0.03 s and fades in 0.1 s. Recycle comes only after the
            // fade, since it switches the light off and gives the rocket back.
            TweenField(light, light->intensity, 0.75f, 0.03f)
                .Ease(Ease::CircInOut)
                .OnComplete([self = Ref(this), light] {
                    if (!light) return;
                    TweenField(light, light->intensity, 0.0f, 0.1f).OnComplete([self] {
                        if (self) self->Recycle();
                    });
                });
            // Leaves before the timed recycle below, so that a rocket with a light is not returned
            // twice.
            return;
        }
    }
    // Taken by rockets without a flash or without explosion templates. The 0.13 s equals the 0.03
    // s and 0.1 s of the flash, so both kinds go back after the same time.
    StartRoutine([self = Ref(this)]() -> Routine {
        co_await Seconds(0.13f);
        if (self) self->Recycle();
    });
}

void Firework::Recycle() {
    // The light goes off before the rocket is returned, so its next flight starts dark.
    if (pointLight) pointLight->SetEnabled(false);
    if (pool) pool->Return(sceneObject);
}

void FireworkExplosion::Describe(Description<FireworkExplosion>& d) {
    d.Base<Component>();
    d.Field("explosion", &FireworkExplosion::explosion);
    d.Field("trailExplosion", &FireworkExplosion::trailExplosion);
}

void FireworkExplosion::OnCreate() {
    // Gathered once at creation; a pooled burst then picks from the same sources each time it
    // plays.
    audioSources = GetComponentsInChildren<AudioSource>();
}

void FireworkExplosion::Play(ObjectPool* pool) {
    if (!audioSources.empty()) {
        const Ref<AudioSource>& bang = audioSources[static_cast<size_t>(Random::Index(audioSources.size()))];
        bang->pitch = Random::Range(0.8f, 1.2f);
        bang->Play();
    }
    // Emits the system's full particle limit in one go.
    if (explosion) explosion->Emit(explosion->maxParticles);
    if (trailExplosion) trailExplosion->Emit(trailExplosion->maxParticles);
    // The burst stays out for the longest life of a trail particle plus half a second: a maximum
    // of 2 s gives 2.5 s, and no trail system gives 0.5 s.
    const float life = trailExplosion ? trailExplosion->startLifetime.max : 0;
    StartRoutine([self = Ref(this), pool, life]() -> Routine {
        co_await Seconds(life + 0.5f);
        // The pool is a plain pointer used after the wait, so it must outlive the burst.
        if (self && pool) pool->Return(self->sceneObject);
    });
}

void FireworksCameraZoom::Describe(Description<FireworksCameraZoom>& d) {
    d.Base<Component>();
}

void FireworksCameraZoom::OnCreate() {
    // Looked up once. If there is no main camera at this moment, ZoomIn does nothing and ZoomOut
    // only calls its callback.
    cam = Camera::Main();
    playerAvatar = PlayerAvatar::FindActivePlayerAvatar();
}

void FireworksCameraZoom::OnDestroy() {
    // The tweens write to the camera and the current atmosphere, which do not belong to this
    // object, so they are stopped when it goes.
    for (const Tween& tween : tweens)
        tween.Stop();
}

void FireworksCameraZoom::ZoomIn(float d) {
    if (!cam) return;
    Atmosphere& air = Environment::Current();
    // IsAdventureMap must be set before ZoomIn and stay the same until ZoomOut, because each mode
    // saves and restores different values.
    if (!IsAdventureMap) {
        const Ref<Transform> view = cam->transform;
        fov = cam->fieldOfView;
        nearClip = cam->nearClip;
        position = view->Position();
        rotation = view->EulerAngles();
        const Vec3 avatar = playerAvatar ? playerAvatar->transform->Position() : Vec3(0);
        // The camera stops 7 units in front of the avatar, but no nearer than z = -8: an avatar at
        // z = 3 gives -8, one at z = -5 gives -12.
        const Vec3 target(avatar.x, 4, std::min(avatar.z - 7, -8.0f));
        // The near plane jumps at once, and ZoomOut puts it back only when the camera has finished
        // its way home.
        cam->nearClip = 1;
        tweens[0] = TweenPosition(view, target, d).Ease(Ease::QuartInOut);
        tweens[1] = TweenRotation(view, Vec3(0.7f, 0, 0), d).Ease(Ease::BackIn);
        tweens[2] = TweenField(cam, cam->fieldOfView, 60.0f, d).Ease(Ease::ExpoIn);
        return;
    }
    // Without a MapCamera the view stays where it is, and only the colours and the fog change.
    if (const Ref<MapCamera> map = cam->GetComponent<MapCamera>()) {
        targetOffset = map->targetOffset;
        orbitDistance = map->orbitDistance;
        tweens[0] = TweenField(map, map->targetOffset, targetOffset + Vec3(0, 9, 0), d).Ease(Ease::CubicInOut);
    }
    fogColor = air.fogColor;
    bgColor = cam->backgroundColor;
    tweens[1] = TweenField(cam, cam->backgroundColor, bgColor * 0.25f, d);
    const Ref<Camera> owner = cam;
    // The accessors ask for the current atmosphere at every step instead of holding on to the one
    // read above.
    tweens[2] = TweenValue(
        owner, [] { return Environment::Current().fogColor; }, [](Color c) { Environment::Current().fogColor = c; },
        fogColor * 0.25f, d);
    fogStart = air.fogStart;
    fogEnd = air.fogEnd;
    // Both fog distances shrink to three quarters, so a range of 40 to 100 becomes 30 to 75.
    tweens[3] = TweenNumber(owner, fogStart, fogStart * 0.75f, d, [](float v) { Environment::Current().fogStart = v; });
    tweens[4] = TweenNumber(owner, fogEnd, fogEnd * 0.75f, d, [](float v) { Environment::Current().fogEnd = v; });
}

void FireworksCameraZoom::ZoomOut(float d, std::function<void()> close) {
    if (!cam) {
        // The callback still runs without a camera; otherwise the show that waits for it would
        // never close.
        if (close) close();
        return;
    }
    if (!IsAdventureMap) {
        const Ref<Transform> view = cam->transform;
        tweens[0] = TweenPosition(view, position, d).Ease(Ease::QuartInOut).OnComplete([self = Ref(this), close] {
            if (self && self->cam) self->cam->nearClip = self->nearClip;
            if (close) close();
        });
        tweens[1] = TweenRotation(view, rotation, d).Ease(Ease::BackOut);
        tweens[2] = TweenField(cam, cam->fieldOfView, fov, d).Ease(Ease::ExpoOut);
        return;
    }
    const Ref<MapCamera> map = cam->GetComponent<MapCamera>();
    if (map) {
        tweens[0] = TweenField(map, map->targetOffset, targetOffset, d)
                        .Ease(Ease::CubicInOut)
                        .OnComplete([self = Ref(this), map, close] {
                            if (self && map) map->targetOffset = self->targetOffset;
                            if (close) close();
                        });
        // The orbit distance is put back in one step, as ZoomIn saves it but does not animate it.
        map->orbitDistance = orbitDistance;
    }
    tweens[1] = TweenField(cam, cam->backgroundColor, bgColor, d);
    const Ref<Camera> owner = cam;
    tweens[2] = TweenValue(
                    owner, [] { return Environment::Current().fogColor; },
                    [](Color c) { Environment::Current().fogColor = c; }, fogColor, d)
                    .OnComplete([self = Ref(this)] {
                        // On completion the saved fog range and background are written directly
                        // too, apart from their own tweens.
                        if (!self) return;
                        Atmosphere& air = Environment::Current();
                        air.fogColor = self->fogColor;
                        air.fogStart = self->fogStart;
                        air.fogEnd = self->fogEnd;
                        if (self->cam) self->cam->backgroundColor = self->bgColor;
                    });
    tweens[3] = TweenNumber(owner, Environment::Current().fogStart, fogStart, d,
                            [](float v) { Environment::Current().fogStart = v; });
    tweens[4] = TweenNumber(owner, Environment::Current().fogEnd, fogEnd, d,
                            [](float v) { Environment::Current().fogEnd = v; });
    // With a MapCamera the offset tween calls close when it ends; without one there is no such
    // tween, so close is called here at once.
    if (!map && close) close();
}

void Fireworks::Describe(Description<Fireworks>& d) {
    d.Base<Component>();
    d.Field("fireworkPrefab", &Fireworks::fireworkPrefab);
    d.Field("transitionTime", &Fireworks::transitionTime);
}

void Fireworks::OnStart() {
    // Settled before Show starts, because the placing, camera, light and input steps all branch on
    // it.
    isAdventureMap = AdventureMapLevelSelector::HasInstance();
    rockets = ObjectPool(fireworkPrefab, sceneObject);
    StartRoutine(Show());
}

Routine Fireworks::Show() {
    avatar = PlayerAvatar::FindActivePlayerAvatar();
    if (isAdventureMap && avatar) {
        // On an adventure map the show stands at the avatar. Elsewhere only x follows, from the
        // avatar, else the camera, else 0, and the show keeps its own z.
        transform->SetPosition(avatar->transform->Position());
    } else {
        const Ref<Camera> camera = Camera::Main();
        const float x = avatar ? avatar->transform->Position().x : camera ? camera->transform->Position().x : 0;
        transform->SetPosition({x, 0, transform->Position().z});
    }
    if (!isAdventureMap)
        if (const Ref<SceneObject> sun = SceneObject::Find("Directional light"))
            if ((directionalLight = sun->GetComponent<Light>())) {
                intensity = directionalLight->intensity;
                TweenField(directionalLight, directionalLight->intensity, 0.1f, transitionTime);
            }
    const Ref<FireworksCameraZoom> zoom = GetComponent<FireworksCameraZoom>();
    // Has to come before ZoomIn, which picks its mode by this flag.
    if (zoom) zoom->IsAdventureMap = isAdventureMap;
    SetMapStuffEnabled(false);
    if (zoom) zoom->ZoomIn(transitionTime);
    co_await Seconds(1);

    if (avatar) {
        if (!isAdventureMap) {
            if (const Ref<SceneObject> point = SceneObject::Find("Avatar Facing Point"))
                point->transform->SetPosition(transform->Position());
            if (const Ref<SceneObject> wrapper = SceneObject::Find("Avatar Facing Wrapper"))
                if (const Ref<AvatarMovementMonitor> monitor = wrapper->GetComponent<AvatarMovementMonitor>())
                    monitor->faceTargetWhenIdling = true;
        }
        SetDancing(avatar, true);
    }
    // Twelve launches 0.7 s apart take 8.4 s. With the 1 s before and the 3 s after, the zoom back
    // starts about 12.4 s after the first wait begins.
    for (int i = 0; i < 12; ++i) {
        Vec3 start(0);
        if (isAdventureMap) {
            start.x = Random::Range(-3.0f, 3.0f);
            start.z = Random::Range(-3.0f, 3.0f);
        } else {
            start.x = Random::Range(-5.0f, 5.0f);
        }
        const Ref<SceneObject> rocket = rockets.Take(sceneObject);
        rocket->transform->SetLocalPosition(start);
        if (const Ref<Firework> firework = rocket->GetComponent<Firework>()) {
            // The rocket keeps a pointer to this component's own pool, so the component must
            // outlast every rocket in flight.
            firework->pool = &rockets;
            firework->Shoot(isAdventureMap ? 17 : 10, !isAdventureMap);
        }
        co_await Seconds(0.7f);
    }
    // On an adventure map the dance ends after the launches; elsewhere it goes on until Close.
    if (isAdventureMap && avatar) SetDancing(avatar, false);
    // Long enough for the last rocket, which needs about 2 s from Shoot until it is recycled.
    co_await Seconds(3);
    // Slightly shorter than transitionTime, and never negative: the default of 1 gives 0.95 s,
    // which ends before the 1 s zoom leads to Close and destroys this object.
    if (directionalLight)
        TweenField(directionalLight, directionalLight->intensity, intensity, std::max(0.0f, transitionTime - 0.05f));
    if (zoom)
        zoom->ZoomOut(1, [self = Ref(this)] {
            if (self) self->Close();
        });
    else
        Close();
}

void Fireworks::Close() {
    if (!isAdventureMap) SetDancing(avatar, false);
    SetMapStuffEnabled(true);
    // Listeners run after the map's inputs are back and while this object still exists; the
    // rockets are returned and the object destroyed only afterwards.
    closeListener.Raise();
    rockets.ReturnAll();
    Destroy(sceneObject);
}

void Fireworks::SetModuleInputsEnabled(bool enabled) {
    GInput::inputEnabled = enabled;
    if (!enabled) {
        // The list is taken only if none is held, so disabling twice cannot replace it with one
        // made while the canvases were already off.
        if (!storedCanvases) storedCanvases = GUIHandler::DisableCanvases(true);
    } else if (storedCanvases) {
        GUIHandler::RestoreCanvases(*storedCanvases);
        // Cleared so that the next disabling stores a new list.
        storedCanvases.reset();
    }
    if (const Ref<MapScreen> map = MapScreen::Instance()) map->SetEnableInputs(enabled);
}

void Fireworks::SetMapStuffEnabled(bool enabled) {
    SetModuleInputsEnabled(enabled);
    GInput::inputEnabled = enabled;
    // The steps below are for the older map screen only; on an adventure map ZoomIn does the
    // darkening through background and fog.
    if (isAdventureMap) return;
    if (const Ref<MapScreen> map = MapScreen::Instance()) {
        if (const Ref<SceneObject> sky = map->sceneObject->FindChild("SkyGradient")) {
            // Reversed on purpose: the gradient shows during the show and is hidden once the map
            // is enabled again.
            sky->SetActive(!enabled);
            const Ref<Camera> camera = Camera::Main();
            const Vec3 at = sky->transform->Position();
            if (camera) sky->transform->SetPosition({camera->transform->Position().x, at.y, at.z});
        }
        if (const Ref<MapLevelBatch> last = map->levelCreator ? map->levelCreator->LastLevel() : nullptr) {
            if (last->pathCreator)
                map->StartRoutine(enabled ? last->pathCreator->FadeInAll(0.5f)
                                          : last->pathCreator->FadeOutAll(0.5f, false));
            if (last->levels)
                map->StartRoutine(enabled ? last->levels->FadeInAll(0.5f) : last->levels->FadeOutAll(0.5f, false));
        }
    }
    Atmosphere& air = Environment::Current();
    if (!enabled) {
        // Enabling writes this saved colour back, so a call with false has to come before one with
        // true.
        ambientColor = air.ambient;
        air.ambient = Color(0.1f, 0.1f, 0.1f, 1);
    } else {
        air.ambient = ambientColor;
    }
}

void FireworksReward::Describe(Description<FireworksReward>& d) {
    d.Base<GameModule>();
    d.Field("fireworkPrefab", &FireworksReward::fireworkPrefab);
    d.Field("fireworkParent", &FireworksReward::fireworkParent);
    d.Field("text", &FireworksReward::text);
}

void FireworksReward::OnStart() {
    GameModule::OnStart();
    rockets = ObjectPool(fireworkPrefab, fireworkParent);
    StartRoutine(Show());
    SetDancing(PlayerAvatar::FindActivePlayerAvatar(), true);
}

Routine FireworksReward::Show() {
    // One rocket a second and a 3 s pause make a show of about 53 s. A rocket is back in the pool
    // roughly 2 s after launch, so a few of them can serve all fifty.
    for (int i = 0; i < 50; ++i) {
        const Ref<SceneObject> rocket = rockets.Take(fireworkParent);
        rocket->transform->SetLocalPosition(Vec3(0));
        if (const Ref<Firework> firework = rocket->GetComponent<Firework>()) {
            firework->pool = &rockets;
            firework->Shoot(Random::Range(7.0f, 10.0f), true);
        }
        ++rocketsShot;
        co_await Seconds(1);
    }
    co_await Seconds(3);
    // ExitModule stops this routine as well, so it has to remain the last step.
    ExitModule();
}

bool FireworksReward::ExitModule() {
    StopAllTweens();
    // Stopping the routine before moving on means that an early exit cannot be followed by Show
    // reaching its own ExitModule and starting yet another module.
    StopAllRoutines();
    GameHandler::Instance().StartNextModule();
    return true;
}

void FireworksStarter::Describe(Description<FireworksStarter>& d) {
    d.Base<Component>();
    d.Operation("StartFireworks", &FireworksStarter::StartFireworks);
}

void FireworksStarter::StartFireworks() {
    const Ref<SceneObject> show = Resources::LoadTemplate("Fireworks");
    if (!show) return;
    const Ref<Camera> camera = Camera::Main();
    // Only x follows the camera. Fireworks::Show keeps the z given here when it runs outside an
    // adventure map, so the show then stands at z = 0. The rotation is the identity, with w first.
    const Ref<SceneObject> created =
        Clone(show, Vec3(camera ? camera->transform->Position().x : 0, 0, 0), Quat(1, 0, 0, 0));
    // Switches the copy on even if the template is stored inactive.
    created->SetActive(true);
}

}

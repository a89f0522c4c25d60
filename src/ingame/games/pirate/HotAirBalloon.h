#pragma once

#include "adaptation/TrialItem.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Color.h"
#include "engine/tween/Tween.h"
#include "ingame/EventScheduler.h"
#include "ingame/games/pirate/Shooter.h"

#include <array>

namespace WendraGame {
class Camera;
class ItemHolder;
class Label;
class ParticleSystem;
class Renderer;
class SpriteRenderer;
struct BaseEvent;
}

namespace WendraGame::pirategame {

class Arrow;
class BalloonExploder;

/// The last fade of a balloon's label, kept so that it can be restarted after its colour changed.
struct TextFadingParameters {
    bool hide = false;
    /// Seconds since the scene loaded.
    float startTime = 0;
    float duration = 0;
    float delay = 0;
    /// Set when the fade is stopped.
    float endTime = 0;
};

/// A hot-air balloon of the pirates: it carries one answer on its label, rises into place, bobs while it waits, flees
/// sideways when it is not needed, bursts and falls when a cannon ball hits it, and shoots flaming arrows through its
/// own shooter. The captain's balloon is one too. Its children move into a wrapper as it is made, and the bobbing moves
/// the wrapper, so the root stays where the layout put it.
class HotAirBalloon : public Component {
public:
    static void Describe(Description<HotAirBalloon>& d);

    void SetText(const std::string& value);
    std::string Text() const;
    float TextAlpha() const;
    /// Keeps the colour's red, green and blue.
    void SetTextAlpha(float alpha);
    TrialItemPtr Item() const;
    void SetItem(TrialItemPtr item);
    Ref<Label> tmp() const { return m_textMesh; }

    /// Does nothing when the label already has the alpha it would fade to.
    void FadeText(bool hide, float duration, float delay);
    void StopTextFade();
    /// After the label's colour was changed in the middle of a fade: the fade again, for the time it had left.
    void RestartTextFade();

    /// A third of the body's size, about its centre: where the cannon aims.
    Shooter::ShootingArea CenterArea() const;

    Ref<Arrow> Shoot(bool missTarget, bool repeating);
    bool Shooting() const { return repeatShooting; }
    /// True shoots at once, and again every 5 to 10 seconds; false calls off what is planned.
    void SetShooting(bool value);
    Ref<Arrow> HandleShootingRequest();

    /// Harmless on a balloon that is already hit or inactive, so the ball's report and the game's safety call may
    /// both arrive.
    void HandleCannonBallHit();
    void PlayYarrSound();
    void DropBalloon() { StartRoutine(DropBalloonRoutine()); }
    Routine DropBalloonRoutine();
    void StartRisingAnimation(float duration);
    /// To the right when `direction` is true.
    void StartFleeingAnimation(bool direction, bool destroy);
    Routine SetActiveRoutine(bool active, float delay);
    void HandleMouseClick(const BaseEvent& e);

    bool IsFleeing() const { return m_fleeingTweenId.IsRunning(); }
    bool IsRising() const { return m_risingTweenId.IsRunning(); }
    bool IsDropping() const { return m_droppingTweenId.IsRunning(); }
    bool IsTextFading() const { return m_fadeTextTweenId.IsRunning(); }
    bool IsDrifting() const { return m_driftingTweenId.IsRunning(); }

    std::vector<AudioClipPtr> yarrSounds;
    std::vector<AudioClipPtr> impactSounds;
    AudioClipPtr deflateSound;
    Ref<SceneObject> text;
    Ref<SceneObject> balloon;
    Ref<Shooter> shooter;
    bool repeatShooting = false;
    bool missTarget = true;
    Ref<ItemHolder> itemHolder;
    Ref<SceneObject> contentWrapper;
    bool enableDrifting = true;
    TextFadingParameters lastTextFading;
    /// Units a second.
    float droppingSpeed = 40;
    bool isHit = false;
    bool playInflatingSound = false;
    bool playYarrSoundWhenHit = false;
    Ref<BalloonExploder> exploder;
    /// The tint of the burst; clear until the game sets it.
    Color ParticleTintColor = Color::CLEAR;

private:
    void OnCreate() override;
    void OnFixedUpdate() override;
    void OnDestroy() override;
    void WrapContent();
    void ScheduleShooting();
    void CancelShooting();

    Tween m_fadeTextTweenId, m_droppingTweenId, m_fleeingTweenId, m_risingTweenId, m_driftingTweenId;
    Ref<Label> m_textMesh;
    std::vector<Ref<SpriteRenderer>> textBacking;
    std::vector<ScheduledEvent> scheduledShots;
};

/// Bursts a balloon: hides its body and plays a burst from a ring of four effects that all balloons share.
class BalloonExploder : public Component {
public:
    static constexpr int EXPLOSION_EFFECT_POOL_SIZE = 4;
    static constexpr const char* POOL_GROUP_NAME = "Balloon Explosion Pool";

    static void Describe(Description<BalloonExploder>& d);

    void Explode(Color particleTint);
    void ResetExploder();
    Ref<ParticleSystem> GetFromPool();

    Ref<SceneObject> poolGroup;
    Ref<Renderer> balloonRenderer;
    Ref<ParticleSystem> explosionEffect;

private:
    void OnCreate() override;

    static inline std::array<Ref<ParticleSystem>, EXPLOSION_EFFECT_POOL_SIZE> explosionEffectPool;
    static inline int explosionEffectPoolIndex = 0;
    static inline Ref<SceneObject> defaultPoolGroup;
};

/// Draws a balloon's label 3.15 units nearer the camera along the line of sight, in front of the body, without moving
/// it on the screen.
class PirateBalloonTextFacing : public Component {
public:
    static constexpr float DISTANCE_TO_CAMERA = 3.15f;

    Ref<Label> tmp;
    Vec3 initialLocalPosition{0};
    Ref<Camera> mainCam;

private:
    void OnCreate() override;
    void OnLateUpdate() override;
};

}

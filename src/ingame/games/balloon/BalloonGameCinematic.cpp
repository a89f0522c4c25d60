/*
 * Plays the cinematics around a balloon level as coroutines that move the bird, the camera, the
 * figure and the sound. The opening flies the bird in close up, then draws the camera back and
 * ends in HandOver, which a skip also reaches; the two share startCinematicPlaying, which the
 * coroutine tests again after its waits. The ending drops the figure and runs the victory
 * sequence, in one form after a flock has been sent at the balloons that are left. While
 * endCinematicPlaying is set, OnUpdate fades the music against endCinematicStarted, so the ending
 * coroutines set that clock as they begin.
 */
#include "ingame/games/balloon/BalloonGameCinematic.h"

#include "avatar/PlayerAvatar.h"
#include "core/math/VectorExtensions.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/physics/Joint2D.h"
#include "engine/render/Camera.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/tween/Tween.h"
#include "ingame/background/ModuleBackground.h"
#include "ingame/games/balloon/BalloonGame.h"
#include "ingame/level/LevelControls.h"
#include "ingame/wisp/Wisp.h"
#include "ui/layout/ResolutionChange.h"
#include "ui/layout/relative/RelativePositioner.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/cameras/CameraMotion.h"
#include "ui/visuals/motion/Interpolation.h"

#include <numeric>

namespace WendraGame {

namespace balloongame {

namespace {

constexpr const char* SKIP_BUTTON = "graphics/controls2/SkipButton_old";
// An orthographic size: against the 1 that SkipCinematic sets, the close-up shows a fifth of the
// height.
constexpr float CLOSE_UP_SIZE = 0.2f;
/// The close-up starts a little behind the bird and then keeps a little ahead of it, as it flies in to the left.
constexpr float CLOSE_UP_LEAD = 0.1f;
// Where the bird stops to scream. It gives x and y only; the bird keeps its own z.
constexpr Vec2 CRY_POINT{-0.5f, -0.25f};
constexpr float CHEER_VOLUME = 0.25f;
constexpr float LAST_CHIRP_VOLUME = 0.4f;
// The landing time is both the length of the bird's last dash and the wait before the victory
// sequence, so the two stay in step.
constexpr float LANDING_SECONDS = 2, DANCE_SECONDS = 4;
/// How far the camera sinks while the flock comes down, and in what time.
constexpr Vec3 FLOCK_CAMERA_DROP{0, 0.2f, 0};
constexpr float FLOCK_CAMERA_SECONDS = 4;

Ref<Camera> MainCamera() {
    return Camera::Main();
}

}

WENDRA_COMPONENT(BalloonGameCinematic);

void BalloonGameCinematic::Describe(Description<BalloonGameCinematic>& d) {
    d.Field("startCinematicTimes", &BalloonGameCinematic::startCinematicTimes);
    d.Field("scream", &BalloonGameCinematic::scream);
    d.Field("endCheer", &BalloonGameCinematic::endCheer);
    d.Field("birdTemplate", &BalloonGameCinematic::birdTemplate);
    d.Field("endSoundFadingTime", &BalloonGameCinematic::endSoundFadingTime);
    d.Field("birdFlockDuration", &BalloonGameCinematic::birdFlockDuration);
    d.Operation("SkipCinematic", &BalloonGameCinematic::SkipCinematic);
}

void BalloonGameCinematic::OnCreate() {
    balloonGame = GetComponent<BalloonGame>();
    // Remembered here because the fades overwrite the source's own volume, and OnUpdate needs a
    // fixed value to start from.
    if (const Ref<AudioSource> music = Music()) musicVolume = music->volume;
}

// Null when the object carries no source, so each caller tests the result.
Ref<AudioSource> BalloonGameCinematic::Music() const {
    return GetComponent<AudioSource>();
}

void BalloonGameCinematic::OnUpdate() {
    if (!endCinematicPlaying) return;
    const float elapsed = static_cast<float>(Time::timeSinceSceneLoad - endCinematicStarted);
    // The volume is worked out from the remembered one and not from the current one, which would
    // compound the fade. With a fading time of 2 and a volume of 0.8, half a second in gives 0.6.
    // A fading time of 0 goes straight to the other branch and never divides.
    if (elapsed < endSoundFadingTime) {
        if (const Ref<AudioSource> music = Music())
            music->volume = Math::Lerp(musicVolume, 0.f, elapsed / endSoundFadingTime);
    } else if (!std::exchange(soundFaded, true)) {
        SoundEngine::Instance()->StopAllSounds(true);
    }
}

// Found on first use and then kept, so even reading the offset can add the component to the
// camera. A later change of main camera does not change the follower while the first one lives.
Ref<CameraFollow2D> BalloonGameCinematic::CameraFollower() {
    if (!_cameraFollower) _cameraFollower = MainCamera()->sceneObject->GetOrAddComponent<CameraFollow2D>();
    return _cameraFollower;
}

Vec3 BalloonGameCinematic::CameraOffset() {
    return CameraFollower()->offset;
}

void BalloonGameCinematic::SetCameraOffset(Vec3 value) {
    CameraFollower()->offset = value;
}

void BalloonGameCinematic::ShowStartCinematic(CinematicEnded listener) {
    const Ref<Camera> camera = MainCamera();
    // The zoom measures its ratio from the size that it finds when it is made, which must be the game's own.
    if (!camera->GetComponent<CameraZoom2D>()) camera->sceneObject->AddComponent<CameraZoom2D>()->SetEnabled(false);
    // The flag decides only whether the camera jumps to the bird; the state, the listener and the
    // coroutine are set up either way.
    if (balloonGame->showStartCinematic) {
        const Vec3 bird = balloonGame->aidingBird->transform->Position();
        camera->transform->SetPosition({bird.x + CLOSE_UP_LEAD, bird.y, camera->transform->Position().z});
        camera->orthographicSize = CLOSE_UP_SIZE;
    }
    startCinematicPlaying = true;
    cinematicEndListener = std::move(listener);
    SetEnabled(true);
    StartRoutine(LevelStartCinematic());
}

// Takes the ending coroutine from the caller. Setting endCinematicPlaying lets OnUpdate fade the
// music, but the fade's clock is left to the coroutine. The listener replaces any earlier one.
void BalloonGameCinematic::StartCinematic(Routine routine, CinematicEnded listener) {
    cinematicEndListener = std::move(listener);
    endCinematicPlaying = true;
    SetEnabled(true);
    StartRoutine(std::move(routine));
}

Routine BalloonGameCinematic::LevelStartCinematic() {
    // The three parts of the opening in seconds. With 2, 1 and 3, the bird arrives at 2, screams
    // until 3 and the camera is back at 6.
    const auto [flight, cry, retreat] = startCinematicTimes;
    const Ref<BirdScript> bird = balloonGame->aidingBird;
    const Ref<Interpolation> birdMotion = bird->sceneObject->GetComponent<Interpolation>();

    if (const Ref<CardHolderPanel> panel = balloonGame->CardPanel()) {
        // The panel may have been hidden already, so its state is kept for ExitCinematic to put
        // back.
        cardPanelWasActive = panel->sceneObject->ActiveSelf();
        panel->sceneObject->SetActive(false);
    }
    EnableWalls(false);
    CreateCinematicSkipButton();
    CameraFollower()->Follow(bird->transform, {-CLOSE_UP_LEAD, 0, 0});
    // Read before the camera is drawn back, so that the move to the centre leaves its depth alone.
    const float cameraZ = MainCamera()->transform->Position().z;
    if (const Ref<AudioSource> music = Music()) music->Play();
    birdMotion->Lerp(Vec3(CRY_POINT, bird->transform->Position().z), flight);
    co_await Seconds(flight);

    if (!startCinematicPlaying) co_return;
    // The target is the bird's present position, so it stays where the flight has brought it while
    // it screams.
    birdMotion->Lerp(bird->transform->Position(), cry);
    SetBubbleShown(true);
    SoundEngine::Instance()->Play(scream, 1, 1);
    co_await Seconds(cry);

    DrawBack(cameraZ, retreat);
    if (!startCinematicPlaying) co_return;
    birdMotion->Lerp(bird->transform->Position(), retreat);
    SetBubbleShown(false);
    bird->SetFlipped(true);
    co_await Seconds(retreat);

    StartRoutine(MusicFadeOut(retreat));
    if (!startCinematicPlaying) co_return;
    // Cleared before the handover, so that a later SkipCinematic stops at its own test and does
    // not hand over a second time.
    startCinematicPlaying = false;
    Destroy(std::exchange(skipButton, nullptr));
    SetEnabled(false);
    HandOver();
}

// The follower goes off first, or it would pull the camera back to the bird against the move. The
// zoom's 1 is a ratio to the size that CameraZoom2D found when ShowStartCinematic made it, not a
// size in itself.
void BalloonGameCinematic::DrawBack(float cameraZ, float seconds) {
    const Ref<SceneObject> camera = MainCamera()->sceneObject;
    CameraFollower()->SetEnabled(false);
    camera->GetOrAddComponent<CameraMove2D>()->MoveTo({0, 0, cameraZ}, seconds);
    camera->GetOrAddComponent<CameraZoom2D>()->ZoomTo(1, seconds);
}

// The common end of a played and a skipped opening. The listener is called last, when the bird is
// flying and the walls and the card panel are back as they were.
void BalloonGameCinematic::HandOver() {
    if (const Ref<AudioSource> music = Music()) music->Stop();
    balloonGame->aidingBird->CinematicStateChange();
    balloonGame->aidingBird->SetFlying(true);
    ExitCinematic();
    if (cinematicEndListener) cinematicEndListener();
}

void BalloonGameCinematic::SetBubbleShown(bool shown) {
    if (const Ref<SceneObject> bubble = balloonGame->aidingBird->sceneObject->FindChild("Text"))
        bubble->SetActive(shown);
}

void BalloonGameCinematic::CreateCinematicSkipButton() {
    skipButton = Instantiate(SKIP_BUTTON, FindLevelCanvas());
    GameObjectExtensions::SetObjectLayer(skipButton, ObjectLayer::GUI);
    skipButton->GetComponent<Button>()->onClick.Add(this, &BalloonGameCinematic::SkipCinematic);
}

void BalloonGameCinematic::SkipCinematic() {
    Destroy(std::exchange(skipButton, nullptr));
    SetEnabled(false);
    // Only a skip during the opening gets past this. Clearing the flag also makes
    // LevelStartCinematic return at its next test of it.
    if (!std::exchange(startCinematicPlaying, false)) return;

    // The camera goes straight to the game's view, and follows the bird no further.
    const Ref<Camera> camera = MainCamera();
    // This is a size, where DrawBack passes a ratio; both lead to the same view as long as the
    // game's own size is 1.
    camera->orthographicSize = 1;
    camera->transform->SetPosition({0, 0, camera->transform->Position().z});
    CameraFollower()->SetEnabled(false);
    for (const Ref<Component>& motion :
         {Ref<Component>(camera->GetComponent<CameraMove2D>()), Ref<Component>(camera->GetComponent<CameraZoom2D>())})
        if (motion) motion->SetEnabled(false);

    SetBubbleShown(false);
    SoundEngine::Instance()->StopAllSounds(true);
    HandOver();
}

void BalloonGameCinematic::ExitCinematic() {
    EnableWalls(true);
    if (const Ref<CardHolderPanel> panel = balloonGame->CardPanel()) panel->sceneObject->SetActive(cardPanelWasActive);
    if (const Ref<SceneObject> background = SceneObject::FindWithTag(GameObjectType::BACKGROUNDIMAGE))
        if (const auto fitted = background->GetComponent<ModuleBackground>()) fitted->LockBackground = false;
    // Last, so that the update finds the walls' positioners switched on and the background
    // unlocked.
    ResolutionChange::Instance().ForceUpdate();
}

// Switches the components that position the walls, not the walls themselves, which stay in the
// scene throughout.
void BalloonGameCinematic::EnableWalls(bool value) {
    if (const Ref<SceneObject> walls = SceneObject::Find("Walls"))
        for (const Ref<RelativePositioner>& positioner : walls->GetComponentsInChildren<RelativePositioner>())
            positioner->SetEnabled(value);
}

Routine BalloonGameCinematic::MusicFadeOut(float duration) {
    if (const Ref<AudioSource> music = Music()) co_await AudioFadeOut(sceneObject, duration);
}

// Fades in a straight line from the volume at the call: from 0.8 over 4 seconds, one second in
// gives 0.6. The source is tested again after every frame because it may be destroyed meanwhile. A
// duration of 0 skips the loop and silences it at once.
Routine BalloonGameCinematic::AudioFadeOut(Ref<SceneObject> object, float duration) {
    const Ref<AudioSource> source = object->GetComponent<AudioSource>();
    if (!source) co_return;
    const float start = source->volume;
    for (float elapsed = 0; elapsed < duration && source; elapsed += Time::deltaTime) {
        source->volume = Math::Lerp(start, 0.f, elapsed / duration);
        co_await NextFrame();
    }
    if (source) source->volume = 0;
}

Routine BalloonGameCinematic::LevelEndCinematic() {
    endCinematicPlaying = true;
    // After a flock this starts the clock again, so the wait below counts from the landing and not
    // from the flock's start.
    endCinematicStarted = Time::timeSinceSceneLoad;
    // Must come before the places beside the hanger are worked out, as it levels the hanger whose
    // right and up they use. With the hanger at (0, -0.5), the bird goes to (0.3, -0.4) and the
    // wisp to (-0.3, -0.4).
    LetTheFigureDrop();
    Cheer();
    const Ref<Transform> hanger = balloonGame->characterHanger;
    StartRoutine(balloonGame->aidingBird->EndDash(hanger->Position() + hanger->Right() * 0.3f + hanger->Up() * 0.1f,
                                                  LANDING_SECONDS, -1));
    if (const Ref<SceneObject> wispObject = SceneObject::Find("WispFromCard"))
        if (const auto wisp = wispObject->GetComponent<Wisp>()) {
            wisp->ResetTarget();
            wisp->TargetPosOverride = hanger->Position() - hanger->Right() * 0.3f + hanger->Up() * 0.1f;
        }
    // On the clock of the music's fade, whose end silences the effects: the victory music must come after it.
    co_await Until([this] { return Time::timeSinceSceneLoad - endCinematicStarted >= LANDING_SECONDS; });

    balloonGame->PlayVictorySequence(true, balloonGame->playerAvatar()->GetAnimator(), "Dance", true);
    const auto& chirps = balloonGame->aidingBird->chirps;
    // Index 4 is the fifth chirp, so a bird with fewer than five stays silent here.
    if (chirps.size() >= 5) SoundEngine::Instance()->Play(chirps[4], LAST_CHIRP_VOLUME, 1);
    co_await Seconds(DANCE_SECONDS);
    endCinematicPlaying = false;
    SetEnabled(false);
}

void BalloonGameCinematic::LetTheFigureDrop() {
    const Ref<SceneObject> character = balloonGame->playerAvatar()->sceneObject;
    const Ref<Animator> avatarAnimator = balloonGame->playerAvatar()->GetAnimator();
    // An animator on the character itself could go on driving the transform that the tweens below
    // move. The avatar's own is spared, as it has to play the drop.
    if (const auto own = character->GetComponent<Animator>(); own && own != avatarAnimator) own->SetEnabled(false);
    avatarAnimator->SetLayerWeight(1, 0);
    // Scenes whose hanging pose is a flag of the base layer let go of it here.
    if (avatarAnimator->HasParameter("Hanging")) avatarAnimator->SetBool("Hanging", false);
    avatarAnimator->ResetTrigger("Drop");
    avatarAnimator->SetTrigger("Drop");

    const Ref<Transform> hanger = balloonGame->characterHanger;
    // The joint is removed along with the levelling, so that it no longer swings the hanger.
    if (const auto hinge = hanger->GetComponent<HingeJoint2D>()) Destroy(hinge);
    hanger->SetRotation(Quat(1, 0, 0, 0));
    TweenLocalPosition(character->transform, Vec3(0), 0.25f);
    TweenLocalRotation(character->transform, {0, 180, 0}, 0.25f);
}

void BalloonGameCinematic::Cheer() {
    if (!endCheer) return;
    const Ref<SceneObject> character = balloonGame->playerAvatar()->sceneObject;
    const Ref<AudioSource> cheer = character->AddComponent<AudioSource>();
    cheer->output = SoundEngine::Instance()->defaultAudioMixerGroup;
    cheer->SetClip(endCheer);
    cheer->volume = CHEER_VOLUME;
    cheer->Play();
    // The fade lasts as long as the clip, so the cheer thins out evenly from 0.25 to nothing, with
    // 0.125 halfway. AudioFadeOut looks the source up on the character by type, which relies on
    // this being the one it finds.
    StartRoutine(AudioFadeOut(character, endCheer->Length()));
}

Routine BalloonGameCinematic::LevelEndCinematicWithBirdFlock(BirdScript::DashListener listener) {
    TweenValue(
        this, [this] { return CameraOffset(); }, [this](Vec3 value) { SetCameraOffset(value); },
        CameraOffset() - FLOCK_CAMERA_DROP, FLOCK_CAMERA_SECONDS)
        .Ease(Ease::CubicInOut);
    SetEnabled(true);
    endCinematicPlaying = true;
    endCinematicStarted = Time::timeSinceSceneLoad;
    // The flock is sent only when the leader's charge is over, so it is aimed at the balloons in
    // the list at that moment.
    co_await balloonGame->aidingBird->ChargeAhead();

    std::vector<Ref<BirdScript>> waiting = SendTheFlock(std::move(listener));
    while (!waiting.empty()) {
        // A bird is done when it has been destroyed or reports that it is flying; until then it
        // stays in the list. Each leaves its cinematic state once, as it is removed. Without
        // balloons the list is empty and the landing follows at once.
        std::erase_if(waiting, [](const Ref<BirdScript>& bird) {
            if (bird && !bird->Flying()) return false;
            if (bird) bird->SetCinematicState(false);
            return true;
        });
        if (!waiting.empty()) co_await NextFrame();
    }
    endCinematicPlaying = false;
    SetEnabled(false);
    co_await LevelEndCinematic();
}

std::vector<Ref<BirdScript>> BalloonGameCinematic::SendTheFlock(BirdScript::DashListener listener) {
    const Ref<BirdScript> leader = balloonGame->aidingBird;
    const Ref<Camera> camera = MainCamera();
    const float z = leader->transform->Position().z;
    // The view's corners are taken at the bird's own distance from the camera, so the starting
    // points lie in the plane it flies in.
    const float depth = z - camera->transform->Position().z;
    const Vec3 topLeft = camera->ViewportToWorldPoint({0, 1, depth});
    const Vec3 topRight = camera->ViewportToWorldPoint({1, 1, depth});

    // Random steps between the dashes that add up to the flock's time.
    const std::vector<Ref<SceneObject>> balloons = balloonGame->balloons;
    std::vector<float> shares(balloons.size());
    for (float& share : shares)
        share = Random::Range(0.75f, 1.25f);
    // With no balloons this is 0, but then the loop that divides by it does not run.
    const float total = std::accumulate(shares.begin(), shares.end(), 0.f);

    std::vector<Ref<BirdScript>> sent;
    float delay = 0;
    for (size_t i = 0; i < balloons.size(); ++i) {
        if (!balloons[i]) {
            Log::Warning("Balloon {} (count: {}) is null! This shouldn't happen.", i, balloons.size());
            continue;
        }
        // Anywhere across the view, at a height set from its top edge and the leader's upper
        // flight bound. With the edge at 1 and a bound of 0.6, the birds start between 1.1 and
        // 1.6.
        const Vec3 start{Random::Range(topLeft.x, topRight.x),
                         topLeft.y - Random::Range(0.f, 0.5f) + leader->flightBoundMaxY, z};
        const Ref<BirdScript> bird =
            Clone(birdTemplate->sceneObject, start, Quat(1, 0, 0, 0))->GetComponent<BirdScript>();
        bird->sceneObject->name += " - Flock " + std::to_string(i);
        bird->constantFacingUpdate = true;
        bird->SetFlying(true);
        // The delays add up, so the birds leave one after another. With shares of 0.75, 1.25 and 1
        // and a duration of 6, they are 1.5, 4 and 6 seconds: the first bird waits too, and the
        // last leaves as the time is up. A missing balloon's share is not added, which brings the
        // later birds forward.
        delay += shares[i] * birdFlockDuration / total;
        bird->Dash(balloons[i], true, listener, delay);
        sent.push_back(bird);
    }
    flock.insert(flock.end(), sent.begin(), sent.end());
    return sent;
}

}

}

// The end of a temple level: a dance, the ladder, the torch put down, and the climb out.
#include "avatar/PlayerAvatar.h"
#include "avatar/face/AvatarExpressions.h"
#include "avatar/motion/AnimatorLookAtTarget.h"
#include "avatar/motion/AvatarAnimationAdjuster.h"
#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "ingame/EventScheduler.h"
#include "ingame/games/temple/TempleGame.h"
#include "ingame/games/temple/TempleLadder.h"

namespace WendraGame::templegame {

namespace {

constexpr float SUNK_OUT_OF_SIGHT = -4.2f;
constexpr float TORCH_DIMMED = 0.1f;
// A factor on the light's range, while TORCH_DIMMED is the intensity that the fade ends at.
constexpr float TORCH_RANGE_ON_FLOOR = 0.7f;
constexpr Vec3 TORCH_ON_FLOOR{0.2f, 0.15f, -0.2f};
constexpr Vec3 TORCH_ON_FLOOR_ANGLES{-3, 152, -38};

}

bool TempleGame::IsBehindTransform(const Transform& from, const Transform& other) {
    // Height is left out, so only the direction on the floor counts. Looking along (0, 0, 1) at
    // something offset by (0, 5, -2) gives -2, which is behind; exactly abreast gives 0, which is
    // not.
    Vec3 forward = from.Forward();
    Vec3 offset = other.Position() - from.Position();
    forward.y = 0;
    offset.y = 0;
    return glm::dot(forward, offset) < 0;
}

void TempleGame::PlayTempleVictory() {
    if (avatarIKTarget) avatarIKTarget->leftHandIKWeight = 0.5f;
    PlayVictorySequence(true, avatarAnimator, "Dance", false);
}

Routine TempleGame::PlayEndingAnimationRoutine() {
    // The flag is cleared at the start and read again between stages, so setting it during a wait
    // ends the sequence before the next stage. A skipped level leaves before anything moves.
    abortEndAnimation = false;
    if (levelWasSkipped()) co_return;
    idleRotationTimer = 0.25f;
    co_await Seconds(floorTileAnimDuration);
    if (abortEndAnimation) co_return;

    PlayTempleVictory();
    // The ladder comes down one tile towards the middle of the map, so a player at the edge still
    // has a tile there: from column 0 it hangs at 1, and from the last column at the one before
    // it.
    const int ladderX = currentPlayerX < mapSizeInTiles / 2 ? currentPlayerX + 1 : currentPlayerX - 1;
    const Vec3 ladderPos = GetWorldPosForTile(ladderX, currentPlayerY, 0);
    if (ladder) ladder->DropLadderAt(ladderPos, ladderX < currentPlayerX ? -15.0f : 15.0f);
    // The tiles have to be marked before the loop, which sinks just the unusable ones.
    MakeSomeTilesUnusable(true, true);
    for (const Ref<TempleTile>& tile : tiles)
        if (!tile->Usable()) tile->SetTargetY(SUNK_OUT_OF_SIGHT);
    co_await Seconds(2.5f);
    if (abortEndAnimation) co_return;

    if (avatarAnimator) avatarAnimator->SetBool("Dance", false);
    co_await Seconds(0.5f);
    const Ref<PlayerAvatar> avatar = playerAvatar();
    const Ref<Transform> front = ladder && avatar ? ladder->GetAvatarAttachPointFront(*avatar) : nullptr;
    if (avatarIKTarget) {
        avatarIKTarget->lookAtWeight = 0.75f;
        avatarIKTarget->StartLookingAt(avatarForwardPoint, avatarHeadTrackingSpeed);
    }
    FacePlayer(ladderPos);
    FacePlayerAndFollow(front, true);
    co_await Seconds(0.5f);
    if (abortEndAnimation) co_return;

    if (avatarIKTarget) avatarIKTarget->StartLookingAt(front, avatarHeadTrackingSpeed);
    co_await Seconds(Random::Range(0.5f, 2.0f));
    if (abortEndAnimation) co_return;

    // The avatar goes to the ladder's column and row but keeps the height of its wrapper, and the
    // camera aims for the same spot.
    if (avatarAdjuster) avatarAdjuster->targetPosition = {ladderPos.x, playerWrapper->Position().y, ladderPos.z};
    cameraTargetPos = {ladderPos.x, playerWrapper->Position().y, ladderPos.z};
    idleRotationTimer = 0.5f;
    co_await Seconds(2);
    if (abortEndAnimation) co_return;

    // With the ladder, its marker or the avatar missing this is false, and the player faces
    // towards positive x.
    const bool behind = ladder && ladder->ladderSideMarker && avatar &&
                        IsBehindTransform(*avatar->transform, *ladder->ladderSideMarker);
    FacePlayer(ladderPos + (behind ? Vec3(-1, 0, 0) : Vec3(1, 0, 0)));
    const bool facingRight = !behind;
    idleRotationDelay = -1;
    DropTorch(ladderX);
    co_await Seconds(0.5f);
    if (abortEndAnimation) co_return;

    // The adjuster was given a spot on the floor above; it is switched off before the ladder takes
    // hold of the avatar.
    if (avatarAdjuster) avatarAdjuster->SetEnabled(false);
    if (avatarIKTarget) avatarIKTarget->leftHandIKTarget = nullptr;
    if (ladder && avatar) {
        ladder->AttachAvatar(*avatar, playerWrapper->sceneObject, avatarAnimator, facingRight);
        ladder->ReelLadderUp(0.1f, 3);
    }
    if (const Ref<BaseAvatarExpressions> expressions = PlayerAvatarExpressions()) {
        expressions->SetCurrentExpression(ExpressionName::Laugh);
        expressions->holdExpression = true;
    }
    co_await Seconds(0.1f);
    if (abortEndAnimation) co_return;

    if (avatarIKTarget && ladder && avatar) {
        avatarIKTarget->rightHandIKTarget =
            facingRight ? ladder->GetAvatarAttachPointBack(*avatar) : ladder->GetAvatarAttachPointFront(*avatar);
        avatarIKTarget->rightHandIKWeight = 1;
        if (const Ref<Camera> main = Camera::Main())
            avatarIKTarget->StartLookingAt(main->transform, avatarHeadTrackingSpeed);
    }
    if (ladder) FacePlayerAndFollow(ladder->transform, true);
    while (ladder && ladder->Animating() && !abortEndAnimation)
        co_await NextFrame();
}

void TempleGame::DropTorch(int ladderX) {
    // Without a tile the torch stays where it is and is not put out, since the event is not
    // scheduled either.
    const Ref<TempleTile> tile = GetTile(ladderX, currentPlayerY);
    if (!tile) return;
    if (torch) {
        torch->sceneObject->SetParent(tile->sceneObject, Keep::LocalPose);
        torch->SetLocalPosition(TORCH_ON_FLOOR);
        torch->SetLocalEulerAngles(TORCH_ON_FLOOR_ANGLES);
    }
    if (torchLight) {
        torchLight->sceneObject->SetParent(tile->sceneObject);
        torchLight->range *= TORCH_RANGE_ON_FLOOR;
    }
    // Scheduled and not awaited, so the flames die while the climb goes on.
    EventScheduler::Instance()->ScheduleWeakEvent(this, [this] { PutOutTorch(); }, 1);
}

void TempleGame::PutOutTorch() {
    if (torch)
        for (const Ref<ParticleSystem>& flame : torch->sceneObject->GetComponentsInChildren<ParticleSystem>())
            flame->Stop();
    // The light lags behind the flames: it waits 1 second, then fades for 1.5, so it is down to
    // 0.1 after 2.5 seconds.
    if (torchLight) TweenField(torchLight, torchLight->intensity, TORCH_DIMMED, 1.5f).Delay(1).Ease(Ease::CubicIn);
}

}

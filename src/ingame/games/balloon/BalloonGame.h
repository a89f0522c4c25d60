#pragma once

#include "ingame/games/balloon/BalloonRows.h"
#include "ingame/level/BaseTrialGame.h"

namespace WendraGame {

namespace balloongame {

class BalloonGameCinematic;
class BirdScript;
class CharacterHangerHinge;

/// The child's figure hangs from a bunch of balloons that carry the answers, and a bird pops the right one. In the
/// classic kind every pop lowers the figure, to the ground at the last; in the continuous kind a new balloon inflates.
class BalloonGame : public BaseTrialGame {
    friend class BalloonGameCinematic;

public:
    using ModuleParams = BalloonGameParams;

    static void Describe(Description<BalloonGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    void PlayLevelInstructionsAndStartTrial(float delay) override;
    void CheckToEndLevel() override;
    bool OnAvatarScale(Vec3& scaleMul, AvatarBodyPart bodyPart) override;

    /// Sends the bird at the picked balloon, to pop it if the answer counts as right and else to bounce off.
    void ClickCinematic(Ref<SceneObject> balloon, bool counts);
    /// Each pop of the flock at the level's end lowers the figure; the last one puts it on the ground.
    void BalloonHitHandler(Ref<SceneObject> balloon, Vec2 direction);
    void LastItemAnim(Ref<SceneObject> balloon, Vec2 direction);

    /// Called when the bird has got over a wrong answer.
    DefaultDelegate afterWrongAnwerAnimations;
    /// Those still in the air.
    std::vector<Ref<SceneObject>> balloons;
    Ref<BirdScript> aidingBird;
    Ref<Transform> characterHanger;
    /// Where the hanger is when the figure stands on the ground.
    Ref<Transform> groundLevelTarget;

private:
    void StartLevel() override;
    void OnStart() override;
    void OnUpdate() override;
    Routine PlayEndingAnimationRoutine() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

    int BalloonsAtStart() const;
    void SetupBalloons(int count);
    Ref<SceneObject> CreateBalloon(int row, float angle);
    void GenerateNewBalloon();
    void DestroyBalloon(Ref<SceneObject> balloon, bool blast);
    Vec2 FromAnchor(Ref<SceneObject> balloon) const;

    Routine ClickCinematicRoutine(Ref<SceneObject> balloon, bool counts);
    void CorrectItemAnim(Ref<SceneObject> balloon);
    void WrongItemAnim(Ref<SceneObject> balloon, Vec2 direction);
    Routine SetClickableAfterWrong(float delay);

    float minBalloonDistance = 0.5f, maxBalloonDistance = 1.5f;
    Ref<CharacterHangerHinge> characterAnchor;
    Ref<BalloonGameCinematic> cinematic;
    Ref<SceneObject> popEffect;
    AudioClipPtr balloonPop, boingSound;
    bool showStartCinematic = true;

    float minimumTrialEndingDelay = 0.75f;
    bool regenerateBalloons = false;
    bool requireMinimumItemCount = false;
    BalloonRows rows;
    /// The height that the hanger is sinking to, and its step at each pop.
    float hangerHeight = 0, movementPerBalloon = 0;
    float characterHangerSpeed = 0;
};

/// Hands every answer to the game's bird.
class BalloonGameItemBehaviour : public BaseItemBehaviour {
public:
    void MarkSelectedItem(Ref<BaseTrialObject> trialObject) override;

private:
    void OnStart() override;
    void CorrectItemClicked(Ref<SceneObject> gameItem) override;
    void WrongItemClicked(Ref<SceneObject> gameItem) override;
    void AfterWrongAnswer();
};

/// Between trials the balloons only lose their answers.
class BalloonGameTrialBehaviour : public BaseTrialBehaviour {
    Routine PlayTrialEndAnimationRoutine() override;
};

}

}

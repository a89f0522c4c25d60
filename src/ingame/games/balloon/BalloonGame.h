#pragma once

#include "engine/base/Color.h"
#include "ingame/EventScheduler.h"
#include "ingame/games/balloon/BalloonGameParams.h"
#include "ingame/games/balloon/BalloonRows.h"
#include "ingame/games/balloon/BirdScript.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {

class GradientMesh;
class Label;
class LightmapManager;

namespace balloongame {

class BalloonGameCinematic;

/// The child's figure hangs from a bunch of balloons that carry the answers, and a bird pops the one the child picks
/// if it is right. In the classic kind every pop lowers the figure, to the ground at the last; in the continuous kind a
/// new balloon inflates in its place, and a flock of birds brings the figure down at the end.
///
/// The balloons lie on rows around `characterAnchor`, the child's hand, and the layout is worked out once per level:
/// the largest balloons of which the level's count fits on the screen, shared out over the rows.
class BalloonGame : public BaseTrialGame {
    friend class BalloonGameCinematic;

public:
    static constexpr float INSTRUCTIONS_DELAY = 0.2f;

    using ModuleParams = BalloonGameParams;

    static void Describe(Description<BalloonGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    bool OnAvatarScale(Vec3& scaleMul, AvatarBodyPart bodyPart) override;

    void InitializeTrialCount();
    void SetupBalloons();
    Ref<BaseTrialObject> CreateBalloon();
    /// In the continuous kind, a balloon for the one that has just popped: on the outermost row that has room.
    Ref<BaseTrialObject> GenerateNewBalloon();

    /// Sends the bird at the picked balloon, to pop it if the answer counts as right and else to bounce off.
    void ClickCinematic(Ref<SceneObject> balloon, bool counts);
    void GenerateBalloonAfterCorrectAnswer();
    void DestroyBalloon(Ref<SceneObject> balloon, bool applyBlast);
    void CorrectItemAnim(Ref<SceneObject> balloon, Vec2 direction);
    void WrongItemAnim(Ref<SceneObject> balloon, Vec2 direction);
    void SetClickableAfterWrong();
    /// Each pop of the flock at the level's end lowers the figure; the last one puts it on the ground.
    void BalloonHitHandler(Ref<SceneObject> balloon, Vec2 direction);
    void LastItemAnim(Ref<SceneObject> balloon, Vec2 direction);

    float MinimumTrialEndingDelay() const { return minimumTrialEndingDelay; }
    int CharacterDir() const { return characterDir; }

    // The layout. Once worked out, the rows stay for the level whatever count is asked for.

    float BalloonRadius();
    /// Also sets the scale that balloons are made at.
    void SetBalloonRadius(float value);
    float BalloonScale() const { return _balloonScale; }
    float GetBalloonDistanceForRow(int row, float radius) const { return rows.GetBalloonDistanceForRow(row, radius); }
    /// Balloons on each row, row 0 first.
    const std::vector<int>& GetBalloonRowStructure(int balloonCount);
    int GetBalloonRowCount(int balloonCount);
    /// 0 for a row outside the structure.
    int GetBalloonCountForRow(int row, int balloonCount);
    /// The width that a row may take: the view's, at the depth of the anchor.
    float RowWidth() const;

    /// The balloon of the pick in progress.
    Ref<SceneObject> targetBalloon;
    /// Called when the bird has got over a wrong answer.
    DefaultDelegate afterWrongAnwerAnimations;
    /// Those still in the air, in the order they were made.
    std::vector<Ref<SceneObject>> balloons;
    Ref<BirdScript> aidingBird;
    /// Moves down as balloons pop; the figure hangs from it.
    Ref<Transform> characterHanger;
    /// The child's hand, which the balloons are tied to and laid out around.
    Ref<SceneObject> characterAnchor;
    /// Its height is the one the hanger ends at.
    Ref<Transform> groundLevelTarget;
    Ref<SceneObject> character;
    Ref<Animator> avatarAnimator;
    Ref<SceneObject> ground;
    int balloonsAtStart = 0;
    bool regenerateBalloons = false;
    bool requireMinimumItemCount = false;
    float minimumTrialEndingDelay = 0.75f;
    float movementPerBalloon = 0;
    float characterHangerOffsetPosition = 0;
    /// The lighting's global tint, which the balloons and the bird take on.
    Color balloonColorTint = Color::WHITE;
    bool showStartCinematic = true;
    /// The rows' bounds from the hand, read when the scene starts.
    float minBalloonDistance = 0.5f, maxBalloonDistance = 1.5f;

private:
    void SetUpGame() override;
    void TearDownGame() override;
    void PrepareLevel() override;
    void StartGame() override;
    void UpdateGame() override;
    /// After the balloons have moved and grown in the frame.
    void OnLateUpdate() override;
    void BackgroundSceneLoaded() override { StartInstructions(INSTRUCTIONS_DELAY); }
    /// The bird takes off as the instructions begin.
    void StartInstructions(float delay);
    /// The classic kind ends early when no balloon is left.
    bool IsGameOver() const override;
    Routine PlayEndingAnimationRoutine() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

    void LightingChanged(Ref<LightmapManager> manager);
    /// The items for the balloons there are: when some must stay out, distractors from the end of the list.
    TrialItems ItemsThatFit(const TrialItems& items) const;
    void KeepAnswersReadable(const std::vector<Ref<Label>>& labels) const;
    void PlaceBirdHome();
    void KeepBirdClear();
    Rect BirdFlightArea(Vec3 home) const;
    std::vector<Rect> BalloonFaces() const;
    /// How far the area keeps from the nearest of the rectangles, along the axis where it is farthest; below 0 when
    /// it overlaps one.
    static float Clearance(const Rect& area, const std::vector<Rect>& faces);
    /// Where the ovals of a trial go: rows across the top of the view, each as full as the view is wide.
    struct OvalRows {
        Vec2 size{0};
        float left = 0, right = 0, top = 0, bottom = 0;
        int perRow = 1;
        bool besideCorner = false;
        float Width(int count) const;
    };
    OvalRows OvalRowsFor(const std::vector<Ref<SceneObject>>& ovals) const;
    void PlaceOvals(std::vector<Ref<SceneObject>> ovals) const;
    Routine ClickCinematicRoutine(Ref<SceneObject> balloon, bool counts);
    Routine BirdDash(bool correct);
    void TriggerAvatar(const char* trigger) const;
    /// The outermost row of the structure that holds any balloons.
    int TopRow() const;
    /// The balloons in the air by the row that their distance from the hand puts them in, each row from left to right.
    std::vector<std::vector<Ref<SceneObject>>> BalloonsByRow(int top);

    BalloonRows rows;
    float balloonZOffset = 0;
    Ref<BalloonGameCinematic> cinematic;
    Ref<GradientMesh> backgroundGradient;
    Ref<SceneObject> popEffect;
    AudioClipPtr balloonPop, boingSound;
    int characterDir = 1;

    BirdScript::DashListener correctDashListener, wrongDashListener;
    ScheduledEventMethod setClickableAfterWrongListener;
    Vec3 characterHangerSpeed{0};
    Vec3 characterHangerOriginalPosition{0};
    /// The bird's flight bounds as the scene sets them: sideways, lowest and highest.
    std::optional<Vec3> designedFlight;
    float _radius = 0;
    float _balloonScale = 1;
    std::optional<std::vector<int>> _balloonRowStructure;
};

/// Hands every answer to the game's bird, and decides how a balloon looks when the framework marks or disables it.
class BalloonGameItemBehaviour : public BaseItemBehaviour {
public:
    void MarkSelectedItem(Ref<BaseTrialObject> trialObject) override;
    void DisableTrialItem(Ref<SceneObject> itemObject, float fadeTime, float delay) override;
    void HandleDisablingTargetsAfterShowCorrect();

private:
    void OnStart() override;
    void CorrectItemClicked(Ref<SceneObject> gameItem) override;
    void WrongItemClicked(Ref<SceneObject> gameItem) override;
    void AfterWrongAnswer();
    Ref<BalloonGame> Game() const { return baseModule.As<BalloonGame>(); }
};

/// Between trials the balloons only lose their answers; they stay where they float.
class BalloonGameTrialBehaviour : public BaseTrialBehaviour {
    Routine PlayTrialEndAnimationRoutine() override;
};

}

}

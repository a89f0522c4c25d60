#pragma once

#include "content/params/ModuleParams.h"
#include "engine/base/Curve.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/timing/ReadingSpeedAjuster.h"

namespace WendraGame {

class AnimatorLookAtTarget;
class AvatarMover;
class FollowWithOffset;
class Label;
class MeshRenderer;
class MoveLightTarget;
class UIItemFactory;
class WorldLabel;
class ZoomFill;

/// Reading by torchlight: a line of text is written on a dark cave wall, and a spot of light crosses it from its left
/// end to its right at the child's reading speed while the child's avatar walks along below, holding the flashlight.
/// Only what the light is on can be read. Once the light has passed the end, the wall goes dark and a question about
/// the text comes with its answers, as numbered rows or pictures. The kept reading speed follows the answers as in the
/// flashing text game.
class FlashlightGame : public BaseTrialGame {
public:
    using ModuleParams = FlashlightGameParams;
    using TrialType = FlashlightTrialType;

    static constexpr float SPOTLIGHT_MIN_SIZE = 2.0f;
    static constexpr float SPOTLIGHT_MAX_SIZE = 10.0f;
    /// How far the light starts before the line's first character and ends after its last, in world units.
    static constexpr float LIGHT_LEAD_IN = 2.2f;
    static constexpr float LIGHT_LEAD_OUT = 3.3f;
    /// The share of the view's width that a line may take and still be shown whole.
    static constexpr float FITTING_SHARE = 0.9f;

    static void Describe(Description<FlashlightGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    Routine HideTrialItemsAfterDelay(bool showCorrect, float delay) override;

    /// Called by the light target when the light has passed the end of the line.
    void MovementFinished();

    /// Whether the current trial's line is shown whole, and the light only moves along it.
    bool textFits = false;
    float flashlightSize = 3.3333f;
    float originalGroundX = 0;
    float groundTileSize = 1;
    TrialType trialType = TrialType::Dialog;
    /// From the flashlight's size to the mask's zoom.
    AnimationCurve spotlightSizeCurve = AnimationCurve::Linear(0, 0, 1, 1);

    // Set in the scene.
    Ref<WorldLabel> wallText;
    Ref<MoveLightTarget> lightTarget;
    Ref<ZoomFill> spotLightMask;
    Ref<SceneObject> dialogContainer;
    Ref<Label> dialogueText;
    Ref<SceneObject> imageSelection;
    Ref<Label> imageText;
    Ref<UIItemFactory> dialogTrials;
    Ref<UIItemFactory> imageTrials;
    Ref<MeshRenderer> ground;
    Ref<FollowWithOffset> spotlightFollow;
    Ref<AvatarMover> playerFollow;
    Ref<FollowWithOffset> cameraFollow;

    // Found or made at the start.
    Ref<SceneObject> flashlightHalo;
    Ref<AnimatorLookAtTarget> lookAt;

private:
    void InitItemFactory() override;
    void SetUpGame() override;
    void StartGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

    void UpdateTrialSpeed();
    void HoldTheFlashlight();
    void FillItems();
    /// Centres a line that fits the view, or starts one that does not at x = 0; gives its left and right x.
    std::pair<float, float> LayOutWallText();
    float GroundPhase() const;
    void PlaceFollowers(Vec3 start);
    void HideAnswerPanels();

    std::unique_ptr<ReadingSpeedAjuster> speedAdjuster;
    int trialSerial = 0;
};

}

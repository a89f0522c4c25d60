#pragma once

#include "content/params/ModuleParams.h"
#include "engine/base/Color.h"
#include "engine/base/Curve.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {

class Font;
class Label;
class ParticleSystem;
class RigidBody2D;
struct Sprite;

namespace bubblegame {

class BubbleTrialObject;

/// Letter bubbles rise through the water, and the child taps every one that carries the spoken letter or word. A
/// right bubble is sucked into the funnel and drops into the jar; a wrong one bursts red. New bubbles keep coming for
/// `bubblingDuration` seconds, then the rest are cleared and the trial is judged by its share of right taps.
///
/// The bubbles rise under the world's 2D gravity, which points up while the game runs: its strength is the pace,
/// faster after right taps and slower after wrong ones and escaped targets. The world's gravity, sleep time and the
/// collector's layer rule are restored when the game goes.
class BubbleGame : public BaseTrialGame {
public:
    static constexpr int MINIMUM_AVAILABLE_TARGETS = 3;
    static constexpr float MIN_GRAVITY = 0.0981f;
    static constexpr float MAX_GRAVITY = 0.4f;

    using ModuleParams = BubbleGameParams;

    /// The faces that a bubble's text may take.
    struct FontDef {
        std::string font;
        /// Ink colours that read 7:1 on the bubble's face; empty keeps the label's own.
        std::vector<Color> materials;
    };

    static void Describe(Description<BubbleGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    bool SupportsCustomFonts() const override { return false; }
    void CancelTrial() override;

    /// The pace: the world's upward gravity, kept within its bounds.
    static void ChangeGravity(float delta);
    void ItemClicked(Ref<SceneObject> itemObject, bool correct);
    void BubbleVacuumed(Ref<BubbleTrialObject> bubble);
    void HandleBubbleExplosion(Ref<BubbleTrialObject> bubble);
    void RemoveBubble(Ref<BubbleTrialObject> bubble, bool correct, bool removeFromList);

    float bubbleAppearInterval = 1;
    float targetProbability = 0.7f;
    float defaultBubbleAppearInterval = 1;
    float newBubbleTimer = 0;
    int maxBubbles = 10;
    std::shared_ptr<Sprite> burstingBubbleSprite;
    std::shared_ptr<Sprite> highlightedBubbleSprite;
    Color correctBubbleColor{0, 1, 0, 1};
    Color wrongBubbleColor{1, 0, 0, 1};
    Vec2 bubbleSpawnAreaMin{-1, -1};
    Vec2 bubbleSpawnAreaMax{1, 1};
    float topMargin = 1;
    /// World height of the lowest point of the sea floor's top edge: a bubble whose top lies below it is hidden by the
    /// sand in front, and is not drawn until it comes out.
    float sandTop = -Math::INFINITE;
    Ref<Transform> funnelTransform;
    Ref<ParticleSystem> funnelParticles;
    std::vector<FontDef> fonts;
    /// The scene's font choices and the inks that each of them may take.
    std::vector<std::string> fontNames;
    std::vector<Color> inks;
    /// Corner colours for a bubble's letters; each reads 7:1 on the face.
    std::vector<std::array<Color, 4>> gradients;
    Gradient textColors;
    Ref<SceneObject> collectedBubble;
    Ref<Transform> collectedBubbleHolder;
    AudioClipPtr popSound;
    AudioClipPtr suckSound;
    AudioClipPtr plopSound;

    int defaultLayer = 0;
    bool ignoreCollisionsDefault = false;
    /// Oldest first.
    std::vector<Ref<BubbleTrialObject>> bubbles;
    std::vector<Ref<RigidBody2D>> collectedBubbles;
    float bubblingDuration = 30;
    float bubblingTimer = 0;
    Vec2 defaultGravity{0};
    float defaultTimeToSleep = 0.5f;
    float flowSpeedMultiplier = 1;
    bool highlightMissedBubbles = false;
    bool dontChangeCase = false;
    bool repeatTargetSoundAfterWrong = true;
    bool allowFontChange = true;

private:
    void SetUpGame() override;
    void StartGame() override;
    void UpdateGame() override;
    void TearDownGame() override;
    void OnFixedUpdate() override;
    void RecordItemMistake() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

    void OnTrialEnding();
    void BubbleClicked(const BaseEvent& e);
    void Bubble();
    void CheckEscapes();
    void HideBuriedBubbles();
    Routine CreateInitialBubblesRoutine(int count);
    void CreateBubble(float offsetY, bool forceTarget);
    void CreateBubbleObject(const TrialItemPtr& item, float offsetY);
    void RandomizeTextAppearance(Label& text, const std::string& plain);
    void HandleFeedback(Ref<SceneObject> itemObject, bool correct);
    Routine RemoveRemainingBubblesRoutine(float delay);
    void SpawnCollectedBubble();
    bool AnyTargetBubble() const;

    RoutineHandle removeBubblesRoutine;
    int collectedLayer = 0;
    bool physicsSettingsTaken = false;
};

/// Judges a trial by its share of right taps once the bubbles are gone, and carries the pace of the last passed trial
/// into the next, a tenth faster.
class BubbleGameTrialBehaviour : public BaseTrialBehaviour {
public:
    void EndTrial() override;
    /// The oldest bubble of that kind that is in view, clear of the buttons along the bottom, and takes taps; for the
    /// robot and the wisp.
    Ref<BaseTrialObject> GetTargetAnswerObject(bool target, bool testClickability = true) override;

    Vec2 LastTrialGravity{0};

protected:
    Routine PlayTrialEndAnimationRoutine() override;
};

/// A tap never ends a trial: it only counts, and the game moves the bubble.
class BubbleGameItemBehaviour : public BaseItemBehaviour {
public:
    bool HasMoreCorrectAnswers() override { return true; }
    void MarkSelectedItem(Ref<BaseTrialObject> trialObject) override;
    void ResetCounters() { CorrectClicks = WrongClicks = MissedTargets = 0; }

    int CorrectClicks = 0;
    int WrongClicks = 0;
    int MissedTargets = 0;

protected:
    void OnCreate() override;
    void CorrectItemClicked(Ref<SceneObject> gameItem) override;
    void WrongItemClicked(Ref<SceneObject> gameItem) override;
    void HandleWrongAnswer(Ref<SceneObject> clickedObject) override {}

    Ref<BubbleGame> game;
};

}

}

#pragma once

#include "engine/audio/AudioClip.h"
#include "ingame/games/traingame/TrainGameParams.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseItemBehaviour.h"

namespace WendraGame {

class ParticleSystem;
class TrainGameItemFactory;
class TrainTrialObject;
struct Sprite;

/// A train rolls through a level crossing from right to left, one answer on each cart, and the child taps every cart
/// that carries the word heard. Each right cart fills a star of the row above and speeds the train up; a wrong cart
/// empties one again, and a right cart that gets away stops the train for a moment. With enough right carts the train
/// speeds off and the trial ends.
class TrainGame : public BaseTrialGame {
public:
    using ModuleParams = TrainGameParams;

    /// Seconds in which the crossing's gates open or close.
    static constexpr float GATE_ANIM_DURATION = 2;

    static void Describe(Description<TrainGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    /// The carts go back to the pool at once, without fading.
    Routine HideTrialItemsAfterDelay(bool showCorrect, float delay) override;
    /// From the item behaviour: counts a right or a wrong cart.
    void ItemClicked(Ref<SceneObject> item, bool correct);

    const Ref<TrainGameItemFactory>& trainFactory() const { return factory; }

    std::vector<Ref<TrainTrialObject>> train;
    int correctAnswersRequired = 5;
    int correctAnswersInTrial = 0;
    bool repeatTargetSoundAfterWrong = true;
    float trainSpeed = 1;
    float trainSpeedUpPerAnswer = 0.1f;
    float wrongAnswerPause = 0;
    bool targetWasMissed = false;

    // Set in the scene.
    Ref<SceneObject> trainWrapper;
    Ref<SceneObject> trainEngine;
    std::vector<Ref<SceneObject>> trainWheels;
    Ref<ParticleSystem> trainSmokeParticles;
    Ref<SceneObject> gateBeamFront;
    Ref<SceneObject> gateBeamBack;
    AudioClipPtr trainIncomingSound;
    Ref<SceneObject> sunLight;
    Ref<SceneObject> trainLight;
    Vec3 cameraStartPos{0};
    float itemCutoffPoint = -3;
    float trainStartX = 3;
    Ref<SceneObject> correctAnswerMarkerModel;
    std::shared_ptr<Sprite> filledSprite;
    std::shared_ptr<Sprite> emptySprite;
    Ref<SceneObject> correctAnswerMarkersLayout;

private:
    void StartGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
    void UpdateGame() override;
    Routine PlayEndingAnimationRoutine() override;

    void OnTrialEnding();
    Ref<TrainTrialObject> CreateTrainCart(TrialItemPtr item, Vec3 position, std::vector<Ref<Label>>* texts,
                                          bool shortTrainCarts);
    void MoveTrain(float move);
    void ReplaceLeadingCart();
    void ShowMarker(int index, bool filled, float fromScale, float seconds);
    void TurnGates(float angle, float delay);

    Ref<TrainGameItemFactory> factory;
    float cartLength = 1;
    float trainEngineLength = 1;
    float originalTrainSpeed = 1;
    TrialItems itemQueue;
};

/// Marks a cart and lets the game count it; the framework never ends a trial of the train by itself.
class TrainGameItemBehaviour : public BaseItemBehaviour {
public:
    static void Describe(Description<TrainGameItemBehaviour>& d);

    bool HasMoreCorrectAnswers() override { return true; }
    void CorrectItemClicked(Ref<SceneObject> gameItem) override;
    void WrongItemClicked(Ref<SceneObject> gameItem) override;

private:
    void OnCreate() override;

    Ref<TrainGame> game;
};

}

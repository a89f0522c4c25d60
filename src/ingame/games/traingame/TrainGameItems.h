#pragma once

#include "engine/base/Curve.h"
#include "ingame/items/factories/ItemFactory.h"
#include "ingame/items/objects/TrialObject.h"

namespace WendraGame {

/// A cart of the train, which carries one answer through the crossing. Its wheels turn and it sways as it rolls; a
/// right cart pulses and a wrong one swings.
class TrainTrialObject : public SimpleTrialObject {
public:
    static void Describe(Description<TrainTrialObject>& d);

    /// Once a frame with the distance the train moved.
    void AnimateTrainCart(float trainSpeed);
    void MarkAnswer(bool correct);
    void ResetTrialObject() override;
    void SetIsShortCart(bool value) { swayPhaseMul = value ? 1 : 0.85f; }

    Ref<SceneObject> correctMarker;
    Ref<SceneObject> wrongMarker;
    /// The swing after a wrong answer, over one second.
    AnimationCurve swingAnimCurve = AnimationCurve::Constant(0);
    std::vector<Ref<SceneObject>> wheels;
    /// Answered, or shown as right at the end of the trial.
    bool Marked = false;
    /// Degrees, 0 to 360.
    float WheelRotation = 0;
    bool Pulsing = false;
    float time = 0;
    bool wrongAnswerAnim = false;

private:
    float swayPhaseMul = 1;
};

/// Makes the carts, from templates for short answers and for long ones, taken in turn from a random first one.
class TrainGameItemFactory : public ItemFactory {
public:
    static void Describe(Description<TrainGameItemFactory>& d);

    Ref<BaseTrialObject> CreateItem(TrialItemPtr item) override;
    /// The length along x of a cart of the current kind.
    float GetCurrentCartLength() const;

    std::vector<Ref<TrainTrialObject>> cartPrefabsLong;
    std::vector<Ref<TrainTrialObject>> cartPrefabsShort;
    bool UseShortTrainCarts = false;

protected:
    void OnCreate() override;

private:
    const std::vector<Ref<TrainTrialObject>>& CurrentTemplates() const;

    int variantCounter = 0;
};

}

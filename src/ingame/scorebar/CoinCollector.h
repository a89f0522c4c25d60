#pragma once

#include "engine/animation/Timeline.h"
#include "engine/scene/Component.h"
#include "ingame/LevelResultStats.h"

namespace WendraGame {

class Label;
class ParticleSystem;

/// The purse of a level whose reward is CollectCoins. The count changes with the answer; the label follows when the
/// coin has flown.
class CoinCollector : public Component {
public:
    static void Describe(Description<CoinCollector>& d);

    /// For a trial's first answer, when it is right.
    void CorrectClick();
    /// For a wrong answer that was clicked without thinking.
    void WrongClick();
    void UpdateText();

    /// The trial game puts its own record here; `rewardCoins` is the count.
    std::shared_ptr<LevelResultStats> resultStats = std::make_shared<LevelResultStats>();
    int coinsPerAnswer = 1;

private:
    /// A coin in the air.
    struct ClickPos {
        Ref<Transform> coin;
        float time = 0;
        float speed = 1;
        float acceleration = 0;
        /// Seconds not yet spent in steps.
        float emitValue = 0;
    };

    void OnCreate() override;
    void OnUpdate() override;
    Routine WrongAnimation();
    ClickPos Launch(Ref<SceneObject> model, Vec2 position);
    Vec2 TargetPosition() const;
    /// These two return true when the flight is over.
    bool FlyIn(ClickPos& flight);
    bool FloatAway(ClickPos& flight);
    void MoveCoins(std::vector<ClickPos>& coins, bool (CoinCollector::*move)(ClickPos&));

    Ref<Label> text;
    /// The coins fly as its children.
    Ref<ParticleSystem> particles;
    Ref<SceneObject> coinModel;
    Ref<SceneObject> lostCoinModel;
    Ref<Transform> coinTarget;
    TimelinePtr correctAnim;
    TimelinePtr wrongAnim;

    std::vector<ClickPos> GainedCoins;
    std::vector<ClickPos> LostCoins;
};

}

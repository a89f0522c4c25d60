#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/base/Color.h"
#include "engine/scene/Event.h"
#include "ingame/items/factories/ItemFactory.h"
#include "ingame/items/objects/TrialObject.h"
#include "ingame/trial/BaseItemBehaviour.h"

namespace WendraGame {
class Animator;
class BaseAvatarExpressions;
class Camera;
class WorldLabel;
}

namespace WendraGame::pirategame {

class HotAirBalloon;
class PirateGame;

/// Lays a trial's answer balloons out in front of the camera, above the clouds, and keeps them in a pool. Slots lie at
/// equal angles either side of the view's centre, in pairs that alternate high and low; a balloon already floating in
/// a slot is reused, a new one rises into place, and the rest flee.
class PirateGameItemFactory : public ItemFactory {
public:
    static constexpr float BALLOON_REUSE_DISTANCE = 0.05f;
    static constexpr float HEIGHT_ABOVE_CLOUDS = 4.5f, HIGH_SLOT = 2.5f, LOW_SLOT = -2;
    static constexpr float RISE_IN_TRIAL = 0.2f, RISE_LEAST = 2, RISE_MOST = 2.5f;

    static void Describe(Description<PirateGameItemFactory>& d);

    TrialObjects GenerateTrial(Trial& activeTrial, ItemClickListener clickListener) override;
    Ref<BaseTrialObject> CreateItem(TrialItemPtr item) override;

    /// Those of the trial and of the pool that are shown and hold still; one in both lists is listed twice.
    std::vector<Ref<HotAirBalloon>> VisibleBalloons() const;
    /// As many balloons without an answer.
    TrialObjects InitializeBalloons(int balloonCount, ItemClickListener clickListener);
    TrialObjects InitializeBalloons(const TrialItems& selectedTrialItems, ItemClickListener clickListener);
    Ref<HotAirBalloon> CreateItemBalloon(TrialItemPtr item, Vec3 position, ItemClickListener clickListener);

    /// The targets first and then the distractors, in the trial's order, as many as `limit` allows.
    static TrialItems ItemsThatFit(const Trial& trial, int limit);
    /// How many slots the layout has: the level's most items, rounded up to even, and no more than `limit`.
    static int SlotCount(int maxItems, int itemCountMultiplier, int limit);
    /// Where slot `i` of `slots` lies, for a camera at `cameraPosition` and a cloud level at `cloudLevelPosition`.
    static Vec3 SlotPosition(int i, int slots, const Camera& camera, Vec3 cloudLevelPosition);

    int maxBalloonLimit = 8;
    Ref<PirateGame> module;
    Ref<Camera> terrainCamera;
    Ref<Transform> cloudLevel;

private:
    void ObjectClicked(const BaseEvent& e);

    ItemClickListener itemClickListener;
};

/// The trial object on the root of every balloon. A disabled one shows its label at 60 %.
class PirateTrialObject : public TrialObject {
public:
    static constexpr float DISABLED_SHADE = 0.6f;

    static void Describe(Description<PirateTrialObject>& d);

    Ref<HotAirBalloon> Balloon();
    bool IsDisabled() const { return _isDisabled; }
    void SetIsDisabled(bool value);
    void UpdateFontTint();
    void SetItem(TrialItemPtr item) override;
    void ResetTrialObject() override;

    Color TextColor = Color::WHITE;

protected:
    void Activate() override;
    void Disable() override;

private:
    Ref<HotAirBalloon> m_balloon;
    bool _isDisabled = false;
};

/// Tells the captain how the child did, and the game which balloon was picked, after the framework has taken the
/// answer.
class PirateGameItemBehaviour : public BaseItemBehaviour {
public:
    static constexpr AnimationId PIRATE_FAIL_TRIGGER_ID{"Fail"};
    static constexpr AnimationId PIRATE_SUCCEED_TRIGGER_ID{"Succeed"};
    static constexpr float HAPPY_EXPRESSION_SECONDS = 1.5f, LABEL_FADE_SECONDS = 0.5f;

    void ItemClicked(const BaseEvent& e) override;
    /// The label fades in its own time; the times given are not used.
    void DisableTrialItem(Ref<SceneObject> itemObject, float fadeTime, float delay) override;

    /// After every click on a balloon with an answer: the balloon, and whether it was right.
    Event<Ref<HotAirBalloon>, bool> BalloonClickedListeners;

private:
    void OnCreate() override;
    void OnStart() override;

    Ref<PirateGame> m_pirateGameModule;
    Ref<Animator> m_pirateCaptainAnimator;
    Ref<BaseAvatarExpressions> pirateExpressions;
};

}

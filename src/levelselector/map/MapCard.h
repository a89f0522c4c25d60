#pragma once

#include "data/RecordEnums.h"
#include "economy/cards/CardBehaviours.h"
#include "engine/routine/Routine.h"

#include <functional>

namespace WendraGame {

class AnimationPlayer;
class CanvasGroup;
class CanvasLabel;
class Image;
class MapLevelBatch;
class MapPawn;
class MapScreen;
class ParticleSystem;

/// The panel that shows a map card while it is played: its picture, title and description, its own animation, and
/// then the card's use.
class MapCard : public Component {
public:
    static void Describe(Description<MapCard>& d);

    Ref<WendraGame::Card> Card() const { return card; }
    void SetCard(Ref<WendraGame::Card> value);
    Routine PlayCard();
    Routine UseCard(float delay);
    void ResetMapCard();

    Ref<Image> cardPicture;
    Ref<CanvasLabel> cardTitle;
    Ref<CanvasLabel> cardDescription;
    float alpha = 1;

private:
    void OnCreate() override;
    void OnUpdate() override;

    Ref<CanvasGroup> canvasGroup;
    Ref<AnimationPlayer> animation;
    Ref<WendraGame::Card> card;
};

/// The base of the cards that are played on a map.
class BaseMapCardBehaviour : public BaseCardBehaviour {
public:
    static void Describe(Description<BaseMapCardBehaviour>& d);

    CardCategory GetCategory() const override { return CardCategory::MAP; }
    virtual float AfterUseDelay() const { return 0; }
    Ref<MapScreen> MapScreenModule();

    bool keepInputsDisabled = false;

private:
    Ref<MapScreen> mapScreen;
};

/// Makes the avatar grow, or its head, for a while.
class AvatarScalerCardBehaviour : public BaseMapCardBehaviour {
public:
    static void Describe(Description<AvatarScalerCardBehaviour>& d);

    bool CanUse() override;
    bool Use() override;

    Vec3 targetScaleMul{2, 2, 2};
    float durationInMinutes = 0.5f;
    float transitionDuration = 1.5f;
    AvatarBodyPart targetBodyPart = AvatarBodyPart::Avatar;
};

/// Starts a fireworks show.
class FireworksCardBehaviour : public BaseMapCardBehaviour {
public:
    static void Describe(Description<FireworksCardBehaviour>& d);

    bool Use() override;

    Ref<SceneObject> fireworksPrefab;
};

/// Makes level pawns appear on the map at once.
class InstantLevelCardBehaviour : public BaseMapCardBehaviour {
public:
    /// The adventure map, while it runs, hands its shop opening in here: there, the shop card is the only card of
    /// this kind that can be played, and it opens the shop.
    static inline std::function<void(WendraGame::Card&)> adventureMapShop;

    static void Describe(Description<InstantLevelCardBehaviour>& d);

    bool CanUse() override;
    bool Use() override;
    float AfterUseDelay() const override { return 2; }
    Ref<MapLevelBatch> GetLastLevel();
    /// Whether every id is on the newest batch already; marks those that are.
    bool DoLevelsAlreadyExist(std::vector<bool>* foundLevel);
    bool PlayCard();
    Ref<MapPawn> CreateLevelPawn(MapLevelBatch& levelBatch, const std::string& levelId);

    Ref<ParticleSystem> appearingEffectPrefab;
    std::vector<std::string> levelIds;

private:
    Routine PositionLevelPawn(Ref<MapLevelBatch> levelBatch, std::vector<Ref<MapPawn>> newPawns);
};

}

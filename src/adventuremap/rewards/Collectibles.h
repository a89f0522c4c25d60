#pragma once

#include "adventuremap/MapNodes.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Curve.h"
#include "engine/scene/Layers.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace WendraGame {

class AnimationPlayer;
class Animator;
class AvatarNavigator;
class CanvasGroup;
class CanvasLabel;
class CoinCounterNew;
class Label;
class Material;
class ParticleSystem;
class RectTransform;
class SpriteRenderer;
struct SoundSet;
struct Sprite;

/// One find of a named set hidden over a map, such as its mushrooms. Collecting it counts it for the child, shows
/// how many of the set are found, and the last one of the set opens a banner.
class MapCollectibleNode : public MapNodeState, public IPathBlockingObject {
public:
    static constexpr int POINTS_PER_FIND = 2000;
    static constexpr float BANNER_DELAY = 3;

    static void Describe(Description<MapCollectibleNode>& d);

    NodeType Type() const override { return NodeType::Collectible; }
    void UnblockPath() override {}
    bool BlocksPathUntilActivated() const override { return false; }

    /// What the node's tap, or a find that stands for it, calls.
    void Collect();

    Ref<SceneObject> textTemplate;
    std::shared_ptr<Sprite> sprite;
    std::string collectibleID;
    AudioClipPtr sound;
    std::string allFoundBannerName;
};

/// A sign that pops up out of a spot on the map, "2/4" beside the picture of a found mushroom, and is gone after
/// five seconds. Its rising part eases up to 1.5 above the spot.
class MapText : public Component {
public:
    static void Describe(Description<MapText>& d);

    /// A copy of the template at `worldPos`, showing `text` and the picture, or no picture when there is none.
    static Ref<MapText> ShowText(const Ref<SceneObject>& textTemplate, const std::string& text,
                                 const std::shared_ptr<Sprite>& sprite, Vec3 worldPos);

    static constexpr float LIFETIME = 5;
    static inline const Vec3 POPUP_HEIGHT{0, 1.5f, 0};

    Ref<Transform> popupPart;
    Ref<Label> label;
    Ref<SpriteRenderer> picture;

protected:
    void OnStart() override;
    void OnUpdate() override;
};

/// The coins the child earns, shown as gems: a burst flies out of a spot, lands around the figure, hovers, and is
/// drawn into the figure as it walks by, each pickup counting the coin counter on. A little counter of its own pops up
/// over the figure's head as it gathers them, and fades a while after the last one. The coins are credited at once
/// by whoever earned them; the gems are only their picture.
class CollectibleRewards : public Component {
public:
    WENDRA_NESTED_ENUM(State, int32_t, Waiting, CollectingRewards, Finishing, Deactivating);

    static constexpr float COIN_COUNTER_TIME_TO_HIDE = 2;
    static constexpr int MAX_GEM_OBJECTS = 150;
    /// The flag of the floating counter's animator that shows it, and the property of its gem that fades it.
    static constexpr std::string_view VISIBLE = "Visible";
    static constexpr std::string_view FADE = "_Fade";

    static void Describe(Description<CollectibleRewards>& d);

    void SpawnCollectibles(int previousCoins, int coins, Vec3 source, Vec3 centre, float delay);
    void ResetCollectibles();
    void MakeGemsVisible();
    State CurrentState() const { return currentState; }
    int AliveGems() const { return static_cast<int>(collectibles.size()); }
    int VisualGems() const { return visualGems; }
    /// The count the floating counter shows, or none while it is hidden.
    std::optional<std::string> FloatingCount() const;

    Ref<SceneObject> collectibleTemplate;
    Ref<SceneObject> avatarEffectTemplate;
    Vec3 rotationSpeed{0};
    float collectDistance = 5;
    float collectPower = 3;
    LayerMask terrainLayer{0};
    float heightOffset = 0.5f;
    AnimationCurve flightCurve;
    AnimationCurve hoverCurve;
    Ref<CoinCounterNew> coinCounter;
    /// The counter over the figure's head: an animator with the flag "Visible", a text, a canvas group and a child
    /// "Gem" whose first child is its outline.
    Ref<SceneObject> fadingCoinCounter;
    std::shared_ptr<SoundSet> collectSounds;
    std::shared_ptr<SoundSet> landingSounds;
    float startPitch = 1;
    float endPitch = 2;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    struct Collectible {
        Vec3 spawnPos{0};
        Vec3 landingPos{0};
        float flightTimer = 0;
        float flightDuration = 1;
        float flightHeight = 1;
        Ref<SceneObject> go;
        Ref<Transform> graphicsTr;
        bool landed = false;
    };

    void SpawnGem(Vec3 source, Vec3 centre, bool hidden);
    void Simulate(float dt);
    void PickedUp(Collectible& gem);
    void ShowCounter();
    void TakeFadingCounter(int coins);
    void SettleFadingCounter();
    void HideFadingCounter();
    /// The level menu opens round the figure, where the floating counter stands.
    static bool LevelMenuOpen();

    std::vector<Collectible> collectibles;
    Ref<ParticleSystem> avatarEffect;
    Ref<AvatarNavigator> avatarNav;
    bool avatarHasMoved = false;
    Vec3 avatarStartPos{0};
    State currentState = State::Waiting;
    int previousPlayerMoney = 0;
    int collectedRewards = 0;
    int visualGems = 0;
    int soundPitchCounter = 0;
    float lastSoundTime = -10;
    float hideTimer = 0;
    Ref<CanvasLabel> fadingCounterText;
    Ref<Animator> fadingCounterAnimator;
    std::shared_ptr<Material> fadingGemOutlineMat;
    std::shared_ptr<Material> fadingGemMat;
    Ref<CanvasGroup> canvasGroup;
    Vec3 scaleAnimVel{0};
};

/// A spot that pays coins as a burst of gems: a chest, a fluff find, or a scripted reward.
class GemSpawner : public Component {
public:
    static void Describe(Description<GemSpawner>& d);

    /// Shows the gems and adds the coins to the child's.
    void SpawnRewardGems(int amount);
    void GiveGemReward();

    Ref<Transform> spawnTransform;
    AudioClipPtr spawnSound;
    float spawnDelay = 0;
    bool spawnAroundAvatar = false;
};

/// A mushroom hiding beside the path in a game of hide-and-seek. Found and tapped, it says a line, the next one of
/// its list each time, and vanishes into the find it stands for.
class FindableMushroom : public Component {
public:
    static void Describe(Description<FindableMushroom>& d);

    void Clicked();
    /// Which line a find says: the next of those of the child's kind, in turn.
    static std::string NextLine(bool reader);

    Ref<AnimationPlayer> model;
    bool clicked = false;

private:
    Routine Vanish();
};

/// One decoration a fluff node may show.
struct FluffTemplate {
    static void Describe(Description<FluffTemplate>& d);

    Ref<SceneObject> template_;
    AudioClipPtr sound;
    /// 0 or less keeps the decoration.
    float autoDestroyAfterSeconds = 0;
    Vec3 posOffset{0};
};

/// A little surprise that a random node may hold: when it shows, a puff of decoration springs up, a few gems fly to
/// the child, and the node is gone for good.
class FluffNode : public MapNodeState, public IPathBlockingObject {
public:
    static void Describe(Description<FluffNode>& d);

    NodeType Type() const override { return NodeType::FluffNode; }
    void UnblockPath() override {}
    bool BlocksPathUntilActivated() const override { return false; }

    int32_t rewardGems = 10;
    std::vector<FluffTemplate> fluffTemplates;

protected:
    void OnStart() override;
};

}

#pragma once

#include "adventuremap/MapNodes.h"
#include "content/GameLevel.h"
#include "engine/audio/AudioClip.h"

#include <functional>

namespace WendraGame {

class Camera;
class CanvasGroup;
class Canvas;
class LineRenderer;
struct MapPath;
class NavMeshObstacle;
class RadialLevelMenu;
class RectTransform;

/// A marker on a path where the child starts a level: a tap shows the next levels around it, and once its level
/// has been played it shrinks away and the way on opens.
class MapLevelNode : public MapNodeState, public IPathBlockingObject {
public:
    static constexpr int LEVEL_CHOICES_TO_REQUEST = 3;
    static constexpr float BILLBOARD_SCALE = 5.183008f;
    static constexpr float SHADOW_SCALE = 0.1579476f;

    static void Describe(Description<MapLevelNode>& d);

    NodeType Type() const override { return NodeType::LevelNode; }
    bool PostponeLevelCreation() const override { return true; }
    void UnblockPath() override;
    bool BlocksPathUntilActivated() const override { return true; }

    /// What the node's activation runs.
    void ShowLevelMenu();
    void OnLevelComplete();
    void RespawnLevelNode();
    Routine PlayAppearAnimation(float delay);

    MapPath* OwnerPath() const;
    void SetOwnerPath(const MapPath& path);

    bool NeedsToSave() const override { return true; }
    std::optional<Bytes> SerializeBytes() override;
    void DeserializeBytes(ByteSpan bytes) override;

    Ref<SceneObject> billboard;
    Ref<SceneObject> shadow;
    Ref<SceneObject> levelCompleteEffect;
    AudioClipPtr levelCompleteSound;
    bool CanRespawn = false;
    bool appearAnimPlayed = false;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    /// Where the menu grows from, and when.
    struct LevelBook {
        Ref<Transform> follow;
        float delay = 0;
    };

    void Register();
    /// The new figure opens its book as the menu opens, and closes it when the menu closes.
    static LevelBook OpenLevelBook(RadialLevelMenu& menu);

    int32_t ownerPathNodeA = 0;
    int32_t ownerPathNodeB = 0;
    bool shouldDeactivateRespawningLevel = false;
    bool animated = false;
};

/// The level choices around a tapped level node: round buttons on a circle over the node, the first at the top.
/// While it is open the world runs at a quarter of its speed; the menu itself ignores the time scale.
class RadialLevelMenu : public Component {
public:
    using LevelChosen = std::function<void(std::shared_ptr<GameLevel>)>;

    static void Describe(Description<RadialLevelMenu>& d);

    void PresentLevels(const LevelList& levels, LevelChosen chosen, Vec3 worldPos, Ref<Camera> camera,
                       Ref<Transform> follow, float delay);
    void Close(bool animated);
    void SelectLevel(std::shared_ptr<GameLevel> level);
    bool OnEscapePressed();
    void AlignToWorldPos(Vec3 worldPos, bool alwaysUpdate);
    bool IsOpen() const;
    bool IsAnimating() const { return tweenID != 0; }
    const std::vector<Ref<SceneObject>>& LevelButtons() const { return levelButtons; }

    /// The circle drawn round the buttons; the first line of the menu's children when the scene names none.
    Ref<LineRenderer> radialLine;
    float radius = 300;
    Ref<SceneObject> levelButtonModel;
    Ref<RectTransform> contents;
    Ref<Transform> buttonsHolder;
    Ref<SceneObject> blocker;
    float animDuration = 1;
    bool followCamera = true;
    std::function<void()> onMenuClosing;

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
    /// Undoes what an open menu holds, the time scale and the escape handler, however it goes.
    void OnDestroy() override;

private:
    void SetUpButton(const Ref<SceneObject>& button, const std::shared_ptr<GameLevel>& level);
    void Choose(const Ref<SceneObject>& button, const std::shared_ptr<GameLevel>& level);
    void ReleaseWorld();

    std::vector<Ref<SceneObject>> levelButtons;
    LevelChosen onLevelChosen;
    int tweenID = 0;
    bool holdsWorld = false;
    Ref<Camera> mapCamera;
    Ref<Canvas> parentCanvas;
    Ref<Transform> followTransform;
    Vec3 presentWorldPos{0};
    Vec3 previousCameraPos{0};
};

/// A portal of the chain of maps: the start leads back, any other on.
class MapPortalNode : public MapNodeState {
public:
    WENDRA_NESTED_ENUM(PortalType, int32_t, Random, Start, End);

    static void Describe(Description<MapPortalNode>& d);

    NodeType Type() const override { return NodeType::PortalNode; }
    bool PostponeLevelCreation() const override { return true; }
    void OnActivate() override;
    void SetPortalType(PortalType type);

    bool NeedsToSave() const override { return true; }
    std::optional<Bytes> SerializeBytes() override { return Bytes{static_cast<uint8_t>(portalType)}; }
    void DeserializeBytes(ByteSpan bytes) override;

    PortalType portalType = PortalType::Random;
    Ref<SceneObject> startPortalVisuals;
    Ref<SceneObject> endPortalVisuals;

protected:
    void OnStart() override { SetPortalType(portalType); }
    void OnUpdate() override;
};

/// A portal to one fixed map, or back in the history, whatever the chain of maps says.
class CustomPortalNode : public MapNodeState {
public:
    static void Describe(Description<CustomPortalNode>& d);

    NodeType Type() const override { return NodeType::PortalNode; }
    bool PostponeLevelCreation() const override { return true; }
    void OnActivate() override;

    /// The name of a map scene of the module's list.
    std::string targetMap;
    bool goBackToPreviousMap = false;
    /// In place of the module's usual sound of the zoom.
    AudioClipPtr sound;
};

}

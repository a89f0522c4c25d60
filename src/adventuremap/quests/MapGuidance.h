#pragma once

#include "adventuremap/quests/QuestState.h"
#include "engine/base/Curve.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <memory>
#include <set>
#include <vector>

namespace WendraGame {

class AdventureMap;
class Material;
class QuestObject;
class SpriteRenderer;
struct MapPath;
class IdentifiableMapObject;

/// Guide arrows on the paths: along the map's main route from portal to portal, and during a quest from where the
/// figure stands to the quest's next place. They fade with their distance from the figure and glide along their
/// paths; the player's setting switches them off.
class MapGuidanceSystem : public Component {
public:
    static constexpr float NEAR_SQUARED = 400;
    static constexpr float MOVED_FAR_SQUARED = 300;
    static constexpr float SHORTEST_PATH_WITH_ARROW = 12;

    struct GuideArrow {
        Ref<SceneObject> arrow;
        Ref<SpriteRenderer> spriteRenderer;
        MapPath* path = nullptr;
        bool reversedPath = false;
    };

    static void Describe(Description<MapGuidanceSystem>& d);
    static Ref<MapGuidanceSystem> Instance() { return instance; }
    static bool HasInstance() { return instance != nullptr; }

    /// Finds and marks the route from the start portal to the end portal.
    void HighlightMainRoute(AdventureMap& map);
    static void OnGuideArrowsToggled(bool enabled);
    const std::vector<MapPath*>& MainRoutePaths() const { return mainRoutePaths; }
    const std::vector<GuideArrow>& Arrows() const { return arrows; }
    Ref<IdentifiableMapObject> ArrowsPointToNode() const { return arrowsPointToNode; }

    void RepointGuideArrows();
    void PointArrowsTo(const std::vector<MapPath*>* route, int32_t startNode, int32_t endNode);
    static void FixRoutePathDirections(const std::vector<MapPath*>* route, int32_t startNode, int32_t endNode,
                                       std::set<const MapPath*>& reversed);
    void AnimateArrows();
    static Ref<IdentifiableMapObject> GetClosestNode(const QuestObject& object);
    static Ref<IdentifiableMapObject> GetClosestNode(Vec3 position);
    void QuestStateChanged() { needToRepointQuestGuideArrows = true; }
    void ConversationStarted() { needToRepointQuestGuideArrows = true; }
    void QuestChangedEvent() { AddQuestListeners(); }

    Ref<SceneObject> guideArrowTemplate;
    AnimationCurve arrowAlphaCurve = AnimationCurve::Linear(0, 1, 1, 0);
    AnimationCurve arrowAlphaCurvePath = AnimationCurve::Linear(0, 1, 1, 0);
    float guideArrowSpeed = 0.25f;
    std::shared_ptr<Material> guidedPathMat;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

private:
    void AddQuestListeners();
    void ApplySetting();

    static inline Ref<MapGuidanceSystem> instance;

    std::vector<MapPath*> mainRoutePaths;
    std::shared_ptr<Material> guidedPathMatInstance;
    std::vector<GuideArrow> arrows;
    float arrowAnimationTime = 0;
    bool arrowsActive = false;
    float fadeIn = 0;
    bool needToRepointQuestGuideArrows = false;
    /// The route last pointed along, compared by identity; a quest route is a new list every time.
    const std::vector<MapPath*>* currentlyPointedPath = nullptr;
    std::vector<MapPath*> questRoute;
    Ref<IdentifiableMapObject> arrowsPointToNode;
    Vec3 arrowsPointToNodeLastPosition{0};
    Vec3 playerLastPosition{0};
    std::vector<std::weak_ptr<QuestState::Quest>> listenedQuests;
};

}

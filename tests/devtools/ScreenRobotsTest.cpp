/*
 * Lets the test robot loose on the opened adventure map and checks where it goes, what it leaves
 * alone and how it gets there. The fixture opens the map and waits until it takes input; tests
 * then either switch the robot on and wait for what it does, or call AdventureMapRobot's static
 * functions and look at the result. Much of the robot's memory, such as the quest object it is
 * heading for, is static, so tests set it before they rely on it. The last test needs no map and
 * checks the choice among offered levels.
 */
#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AdventureState.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/MapCamera.h"
#include "adventuremap/MapNodes.h"
#include "adventuremap/MapPaths.h"
#include "adventuremap/nodes/EconomyNodes.h"
#include "adventuremap/quests/QuestState.h"
#include "adventuremap/spawns/RandomSpawns.h"
#include "content/GameLevel.h"
#include "devtools/robots/AdventureMapRobot.h"
#include "economy/shop/ShopScreen.h"
#include "economy/stickers/StickerBookScreen.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/DebugLines.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "engine/scene/Scenes.h"
#include "levelselector/BaseLevelSelector.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "support/Harness.h"
#include "support/game/GameFixture.h"

#include <ranges>
#include <set>

namespace WendraGame {
namespace {

// Opens the adventure map before each test and offers helpers to place an object near the figure
// and to switch the robot on.
class MapRobot : public GameFixture {
protected:
    explicit MapRobot(std::string firstMap = {}) {
        // The robots' hour grants no time limit on extra activities here.
        GameSettings::generalSettings.limitExtraActivitySecondsPerLevel = 0;
        BaseLevelSelector::OverrideLevelSelector(SceneName::none);
        // Has to be set before the module is activated below, which opens the map.
        AdventureMapLevelSelector::FirstMap = std::move(firstMap);
        Game::Instance()->ActivateModule(SceneName::AdventureMapLevelSelector, true);
        // An existing map is not enough: during the zoom, or while inputs are off, taps and walks
        // could not be relied on.
        WaitUntil(
            [] {
                return AdventureMapLevelSelector::HasInstance() && AdventureMap::HasInstance() &&
                       !AdventureMapLevelSelector::Instance()->IsZoomInProgress() &&
                       AdventureMapLevelSelector::Instance()->EnableInputs();
            },
            "the map to open");
        harness.Run(2.5);
    }
    // The first map's name and the debug lines are static state that would carry over into the
    // next test.
    ~MapRobot() override {
        AdventureMapLevelSelector::FirstMap.clear();
        DebugLines::Show(false);
    }

    static MapPathManager& Paths() { return *AdventureMap::Instance()->GetComponent<MapPathManager>(); }

    /// The template on the first random node, in place of what it drew, with the figure a few steps short of it.
    Ref<SceneObject> PlaceBeside(std::string_view templatePath) {
        AdventureMap& map = *AdventureMap::Instance();
        // The map needs at least one random node with a path to it, since the first of each is
        // taken without a check.
        const Ref<MapRandomNode> node = map.GetComponent<MapNodeManager>()->FindRandomNodes(false).front();
        const Ref<SceneObject> placed = MapRandomNode::InstantiateSpawn(node->sceneObject, node->transform->Position(),
                                                                        Resources::LoadTemplate(templatePath), map);
        // The node and whatever it had drawn are switched off, so that the placed object stands
        // there alone.
        node->sceneObject->SetActive(false);
        if (const Ref<SceneObject> previous = node->FindSpawnedObject()) previous->SetActive(false);
        const int32_t id = node->GetComponent<MapNode>()->mapObjectID;
        const MapPath* path = Paths().GetAllPathsForNode(id).front();
        // A path runs from 0 to 1, with toID at the 1 end. If the node is that end, 0.75 is a
        // quarter of the path short of it; if it is the other end, 0.25 is just as far away.
        AvatarNavigator::Instance()->Warp(path->GetPathPoint(path->toID == id ? 0.75f : 0.25f), true, false);
        // Time passes before the question about baking, because a bake that had not begun yet
        // would let the wait end at once. The robot needs finished ground to walk on.
        harness.Run(2);
        EXPECT_TRUE(harness.RunUntil([&] { return !Paths().navMeshSurf->IsBaking(); }));
        harness.Run(1);
        return placed;
    }

    void RobotOn() { Tolvani::TolvaniInstance()->SetTestRobotActive(true); }
};

TEST_F(MapRobot, VisitsTheShopOnTheWayTapsAboutInItAndComesBack) {
    PlaceBeside("adventuremap/ClothesShop");
    RobotOn();
    // The shop has to be seen before waiting for the map: the figure starts on the map, so that
    // second wait alone could hold before the robot had gone anywhere.
    WaitUntil([] { return static_cast<bool>(GameModule::FindModule<ShopScreen>()); }, "the robot in the shop", 30);
    harness.Run(3);
    harness.SaveScreenshot("ShopScreenRobot");
    WaitUntil([] { return AdventureMapLevelSelector::HasInstance(); }, "the robot back on the map", 120);
}

TEST_F(MapRobot, VisitsTheStickerBookAndLeavesItAgain) {
    PlaceBeside("adventuremap/StickerBookStand");
    RobotOn();
    WaitUntil([] { return static_cast<bool>(GameModule::FindModule<StickerBookModule>()); }, "the sticker book", 30);
    WaitUntil([] { return AdventureMapLevelSelector::HasInstance(); }, "the robot back on the map", 120);
}

TEST_F(MapRobot, RestsAnObjectLongerWithEveryTapAndAShopAMinuteEachTime) {
    const Ref<SceneObject> shop = PlaceBeside("adventuremap/ClothesShop");
    const Ref<MapObjectClickable> shopTap = shop->GetComponentInChildren<MapObjectClickable>();
    Ref<MapObjectClickable> other;
    // Any tappable object with an identity that is not part of a shop will do; the loop keeps the
    // last one it finds.
    for (const Ref<MapObjectClickable>& clickable : FindComponents<MapObjectClickable>())
        if (!clickable->GetComponentInParent<MapShopNode>() && clickable->GetComponentInParent<IdentifiableMapObject>())
            other = clickable;
    ASSERT_TRUE(shopTap && other);
    // Notes a visit and measures the time until the object no longer counts as recently visited.
    // Each call returns only after the rest is over, so the next visit starts from a rested
    // object. The limit of 100 lies well above the longest rest expected, 60.
    const auto restsFor = [&](const MapObjectClickable& clickable) {
        const double start = Time::realTime;
        AdventureMapRobot::RememberVisit(clickable);
        EXPECT_TRUE(harness.RunUntil([&] { return !AdventureMapRobot::VisitedRecently(clickable); }, 100));
        return Time::realTime - start;
    };
    // The first visit rests the object for 5 seconds and the second for 10, whereas the shop stays
    // at 60 however often it is visited.
    EXPECT_NEAR(restsFor(*other), 5, 0.1);
    EXPECT_NEAR(restsFor(*other), 10, 0.1);
    EXPECT_NEAR(restsFor(*shopTap), 60, 0.1);
    EXPECT_NEAR(restsFor(*shopTap), 60, 0.1);
    // Coming onto the map again starts the count afresh, or after hours of visits the way out would rest for longer
    // than the robot may stand still.
    const Ref<AdventureMapRobot> robot = FindComponent<AdventureMapRobot>(Inactive::Include);
    ASSERT_TRUE(robot);
    // Switching the robot on is what resets the counts. No frame runs before it is switched off
    // again, so it cannot tap or walk in between. Without the reset the third visit would not be
    // back at 5.
    robot->SetEnabled(true);
    robot->SetEnabled(false);
    EXPECT_NEAR(restsFor(*other), 5, 0.1);
}

TEST_F(MapRobot, NeverTakesTheWayBackAndForgetsTheQuestObjectOnceNearItOrGone) {
    AdventureMap& map = *AdventureMap::Instance();
    // Gives null both for an id that the map lacks and for an object without a clickable; the
    // assertion below catches either. Clickables that are switched off are found too.
    const auto clickableOf = [&](int32_t id) {
        const Ref<IdentifiableMapObject> object = map.FindMapObjectByID(id);
        return object ? object->GetComponentInChildren<MapObjectClickable>(Inactive::Include) : nullptr;
    };
    const Ref<MapObjectClickable> back = clickableOf(map.startPortalID);
    const Ref<MapObjectClickable> on = clickableOf(map.endPortalID);
    ASSERT_TRUE(back && on);
    EXPECT_TRUE(AdventureMapRobot::IsBackPortal(*back));
    EXPECT_FALSE(AdventureMapRobot::IsBackPortal(*on));

    // A quest object beside the figure counts as visited at the robot's first look.
    const Ref<MapNode> near =
        map.GetComponent<MapNodeManager>()->FindClosestNode(AvatarNavigator::Instance()->transform->Position());
    ASSERT_TRUE(near);
    // One unit aside along x and z, about 1.4 from the node: close enough to count as reached
    // without standing on it.
    AvatarNavigator::Instance()->Warp(near->transform->Position() + Vec3(1, 0, 1), true, false);
    harness.Run(0.5);
    // Set before the robot is switched on, so that its first look already finds a goal. The value
    // 0 means that there is none.
    AdventureMapRobot::GoingToQuestObjectPathNode = near->mapObjectID;
    RobotOn();
    WaitUntil([] { return AdventureMapRobot::GoingToQuestObjectPathNode == 0; }, "the quest object to be reached", 10);
    EXPECT_EQ(harness.CountLogged("Visited quest object " + near->sceneObject->name), 1);
    // One that is no longer on the map is forgotten without a word.
    AdventureMapRobot::GoingToQuestObjectPathNode = 987654;
    WaitUntil([] { return AdventureMapRobot::GoingToQuestObjectPathNode == 0; }, "the lost quest object", 10);
    // The shorter text matches a visit to any quest object, so a count still at 1 shows that
    // dropping the lost one logged no visit.
    EXPECT_EQ(harness.CountLogged("Visited quest object"), 1);
}

TEST_F(MapRobot, HeadsForTheWayOnOrAShuffledPlaceOfItsQuestThatIsOnTheMap) {
    AdventureMap& map = *AdventureMap::Instance();
    AdventureMapRobot::GoingToQuestObjectPathNode = 0;
    // The way on is only a fallback and is not remembered as a quest goal, so a quest that begins
    // later can still set one.
    EXPECT_EQ(AdventureMapRobot::WalkingTarget(), map.endPortalID) << "no quest: the way on";
    EXPECT_EQ(AdventureMapRobot::GoingToQuestObjectPathNode, 0);

    // A quest whose things are all found sends the robot to its giver or its end gate, whichever the draw puts first
    // and the map has.
    const std::vector<Ref<MapRandomNode>> nodes = map.GetComponent<MapNodeManager>()->FindRandomNodes(false);
    ASSERT_GE(nodes.size(), 2u);
    const int32_t giver = nodes[0]->GetComponent<MapNode>()->mapObjectID;
    const int32_t gate = nodes[1]->GetComponent<MapNode>()->mapObjectID;
    // The quest has no things left to find, which leaves its giver and its end gate as the places
    // to go. Two random nodes lend their ids, so both are on the map.
    const auto quest = std::make_shared<QuestState::Quest>();
    quest->questBeginNodeID = giver;
    quest->endGateNodeID = gate;
    AdventureState::Instance()->GetQuestState().CurrentMapQuests().activeQuest = quest;
    std::set<int32_t> drawn;
    for (int draw = 0; draw < 30; ++draw) {
        // Without this reset WalkingTarget would return the goal it already has and draw nothing.
        // If both places are equally likely, 30 draws miss one of them about once in 500 million
        // runs.
        AdventureMapRobot::GoingToQuestObjectPathNode = 0;
        const int32_t target = AdventureMapRobot::WalkingTarget();
        EXPECT_EQ(AdventureMapRobot::GoingToQuestObjectPathNode, target) << "and headed for";
        drawn.insert(target);
    }
    EXPECT_EQ(drawn, (std::set<int32_t>{giver, gate}));
    EXPECT_EQ(AdventureMapRobot::WalkingTarget(), AdventureMapRobot::GoingToQuestObjectPathNode)
        << "kept until it is reached";
    AdventureMapRobot::GoingToQuestObjectPathNode = 0;
    // Now the gate's id is not on the map, so each draw has to end at the giver, even when the
    // gate comes up first.
    quest->endGateNodeID = 987654;
    for (int draw = 0; draw < 10; ++draw) {
        AdventureMapRobot::GoingToQuestObjectPathNode = 0;
        EXPECT_EQ(AdventureMapRobot::WalkingTarget(), giver) << "a place not on the map is passed over";
    }
    // The ten draws just made each log the giver; the earlier loop adds more, so the count is a
    // lower bound.
    EXPECT_GE(harness.CountLogged("Going to quest object " + std::to_string(giver)), 10);
    AdventureMapRobot::GoingToQuestObjectPathNode = 0;
    // The quest and the goal live outside the fixture, so the test clears them itself.
    AdventureState::Instance()->GetQuestState().CurrentMapQuests().activeQuest = nullptr;
}

TEST_F(MapRobot, FollowsARouteFromItsFarEndOnTheGround) {
    const std::vector<MapPath*> paths = Paths().GetAllPathsForNode(AdventureMap::Instance()->startPortalID);
    ASSERT_FALSE(paths.empty());
    // The route is the first path from the start portal and, where there is one, another path that
    // leaves its far end. It thus has one or two paths.
    std::vector<MapPath*> route{paths.front()};
    const int32_t next = paths.front()->OtherEnd(AdventureMap::Instance()->startPortalID);
    for (MapPath* path : Paths().GetAllPathsForNode(next))
        if (path != paths.front()) {
            route.push_back(path);
            break;
        }
    // Must be on before the path is tried, or there would be no marks to look at.
    DebugLines::Show(true);
    const Vec3 figure = AvatarNavigator::Instance()->transform->Position();
    EXPECT_TRUE(AdventureMapRobot::TryToFollowPath(route, 0));

    // Each point tried on the ground is marked by a green line from the figure, for a second.
    const std::vector<DebugLines::Line> marks = DebugLines::Lines();
    ASSERT_FALSE(marks.empty());
    for (const DebugLines::Line& mark : marks) {
        EXPECT_EQ(mark.from, figure);
        EXPECT_EQ(mark.color, Color::GREEN);
        // The points tried lie at 0, 0.1 and so on up to 1 of the path, eleven in all. They belong
        // to route[0] because the call began at index 0.
        EXPECT_TRUE(std::ranges::any_of(std::views::iota(0, 11), [&](int step) {
            return glm::distance(mark.to, route[0]->GetPathPoint(step / 10.0f)) < 1e-4f;
        })) << "a line ends at a tenth of the path";
    }
    harness.SaveScreenshot("MapRobotTriedPoints");
    EXPECT_TRUE(AvatarNavigator::Instance()->IsMoving() ||
                harness.RunUntil([] { return AvatarNavigator::Instance()->IsMoving(); }, 1));
    // An index equal to the route's length means that no path is left, which is a refusal and not
    // an error.
    EXPECT_FALSE(AdventureMapRobot::TryToFollowPath(route, route.size()));
    // Just longer than the second for which a mark lasts.
    harness.Run(1.1);
    EXPECT_TRUE(DebugLines::Lines().empty());
}

class MapRobotInTheForest : public MapRobot {
protected:
    // The name goes through the base constructor because the map is opened there; a body here
    // would run too late to choose it.
    MapRobotInTheForest() : MapRobot("MapForest") {}
};

// The forest's paths run in rings (2002-2003-2005-2004), where a route found by searching deep may set off either way;
// a robot that took such routes afresh from wherever it stood walked round between its first junctions for good.
TEST_F(MapRobotInTheForest, WalksOnlyNearerItsGoalAlongTheFewestPaths) {
    AdventureMap& map = *AdventureMap::Instance();
    ASSERT_EQ(Scenes::Active()->name, "MapForest");
    // Turns a route into the ids of the nodes it passes, starting at the given one. Each path adds
    // the end opposite to the last node, so the paths have to join up in order.
    const auto nodesOf = [](const std::vector<MapPath*>& route, int32_t from) {
        std::vector<int32_t> nodes{from};
        for (const MapPath* path : route)
            nodes.push_back(path->OtherEnd(nodes.back()));
        return nodes;
    };
    // The figure stands on the path between from and to and wants to reach goal; nodes is the walk
    // expected, with the end behind the figure first.
    struct Case {
        int32_t from, to, goal;
        std::vector<int32_t> nodes;
    };
    // The second case starts on 2003-2005 with the goal 2002 behind it, so the walk is 2005, 2003,
    // 2002. In the last one the goal is an end of the path underfoot, and that path is the whole
    // route.
    for (const Case& c : std::vector<Case>{
             {2002, 2003, 2013, {2002, 2003, 2005, 2010, 2011, 2012, 2013}},
             {2003, 2005, 2002, {2005, 2003, 2002}},
             {2012, 2017, 2018, {2012, 2017, 2018}},
             {2001, 2002, 2001, {2002, 2001}},
         }) {
        MapPath* under = Paths().GetPathBetween(c.from, c.to);
        ASSERT_TRUE(under);
        const std::vector<MapPath*> route = AdventureMapRobot::RouteTowards(Paths(), *under, c.goal);
        ASSERT_FALSE(route.empty());
        EXPECT_EQ(route.front(), under);
        // The path under the figure is walked from the end that does not lead on.
        EXPECT_EQ(nodesOf(route, under->OtherEnd(c.nodes[1])), c.nodes) << c.from << "-" << c.to << " to " << c.goal;
    }

    // The figure near Junction 2003 heads for the far quest place 2013 pass after pass and never turns back: it comes
    // nearer or stands where a level still to play bars the way.
    const int32_t goal = 2013;
    ASSERT_TRUE(map.FindMapObjectByID(goal));
    const Vec3 goalAt = map.FindMapObjectByID(goal)->transform->Position();
    AvatarNavigator& avatar = *AvatarNavigator::Instance();
    avatar.Warp(Paths().GetPathBetween(2002, 2003)->GetPathPoint(0.9f), true, false);
    harness.Run(2);
    ASSERT_TRUE(harness.RunUntil([&] { return !Paths().navMeshSurf->IsBaking(); }));
    // Measured flat over x and z, so that slopes do not count as coming nearer or falling back.
    const auto toGoal = [&] {
        const Vec3 at = avatar.transform->Position();
        return glm::distance(Vec2(at.x, at.z), Vec2(goalAt.x, goalAt.z));
    };
    const float start = toGoal();
    int walks = 0;
    for (int pass = 0; pass < 4; ++pass) {
        const float before = toGoal();
        // A result above 0 counts as a walk begun. A pass may also begin none, which is allowed as
        // long as the figure does not fall back.
        if (AdventureMapRobot::WalkTowards(avatar, goal) > 0) ++walks;
        harness.Run(0.5);
        EXPECT_TRUE(harness.RunUntil([&] { return !avatar.IsMoving(); }, 30));
        // The margin of 1 allows for small shifts at the stop, but not for a turn back along a
        // path.
        EXPECT_LE(toGoal(), before + 1) << "pass " << pass;
    }
    // A figure that never moved would pass every check in the loop, so at least one walk and a
    // gain of more than 5 are asked for as well.
    EXPECT_GE(walks, 1);
    EXPECT_LT(toGoal(), start - 5) << "the figure went on along 2003-2005";
}

TEST(RobotLevelChoice, TakesOfTheOfferedLevelsOneOfAKindOfGameChosenLeast) {
    Harness harness;
    const auto level = [](IngameModule kind) {
        auto made = std::make_shared<GameLevel>();
        made->settings.emplace();
        made->moduleSettings().gameModule = kind;
        return made;
    };
    // Collects the indices that 40 choices give. An index counts the null entries too, so it is a
    // position in the offered list. In an even tie of two, 40 draws practically never leave one
    // out.
    const auto choices = [](const std::vector<std::shared_ptr<GameLevel>>& offered) {
        std::set<size_t> chosen;
        for (int draw = 0; draw < 40; ++draw)
            chosen.insert(AdventureMapRobot::ChooseLevel(offered));
        return chosen;
    };
    const std::vector<std::shared_ptr<GameLevel>> offered{level(IngameModule::FrogGame),
                                                          level(IngameModule::ClassicGame), nullptr};
    // One choice each makes a tie between indices 0 and 1; the null at index 2 is never taken.
    Robot::NoteChosen(IngameModule::FrogGame);
    Robot::NoteChosen(IngameModule::ClassicGame);
    EXPECT_FALSE(Robot::LastChoiceRepeated()) << "a kind chosen for the first time";
    EXPECT_EQ(choices(offered), (std::set<size_t>{0, 1})) << "a tie is drawn";
    // The classic game now stands at two choices against the frog's one, so only index 0 is left.
    // It is also the first repeat, which LastChoiceRepeated reports.
    Robot::NoteChosen(IngameModule::ClassicGame);
    EXPECT_TRUE(Robot::LastChoiceRepeated());
    EXPECT_EQ(choices(offered), (std::set<size_t>{0})) << "the frog, chosen fewer times";
    // Generic has not been noted once, yet the classic game with its two choices goes before it:
    // the count decides only among levels that have a game.
    EXPECT_EQ(choices({nullptr, level(IngameModule::Generic), level(IngameModule::ClassicGame)}), (std::set<size_t>{2}))
        << "a level with no game yet comes last";
}

}
}

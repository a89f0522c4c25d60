/*
 * Plays quests on the opened adventure map from the gate that begins them to the giver or lock
 * that ends them, and checks what survives a save and a reopening. The fixture replaces the global
 * quest chooser by one that picks a quest by ID, then opens the map. Tests either warp beside
 * nodes and leave talks with Escape, or use PlayByTaps, which walks and talks by pointer. Both
 * follow the phases of the active quest: giver, key places, then giver again or end gate.
 * Reopening the map stands for a restart, after which objects are looked up again by their saved
 * IDs. A separate suite reads the whole quest catalogue for two games and checks its texts and
 * clips.
 */
#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AdventureState.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/LevelNodes.h"
#include "adventuremap/MapCamera.h"
#include "adventuremap/MapDecoration.h"
#include "adventuremap/MapPaths.h"
#include "adventuremap/quests/Banners.h"
#include "adventuremap/quests/BirdQuest.h"
#include "adventuremap/quests/Creatures.h"
#include "adventuremap/quests/MapGuidance.h"
#include "adventuremap/quests/QuestLocks.h"
#include "adventuremap/quests/QuestObjects.h"
#include "adventuremap/quests/QuestTexts.h"
#include "adventuremap/spawns/RandomSpawns.h"
#include "avatar/BaseAvatar.h"
#include "core/run/Game.h"
#include "core/text/Language.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Codec.h"
#include "engine/scene/SceneObject.h"
#include "levelselector/BaseLevelSelector.h"
#include "shell/settings/GameSettings.h"
#include "support/game/GameFixture.h"
#include "ui/conversation/ConversationSystem.h"
#include "ui/conversation/DialogueLine.h"
#include "ui/objects/GameObjectExtensions.h"

#include <algorithm>
#include <set>

namespace WendraGame {
namespace {

/// Lets one quest of the catalogue begin, and remembers what it was offered.
class ChooseByID : public QuestChooser {
public:
    explicit ChooseByID(std::string id) : id(std::move(id)) {}

    // Null means that the wanted quest was not among those offered, and then no quest begins.
    // Filters are ignored here, unlike in BaseQuestChooser, so a filtered quest can be played by
    // naming it.
    const QuestAsset* ChooseQuest(const std::vector<const QuestAsset*>& quests) const override {
        // The list is emptied on each call, so `offered` describes the latest query alone.
        offered.clear();
        for (const QuestAsset* quest : quests)
            offered.push_back(quest->questId);
        const auto found = std::ranges::find(quests, id, &QuestAsset::questId);
        return found == quests.end() ? nullptr : *found;
    }

    std::string id;
    mutable std::vector<std::string> offered;
};

class QuestTest : public GameFixture {
protected:
    // The quest region lies between these two gates: nodes 1012 to 1017 are its inner nodes,
    // joined as the `cameFrom` table in PlayByTaps shows.
    static constexpr int32_t GATE = 1011;
    static constexpr int32_t END_GATE = 1018;

    QuestTest() {
        savedChooser = GameSettings::adventureMapSettings.questChooser;
        // The chooser is in place before the map opens, so a query made while it opens already
        // meets it. The destructor puts the earlier one back, as the settings outlive the fixture.
        GameSettings::adventureMapSettings.questChooser = chooser;
        OpenMap();
    }
    ~QuestTest() override { GameSettings::adventureMapSettings.questChooser = savedChooser; }

    // Opens the map for the first time and, after Module().Save(), serves as the restart that
    // reads it back. References and quest pointers taken before such a call belong to the earlier
    // map: keep the mapObjectID and look the object up again with Object().
    void OpenMap() {
        BaseLevelSelector::OverrideLevelSelector(SceneName::none);
        Game::Instance()->ActivateModule(SceneName::AdventureMapLevelSelector, true);
        WaitUntil(
            [] {
                // The two instance checks come first because Module() dereferences the selector
                // without a check of its own.
                return AdventureMapLevelSelector::HasInstance() && AdventureMap::HasInstance() &&
                       !Module().IsZoomInProgress() && Module().EnableInputs();
            },
            "the map to open");
        harness.Run(2.5);
    }

    static AdventureMapLevelSelector& Module() { return *AdventureMapLevelSelector::Instance(); }
    static AdventureMap& Map() { return *AdventureMap::Instance(); }
    static QuestState& Quests() { return AdventureState::Instance()->GetQuestState(); }
    static MapPathManager& Paths() { return *Map().GetComponent<MapPathManager>(); }
    // Gives null for an ID that the map does not have, so it can be polled. Callers that go on to
    // use the object have to check it first.
    static Ref<SceneObject> Object(int32_t id) {
        const Ref<IdentifiableMapObject> found = Map().FindMapObjectByID(id);
        return found ? found->sceneObject : nullptr;
    }

    /// The figure stands on the way to the node, a few steps short of it, with the ground baked round it.
    void StandBeside(int32_t nodeID) {
        // A path's parameter runs from 0 at `fromID` to 1 at `toID`. If the node is the path's end
        // the figure goes to 0.8, otherwise to 0.2, so it stops short of the node from either
        // side. The first path is taken without a check, so the node must have one.
        const MapPath* path = Paths().GetAllPathsForNode(nodeID).front();
        AvatarNavigator::Instance()->Warp(path->GetPathPoint(path->toID == nodeID ? 0.8f : 0.2f), true, false);
        harness.Run(2);
        // A failed ASSERT leaves just this helper and not the test that called it, so the test
        // goes on and may report further failures that follow from this one.
        ASSERT_TRUE(harness.RunUntil([&] { return !Paths().navMeshSurf->IsBaking(); }));
        harness.Run(1);
    }

    /// Taps the object and reads the talk that it starts to its end.
    void TalkTo(const Ref<SceneObject>& object, std::string_view screenshot = {}) {
        harness.Tap(object);
        const Ref<ConversationSystem> talk = ConversationSystem::Instance();
        WaitUntil([&] { return talk->Enabled(); }, "a talk to begin");
        harness.Run(1);
        // Every line of a quest's text is read aloud.
        for (const DialogueLine& line : talk->DialogueLines)
            EXPECT_FALSE(line.speech.empty()) << line.text;
        if (!screenshot.empty()) harness.SaveScreenshot(screenshot);
        // Escape is pressed until the talk closes. The bound keeps a talk that does not end from
        // hanging the test: after 12 presses, about 7 seconds, the assertion below reports it.
        for (int i = 0; i < 12 && talk->Enabled(); ++i) {
            harness.Press(KeyCode::Escape);
            harness.Run(0.6);
        }
        ASSERT_FALSE(talk->Enabled());
        harness.Run(0.5);
    }

    /// The key that appeared at the key place. A place may wake as the figure comes near, before it arrives.
    static Ref<SceneObject> KeyAt(int32_t place) {
        // Needs an active quest, which is dereferenced unchecked. An empty answer means that no
        // key stands there yet, which lets callers poll this while they wait.
        const QuestState::Quest& quest = *Quests().ActiveQuest();
        // The two lists run in parallel: entry j is an object and the node at which it stands.
        // They also hold objects that are not keys, such as the lock, so the component decides and
        // not the place alone.
        for (size_t j = 0; j < quest.questObjectIDs.size() && j < quest.pathNodeIDs.size(); ++j)
            if (quest.pathNodeIDs[j] == place)
                if (const Ref<SceneObject> key = Object(quest.questObjectIDs[j]);
                    key && key->GetComponent<QuestKeyObject>())
                    return key;
        return {};
    }

    /// Walks the figure up to the node as a child does: a tap on the node once it is in sight, before that a tap on
    /// the ground of the path that leads to it.
    void WalkTo(int32_t nodeID, int32_t fromID) {
        const Ref<SceneObject> node = Object(nodeID);
        ASSERT_TRUE(node);
        AvatarNavigator& avatar = *AvatarNavigator::Instance();
        const MapPath* way = Paths().GetPathBetween(fromID, nodeID);
        ASSERT_TRUE(way);
        // Starts as false, so a figure that already stands near the node returns without a tap. A
        // usual walk goes: node out of sight, tap the ground; now near, but the last tap was on
        // the ground, so tap the node; near again, return.
        bool tappedGround = false;
        for (int step = 0; step < 9; ++step) {
            const bool near = glm::distance(avatar.transform->Position(), node->transform->Position()) < 4;
            // Come near along the path, the child still taps the node itself to see what it holds.
            if (near && !tappedGround) return;
            const Vec2 screen = harness.ScreenPointOf(node);
            const bool inSight =
                screen.x > 40 && screen.y > 40 && screen.x < Screen::Width() - 40 && screen.y < Screen::Height() - 40;
            tappedGround = !inSight;
            if (inSight) {
                harness.Tap(node);
            } else {
                // The farthest point of the path that the camera shows.
                Vec2 point{};
                // Later hits overwrite earlier ones, so the last visible point towards the node
                // remains. `along` turns a path stored the other way round: with `fromID` equal to
                // the node, t = 0.25 reads the path at 0.75. Points with z not above zero lie
                // behind the camera and do not count.
                for (float t = 0; t <= 1.0f; t += 0.05f) {
                    const float along = way->fromID == nodeID ? 1 - t : t;
                    const Vec3 at = Camera::Main()->WorldToScreenPoint(way->GetPathPoint(along));
                    if (at.z > 0 && at.x > 40 && at.y > 40 && at.x < Screen::Width() - 40 &&
                        at.y < Screen::Height() - 40)
                        point = Vec2(at);
                }
                harness.Tap(point);
            }
            // The tap needs a moment to set the figure moving. Asked at once, IsMoving could still
            // be false and the wait would end before the walk began.
            harness.Run(0.5);
            WaitUntil([&] { return !avatar.IsMoving(); }, "the figure to stop");
            harness.Run(0.5);
        }
        FAIL() << "the figure did not reach node " << nodeID;
    }

    /// Reads the talk that a tap on the object starts by tapping its arrow to the end, and closes it with its cross.
    void TalkByPointer(const Ref<SceneObject>& object, std::string_view screenshot = {}) {
        harness.Tap(object);
        const Ref<ConversationSystem> talk = ConversationSystem::Instance();
        WaitUntil([&] { return talk->Enabled(); }, "a talk to begin");
        harness.Run(1);
        if (!screenshot.empty()) harness.SaveScreenshot(screenshot);
        for (int i = 0; i < 16 && talk->Enabled(); ++i) {
            // The arrow shows while there is more to read. When it is hidden, the cross is tapped
            // instead, which closes the talk and ends the loop.
            const bool more = talk->nextDialogButton->sceneObject->ActiveInHierarchy();
            harness.Tap((more ? talk->nextDialogButton : talk->exitButton)->sceneObject);
            harness.Run(1);
        }
        ASSERT_FALSE(talk->Enabled());
        harness.Run(0.5);
    }

    /// Plays the quest from the first map's gate to its open lock by taps alone.
    /// `atTheOpenLock` looks at the lock, opened, with the figure still beside it.
    void PlayByTaps(const std::string& questID, const std::string& shots, Ref<SceneObject>* lockOut = nullptr,
                    const std::function<void(Ref<SceneObject>)>& atTheOpenLock = {});

    // The settings hold this same object, so changing `id` or reading `offered` through the
    // fixture acts on the chooser that the map is using.
    std::shared_ptr<ChooseByID> chooser = std::make_shared<ChooseByID>("fox_socks");
    std::shared_ptr<QuestChooser> savedChooser;
};

// A mark listens to the quest that was active when it began; once that quest is over, no quest may be active when the
// mark goes.
TEST_F(QuestTest, AnAttentionMarkThatOutlivesItsQuestGoesQuietly) {
    StandBeside(GATE);
    harness.Tap(Object(GATE));
    WaitUntil([] { return Quests().HasActiveQuest(); }, "the quest to begin");
    const Ref<SceneObject> fox = Object(Quests().ActiveQuest()->introObjectID);
    ASSERT_TRUE(fox);
    // The mark has to begin listening while the quest is active, or the test would prove nothing;
    // the next line makes sure that it did.
    harness.Run(1.5);
    ASSERT_TRUE(fox->GetComponent<AttentionIndicator>()->isActive());
    // Ends the quest directly, without keys or a lock. Whatever talk this opens is dismissed by
    // the Escapes below until no quest is active.
    Quests().EndQuest(fox);
    for (int i = 0; i < 12 && Quests().HasActiveQuest(); ++i) {
        harness.Press(KeyCode::Escape);
        harness.Run(0.6);
    }
    ASSERT_FALSE(Quests().HasActiveQuest());
    // The fox goes while no quest is active, which is the case under test. After two frames the
    // object is gone and the reference to it reads as false.
    Destroy(fox);
    harness.Step(2);
    EXPECT_FALSE(fox);
}

TEST_F(QuestTest, ATwoKeyQuestOverFiveKeyPlacesIsPlayedByPointerOverARestartToItsLockAndBanner) {
    const Ref<QuestTrigger> gate = Object(GATE)->GetComponent<QuestTrigger>();
    ASSERT_TRUE(gate);
    EXPECT_TRUE(Quests().QueryQuestAvailable(*gate));
    EXPECT_TRUE(Object(GATE)->GetComponent<MapRandomNode>()->BlocksPathUntilActivated()) << "the gate holds the way";

    StandBeside(GATE);
    harness.Tap(Object(GATE));
    WaitUntil([] { return Quests().HasActiveQuest(); }, "the quest to begin");
    // Points into the quest state of the open map, so it has to be fetched again after the restart
    // further down.
    QuestState::Quest* quest = Quests().ActiveQuest();
    EXPECT_EQ(quest->QuestID(), "fox_socks");
    EXPECT_EQ(quest->CurrentPhase(), QuestPhase::ReadyToStart);
    ASSERT_EQ(quest->keyLocations.size(), 5u);
    // `keySpawnQueue` runs parallel to `keyLocations`: five flags, of which as many are set as the
    // quest has keys. The test reads the places from it instead of assuming which two they are.
    EXPECT_EQ(std::ranges::count(quest->keySpawnQueue, true), 2);
    EXPECT_EQ(quest->endGateNodeID, END_GATE);
    const int32_t foxID = quest->introObjectID;
    const Ref<SceneObject> fox = Object(foxID);
    ASSERT_TRUE(fox);
    harness.Run(1.5);
    EXPECT_TRUE(fox->GetComponent<AttentionIndicator>()->isActive()) << "the fox wants a word";
    harness.SaveScreenshot("Quest_GiverAtTheGate");

    TalkTo(fox, "Quest_GiverTalks");
    EXPECT_EQ(quest->CurrentPhase(), QuestPhase::InProgress);
    EXPECT_FALSE(fox->GetComponent<AttentionIndicator>()->isActive()) << "talked to in this phase";

    // Copied before the loop, because the restart inside it replaces `quest` while the remaining
    // places are still needed.
    std::vector<int32_t> keyPlaces;
    for (size_t i = 0; i < quest->keyLocations.size(); ++i)
        if (quest->keySpawnQueue[i]) keyPlaces.push_back(quest->keyLocations[i]);
    for (size_t k = 0; k < keyPlaces.size(); ++k) {
        StandBeside(keyPlaces[k]);
        harness.Tap(Object(keyPlaces[k]));
        WaitUntil([&] { return static_cast<bool>(KeyAt(keyPlaces[k])); }, "a key to appear");
        const Ref<SceneObject> key = KeyAt(keyPlaces[k]);
        harness.Run(1);
        TalkTo(key, k == 0 ? "Quest_KeyTalks" : "");
        EXPECT_FALSE(key->ActiveSelf()) << "a collected key is put away";
        // Restarting after the first key catches the quest with one key collected and one
        // outstanding, so both kinds of progress have to come back.
        if (k == 0) {
            // A restart half way: the quest, its objects and the collected key come back as they were.
            const size_t spawned = Quests().ActiveQuest()->spawnedKeys.size();
            const int32_t keyID = key->GetComponent<IdentifiableMapObject>()->mapObjectID;
            Module().Save();
            OpenMap();
            quest = Quests().ActiveQuest();
            ASSERT_TRUE(quest);
            EXPECT_EQ(quest->CurrentPhase(), QuestPhase::InProgress);
            EXPECT_EQ(quest->spawnedKeys.size(), spawned);
            // A collected key is inactive, yet it must still be found by its ID and know what it
            // stood for.
            const Ref<SceneObject> restored = Object(keyID);
            ASSERT_TRUE(restored);
            EXPECT_TRUE(restored->GetComponent<QuestKeyObject>()->keyCollected);
            EXPECT_TRUE(restored->GetComponent<QuestKeyObject>()->KeyInfo);
            EXPECT_TRUE(Object(quest->introObjectID));
        }
    }
    quest = Quests().ActiveQuest();
    ASSERT_TRUE(quest);
    EXPECT_TRUE(quest->AreAllKeysCompleted());
    EXPECT_EQ(quest->CurrentPhase(), QuestPhase::NeedToOpenLock);
    EXPECT_EQ(quest->spawnedKeys.size(), 2u) << "only two of the five places gave a key";

    StandBeside(END_GATE);
    harness.Tap(Object(END_GATE));
    // One giver, two keys and the lock make four objects. The lock is appended last, which is why
    // the next line takes the back of the list.
    WaitUntil([] { return Quests().ActiveQuest()->questObjectIDs.size() == 4; }, "the lock to appear");
    const Ref<SceneObject> lock = Object(Quests().ActiveQuest()->questObjectIDs.back());
    ASSERT_TRUE(lock && lock->GetComponent<QuestLockObject>());
    harness.Run(1.5);
    harness.SaveScreenshot("Quest_LockedGate");
    // Read before the lock's talk, since that talk ends the quest and brings the reward. The
    // stored score is compared once the banner has been closed.
    const int before = PointsCounter::StoredScore();
    TalkTo(lock);
    EXPECT_FALSE(Quests().HasActiveQuest());
    EXPECT_TRUE(Quests().HaveCompletedQuest("fox_socks"));
    WaitUntil([] { return QuestCompletionBanner::Instance() && QuestCompletionBanner::Instance()->CanClose(); },
              "the quest banner");
    harness.SaveScreenshot("Quest_Banner");
    harness.Click(QuestCompletionBanner::Instance()->sceneObject->FindDescendant("Close"));
    harness.Run(2);
    EXPECT_EQ(PointsCounter::StoredScore(), before + 5000);
    // The gate is waited for after the banner has been closed, and it counts as done only when the
    // map also takes taps again.
    WaitUntil([&] { return lock->GetComponent<GenericQuestLock>()->IsOpen() && Module().EnableInputs(); },
              "the gate to open and give the map back");
    harness.Run(4);
    EXPECT_EQ(lock->GetComponent<GenericQuestLock>()->PathMarkers().size(), 14u);
    harness.SaveScreenshot("Quest_GateOpen");
    const Ref<SceneObject> giver = Object(Quests().CompletedQuestTimes().empty() ? 0 : foxID);
    ASSERT_TRUE(giver) << "the giver stays and thanks the child";
    EXPECT_TRUE(giver->GetComponent<QuestIntroObject>()->QuestCompleted);
    // Helped, it sways happily from then on, also after a restart.
    const auto happy = [](const Ref<SceneObject>& figure) {
        return figure->FindChild("Model")->GetComponent<Animator>()->CurrentState().IsName(AnimationId("Happy"));
    };
    EXPECT_TRUE(happy(giver));
    Module().Save();
    OpenMap();
    ASSERT_TRUE(Object(foxID));
    StandBeside(GATE);
    EXPECT_TRUE(happy(Object(foxID)));
    harness.SaveScreenshot("Quest_GiverHappy");

    // A finished quest is never offered again.
    const Ref<QuestTrigger> gateNow = Object(GATE)->GetComponent<QuestTrigger>();
    // The gate was used up by the quest just played, so its flag is cleared to let it ask again.
    // `offered` may still hold "fox_socks" from an earlier query and is emptied for the same
    // reason.
    gateNow->TriggerUsed = false;
    chooser->offered.clear();
    Quests().QueryQuestAvailable(*gateNow);
    EXPECT_EQ(std::ranges::count(chooser->offered, "fox_socks"), 0);
}

}
}

namespace WendraGame {
namespace {

// Opens the way to the gate, walks there, hears the giver and visits the places that hold a key.
// Then `lockMustBeVisited` decides the ending: without it the quest is turned in at the giver and
// the function returns early, leaving `lockOut` and `atTheOpenLock` unused; with it the walk goes
// on to the lock, the banner and the level beyond. Expects a freshly opened map with the figure
// near node 1001. A failed ASSERT returns to the caller, so callers check what they get.
void QuestTest::PlayByTaps(const std::string& questID, const std::string& shots, Ref<SceneObject>* lockOut,
                           const std::function<void(Ref<SceneObject>)>& atTheOpenLock) {
    chooser->id = questID;
    // The levels on the way to the gate have been played, as after coming back from each.
    const auto on = [](const Ref<MapLevelNode>& node, int32_t a, int32_t b) {
        const MapPath* owner = node->OwnerPath();
        return owner && ((owner->fromID == a && owner->toID == b) || (owner->fromID == b && owner->toID == a));
    };
    for (const Ref<MapLevelNode>& node : FindComponents<MapLevelNode>())
        if (on(node, 1001, 1002) || on(node, 1002, 1004) || on(node, 1004, GATE)) node->OnLevelComplete();
    harness.Run(2);
    ASSERT_TRUE(harness.RunUntil([&] { return !Paths().navMeshSurf->IsBaking(); }));

    WalkTo(1002, 1001);
    WalkTo(1004, 1002);
    // The last tap of this walk is on the gate itself, and it is what begins the quest.
    WalkTo(GATE, 1004);
    WaitUntil([] { return Quests().HasActiveQuest(); }, "the quest to begin");
    QuestState::Quest* quest = Quests().ActiveQuest();
    harness.Run(1.5);
    TalkByPointer(Object(quest->introObjectID), shots + "_GiverTalks");
    EXPECT_EQ(quest->CurrentPhase(), QuestPhase::InProgress);

    // Out along the region's paths to each place that holds a key, the key's talk, and on to the end gate.
    std::map<int32_t, int32_t> cameFrom{{1012, GATE}, {1013, 1012}, {1017, 1012},    {1014, 1013},
                                        {1015, 1013}, {1016, 1013}, {END_GATE, 1013}};
    // Follows the table back to the gate and reverses the result: for 1014 it gathers 1014, 1013,
    // 1012, 1011 and returns 1011, 1012, 1013, 1014.
    const auto route = [&](int32_t to) {
        std::vector<int32_t> nodes{to};
        while (cameFrom.contains(nodes.back()))
            nodes.push_back(cameFrom[nodes.back()]);
        return std::vector<int32_t>(nodes.rbegin(), nodes.rend());
    };
    int32_t here = GATE;
    const auto walk = [&](int32_t to) {
        // Back to where the two ways part, then out to the node.
        const std::vector<int32_t> back = route(here), out = route(to);
        // Both routes begin at the gate, so at least one node is shared. From 1014 to 1017 they
        // are 1011, 1012, 1013, 1014 and 1011, 1012, 1017, which gives common = 2: back to 1013
        // and 1012, then out to 1017.
        size_t common = 1;
        while (common < back.size() && common < out.size() && back[common] == out[common])
            ++common;
        // As `common` is at least 1, the unsigned index stops before zero and back[i - 1] stays
        // within the route. At the gate itself the loop does not run.
        for (size_t i = back.size() - 1; i >= common; --i)
            WalkTo(back[i - 1], back[i]);
        for (size_t i = common; i < out.size(); ++i)
            WalkTo(out[i], out[i - 1]);
        here = to;
    };
    for (size_t i = 0; i < quest->keyLocations.size(); ++i) {
        // A place without a key is passed over, as waiting for one there would run into the time
        // limit.
        if (!quest->keySpawnQueue[i]) continue;
        const int32_t place = quest->keyLocations[i];
        walk(place);
        WaitUntil([&] { return static_cast<bool>(KeyAt(place)); }, "a key to appear");
        harness.Run(1);
        TalkByPointer(KeyAt(place));
    }
    quest = Quests().ActiveQuest();
    ASSERT_TRUE(quest);
    if (!quest->asset->lockMustBeVisited) {
        // The things are taken back to the giver, where the quest ends.
        EXPECT_EQ(quest->CurrentPhase(), QuestPhase::ReadyToTurnIn);
        // Fetched while the quest is still active, because the talk that follows ends it.
        const Ref<SceneObject> giver = Object(quest->introObjectID);
        walk(GATE);
        TalkByPointer(giver, shots + "_TurnIn");
        EXPECT_TRUE(Quests().HaveCompletedQuest(questID));
        return;
    }
    EXPECT_EQ(quest->CurrentPhase(), QuestPhase::NeedToOpenLock);
    // Counted before the walk, so that any growth means the lock has come. This works whatever
    // number of keys the quest has.
    const size_t objects = quest->questObjectIDs.size();
    walk(END_GATE);
    WaitUntil([&] { return Quests().ActiveQuest()->questObjectIDs.size() > objects; }, "the lock to appear");
    harness.Run(1.5);
    const Ref<SceneObject> lock = Object(Quests().ActiveQuest()->questObjectIDs.back());
    if (lockOut) *lockOut = lock;
    TalkByPointer(lock, shots + "_LockTalks");
    harness.SaveScreenshot(shots + "_Opening");
    harness.Run(2);
    harness.SaveScreenshot(shots + "_Opened");
    EXPECT_TRUE(Quests().HaveCompletedQuest(questID));
    WaitUntil([] { return QuestCompletionBanner::Instance() && QuestCompletionBanner::Instance()->CanClose(); },
              "the quest banner");
    harness.Tap(QuestCompletionBanner::Instance()->sceneObject->FindDescendant("Close"));
    // A lock opens by itself, or by stepping to its last step.
    const auto opened = [&] {
        if (const Ref<OpeningQuestLock> opening = lock->GetComponent<OpeningQuestLock>()) return opening->IsOpen();
        const Ref<ToggleQuest> steps = lock->GetComponent<ToggleQuest>();
        return steps && steps->CurrentState() + 1 == static_cast<int>(steps->questStateEvents.size());
    };
    // Inputs have to be back as well, since the tap on the level node further down would otherwise
    // be lost.
    WaitUntil([&] { return opened() && Module().EnableInputs(); }, "the way to open");
    harness.Run(4);
    harness.SaveScreenshot(shots + "_Open");
    if (atTheOpenLock) atTheOpenLock(lock);
    // The way on behind the gate is open, and its first level node offers its levels.
    Ref<MapLevelNode> beyond;
    for (const Ref<MapLevelNode>& node : FindComponents<MapLevelNode>())
        if (on(node, END_GATE, 1019)) beyond = node;
    ASSERT_TRUE(beyond);
    harness.Tap(beyond->billboard->FindChild("Picture"));
    WaitUntil([] { return Module().radialLevelMenu->IsOpen(); }, "the level menu behind the gate");
}

TEST_F(QuestTest, AQuestIsWalkedTalkedAndOpenedByTheChildsTapsAlone) {
    PlayByTaps("fox_socks", "Quest_ByTaps");
}

TEST_F(QuestTest, ASickCrystalAtTheEndOfAQuestIsHealedByACrystalThatTheFigureThrows) {
    Ref<SceneObject> lock;
    PlayByTaps("unicorn_crystal", "Quest_Crystal", &lock);
    ASSERT_TRUE(lock);
    const Ref<CrystalQuestLock> crystal = lock->GetComponent<CrystalQuestLock>();
    ASSERT_TRUE(crystal);
    EXPECT_FALSE(lock->FindChild("Locked")->ActiveSelf()) << "the grey crystal is gone";
    EXPECT_TRUE(lock->FindChild("Opened")->ActiveSelf()) << "the clear one shines";
    EXPECT_EQ(crystal->PathMarkers().size(), 14u);
    // A restart shows it healed at once.
    const int32_t lockID = lock->GetComponent<IdentifiableMapObject>()->mapObjectID;
    Module().Save();
    OpenMap();
    const Ref<SceneObject> again = Object(lockID);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->GetComponent<CrystalQuestLock>()->IsOpen());
    EXPECT_TRUE(again->FindChild("Opened")->ActiveSelf());
}

TEST_F(QuestTest, AnEndGateWhoseBeginGateGaveNoQuestOpensLikeAnyNodeWithoutSeekingAQuestOfItsOwn) {
    const int interval = GameSettings::adventureMapSettings.QuestSpawnInterval;
    // With this interval the matter is left to the chooser, and the ID set on the next line
    // matches no quest, so it answers null.
    GameSettings::adventureMapSettings.QuestSpawnInterval = 1;
    chooser->id = "no such quest";
    StandBeside(GATE);
    harness.Tap(Object(GATE));
    harness.Run(3);
    EXPECT_FALSE(Quests().HasActiveQuest());
    // The end gate is marked although nobody has been there yet: the first gate's query settles
    // the whole region. The tap on it below must therefore open it without asking for a quest.
    EXPECT_TRUE(Object(END_GATE)->GetComponent<QuestTrigger>()->TriggerUsed) << "the gate used up its pair";

    StandBeside(END_GATE);
    const Ref<MapRandomNode> end = Object(END_GATE)->GetComponent<MapRandomNode>();
    harness.Tap(Object(END_GATE));
    ASSERT_TRUE(harness.RunUntil([&] { return end->Activated; })) << "it opened as what it holds";
    harness.Run(1);
    EXPECT_FALSE(Quests().HasActiveQuest());
    GameSettings::adventureMapSettings.QuestSpawnInterval = interval;
}

TEST_F(QuestTest, ALostLambFoundByTapsSleepsInItsPenAndIsStillThereAfterARestart) {
    PlayByTaps("lamb_home", "Quest_Lamb");
    // The lamb is found by its component, because PlayByTaps hands out nothing but a lock.
    const std::vector<Ref<SheepQuestIntro>> lambs = FindComponents<SheepQuestIntro>();
    ASSERT_EQ(lambs.size(), 1u);
    const Ref<WalkAroundQuest> walker = lambs.front()->GetComponent<WalkAroundQuest>();
    WaitUntil([&] { return !walker->IsWake(); }, "the lamb to settle in its pen", 60);
    harness.SaveScreenshot("Quest_Lamb_InItsPen");
    const int32_t lambID = lambs.front()->GetComponent<IdentifiableMapObject>()->mapObjectID;
    // Its quest is over: the lamb is read back without one.
    Module().Save();
    OpenMap();
    const Ref<SceneObject> lamb = Object(lambID);
    ASSERT_TRUE(lamb) << "the lamb stays with the child's map";
    // The object that carries SheepQuestIntro is a quest key as well, so its own record has to
    // bring back both flags.
    EXPECT_TRUE(lamb->GetComponent<QuestKeyObject>()->keyCollected);
    EXPECT_TRUE(lamb->GetComponent<QuestKeyObject>()->QuestCompleted);
    EXPECT_FALSE(lamb->GetComponent<WalkAroundQuest>()->IsWake()) << "asleep in its pen";
}

TEST_F(QuestTest, ASleepyTreeAcrossTheWayWakesAtTheEndOfAQuestAndStaysAwakeAfterARestart) {
    // Awake, it waves its branch over no part of the child who stands at the way.
    const auto branchClearOfTheChild = [&](const Ref<SceneObject>& tree) {
        const Ref<BaseAvatar> body = AvatarNavigator::Instance()->GetComponentInChildren<BaseAvatar>();
        const Ref<MeshRenderer> branch =
            tree->FindChild("Awake")->FindDescendant("Leafy")->GetComponent<MeshRenderer>();
        int covering = 0;
        for (int frame = 0; frame < 100; frame += 5) {
            harness.Step(5);
            const Rect figure = GameObjectExtensions::GetScreenRect(body->sceneObject, *Camera::Main());
            for (const Vec3& vertex : branch->mesh->vertices) {
                const Vec3 seen = Camera::Main()->WorldToScreenPoint(branch->transform->TransformPoint(vertex));
                covering += figure.Contains(Vec2(seen));
            }
        }
        EXPECT_EQ(covering, 0);
    };
    Ref<SceneObject> lock;
    // The check is passed in rather than run afterwards, because PlayByTaps goes on to open a
    // level menu, while the check needs the figure as it stands beside the open lock.
    PlayByTaps("squirrel_tree", "Quest_Tree", &lock, branchClearOfTheChild);
    ASSERT_TRUE(lock);
    const auto awake = [](const Ref<SceneObject>& tree) {
        // Both children are looked at, so a tree that shows its two forms at once, or neither,
        // does not pass as awake.
        return tree->FindChild("Awake")->ActiveSelf() && !tree->FindChild("Asleep")->ActiveSelf();
    };
    EXPECT_TRUE(awake(lock)) << "it opened its eyes and lifted its branch";
    EXPECT_EQ(lock->GetComponent<ToggleQuest>()->CurrentState(), 2);
    const int32_t lockID = lock->GetComponent<IdentifiableMapObject>()->mapObjectID;
    Module().Save();
    OpenMap();
    const Ref<SceneObject> again = Object(lockID);
    ASSERT_TRUE(again);
    EXPECT_TRUE(awake(again));
}

TEST_F(QuestTest, AHelpedBirdFliesOffInSightWhileTheFigureDancesToItsTuneAndTheGateBeyondThenOpens) {
    // This quest is turned in at its giver, so PlayByTaps returns right after the last talk, with
    // the bird just leaving and the banner still to come.
    PlayByTaps("bird_letters", "Quest_Bird");
    // The bird is switched off once it is out of sight, so inactive objects are searched too;
    // after the restart it could not be found otherwise.
    const std::vector<Ref<BirdFlyAway>> birds = FindComponents<BirdFlyAway>(Inactive::Include);
    ASSERT_EQ(birds.size(), 1u);
    const Ref<BirdFlyAway> bird = birds.front();
    // True from the start of the flight and not from its end: the bird is still active and
    // climbing in the checks below.
    EXPECT_TRUE(bird->Flown());
    const Ref<SceneObject> perch = bird->sceneObject->Parent();
    EXPECT_FALSE(perch->GetComponent<MapObjectClickable>()->Enabled()) << "a tap on its branch does nothing";
    const Ref<BirdQuestWinningEffects> dance = perch->FindChild("Tune")->GetComponent<BirdQuestWinningEffects>();
    const Ref<AudioSource> tune = dance->GetComponent<AudioSource>();
    ASSERT_TRUE(tune && tune->Clip());
    const Ref<BaseAvatar> body = AvatarNavigator::Instance()->GetComponentInChildren<BaseAvatar>();
    ASSERT_TRUE(body && body->GetAnimator());
    const Ref<Animator> figure = body->GetAnimator();

    // The child, standing by the branch, sees the bird climb away, and dances to the tune as long as it plays.
    const Vec3 from = bird->transform->Position();
    harness.Run(1.5);
    ASSERT_TRUE(bird->sceneObject->ActiveSelf()) << "still flying";
    const Vec2 seen = harness.ScreenPointOf(bird->sceneObject);
    EXPECT_TRUE(seen.x > 0 && seen.y > 0 && seen.x < Screen::Width() && seen.y < Screen::Height()) << "in sight";
    EXPECT_GT(bird->transform->Position().y, from.y + 2) << "it climbs";
    harness.SaveScreenshot("Quest_Bird_FliesOff");
    EXPECT_FALSE(Module().EnableInputs()) << "no walking off while the figure dances";
    const float length = tune->Clip()->Length();
    ASSERT_GT(length, 4.0f) << "a tune longer than one round of the dance";
    int danced = 0, frames = 0;
    // Counts the calls made while the tune plays. The next state counts as well as the current
    // one, so blending from one round of the dance into the next is no gap. The limit of the
    // tune's length plus a second is ample, as 1.5 seconds have already been played.
    ASSERT_TRUE(harness.RunUntil(
        [&] {
            if (!tune->IsPlaying()) return true;
            ++frames;
            danced += figure->CurrentState().IsName("Dance") || figure->NextState().IsName("Dance");
            return false;
        },
        length + 1));
    // Enough samples for the share below to mean something. That share is 95 in 100, in whole
    // numbers: of 200 frames, 190 have to be danced.
    EXPECT_GT(frames, 60);
    EXPECT_GE(danced, frames * 95 / 100) << "round after round of the dance while the tune plays";
    EXPECT_FALSE(bird->sceneObject->ActiveSelf()) << "flown out of sight";
    WaitUntil([] { return QuestCompletionBanner::Instance() && QuestCompletionBanner::Instance()->CanClose(); },
              "the quest banner");
    harness.Tap(QuestCompletionBanner::Instance()->sceneObject->FindDescendant("Close"));
    WaitUntil([&] { return Module().EnableInputs(); }, "the buttons back");

    // The gate beyond the feather's place now opens as what it holds.
    WalkTo(1012, GATE);
    WalkTo(1013, 1012);
    WalkTo(END_GATE, 1013);
    const Ref<MapRandomNode> end = Object(END_GATE)->GetComponent<MapRandomNode>();
    ASSERT_TRUE(harness.RunUntil([&] { return end->Activated; })) << "it opened";
    EXPECT_FALSE(Quests().HasActiveQuest());

    // After a restart the bird is gone at once; its tune still makes the figure dance with the map's buttons off.
    Module().Save();
    OpenMap();
    harness.Run(1);
    const std::vector<Ref<BirdFlyAway>> again = FindComponents<BirdFlyAway>(Inactive::Include);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_FALSE(again.front()->sceneObject->ActiveSelf());
    // The bird itself is inactive, so the tune is reached through its parent, which is not.
    const Ref<BirdQuestWinningEffects> later =
        again.front()->sceneObject->Parent()->FindChild("Tune")->GetComponent<BirdQuestWinningEffects>();
    later->WinningDance();
    harness.Run(0.5);
    EXPECT_FALSE(Module().EnableInputs());
    WaitUntil([&] { return Module().EnableInputs(); }, "the tune to end and the buttons back");

    // Without a tune the dance ends at once and gives the buttons back.
    DestroyNow(later->GetComponent<AudioSource>());
    later->WinningDance();
    harness.Run(0.5);
    EXPECT_TRUE(Module().EnableInputs());
}

TEST_F(QuestTest, TheCabinsRegionOffersAQuestWithTwoKeyPlacesAndOneEndGateBeyondThem) {
    Module().GotoMap("MapCabin", AvatarNavigator::Instance()->transform->Position(), nullptr);
    // The name alone is not enough: it is paired with the flag of a scene change under way, so the
    // gate is not looked up half way through one.
    WaitUntil(
        [] { return Module().CurrentSceneName() == "MapCabin" && !AdventureMapLevelSelector::MapSceneIsChanging; },
        "the cabin");
    harness.Run(3);
    const Ref<QuestTrigger> gate = Object(4007)->GetComponent<QuestTrigger>();
    ASSERT_TRUE(gate);
    std::set<int32_t> keys, gates;
    // The two sets are filled with the key places and end gates found for this gate, so the layout
    // of the region can be checked apart from the quest chosen.
    EXPECT_TRUE(Quests().QueryQuestAvailable(*gate, true, &keys, &gates));
    EXPECT_EQ(keys, (std::set<int32_t>{4008, 4009}));
    EXPECT_EQ(gates, std::set<int32_t>{4010});
    EXPECT_TRUE(std::ranges::count(chooser->offered, "fox_socks")) << "a quest of two things fits";
    harness.SaveScreenshot("Quest_CabinRegion");
}

// Runs the suite once for each game listed below; the fixture starts as that game, so the texts
// and clips checked are that game's own.
class QuestCatalogue : public GameFixture, public testing::WithParamInterface<GameID> {
protected:
    QuestCatalogue() : GameFixture(GetParam()) {}
};

TEST_P(QuestCatalogue, EveryQuestHasItsFiguresItsTextsAndEachLineSpoken) {
    const std::shared_ptr<QuestAssets> catalogue = Codec::LoadDataAsset<QuestAssets>("adventuremap/QuestAssets");
    ASSERT_TRUE(catalogue);
    EXPECT_GE(catalogue->questAssets.size(), 30u) << "a quest is played once: enough for months of play";
    std::set<std::string> ids;
    for (const QuestAsset& quest : catalogue->questAssets) {
        SCOPED_TRACE(quest.questId);
        // insert() reports false in `second` for an ID that is already in the set, so a repeated
        // ID fails at its second appearance.
        EXPECT_TRUE(ids.insert(quest.questId).second) << "identifiers are the keys of saved completions";
        EXPECT_TRUE(quest.VerifyAssets());
        EXPECT_GE(quest.KeyCount(), 1);
        EXPECT_LE(quest.KeyCount(), 5) << "the maps' quest regions have five key places";
        // Gathers the texts of all phases into one list, so that the checks on keys, lines and
        // clips below are written once.
        std::vector<std::string> texts = quest.introTexts;
        for (const auto* list : {&quest.introInProgressTexts, &quest.introNeedToOpenLockText, &quest.completionTexts,
                                 &quest.completionTextsLaterLock, &quest.completionTextsLaterIntro, &quest.lockedTexts,
                                 &quest.introReadyToTurnInText})
            texts.insert(texts.end(), list->begin(), list->end());
        for (const QuestKeyInfo& key : quest.questKeys)
            texts.push_back(key.completionText);
        EXPECT_FALSE(quest.introTexts.empty() || quest.completionTexts.empty() || quest.lockedTexts.empty());
        // Only a fetch quest is required to have words for being brought its things; for other
        // quests the list may be empty.
        if (quest.isFetchQuest) EXPECT_FALSE(quest.introReadyToTurnInText.empty());
        for (const std::string& text : texts) {
            ASSERT_TRUE(text.starts_with('@')) << text;
            const std::string key = text.substr(1);
            ASSERT_TRUE(Language::Has(key, QuestTexts::SHEET)) << key;
            // Each part of a text split by reading level is a text of its own, read by its own clips.
            const std::string whole = Language::Get(key, QuestTexts::SHEET);
            // A split counts from position 1 on: "short+++long" gives parts 0 and 1, while a text
            // that begins with +++ stays whole as part 0.
            const size_t split = whole.find("+++");
            const std::vector<std::string> parts = split != std::string::npos && split >= 1
                                                       ? Text::Split(whole, std::string_view("+++"))
                                                       : std::vector<std::string>{whole};
            for (int part = 0; part < std::ssize(parts); ++part) {
                const std::optional<std::vector<DialogueLine>> lines = Dialogue::ParseLines(parts[part]);
                ASSERT_TRUE(lines) << key;
                // Clips are numbered from one: a part of three lines needs clips 1, 2 and 3. Clip
                // 4 must not exist, as it would be left from a longer text and show that speech
                // and text have drifted apart.
                for (size_t i = 0; i < lines->size(); ++i)
                    EXPECT_TRUE(Resources::Exists<AudioClip>(QuestTexts::SpeechOf(key, part, static_cast<int>(i) + 1)))
                        << key << " part " << part << " line " << i + 1;
                EXPECT_FALSE(
                    Resources::Exists<AudioClip>(QuestTexts::SpeechOf(key, part, static_cast<int>(lines->size()) + 1)))
                    << key << ": the spoken lines follow the text";
            }
        }
    }
}

// The name function has to give each game a name of its own, because GoogleTest does not accept
// two equal names in one suite.
INSTANTIATE_TEST_SUITE_P(, QuestCatalogue, testing::Values(GameID::Pimora, GameID::WendraLearnEditable),
                         [](const auto& info) { return info.param == GameID::Pimora ? "fi" : "en"; });

}
}

namespace WendraGame {
namespace {

TEST_F(QuestTest, TheArrowsFollowTheMainRouteAndDuringAQuestLeadToItsNextPlace) {
    const Ref<MapGuidanceSystem> guidance = MapGuidanceSystem::Instance();
    ASSERT_TRUE(guidance);
    ASSERT_FALSE(guidance->MainRoutePaths().empty());
    EXPECT_EQ(guidance->MainRoutePaths().front()->fromID, Map().startPortalID);
    harness.Run(1);
    ASSERT_FALSE(guidance->Arrows().empty());
    for (const MapGuidanceSystem::GuideArrow& arrow : guidance->Arrows()) {
        EXPECT_TRUE(std::ranges::count(guidance->MainRoutePaths(), arrow.path)) << "no quest: the main route";
        EXPECT_GE(arrow.path->ApproximateLength(), MapGuidanceSystem::SHORTEST_PATH_WITH_ARROW);
    }
    harness.SaveScreenshot("Quest_MainRouteArrows");

    StandBeside(GATE);
    harness.Tap(Object(GATE));
    WaitUntil([] { return Quests().HasActiveQuest(); }, "the quest to begin");
    TalkTo(Object(Quests().ActiveQuest()->introObjectID));
    harness.Run(1);
    // In progress, the arrows lead to the first place that still holds a key.
    const QuestState::Quest& quest = *Quests().ActiveQuest();
    int32_t firstPlace = 0;
    // The loop stops at the first flagged place, because `firstPlace` is then no longer zero. Zero
    // can stand for "none yet" here, as the node IDs in use are far above it.
    for (size_t i = 0; i < quest.keyLocations.size() && firstPlace == 0; ++i)
        if (quest.keySpawnQueue[i]) firstPlace = quest.keyLocations[i];
    ASSERT_TRUE(guidance->ArrowsPointToNode());
    EXPECT_EQ(guidance->ArrowsPointToNode()->mapObjectID, firstPlace);
    harness.SaveScreenshot("Quest_ArrowsToAKey");

    // The player's setting hides them.
    progress().SetSetting(ProgressID::showAdventureMapGuideArrowsSetting, false);
    // Hiding is checked after the arrows are pointed anew. Showing is checked by calling the
    // toggle's handler directly, without changing the stored setting back.
    guidance->PointArrowsTo(nullptr, 0, 0);
    EXPECT_FALSE(guidance->sceneObject->ActiveSelf());
    MapGuidanceSystem::OnGuideArrowsToggled(true);
    EXPECT_TRUE(guidance->sceneObject->ActiveSelf());
}

}
}

namespace WendraGame {
namespace {

TEST_F(QuestTest, ALambWakesAfterTheTalkFollowsTheChildAndSleepsInItsPenAndADogFetchesItsBall) {
    // In the quest region, whose paths have no level nodes on them.
    const MapPath& way = *Paths().GetPathBetween(1012, 1013);
    const auto place = [&](std::string_view path, float t) {
        const Ref<SceneObject> made = DynamicMapObject::InstantiateTemplate(Resources::LoadTemplate(path), &Map());
        made->transform->SetPosition(way.GetPathPoint(t));
        return made;
    };
    AvatarNavigator::Instance()->Warp(way.GetPathPoint(0.1f), true, false);
    const Ref<SceneObject> lamb = place("adventuremap/quests/creatures/Lamb", 0.25f);
    harness.Run(2);
    ASSERT_TRUE(harness.RunUntil([&] { return !Paths().navMeshSurf->IsBaking(); }));
    const Ref<WalkAroundQuest> walker = lamb->GetComponent<WalkAroundQuest>();
    EXPECT_FALSE(walker->IsWake());
    EXPECT_FALSE(walker->agent->Enabled()) << "asleep it stands still";

    // Woken during a talk, it starts walking a second after the talk ends.
    QuestState::DisplayQuestText("[R]Baa?[L]Come with me!", {}, lamb, {});
    const Ref<ConversationSystem> talk = ConversationSystem::Instance();
    ASSERT_TRUE(talk->Enabled());
    // Waking happens with the talk still open, so the lamb is awake but its agent must stay off
    // until the talk is over.
    walker->WakeUp();
    harness.Run(0.5);
    EXPECT_FALSE(walker->agent->Enabled());
    while (talk->Enabled()) {
        harness.Press(KeyCode::Escape);
        harness.Run(0.3);
    }
    // The talk closes somewhere within the loop's last 0.3 seconds. The first check therefore
    // falls 0.6 to 0.9 seconds after its end and the second 1.2 to 1.5, on either side of the
    // one-second delay.
    harness.Run(0.6);
    EXPECT_FALSE(walker->agent->Enabled());
    harness.Run(0.6);
    EXPECT_TRUE(walker->agent->Enabled());

    AvatarNavigator::Instance()->NavigateTo(way.GetPathPoint(0.5f));
    harness.Run(5);
    EXPECT_LT(glm::distance(lamb->transform->Position(), AvatarNavigator::Instance()->transform->Position()), 4.5f)
        << "it follows the child";
    harness.SaveScreenshot("Quest_LambFollows");

    const Ref<SceneObject> pen = place("adventuremap/quests/locks/Pen", 0.9f);
    harness.Run(1);
    pen->GetComponent<SheepQuestLock>()->AttractSheep();
    WaitUntil([&] { return !walker->IsWake(); }, "the lamb to reach its pen and fall asleep", 30);
    EXPECT_TRUE(pen->FindChild("Hearts")->ActiveSelf());
    Vec3 apart = lamb->transform->Position() - pen->transform->Position();
    // The height is dropped, so the distance is measured along the ground and a difference in the
    // models' origins does not matter.
    apart.y = 0;
    EXPECT_LT(glm::length(apart), 1.6f);

    const Ref<SceneObject> dog = place("adventuremap/quests/creatures/FetchingDog", 0.6f);
    const Ref<SceneObject> ball = place("adventuremap/quests/creatures/FetchBall", 0.1f);
    harness.Run(1);
    // The call is made on the ball, the one to be hunted, and names the hunter. The target then
    // appears in the dog's own list.
    ball->GetComponent<HuntAI>()->HuntThis("Dog");
    const Ref<HuntAI> hunter = dog->GetComponent<HuntAI>();
    ASSERT_EQ(hunter->HuntObjects().size(), 1u);
    EXPECT_FALSE(dog->GetComponent<MapObjectClickable>()->Enabled()) << "a hunting dog takes no taps";
    // An empty list means that the ball is caught, not that the dog is done: the pouncing starts
    // then, and taps stay off until it ends.
    WaitUntil([&] { return hunter->HuntObjects().empty(); }, "the dog to catch its ball", 30);
    // Caught: it pounces on the ball, three blows twice over, and takes taps again once it is done.
    const Ref<FightAI> fighter = dog->GetComponent<FightAI>();
    ASSERT_TRUE(fighter);
    EXPECT_TRUE(fighter->IsFighting());
    EXPECT_FALSE(dog->GetComponent<MapObjectClickable>()->Enabled());
    harness.Run(1);
    harness.SaveScreenshot("Quest_DogPounces");
    WaitUntil([&] { return !fighter->IsFighting(); }, "the dog's pounces", 10);
    EXPECT_TRUE(dog->GetComponent<MapObjectClickable>()->Enabled());
    Vec3 caught = dog->transform->Position() - ball->transform->Position();
    caught.y = 0;
    EXPECT_LT(glm::length(caught), 2.0f);
    harness.SaveScreenshot("Quest_DogFetched");
}

}
}

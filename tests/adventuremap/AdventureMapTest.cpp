/*
 * Plays the adventure map as a whole: tests tap and click through the harness, let game time run,
 * and then read the figure, paths, nodes, menus and saved records. AdventureMapTest opens the
 * module in its constructor and waits, so its tests begin on a settled first map; MapFallback
 * opens nothing, for tests about loading itself. Module, Map and Avatar look up the current
 * instances, which are replaced when a map or screen changes. Several tests set global settings or
 * switches, which must be in place before the step that reads them.
 */
#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AdventureState.h"
#include "adventuremap/AvatarFootstepEffects.h"
#include "adventuremap/AvatarLocomotion.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/LevelNodes.h"
#include "adventuremap/MapCamera.h"
#include "adventuremap/MapDecoration.h"
#include "adventuremap/MapNodes.h"
#include "adventuremap/MapPaths.h"
#include "adventuremap/NavMeshSpace.h"
#include "adventuremap/quests/QuestState.h"
#include "adventuremap/rewards/Collectibles.h"
#include "adventuremap/spawns/RandomSpawns.h"
#include "avatar/BaseAvatar.h"
#include "avatar/TimedAvatarScaler.h"
#include "avatar/model/NewAvatarCustomization.h"
#include "avatar/motion/AvatarAnimationAudio.h"
#include "content/ProgressCounters.h"
#include "core/run/Game.h"
#include "devtools/cheats/DebugCommands.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/CardsMap.h"
#include "economy/coins/CoinCounterNew.h"
#include "economy/inventory/InventoryActivator.h"
#include "economy/inventory/InventoryCard.h"
#include "economy/inventory/InventoryContents.h"
#include "economy/inventory/InventoryHandler.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Timeline.h"
#include "engine/audio/AudioSource.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "levelselector/map/MapCard.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/AnalysisData.h"
#include "player/records/ProgressOverview.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "support/game/GameFixture.h"
#include "support/game/Wardrobe.h"
#include "ui/conversation/ConversationSystem.h"
#include "ui/input/GInput.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {
namespace {

// Drops the height, so that directions and angles are compared on the ground plane and a slope
// does not count.
Vec3 Flat(Vec3 v) {
    return {v.x, 0, v.z};
}

class AdventureMapTest : public GameFixture {
protected:
    // The module takes a number of frames to load. Waiting here lets a test body use Module() and
    // Map() from its first line.
    AdventureMapTest() {
        BaseLevelSelector::OverrideLevelSelector(SceneName::none);
        Game::Instance()->ActivateModule(SceneName::AdventureMapLevelSelector, true);
        WaitForMap();
    }

    // Module() and Map() dereference the current instance, so a wait that may run while none
    // exists has to ask HasInstance first.
    static AdventureMapLevelSelector& Module() { return *AdventureMapLevelSelector::Instance(); }
    static AdventureMap& Map() { return *AdventureMap::Instance(); }

    // The two HasInstance checks must stand first, because Module() after them dereferences the
    // instance. The map counts as open when the zoom is over and inputs are accepted; the further
    // 2.5 seconds let things settle before a test measures positions.
    void WaitForMap() {
        WaitUntil(
            [] {
                return AdventureMapLevelSelector::HasInstance() && AdventureMap::HasInstance() &&
                       !Module().IsZoomInProgress() && Module().EnableInputs();
            },
            "the map to open");
        harness.Run(2.5);
    }

    static std::vector<Ref<MapLevelNode>> LevelNodes() { return FindComponents<MapLevelNode>(); }

    // Compares straight distances, not the length of the way. The search starts from infinity, so
    // the first node is taken in any case, and the result is null only on a map without level
    // nodes.
    Ref<MapLevelNode> NearestLevelNode() const {
        Ref<MapLevelNode> nearest;
        float best = Math::INFINITE;
        for (const Ref<MapLevelNode>& node : LevelNodes()) {
            const float distance = glm::distance(node->transform->Position(), Avatar()->transform->Position());
            if (distance < best) best = distance, nearest = node;
        }
        return nearest;
    }

    static AvatarNavigator* Avatar() { return AvatarNavigator::Instance(); }

    // The tap sends the figure walking to the node, and the menu opens after that, so the wait
    // covers the walk too. It also lasts until the opening animation ends, since tests go on to
    // click or measure the buttons.
    void OpenLevelMenu(const Ref<MapLevelNode>& node) {
        harness.Tap(node->billboard->FindChild("Picture"));
        WaitUntil([] { return Module().radialLevelMenu->IsOpen() && !Module().radialLevelMenu->IsAnimating(); },
                  "the level menu");
    }
};

TEST_F(AdventureMapTest, ANewPlayerStartsOnTheFirstMapWithTheWayOnOpenAndSavesItAsTheFirstVisit) {
    EXPECT_EQ(AdventureState::Instance()->CurrentMapInstance(), "1_MapMeadow");
    EXPECT_EQ(Map().SaveName, "1_MapMeadow");
    Module().Save();
    // Two hex digits make a byte, so an offset of 10 and a length of 12 pick the six bytes from
    // index 5 to 10.
    const std::string state = ToHex(progress().GetSetting<Bytes>(ProgressID::AdventureState));
    EXPECT_EQ(state.substr(0, 2), "0c");
    EXPECT_EQ(state.substr(10, 12), "0d0301000000");
    const Bytes content =
        progress().GetFromDictionary<std::string, Bytes>(ProgressID::AdventureMapSaves, "1_MapMeadow");
    ASSERT_GE(content.size(), 6u);
    // The record starts with the bytes 1 and 0 and the start portal's ID as four bytes, six in
    // all. ByteWriter builds the expected bytes, so their order within the number need not be
    // spelled out here.
    ByteWriter header;
    header.WriteByte(1);
    header.WriteByte(0);
    header.WriteInt32(Map().startPortalID);
    EXPECT_EQ(Bytes(content.begin(), content.begin() + 6), header.bytes);
    // An ID of 0 could match a field that was never filled, which would make the comparison above
    // worthless.
    EXPECT_NE(Map().startPortalID, 0);
    // The first map has no way back.
    EXPECT_FALSE(Map().FindMapObjectByID(Map().startPortalID)->sceneObject->ActiveSelf());
    EXPECT_FALSE(LevelNodes().empty());

    // The way opens up to the portals, junctions passing it on; the ground beside the paths is not walkable, and
    // a level node bars its path until its level has been played.
    MapPathManager& paths = *Map().GetComponent<MapPathManager>();
    for (const MapPath& path : paths.paths)
        // Beyond the quest region's end gate the way opens when its quest ends.
        if (path.fromID != 1018) EXPECT_TRUE(path.IsNavMeshWalkable()) << path.ToString();
    // The cross product of the path's direction and up points sideways. The sample lies 4 units
    // out and searches within 1, so it cannot find the path itself unless that reaches 3 units to
    // the side.
    const MapPath& first = *paths.GetPathBetween(1001, 1002);
    const Vec3 beside =
        first.GetPathPoint(0.5f) + Math::Normalized(glm::cross(first.GetPathDirection(0.5f), Math::UP)) * 4.0f;
    EXPECT_FALSE(Navigation::SamplePosition(beside, 1, AvatarNavigator::WalkableMask()));
    EXPECT_TRUE(Navigation::SamplePosition(first.GetPathPoint(0.5f), 1, AvatarNavigator::WalkableMask()));
    EXPECT_EQ(Navigation::CalculatePath(Avatar()->transform->Position(), first.to->transform->Position(),
                                        AvatarNavigator::WalkableMask())
                  .status,
              NavPathStatus::Partial);
}

TEST_F(AdventureMapTest, ALevelNodeOffersThreeLevelsAtAQuarterSpeedAndEscapeCancelsTheIris) {
    const Ref<MapLevelNode> node = NearestLevelNode();
    ASSERT_TRUE(node);
    OpenLevelMenu(node);
    EXPECT_LT(glm::distance(Avatar()->transform->Position(), node->transform->Position()), 4.5f);
    EXPECT_EQ(Time::timeScale, 0.25f);
    harness.SaveScreenshot("AdventureMap_LevelMenu");
    const auto& buttons = Module().radialLevelMenu->LevelButtons();
    ASSERT_GE(buttons.size(), 3u);
    const float angles[] = {0, 120, 240};
    for (int i = 0; i < 3; ++i) {
        const Vec2 at = buttons[i]->GetComponent<RectTransform>()->AnchoredPosition();
        // With x as the first argument, atan2 measures clockwise from straight up. A button at the
        // lower left gives -120, which Repeat turns into 240.
        const float angle = Math::Repeat(std::atan2(at.x, at.y) * Math::RAD_TO_DEG, 360);
        EXPECT_NEAR(angle, angles[i], 0.5f) << i;
    }

    // Choosing a level gives the world its normal speed back at once, while the iris still needs
    // time to close; Escape has to arrive within that time.
    harness.Click(buttons[0]);
    EXPECT_EQ(Time::timeScale, 1);
    harness.Run(0.3);
    harness.SaveScreenshot("AdventureMap_IrisClosing");
    EXPECT_TRUE(Module().IsZoomInProgress());
    harness.Press(KeyCode::Escape);
    EXPECT_FALSE(Module().IsZoomInProgress());
    EXPECT_TRUE(Module().EnableInputs());
    harness.Run(0.5);
    EXPECT_FALSE(MenuManager::Instance()->InMenus()) << "that Escape belongs to the iris, not to the pause menu";
    // If the level start were merely hidden and not cancelled, the map would be gone after this
    // further second.
    harness.Run(1);
    EXPECT_TRUE(AdventureMapLevelSelector::HasInstance());
}

TEST_F(AdventureMapTest, ATappedObjectThatMustFaceTheFigureTurnsToItAsTheFigureTurnsToIt) {
    const Ref<MapLevelNode> node = NearestLevelNode();
    ASSERT_TRUE(node);
    const Ref<MapObjectClickable> clickable = node->GetComponentInChildren<MapObjectClickable>();
    ASSERT_TRUE(clickable);
    clickable->ObjectMustFaceAvatar = true;
    // Worked out anew at each call, because the figure walks to the node between the first use and
    // the last.
    const auto towardsFigure = [&] { return Flat(Avatar()->transform->Position() - clickable->transform->Position()); };
    // Turns the object exactly away from the figure, so that one that does not react stays about
    // 180 degrees off and fails the check at the end.
    clickable->transform->SetRotation(Math::LookRotation(-towardsFigure()));
    OpenLevelMenu(node);
    harness.Run(3);
    EXPECT_LT(Math::Angle(clickable->transform->Rotation(), Math::LookRotation(towardsFigure())), 10);
}

TEST_F(AdventureMapTest, ALevelButtonShowsThePotionOfTheBarItWouldFillWhileThatBarHasRoom) {
    GameSettings::adventureMapSettings.collectProgress = true;
    const LevelList offered = AdventureState::Instance()->GetNextPlayLevels(1);
    ASSERT_TRUE(!offered.empty() && offered[0]->settings);
    // Changes a deep copy, so the level that the game offered keeps its own progress type. -1
    // stands for a level that fills no bar.
    const auto withBar = [&](int progressType) {
        std::shared_ptr<GameLevel> level = offered[0]->DeepCopy();
        level->moduleSettings().progressType = progressType;
        return level;
    };
    // Puts one bar at its maximum, so that a level of this type has nothing left to fill.
    progress().PutToDictionary(ProgressID::ProgressFeedback, ProgressCounters::FLUENCY,
                               ProgressCounters::GetMaxValue(ProgressCounters::FLUENCY), DataChangeImportance::Normal);
    const std::shared_ptr<GameLevel> words = withBar(ProgressCounters::WORDS), none = withBar(-1),
                                     fullBar = withBar(ProgressCounters::FLUENCY);
    RadialLevelMenu& menu = *Module().radialLevelMenu;
    // Hands levels straight to the menu, without a node or a walk. The menu is closed without an
    // animation first, since the same one is presented several times in this test.
    const auto present = [&](const LevelList& levels) {
        menu.Close(false);
        menu.PresentLevels(levels, {}, Avatar()->transform->Position(), Map().MapCamera(), {}, 0);
        WaitUntil([&] { return !menu.IsAnimating(); }, "the level menu to open");
    };
    // Gives null when the overlay is switched off, so the result serves both as a yes or no and as
    // the picture to compare.
    const auto potion = [&](int button) {
        const Ref<SceneObject> shown = menu.LevelButtons()[button]->FindChild("Overlay 2");
        return shown->ActiveSelf() ? shown->GetComponent<Image>()->sprite : nullptr;
    };

    present({words, none, fullBar});
    ASSERT_TRUE(potion(0));
    EXPECT_EQ(potion(0), ProgressCounters::GetProgressIcon(*words));
    EXPECT_FALSE(potion(1)) << "a level that fills no bar";
    EXPECT_FALSE(potion(2)) << "a level whose bar is full";
    harness.SaveScreenshot("AdventureMap_LevelPotion");
    // The buttons are reused: the potion goes with the level, not with the button.
    present({none, words});
    EXPECT_FALSE(potion(0));
    EXPECT_EQ(potion(1), ProgressCounters::GetProgressIcon(*words));
    GameSettings::adventureMapSettings.collectProgress = false;
    present({words});
    EXPECT_FALSE(potion(0)) << "an edition that collects no progress";
}

TEST_F(AdventureMapTest, TheNewFigureOpensItsBookAndTheLevelMenuGrowsOutOfItHalfWayThrough) {
    // The figure's model is settled while the map opens, so the module is activated again under
    // the changed setting. The shipped value goes back as soon as that map is up.
    const AvatarModelType shipped = GameSettings::playerCreation.avatarModel;
    GameSettings::playerCreation.avatarModel = AvatarModelType::NewAvatar;
    Game::Instance()->ActivateModule(SceneName::AdventureMapLevelSelector, true);
    WaitForMap();
    GameSettings::playerCreation.avatarModel = shipped;
    const Ref<BaseAvatar> figure = Avatar()->GetComponentInChildren<BaseAvatar>();
    ASSERT_TRUE(figure && figure->IsNewAvatarModel());
    const Ref<NewAvatarCustomization> parts = figure->ModelInstance()->GetComponent<NewAvatarCustomization>();
    ASSERT_TRUE(parts && parts->levelBook);
    const Ref<SceneObject> book = parts->levelBook->sceneObject;
    EXPECT_FALSE(book->ActiveInHierarchy());

    const Ref<MapLevelNode> node = NearestLevelNode();
    ASSERT_TRUE(node);
    harness.Tap(node->billboard->FindChild("Picture"));
    RadialLevelMenu& menu = *Module().radialLevelMenu;
    WaitUntil([&] { return menu.IsOpen(); }, "the level menu to begin opening");
    // The run that follows lasts 0.6 of this half, or 30 percent of the whole sequence: late
    // enough for the book to be out, too early for the menu to have grown.
    const float half = parts->levelBookOpenSequence->duration / 2;
    // The world runs at a quarter of its speed, but the book and the menu keep real time.
    harness.Run(half * 0.6f);
    EXPECT_TRUE(book->ActiveInHierarchy());
    EXPECT_LT(menu.contents->transform->LocalScale().x, 0.01f) << "the menu waits until the book is half open";
    WaitUntil([&] { return !menu.IsAnimating(); }, "the level menu to open");
    EXPECT_TRUE(book->ActiveInHierarchy());
    // DeltaAngle takes the shorter way round the circle, so it makes no difference whether the
    // cover's angle is given as -22 or as 338.
    EXPECT_NEAR(
        Math::DeltaAngle(parts->levelBook->sceneObject->FindChild("LeftCover")->transform->LocalEulerAngles().y, -22),
        0, 2);
    const Vec3 onScreen = Map().MapCamera()->WorldToScreenPoint(parts->levelBook->Position());
    // AnchoredPosition is measured in canvas units and the camera gives pixels, so the point on
    // screen is divided by the scale factor before the two are compared.
    const float scale = menu.GetComponentInParent<Canvas>()->ScaleFactor();
    EXPECT_LT(glm::distance(menu.contents->AnchoredPosition(), Vec2(onScreen) / scale), 2.0f)
        << "the menu stands over the book";
    harness.SaveScreenshot("AdventureMap_LevelBook");

    harness.Press(KeyCode::Escape);
    WaitUntil([&] { return !menu.IsOpen(); }, "the level menu to close");
    harness.Run(1);
    EXPECT_FALSE(book->ActiveInHierarchy()) << "the book is shut and put away with the menu";
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(AdventureMapTest, TheFigureLooksWhereItWalksAndAtWhatItIsToldToLookAt) {
    // Gives the flat direction from the figure to the point it looks at, as a unit vector, so that
    // dot products with other directions are plain cosines.
    const auto looking = [] {
        const Vec3 from = Avatar()->transform->Position();
        return Math::Normalized(Flat(Avatar()->Locomotion()->LookAtPosition() - from));
    };
    const Ref<MapLevelNode> node = NearestLevelNode();
    ASSERT_TRUE(node);
    const Vec3 start = Avatar()->transform->Position();
    // Taken before the walk, while the figure still stands at the start; afterwards its opposite
    // is the way back.
    const Vec3 away = Math::Normalized(Flat(node->transform->Position() - start));
    ASSERT_TRUE(Avatar()->NavigateTo(node->transform->Position()));
    harness.Run(0.8);
    ASSERT_TRUE(Avatar()->IsMoving());
    const Vec3 heading = Math::Normalized(Flat(Avatar()->Agent()->velocity));
    // A cosine of 0.7 allows about 45 degrees between look and heading, and the 0.5 at the end
    // allows 60.
    EXPECT_GT(glm::dot(looking(), heading), 0.7f) << "the head turns towards the way ahead";
    WaitUntil([] { return !Avatar()->IsMoving(); }, "the walk to end");

    // Told to look back the way it came, it turns its head there over a second or so, and only as far as that.
    Avatar()->Locomotion()->OverrideLookAtPosition(start, 3);
    const Vec3 before = looking();
    // A tenth of a second must already show a turn, but less than 30 degrees of it. This tells a
    // smooth turn both from no turn and from a jump.
    harness.Run(0.1);
    const float firstTurn = Math::Angle(before, looking());
    EXPECT_GT(firstTurn, 0.5f);
    EXPECT_LT(firstTurn, 30) << "the head turns, it does not jump";
    harness.Run(3);
    EXPECT_GT(glm::dot(looking(), -away), 0.5f);
}

TEST_F(AdventureMapTest, AGiantsStepsShakeTheCameraUntilItStandsStill) {
    MapCamera& camera = *Map().MapCamera()->GetComponent<MapCamera>();
    const Ref<MapLevelNode> node = NearestLevelNode();
    ASSERT_TRUE(node);
    // This switch is static and does not belong to the figure, so the test has to set it back
    // itself once the steps have been measured.
    AvatarAnimationAudio::GiantMode = true;
    ASSERT_TRUE(Avatar()->NavigateTo(node->transform->Position()));
    float roll = 0, most = 0;
    // Looks at the timer and the roll in each of the forty frames and keeps the highest values,
    // because both rise and fall with the steps and one reading could land between two of them.
    for (int frame = 0; frame < 40; frame++) {
        harness.Step();
        most = std::max(most, camera.ShakeTimer());
        // An angle just below zero may be reported as nearly 360; DeltaAngle brings it back to a
        // small number before the comparison.
        roll = std::max(roll, std::abs(Math::DeltaAngle(camera.transform->LocalEulerAngles().z, 0)));
    }
    // Dust rises at both feet, where they are now.
    const AvatarFootstepEffects& dust = *Avatar()->GetComponent<AvatarFootstepEffects>();
    EXPECT_TRUE(dust.IsEmitting());
    const Ref<BaseAvatar> figure = Avatar()->GetComponentInChildren<BaseAvatar>();
    for (const auto& [name, bone] : {std::pair{"Left Foot Particles", figure->GetLeftFootBone()},
                                     std::pair{"Right Foot Particles", figure->GetRightFootBone()}}) {
        const Ref<SceneObject> effect = harness.Find(std::string("Footstep Particles/") + name);
        EXPECT_LT(glm::distance(effect->transform->Position(), bone->transform->Position()), 0.3f) << name;
        EXPECT_GT(effect->GetComponent<ParticleSystem>()->ParticleCount(), 0) << name;
    }
    harness.SaveScreenshot("AdventureMap_GiantSteps");
    AvatarAnimationAudio::GiantMode = false;
    EXPECT_GT(most, 0.05f);
    EXPECT_LE(most, 1.1f);
    EXPECT_GT(roll, 0.01f) << "the view rolls a little";
    EXPECT_LT(roll, 0.6f);
    WaitUntil([] { return !Avatar()->IsMoving(); }, "the walk to end");
    // The shake is allowed to fade after the last step: only then must the timer be exactly 0 and
    // the roll gone.
    harness.Run(1.2);
    EXPECT_EQ(camera.ShakeTimer(), 0);
    EXPECT_FALSE(dust.IsEmitting()) << "the dust settles when the giant stands";
    EXPECT_NEAR(Math::DeltaAngle(camera.transform->LocalEulerAngles().z, 0), 0, 1e-3f);
}

TEST_F(AdventureMapTest, AConversationBringsTheViewCloserUntilItEnds) {
    const Ref<Camera> view = Map().MapCamera();
    MapCamera& camera = *view->GetComponent<MapCamera>();
    const auto distance = [&] { return glm::distance(view->transform->Position(), Avatar()->transform->Position()); };
    const float before = distance();
    ASSERT_TRUE(ConversationSystem::HasInstance());
    // Raises the callback by hand, with an empty object, so no real conversation or speaker is
    // needed.
    ConversationSystem::Instance()->conversationStartCallback.Raise(Ref<SceneObject>());
    // The wanted distance drops to three quarters at once, whereas the view glides there; its real
    // distance is therefore checked six seconds later, with a tolerance of a tenth.
    EXPECT_FLOAT_EQ(camera.orbitDistance, 0.75f * camera.OriginalOrbitDistance());
    harness.Run(6);
    EXPECT_NEAR(distance(), 0.75f * before, 0.1f * before);
    ConversationSystem::Instance()->conversationEndCallback.Raise();
    harness.Run(6);
    EXPECT_NEAR(distance(), before, 0.05f * before);
}

TEST_F(AdventureMapTest, LeavingForTheLoginScreenSavesTheVisitAsItWasLeft) {
    const auto saved = [&] {
        return progress().GetFromDictionary<std::string, Bytes>(ProgressID::AdventureMapSaves, "1_MapMeadow");
    };
    // Saved by hand first, so that before holds a complete record of the old place to compare
    // with.
    Module().Save();
    const Bytes before = saved();
    const Ref<MapLevelNode> node = NearestLevelNode();
    ASSERT_TRUE(node);
    Avatar()->Warp(node->transform->Position() + Vec3(0, 0, -2), true, true);
    harness.Run(0.5);
    // Save is not called again after the warp: leaving the screen has to write the record by
    // itself.
    Game::Instance()->ActivateModule(SceneName::LoginScreen);
    WaitUntil([] { return !AdventureMapLevelSelector::HasInstance(); }, "the login screen");
    EXPECT_NE(saved(), before) << "the figure's new place is saved";
}

TEST_F(AdventureMapTest, APlayedLevelNodeShrinksAwayAndTheMapComesBackAsItWasLeft) {
    const Ref<MapLevelNode> node = NearestLevelNode();
    // Keeps the ID, since the map is closed for the level and opened anew; the ID can be looked up
    // on the new map, the old Ref cannot tell whether the node came back.
    const int32_t nodeID = node->GetComponent<DynamicMapObject>()->mapObjectID;
    const int before = static_cast<int>(LevelNodes().size());
    OpenLevelMenu(node);
    harness.Click(Module().radialLevelMenu->LevelButtons()[0]);
    WaitUntil([] { return static_cast<bool>(GameModule::FindModule<BaseTrialGame>()); }, "the level");
    // Whatever game the node offers, the robot knows how to play it.
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    // A whole level has to be played here, hence the much longer limit of 600.
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 600);
    Tolvani::TolvaniInstance()->SetTestRobotActive(false);
    LeaveLevel();
    // Other screens may stand between the level and the map, so whatever module is there is left
    // until the selector is back. FindModule can give null while a screen is loading, and then the
    // loop just runs on for a second.
    while (!AdventureMapLevelSelector::HasInstance()) {
        if (const Ref<GameModule> screen = GameModule::FindModule()) screen->ExitModule();
        harness.Run(1);
    }
    // The gems fly out, and the figure gathers those that land near it.
    int mostGems = 0;
    (void)harness.RunUntil(
        [&] {
            // The condition never comes true on purpose: RunUntil serves as a run of three seconds
            // that reads the number of gems at each check, and its result is thrown away.
            mostGems = std::max(mostGems, Module().collectibleRewards->AliveGems());
            return false;
        },
        3);
    EXPECT_GT(mostGems, 0) << "the coins won fly out as gems";
    WaitForMap();
    EXPECT_EQ(AdventureState::Instance()->CurrentMapInstance(), "1_MapMeadow");
    EXPECT_FALSE(Map().FindMapObjectByID(nodeID));
    EXPECT_EQ(progress().GetSetting<int32_t>(ProgressID::score, 0), 1000);
    // The played node is gone, which allows one fewer, while new nodes may have been added
    // meanwhile.
    EXPECT_GE(static_cast<int>(LevelNodes().size()), before - 1);
}

TEST_F(AdventureMapTest, TwentyCoinsWonFlyOutOfTheNodeAsFiveGemsThatTheFigureGathers) {
    const Ref<MapLevelNode> node = NearestLevelNode();
    CollectibleRewards& gems = *Module().collectibleRewards;
    const int coins = progress().CoinCount();
    // The multiplier of the editions with fixed prices; adaptive shops set their own.
    GameSettings::adventureMapSettings.CollectibleGemsMultiplier = 0.25f;
    // Gems already in the air are subtracted, so that only this spawn counts: 20 coins times 0.25
    // make 5 gems.
    const int flying = gems.AliveGems();
    // The coins are credited before the gems fly. SpawnCollectibles gets the count from before, so
    // the counter on the screen can climb from there to the full sum.
    progress().ChangeCoinCount(20);
    gems.SpawnCollectibles(coins, 20, node->transform->Position(), Avatar()->transform->Position(), 1);
    EXPECT_EQ(gems.AliveGems() - flying, 5);
    const Vec3 home = Avatar()->transform->Position();
    // Moves the figure 0.6 units to either side in turn, so that it comes near the gems around it.
    // The loop stops as soon as none are left, or after eight rounds, and the check below then
    // decides.
    for (int i = 0; i < 8 && gems.AliveGems() > 0; ++i) {
        Avatar()->Warp(home + Vec3(i % 2 ? 0.6f : -0.6f, 0, 0), true, false);
        harness.Run(3);
    }
    EXPECT_EQ(gems.AliveGems(), 0);
    EXPECT_EQ(gems.coinCounter->CoinCount(), coins + 20);
}

TEST_F(AdventureMapTest, TheGemCountOverTheFigureMakesWayForTheLevelMenu) {
    const Ref<MapLevelNode> node = NearestLevelNode();
    CollectibleRewards& gems = *Module().collectibleRewards;
    const int coins = progress().CoinCount();
    progress().ChangeCoinCount(38);
    gems.SpawnCollectibles(coins, 38, node->transform->Position(), Avatar()->transform->Position(), 0.5f);
    const Vec3 home = Avatar()->transform->Position();
    // Stops as soon as a count shows over the figure, because the tap has to come while gems are
    // still being gathered.
    for (int i = 0; i < 8 && !gems.FloatingCount(); ++i) {
        Avatar()->Warp(home + Vec3(i % 2 ? 0.6f : -0.6f, 0, 0), true, false);
        harness.Run(0.5);
    }
    ASSERT_TRUE(gems.FloatingCount()) << "the figure gathers gems, and their count shows over it";
    harness.Tap(node->billboard->FindChild("Picture"));
    WaitUntil([] { return Module().radialLevelMenu->IsOpen(); }, "the level menu");
    // Checks frame by frame, because a count that showed up for a moment only would escape a
    // single look at the end.
    for (int frame = 0; frame < 240 && Module().radialLevelMenu->IsOpen(); ++frame) {
        harness.Step();
        EXPECT_FALSE(gems.FloatingCount()) << "over the level buttons, frame " << frame;
    }
    harness.SaveScreenshot("AdventureMap_LevelMenuWhileGathering");
    EXPECT_GT(gems.coinCounter->CoinCount(), coins) << "the screen's counter counts on";
}

TEST_F(AdventureMapTest, TheFigureCannotSetFootOnAPathThatIsStillClosed) {
    // The quest region's end gate stands on open ground; the way on beyond it opens only when its quest ends.
    const MapPath& closed = *Map().PathManager()->GetPathBetween(1018, 1019);
    ASSERT_FALSE(closed.IsNavMeshWalkable());
    // Puts the figure at the very beginning of the closed path, so that nothing but the path
    // itself can hold it back.
    ASSERT_TRUE(Avatar()->SetStartingPosition(closed.GetPathPoint(0)));
    for (const float t : {0.3f, 0.5f, 0.7f})
        EXPECT_FALSE(Navigation::SamplePosition(closed.GetPathPoint(t), 1, AvatarNavigator::WalkableMask())) << t;
    const NavPath path = Navigation::CalculatePath(Avatar()->transform->Position(), closed.GetPathPoint(0.5f),
                                                   AvatarNavigator::WalkableMask());
    EXPECT_NE(path.status, NavPathStatus::Complete);
    // A route may still be given as far as the figure can get; its last corner must then lie more
    // than 3 units from the middle of the path. No corners at all is a valid answer too.
    if (!path.corners.empty())
        EXPECT_GT(glm::distance(path.corners.back(), closed.GetPathPoint(0.5f)), 3) << "it stops short of the path";
}

}
}

namespace WendraGame {
namespace {

TEST_F(AdventureMapTest, TheLevelMenuGivesTheWorldBackWhenItIsDestroyedWhileOpening) {
    harness.Tap(NearestLevelNode()->billboard->FindChild("Picture"));
    WaitUntil([] { return Module().radialLevelMenu->IsAnimating(); }, "the level menu to open");
    const Ref<RadialLevelMenu> menu = Module().radialLevelMenu;
    EXPECT_EQ(Time::timeScale, 0.25f);
    // Destroyed in the middle of opening, the menu gets no chance to close in the usual way. Its
    // own clean-up has to reset the time scale, or the world would stay slow, and to leave the
    // Escape event, or an entry for a destroyed menu would remain there.
    DestroyNow(menu->sceneObject);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(GInput::OnEscapePressedEvent.Contains(menu.Get()));
}

TEST_F(AdventureMapTest, ABakeAskedForWhileOneRunsFollowsIt) {
    MapPathManager& paths = *Map().GetComponent<MapPathManager>();
    MapPath& path = *paths.GetPathBetween(1002, 1003);
    const Vec3 middle = path.GetPathPoint(0.5f);
    // The first bake starts with this path closed and the path is opened while it runs, so only a
    // bake that follows can make the middle walkable.
    path.navMeshModifier->area = MapPath::PATH_AREA_NOT_WALKABLE;
    paths.BakeNavMesh(true);
    ASSERT_TRUE(paths.navMeshSurf->IsBaking());
    path.SetNavMeshWalkable();
    paths.BakeNavMesh(true);
    // The wait ends at the first moment without a bake, so the second one has to follow the first
    // without a gap.
    ASSERT_TRUE(harness.RunUntil([&] { return !paths.navMeshSurf->IsBaking(); }));
    EXPECT_TRUE(Navigation::SamplePosition(middle, 1, AvatarNavigator::WalkableMask()));
}

// Opens no map in advance, so a test can choose the scene and its list of maps or watch the
// loading itself.
class MapFallback : public GameFixture {};

TEST_F(MapFallback, AMapThatFailsToLoadIsReplacedByOneThatBecomesTheCurrentMap) {
    // The missing scene must be reported by the map module, while the message about the scene
    // itself may or may not come.
    harness.ExpectError("Map scene Nowhere couldn't be loaded!");
    harness.AllowError("There is no scene");
    harness.StartSceneText(R"(
- {name: Module, tag: GameController, AdventureMapLevelSelector: {questAssets: adventuremap/QuestAssets, mapScenes: {defaultSceneAssets: [Nowhere, MapMeadow]}}}
)");
    WaitUntil([] { return AdventureMap::HasInstance(); }, "a map");
    // The map that failed leaves no trace in the visit's name: MapMeadow is tried second but still
    // becomes visit 1.
    EXPECT_EQ(AdventureState::Instance()->CurrentMapInstance(), "1_MapMeadow");
    EXPECT_EQ(AdventureMap::Instance()->SaveName, "1_MapMeadow");
}

TEST_F(MapFallback, TheScreensOwnEarsListenOnlyWhileAMapLoadsAndItsCoinsDoNotCountThemselves) {
    BaseLevelSelector::OverrideLevelSelector(SceneName::none);
    Game::Instance()->ActivateModule(SceneName::AdventureMapLevelSelector, true);
    // Collects over the whole wait: one check that finds the module there, no map yet and the
    // listener on is enough to set it. The map check stands before the listener's, so a listener
    // still on beside a loaded map does not count.
    bool listenedWhileLoading = false;
    WaitUntil(
        [&] {
            const AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance();
            if (module && !AdventureMap::HasInstance() && module->audioListener)
                listenedWhileLoading |= module->audioListener->ActiveSelf();
            return AdventureMap::HasInstance();
        },
        "a map");
    // Gives the module one more step after the map appears, in which it can switch its own
    // listener off.
    harness.Step();
    const AdventureMapLevelSelector& module = *AdventureMapLevelSelector::Instance();
    EXPECT_TRUE(listenedWhileLoading);
    ASSERT_TRUE(module.audioListener);
    EXPECT_FALSE(module.audioListener->ActiveSelf()) << "the map's camera brings its own";
    ASSERT_TRUE(module.coinCounter);
    EXPECT_FALSE(module.coinCounter->CanAnimate);
}

TEST_F(MapFallback, EachSceneIsTriedOnceAndThenTheChildIsTold) {
    harness.ExpectError("Map scene Nowhere couldn't be loaded!");
    harness.ExpectError("Map scene Elsewhere couldn't be loaded!");
    harness.AllowError("There is no scene");
    harness.StartSceneText(R"(
- {name: Module, tag: GameController, AdventureMapLevelSelector: {questAssets: adventuremap/QuestAssets, mapScenes: {defaultSceneAssets: [Nowhere, Elsewhere]}}}
)");
    // Neither scene can load, so there is no event to wait for, and a fixed time has to do. Two
    // log entries for two scenes show that the module does not go round the list again.
    harness.Run(3);
    EXPECT_EQ(harness.CountLogged("couldn't be loaded"), 2);
    EXPECT_FALSE(AdventureMap::HasInstance());
}

}
}

namespace WendraGame {
namespace {

TEST_F(AdventureMapTest, SixMapsKeepFiveVisitsAndTheWayBackLeadsToTheVisitAsItWasLeft) {
    // With the meadow of the start these five make six visits, one more than the history keeps.
    // The number in a visit's name counts the visits to that map, so the second meadow becomes
    // 2_MapMeadow.
    const char* rotation[] = {"MapForest", "MapShore", "MapCabin", "MapMeadow", "MapForest"};
    for (const char* map : rotation) {
        Module().GotoNextMap(Avatar()->transform->Position(), nullptr);
        // The scene's name alone is not enough: the change itself must be over as well before
        // WaitForMap looks at the new map.
        WaitUntil([&] { return Module().CurrentSceneName() == map && !AdventureMapLevelSelector::MapSceneIsChanging; },
                  map);
        WaitForMap();
    }
    const AdventureState& state = *AdventureState::Instance();
    EXPECT_EQ(state.MapHistory(),
              (std::vector<std::string>{"1_MapForest", "1_MapShore", "1_MapCabin", "2_MapMeadow", "2_MapForest"}));
    // The oldest visit drops out of the history, and its saved record has to go with it, or
    // records would pile up in the player's progress.
    const auto meadow = progress().GetFromDictionary<std::string, Bytes>(ProgressID::AdventureMapSaves, "1_MapMeadow");
    EXPECT_TRUE(meadow.empty());
    // An earlier map lies behind: the start portal is shown, and leads back to that visit.
    const Ref<IdentifiableMapObject> start = Map().FindMapObjectByID(Map().startPortalID);
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->sceneObject->ActiveSelf());
    const int levelNodesOnMeadow = [&] {
        Module().GotoPreviousMap(Avatar()->transform->Position(), nullptr);
        WaitUntil(
            [] { return Module().CurrentSceneName() == "MapMeadow" && !AdventureMapLevelSelector::MapSceneIsChanging; },
            "the way back");
        WaitForMap();
        return static_cast<int>(LevelNodes().size());
    }();
    // Going back from 2_MapForest reopens the earlier visit under its old name and does not begin
    // a third one.
    EXPECT_EQ(AdventureState::Instance()->CurrentMapInstance(), "2_MapMeadow");
    EXPECT_GT(levelNodesOnMeadow, 0);
}

TEST_F(AdventureMapTest, AWalkableSpaceSavesItsSwitchAfterAVersionAndStillReadsTheOneByteRecord) {
    const Ref<NavMeshSpace> space = SceneObject::Create("Space")->AddComponent<NavMeshSpace>();
    EXPECT_EQ(space->SerializeBytes(), (Bytes{0, 1}));
    space->SetMakeNavMeshSpace(false, false);
    EXPECT_EQ(space->SerializeBytes(), (Bytes{0, 0}));
    // In two bytes the first is the version and the second the switch, so {3, 0} is off and {2, 1}
    // is on. A single byte is the switch itself: {1} is on, {0} is off.
    for (const auto& [saved, on] : {std::pair{Bytes{0, 1}, true},
                                    {Bytes{3, 0}, false},
                                    {Bytes{1}, true},
                                    {Bytes{0}, false},
                                    {Bytes{2, 1}, true}}) {
        space->DeserializeBytes(saved);
        EXPECT_EQ(space->MakesNavMeshSpace(), on) << ToHex(saved);
    }
}

TEST_F(AdventureMapTest, ARandomAngleTurnsItsObjectOnceAndALoadedOneKeepsItsHeading) {
    const Ref<SceneObject> turned = SceneObject::Create("Turned");
    // Tilted about the other two axes beforehand, so the checks can tell that only the heading
    // changes.
    turned->transform->SetLocalEulerAngles({10, 0, 5});
    const Ref<RandomAngle> angle = turned->AddComponent<RandomAngle>();
    const Vec3 after = turned->transform->LocalEulerAngles();
    EXPECT_TRUE(angle->rotated);
    EXPECT_NEAR(after.y, std::round(after.y), 0.01f) << "a whole number of degrees";
    EXPECT_NEAR(after.x, 10, 0.01f);
    EXPECT_NEAR(after.z, 5, 0.01f);
    // The last of the five bytes is the mark that the turn has been made.
    EXPECT_EQ(angle->SerializeBytes(), (Bytes{0, 0, 0, 0, 1}));
    // Off and on again enables the component a second time, which must not turn the object once
    // more.
    turned->SetActive(false);
    turned->SetActive(true);
    EXPECT_NEAR(Math::DeltaAngle(turned->transform->LocalEulerAngles().y, after.y), 0, 0.01f) << "only once";

    // Loaded before it is first enabled, as a saved visit is.
    const Ref<SceneObject> loaded = SceneObject::Create("Loaded");
    loaded->SetActive(false);
    loaded->transform->SetLocalEulerAngles({0, 123, 0});
    const Ref<RandomAngle> saved = loaded->AddComponent<RandomAngle>();
    // The record arrives while the object is still inactive, so the mark is set before the first
    // enabling, which would otherwise replace the heading of 123 by a random one.
    saved->DeserializeBytes(Bytes{0, 0, 0, 0, 1});
    loaded->SetActive(true);
    EXPECT_NEAR(Math::DeltaAngle(loaded->transform->LocalEulerAngles().y, 123), 0, 0.01f);

    harness.ExpectError("Couldn't read the random angle of Loaded");
    // Cleared first: if the two-byte record were taken for a complete one, the mark could come
    // back, and the check would show it.
    saved->rotated = false;
    saved->DeserializeBytes(Bytes{0, 0});
    EXPECT_FALSE(saved->rotated) << "a short record is logged and left";
}

TEST_F(AdventureMapTest, AnAppearEffectPlaysOnceWithOnlyWhatIsNearEnoughToTheFigure) {
    const Ref<SceneObject> puff = SceneObject::Create("Puff");
    puff->AddComponent<ParticleSystem>();
    // Counts all particle systems, the template and those of the map included, so the checks
    // compare with a count taken beforehand.
    const auto puffs = [] { return FindComponents<ParticleSystem>().size(); };
    // Builds the object inactive and switches it on last, so the component starts with its fields
    // already set. With playOnStart off, nothing plays until the test asks for it.
    const auto effectAt = [&](float distance, bool scaled) {
        const Ref<SceneObject> shown = SceneObject::Create("Shown");
        shown->SetActive(false);
        shown->transform->SetPosition(Avatar()->transform->Position() + Vec3(distance, 0, 0));
        const Ref<AppearEffect> effect = shown->AddComponent<AppearEffect>();
        effect->playOnStart = false;
        effect->appearParticlesTemplate = puff;
        effect->appearSound = Resources::Load<AudioClip>("sound/effects/find");
        if (scaled) effect->scaleTweenTransform = shown->transform;
        shown->SetActive(true);
        return effect;
    };
    const auto sounds = [](const Ref<AppearEffect>& effect) {
        return effect->sceneObject->GetComponents<AudioSource>().size();
    };

    const size_t before = puffs();
    // At 25 units the figure is between the two limits, so the particles appear without the sound,
    // and that already counts as played.
    const Ref<AppearEffect> midway = effectAt(25, false);
    midway->PlayEffect(false);
    EXPECT_EQ(puffs(), before + 1) << "particles reach 30 units";
    EXPECT_EQ(sounds(midway), 0u) << "a sound only 20";
    EXPECT_TRUE(midway->appearAnimPlayed);
    midway->PlayEffect(false);
    EXPECT_EQ(puffs(), before + 1) << "once";

    // At 35 units nothing plays, and the effect is not marked as played; once it is moved to 10
    // units the same call plays both parts.
    const Ref<AppearEffect> far = effectAt(35, false);
    far->PlayEffect(false);
    EXPECT_EQ(puffs(), before + 1);
    EXPECT_FALSE(far->appearAnimPlayed) << "still to play";
    far->transform->SetPosition(Avatar()->transform->Position() + Vec3(10, 0, 0));
    far->PlayEffect(false);
    EXPECT_EQ(puffs(), before + 2);
    EXPECT_EQ(sounds(far), 1u);
    EXPECT_EQ(far->SerializeBytes(), (Bytes{1}));
    harness.Run(2.5);
    EXPECT_EQ(puffs(), before) << "the particles go after two seconds";

    const Ref<AppearEffect> grows = effectAt(5, true);
    grows->PlayEffect(false);
    EXPECT_LT(grows->transform->LocalScale().x, 0.05f);
    harness.Run(1.2);
    EXPECT_NEAR(grows->transform->LocalScale().x, 1, 1e-4f);
    // A played effect ignores further calls, as the second call on midway showed, so the mark has
    // to be cleared before it can run backwards.
    grows->ResetAppear();
    grows->PlayEffect(true);
    harness.Run(1.2);
    EXPECT_NEAR(grows->transform->LocalScale().x, 0.01f, 1e-4f) << "backwards it shrinks away";
}

TEST_F(AdventureMapTest, ABlobShadowLiesOnTheGroundUnderItsObjectAndKeepsItsDepthWhereNoGroundIsFound) {
    const LayerMask terrain = LayerMask::Only(Layers::Index("Terrain"));
    const Ref<SceneObject> flying = SceneObject::Create("Flying");
    flying->transform->SetPosition(Avatar()->transform->Position() + Vec3(3, 2, 0));
    const Ref<SceneObject> blob = SceneObject::Create("Blob");
    const Ref<AlignedBlobShadow> shadow = blob->AddComponent<AlignedBlobShadow>();
    shadow->target = flying->transform;
    shadow->terrainLayer = terrain;
    harness.Step(2);
    // Finds the ground by the same helper, starting 5 units above the object, to learn where the
    // shadow should be: 0.1 off the ground along its normal.
    const PlaceOnTerrain::Placement ground =
        PlaceOnTerrain::GetTerrainPlacement(flying->transform->Position() + Vec3(0, 5, 0), terrain, 0.5f);
    ASSERT_TRUE(ground.found);
    EXPECT_LT(glm::distance(blob->transform->Position(), ground.point + ground.normal * 0.1f), 1e-3f);
    EXPECT_GT(glm::dot(blob->transform->Forward(), ground.normal), 0.999f) << "flat on the slope";
    // The height between object and shadow while there is ground. If it were 2, the shadow would
    // have to lie at 5 under an object at height 7.
    const float depth = flying->transform->Position().y - blob->transform->Position().y;

    // Far beyond the map there is no ground: the shadow keeps its depth below the object.
    flying->transform->SetPosition(Vec3(5000, 7, 5000));
    harness.Step(2);
    EXPECT_NEAR(blob->transform->Position().y, 7 - depth, 1e-3f);
    EXPECT_NEAR(blob->transform->Position().x, 5000, 1e-3f);
}

TEST_F(AdventureMapTest, ACustomPortalTravelsToItsOwnMapOrBackAndRefusesAMapThatIsNotThere) {
    // Sets a portal down where the figure stands. Calling OnActivate directly then replaces the
    // walk and the tap.
    const auto portal = [&](std::string target, bool back) {
        const Ref<CustomPortalNode> made = SceneObject::Create("CustomPortal")->AddComponent<CustomPortalNode>();
        made->transform->SetPosition(Avatar()->transform->Position());
        made->targetMap = std::move(target);
        made->goBackToPreviousMap = back;
        return made;
    };
    const auto travelsTo = [&](const std::string& map) {
        WaitUntil([&] { return Module().CurrentSceneName() == map && !AdventureMapLevelSelector::MapSceneIsChanging; },
                  map);
        WaitForMap();
    };
    for (const auto& [target, error] : {std::pair{"", "No target map set!"},
                                        std::pair{"MapNowhere", "Target map scene MapNowhere is not available!"}}) {
        harness.ExpectError(error);
        portal(target, false)->OnActivate();
        // A refused target must not even begin the zoom; half a second later the meadow must still
        // be the current map.
        EXPECT_FALSE(Module().IsZoomInProgress()) << target;
        harness.Run(0.5);
        EXPECT_EQ(Module().CurrentSceneName(), "MapMeadow") << target;
    }
    // Past the next map of the chain, to a map further on.
    portal("MapShore", false)->OnActivate();
    travelsTo("MapShore");
    // Back goes back in the history, whatever the portal names.
    portal("MapCabin", true)->OnActivate();
    travelsTo("MapMeadow");
}

TEST_F(AdventureMapTest, AnAutomaticExitDuringAMapChangeWaitsUntilTheNextMapHasLoaded) {
    Module().GotoNextMap(Avatar()->transform->Position(), nullptr);
    WaitUntil([] { return AdventureMapLevelSelector::MapSceneIsChanging; }, "the map change");
    // The exit is asked for while the next map is still loading. A moment later the map screen
    // must still be there, and without a further request the player selector must follow.
    Tolvani::TolvaniInstance()->ExitPlayer();
    harness.Run(0.2);
    EXPECT_EQ(Game::Instance()->CurrentSceneName(), SceneName::AdventureMapLevelSelector);
    WaitUntil([] { return Game::Instance()->CurrentSceneName() == SceneName::PlayerSelector; }, "the player selector");
    // A record for the forest can only be there if the exit waited for that map and then saved it.
    const auto forest = progress().GetFromDictionary<std::string, Bytes>(ProgressID::AdventureMapSaves, "1_MapForest");
    EXPECT_FALSE(forest.empty()) << "the new map was saved as it was left";
}

TEST_F(AdventureMapTest, ALevelNodeStillToPlayBarsTheWayToTheOnesBehindIt) {
    // The two level nodes nearest the figure on one path: a tap on the farther one takes the figure only as far as
    // the nearer one, whatever the retries.
    Ref<MapLevelNode> nearer = NearestLevelNode(), farther;
    // Picks, among the other nodes on the nearer node's path, the one closest to the figure. Nodes
    // on other paths would prove nothing, as the nearer node need not lie on the way to them.
    for (const Ref<MapLevelNode>& node : LevelNodes())
        if (node != nearer && node->OwnerPath() == nearer->OwnerPath() &&
            (!farther || glm::distance(node->transform->Position(), Avatar()->transform->Position()) <
                             glm::distance(farther->transform->Position(), Avatar()->transform->Position())))
            farther = node;
    ASSERT_TRUE(farther);
    const float between = glm::distance(nearer->transform->Position(), farther->transform->Position());
    harness.Tap(farther->billboard->FindChild("Picture"));
    // The menu must not open, so there is no event to wait for; the fixed time leaves room for the
    // walk and the retries.
    harness.Run(12);
    EXPECT_FALSE(Module().radialLevelMenu->IsOpen());
    // A figure standing right at the nearer node is exactly this far from the farther one, so a
    // smaller distance would mean that it got past.
    EXPECT_GT(glm::distance(Avatar()->transform->Position(), farther->transform->Position()), between)
        << "the figure got past the level node still to play";
    harness.SaveScreenshot("AdventureMap_BarredByALevelNode");
}

TEST_F(AdventureMapTest, TheWalkAnimationFollowsTheAgentAndAWalkEndsWithTheAgentOffTheMesh) {
    const Ref<MapLevelNode> node = NearestLevelNode();
    ASSERT_TRUE(node);
    const Ref<AvatarLocomotion> legs = Avatar()->Locomotion();
    const Ref<Animator> animator = legs->AnimController();
    ASSERT_TRUE(animator);
    EXPECT_FALSE(Avatar()->Agent()->Enabled()) << "a standing figure is off the mesh";
    int finished = 0;
    // Counts the calls instead of setting a flag, so that a callback that came twice would be
    // noticed as well.
    ASSERT_TRUE(Avatar()->NavigateTo(node->transform->Position(), {}, -1, [&] { ++finished; }));
    harness.Run(0.6);
    ASSERT_TRUE(legs->IsMoving());
    // The agent's velocity as a share of its top speed, between 0 at rest and about 1 at full
    // pace, which is what the animator's parameter is compared with.
    const float speed = glm::length(Avatar()->Agent()->velocity) / Avatar()->Agent()->speed;
    EXPECT_NEAR(animator->GetFloat(AvatarLocomotion::ANIM_SPEED), speed, 0.15f);
    EXPECT_GT(animator->GetFloat(AvatarLocomotion::ANIM_SPEED), 0.3f);
    WaitUntil([] { return !Avatar()->IsMoving(); }, "the walk to end");
    harness.Run(0.2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(animator->GetFloat(AvatarLocomotion::ANIM_SPEED), 0);
    // The agent must leave the mesh again after the walk, as it was before it, and without any
    // velocity left over.
    EXPECT_FALSE(Avatar()->Agent()->Enabled());
    EXPECT_EQ(Avatar()->Agent()->velocity, Vec3(0));
}

TEST_F(AdventureMapTest, WhereRoamingIsRestrictedAPlayedLevelNodeComesBackOnlyOnceTheFigureWentFarAndReturned) {
    GameSettings::adventureMapSettings.RestrictPlayerFreeRoaming = true;
    const Ref<MapLevelNode> node = NearestLevelNode();
    ASSERT_TRUE(node);
    const Vec3 at = node->transform->Position();
    // The farthest node of the map stands well over 45 units away.
    Vec3 far = at;
    for (const Ref<MapNode>& other : FindComponents<MapNode>())
        if (glm::distance(other->transform->Position(), at) > glm::distance(far, at))
            far = other->transform->Position();
    ASSERT_GT(glm::distance(far, at), 50);
    // Reports the level as complete without playing one; the node then shrinks and is switched
    // off.
    node->OnLevelComplete();
    harness.Run(1.5);
    ASSERT_FALSE(node->sceneObject->ActiveSelf()) << "the played node shrinks away";
    // The figure is still near its starting place here, so time alone must not bring the node
    // back.
    harness.Run(6);
    EXPECT_FALSE(node->sceneObject->ActiveSelf()) << "the figure never left it";

    // The node has to see the figure far away before its return can count, hence the time to run
    // between the two warps.
    Avatar()->Warp(far, true, false);
    harness.Run(2.5);
    EXPECT_FALSE(node->sceneObject->ActiveSelf());
    Avatar()->Warp(at + Vec3(3, 0, 0), true, false);
    harness.Run(2.5);
    EXPECT_TRUE(node->sceneObject->ActiveSelf()) << "back near it, the node is there again";
    // The node is active at once but still growing, so its size is checked only after this.
    harness.Run(1.5);
    EXPECT_GT(node->transform->LocalScale().x, 0.9f);
}

TEST_F(AdventureMapTest, AnOpenInventoryRestsTheMapUntilItCloses) {
    // Fetched while the map is awake, since the camera's object is switched off below and has to
    // be examined in that state.
    const Ref<Camera> camera = Map().MapCamera();
    // Lists the enabled renderers under all roots of the map's scene, in a fixed order, so that
    // two lists can be compared directly.
    const auto drawn = [] {
        std::vector<Ref<Renderer>> shown;
        for (const Ref<SceneObject>& root : Map().sceneObject->GetScene()->Roots())
            for (const Ref<Renderer>& renderer : root->GetComponentsInChildren<Renderer>())
                if (renderer->Enabled()) shown.push_back(renderer);
        return shown;
    };
    const std::vector<Ref<Renderer>> before = drawn();
    ASSERT_GT(before.size(), 50u);
    Module().InventoryOpenedOrClosed(true);
    EXPECT_FALSE(camera->sceneObject->ActiveSelf());
    EXPECT_FALSE(Avatar()->sceneObject->ActiveSelf());
    EXPECT_TRUE(drawn().empty());
    harness.Run(0.5);
    Module().InventoryOpenedOrClosed(false);
    EXPECT_TRUE(camera->sceneObject->ActiveSelf());
    EXPECT_TRUE(Avatar()->sceneObject->ActiveSelf());
    // The same list as before, not merely a full one: a renderer that was off before the inventory
    // opened must not come back switched on.
    EXPECT_EQ(drawn(), before);
}

TEST_F(AdventureMapTest, ASpawnOnANodeAndAQuestsObjectStandOnTheGroundRaisedByTheirTemplatesOwnOffset) {
    // A level node that asks to stand a little above the ground.
    const Ref<SceneObject> raised = Clone(Map().levelNodeTemplate);
    // Switched off before the component is added, so the offset is set before the object is first
    // placed.
    raised->SetActive(false);
    raised->AddComponent<PlaceOnTerrain>()->offset = Vec3(0, 0.6f, 0);
    const Ref<SceneObject> spawner = Map().GetComponent<MapNodeManager>()->FindRandomNodes(false).front()->sceneObject;
    // The ray starts 5 units above the node and meets the terrain layer only, so neither the node
    // nor anything on it can be taken for the ground.
    const std::optional<RaycastHit> ground = Physics::Raycast(
        {spawner->transform->Position() + Vec3(0, 5, 0), Math::DOWN}, 50, LayerMask::Only(Layers::Index("Terrain")));
    ASSERT_TRUE(ground);
    const Vec3 expected = ground->point + Vec3(0, 0.6f, 0);

    // The map's own template is swapped for a single spawn and put back before the checks, so that
    // a failing check cannot leave the other one in place.
    const Ref<SceneObject> shipped = Map().levelNodeTemplate;
    Map().levelNodeTemplate = raised;
    Ref<SceneObject> spawned;
    EXPECT_TRUE(MapRandomNode::DoSpawn(spawner, spawned, RandomNodeSpawnType{}, Map(), true));
    Map().levelNodeTemplate = shipped;
    ASSERT_TRUE(spawned);
    EXPECT_LT(glm::distance(spawned->transform->Position(), expected), 1e-3f);

    // The template has no QuestObject, which is logged, but the object is still made and placed.
    harness.ExpectError("needs to have QuestObject-script!");
    QuestState::Quest quest;
    const Ref<SceneObject> questObject = quest.SpawnQuestObject(raised, *spawner->transform, Map());
    ASSERT_TRUE(questObject);
    EXPECT_LT(glm::distance(questObject->transform->Position(), expected), 1e-3f);
    // The component is awake by now; if it added its offset to a height already raised, the object
    // would have moved up by another 0.6.
    harness.Run(0.5);
    EXPECT_LT(glm::distance(spawned->transform->Position(), expected), 1e-3f) << "and stays there";
}

TEST_F(AdventureMapTest, TheInventorysOwnFigureTriesACrownOnAndOffWhileTheMapsFigureRests) {
    ASSERT_TRUE(Module().inventoryActivator);
    TryOnTheCrown(harness, progress(), *Module().inventoryActivator, "AdventureMap_Wardrobe");
    EXPECT_TRUE(Avatar()->sceneObject->ActiveSelf()) << "the map's figure is back";
}

TEST_F(AdventureMapTest, ResettingTheMapAfterAYesStartsTheAdventureAgainFromTheFirstMap) {
    // Goes on to a second map first, so that the reset has a history and a saved visit to remove.
    Module().GotoNextMap(Avatar()->transform->Position(), nullptr);
    WaitUntil(
        [] { return Module().CurrentSceneName() == "MapForest" && !AdventureMapLevelSelector::MapSceneIsChanging; },
        "the forest");
    WaitForMap();
    Module().ResetMap();
    harness.Run(0.3);
    ASSERT_EQ(MenuManager::Instance()->GetTopmostMenu()->name, "ConfirmDialog");
    // Answering no must leave everything as it is; half a second is enough for a wrongly started
    // change to show.
    harness.Click("NoButton");
    harness.Run(0.5);
    EXPECT_EQ(Module().CurrentSceneName(), "MapForest");

    Module().ResetMap();
    harness.Run(0.3);
    harness.Click("YesButton");
    // The module is asked for first, because the reset may take it down for a while and Module()
    // would then have nothing to give.
    WaitUntil([] { return AdventureMapLevelSelector::HasInstance() && Module().CurrentSceneName() == "MapMeadow"; },
              "the first map");
    WaitForMap();
    // The count of visits starts again too: the meadow is visit 1, not 2.
    EXPECT_EQ(AdventureState::Instance()->MapHistory(), std::vector<std::string>{"1_MapMeadow"});
    const auto forest = progress().GetFromDictionary<std::string, Bytes>(ProgressID::AdventureMapSaves, "1_MapForest");
    EXPECT_TRUE(forest.empty()) << "the old visits are gone";
}

TEST_F(AdventureMapTest, WhileCheatsAreOnTheDeveloperButtonsShowTheFrameRateAndResetTheMap) {
    // The frame-rate meter is there in a debug build only.
    Game::IsDebugBuild = true;
    const Ref<SceneObject> buttons = Module().debugButtons;
    ASSERT_TRUE(buttons);
    EXPECT_FALSE(buttons->ActiveInHierarchy());
    Tolvani::SetCheatsEnabled(true);
    harness.Run(0.2);
    ASSERT_TRUE(buttons->ActiveInHierarchy());
    harness.SaveScreenshot("AdventureMap_DeveloperButtons");
    // Remembers the state found, so the two clicks are checked as there and back whether the meter
    // was shown at first or not.
    const bool shown = DebugCommands::Find()->FPSMeterShown();
    harness.Click("FPSButton");
    EXPECT_NE(DebugCommands::Find()->FPSMeterShown(), shown);
    harness.Click("FPSButton");
    EXPECT_EQ(DebugCommands::Find()->FPSMeterShown(), shown);
    harness.Click("ResetMapButton");
    harness.Run(0.3);
    ASSERT_TRUE(MenuManager::Instance()->GetTopmostMenu()) << "the reset asks first";
    EXPECT_EQ(MenuManager::Instance()->GetTopmostMenu()->name, "ConfirmDialog");
    harness.Click("NoButton");
    harness.Run(0.3);
    // Both this and the debug-build flag are global, so they are set back; the first also proves
    // that the buttons go away with the cheats.
    Tolvani::SetCheatsEnabled(false);
    harness.Run(0.2);
    EXPECT_FALSE(buttons->ActiveInHierarchy());
    Game::IsDebugBuild = false;
}

TEST_F(AdventureMapTest, AGiantCardFromTheInventoryIsPlayedOverTheMapAndTheFigureGrowsIntoAGiant) {
    const auto owned = PlayerInventory::Of(progress());
    // The card is added to the inventory object, which then has to be stored in the progress, and
    // the buttons are told to look again, so that the inventory can be opened.
    owned->AddCard(CardsMap::Instance().GetCardInfo(5001));
    progress().SetSetting(ProgressID::playerInventory, owned);
    AvatarButtonManager::UpdateButtonsAvailability();
    harness.Run(0.2);
    harness.SaveScreenshot("AdventureMap_InventoryButton");
    // Escape closes the inventory again, and the map comes back.
    harness.Click("InventoryButton");
    harness.Run(0.5);
    ASSERT_TRUE(Module().inventoryActivator->IsInventoryOpen());
    harness.Press(KeyCode::Escape);
    harness.Run(0.5);
    EXPECT_FALSE(Module().inventoryActivator->IsInventoryOpen());
    EXPECT_TRUE(Map().MapCamera());
    harness.Click("InventoryButton");
    harness.Run(0.5);
    ASSERT_TRUE(Module().inventoryActivator->IsInventoryOpen());
    EXPECT_FALSE(Avatar()->sceneObject->ActiveSelf()) << "the map rests under the inventory";
    const Ref<InventoryHandler> inventory = Module().inventory;
    // The card given above is the only one the player has, so index 0 below is sure to be the
    // giant card.
    ASSERT_EQ(inventory->CurrentItems().size(), 1u);
    harness.Click(inventory->CurrentItems()[0]->sceneObject);
    harness.Run(0.3);
    harness.SaveScreenshot("AdventureMap_Inventory");
    ASSERT_TRUE(inventory->selectedCard->UseButton()->ActiveInHierarchy());
    // The figure's size: its object's scale, and its model's within it.
    const auto size = [] { return Avatar()->GetComponentInChildren<BaseAvatar>()->transform->WorldScale().x; };
    // Taken after the inventory is open, while the map's figure rests, and compared as a ratio
    // later, so the figure's usual size need not be known.
    const float before = size();
    harness.Click(inventory->selectedCard->UseButton());
    harness.Run(0.6);
    EXPECT_FALSE(Module().inventoryActivator->IsInventoryOpen());
    EXPECT_TRUE(Avatar()->sceneObject->ActiveSelf());
    EXPECT_TRUE(Module().spinningMapCard->sceneObject->ActiveInHierarchy()) << "the card spins over the map";
    EXPECT_FALSE(Module().EnableInputs());
    harness.SaveScreenshot("AdventureMap_CardPlaying");
    // The card spins first and the effect comes later, so both the giant and the return of the
    // inputs are waited for instead of timed.
    WaitUntil([] { return AvatarAnimationAudio::GiantMode; }, "the giant");
    WaitUntil([] { return Module().EnableInputs(); }, "the inputs back");
    // The card is used up by playing it.
    EXPECT_TRUE(PlayerInventory::Of(progress())->GetCardsOfCategory(CardCategory::MAP).empty());
    harness.Run(2);
    EXPECT_GT(size(), before * 1.5f) << "the figure grows";
    harness.SaveScreenshot("AdventureMap_Giant");

    // A tap on the button that came with it gives the figure its own size back.
    ASSERT_TRUE(Module().revertAvatarScaleButton->ActiveInHierarchy());
    harness.Click("RevertScaleButton");
    WaitUntil([] { return !AvatarAnimationAudio::GiantMode; }, "the giant to end");
    harness.Run(2);
    EXPECT_FALSE(Module().revertAvatarScaleButton->ActiveInHierarchy());
    EXPECT_FALSE(TimedAvatarScaler::Find());
    EXPECT_LT(size(), before * 1.2f) << "the figure has its own size again";
}

TEST_F(AdventureMapTest, TheAdultsCardCountsTheTimeOnTheMapAndInALevelLeftThroughThePauseMenu) {
    // Held from the start, because the test ends on the player selector and still needs this
    // player's ID and data there.
    const std::shared_ptr<Player> aino = PlayerHandler::CurrentPlayer();
    harness.Run(30);
    OpenLevelMenu(NearestLevelNode());
    harness.Click(Module().radialLevelMenu->LevelButtons()[0]);
    WaitUntil([] { return static_cast<bool>(GameModule::FindModule<BaseTrialGame>()); }, "the level");
    harness.Run(40);
    // The child leaves the level, and then the map, through the pause menu, as a child does.
    harness.Click("LevelExitButton");
    harness.Run(0.5);
    harness.Click("QuitButton");
    WaitUntil([] { return AdventureMapLevelSelector::HasInstance(); }, "the map again");
    WaitForMap();
    harness.Run(20);
    harness.Click("PauseButton");
    harness.Run(0.5);
    harness.Click("ChangePlayerButton");
    WaitUntil([] { return !AdventureMapLevelSelector::HasInstance() && !Game::IsLoadingNextModule(); },
              "the player selector");

    // What the adult's card reads: the overview in the player's files.
    Player onDisk(aino->playerID());
    // A second Player with the same ID reads the overview from the local files, so the numbers
    // prove that the times were written and not just kept in memory.
    onDisk.LoadLocalProgressOverview(true);
    const int64_t played = onDisk.progressOverview()->totalPlayTime();
    const int64_t inLevels = onDisk.progressOverview()->totalLevelTime();
    EXPECT_EQ(played, aino->analysisData()->TotalGameTimeMS());
    // The runs alone make 30 + 40 + 20 = 90 seconds; the waits and the short steps between them
    // bring the total above that.
    EXPECT_GT(played, 90'000) << "half a minute and more on the map, twice, and forty seconds in the level";
    EXPECT_GE(inLevels, 40'000);
    // The two stays on the map add up to 50 seconds, so a margin of 45 shows that they count as
    // play time but not as level time.
    EXPECT_GT(played, inLevels + 45'000);
}

TEST_F(AdventureMapTest, WithoutTheFigureAsItsStandInTheCameraKeepsTheTargetTheSceneGaveIt) {
    const Ref<SceneObject> object = SceneObject::Create("Spare Camera");
    object->SetActive(false);
    const Ref<MapCamera> spare = object->AddComponent<MapCamera>();
    // Set while the object is inactive, so the flag holds before the camera is first enabled. No
    // target was given to it, and after a step it must still have none instead of the figure.
    spare->alwaysTargetAvatar = false;
    object->SetActive(true);
    harness.Step();
    EXPECT_FALSE(spare->target);
}

}
}

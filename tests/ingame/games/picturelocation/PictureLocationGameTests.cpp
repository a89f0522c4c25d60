#include "core/run/Game.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/StillGraphics.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Rendering.h"
#include "engine/text/Label.h"
#include "ingame/games/picturelocation/PictureLocationGame.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/visuals/scenery/StillBackdrop.h"

#include <fmt/ranges.h>
#include <set>

namespace WendraGame {
namespace {

using Slot = PictureLocationGame::PictureLocationGameBackground;

class PictureLocationTest : public GameFixture {
protected:
    explicit PictureLocationTest(int width = 1280, int height = 720) : GameFixture(GameID::Pimora, width, height) {}

    PictureLocationGame& location() const { return game<PictureLocationGame>(); }

    /// Starts the level at that difficulty index and closes its intro.
    void Start(float index, const std::string& name = "Test:Level") {
        progress().SetSetting(ProgressID::PictureLocationGameIndex, index);
        if (name == "Test:Level")
            LoadLevels("#Test:Level\ntemplate: PictureLocationGame\ncontent:\n"
                       "items=levels/placement_task_items\nbackgrounds=levels/placement_task_backgrounds\n");
        LaunchLevel(name);
        harness.Run(0.5);
        ASSERT_TRUE(location().intro->ActiveSelf());
        harness.Click(location().intro->FindChild("Continue"));
        ASSERT_TRUE(WaitForAnswers());
        harness.Run(0.3);
    }

    Vec2 MiddleOf(const Ref<SceneObject>& object) const { return harness.ScreenPointOf(object); }

    /// Drags an item by pointer onto a slot and waits until it has come to rest.
    void DragOnto(const Ref<PictureLocationGameItem>& item, const Slot& slot) {
        WaitUntil([&] { return item->movable || game().levelEnded(); }, "a movable object");
        harness.Drag(MiddleOf(item->itemImage->sceneObject), MiddleOf(slot.o), 12);
        harness.Run(0.2);
    }

    Slot* SomeOtherSlot(const Slot* but, const Ref<PictureLocationGameItem>& item) {
        for (Slot& slot : location().backs)
            if (&slot != but && &slot != item->slot && (!slot.itemInSlot || slot.itemInSlot->movable)) return &slot;
        return nullptr;
    }

    /// Plays each trial right by pointer, after a wrong drop where `wrong` says so.
    void PlayByPointer(std::string_view answers) {
        for (const char answer : answers) {
            if (!WaitForAnswers()) return;
            const int number = game().trialNumber();
            if (answer == 'W') {
                const Ref<PictureLocationGameItem> item = location().TargetItem();
                Slot* wrong = SomeOtherSlot(location().TargetBack(), item);
                ASSERT_TRUE(wrong);
                DragOnto(item, *wrong);
                harness.Run(2.2);
            }
            DragOnto(location().TargetItem(), *location().TargetBack());
            WaitUntil([&] { return game().trialNumber() != number || game().levelEnded(); }, "the trial's end");
        }
    }

    /// Every place holds at most one object, and the adaptation's records agree with the grid.
    void ExpectSlotsAgree() {
        for (const Slot& slot : location().backs) {
            if (slot.itemInSlot) {
                EXPECT_EQ(slot.itemInSlot->slot, &slot);
                EXPECT_EQ(slot.model->itemOnSlot, slot.itemInSlot->itemModel.get()) << slot.model->name;
                EXPECT_EQ(slot.itemInSlot->sceneObject->Parent(), slot.o);
            }
        }
    }
};

TEST_F(PictureLocationTest, ALevelIsPlayedByPointerWithAWrongDropToItsSummary) {
    Start(4);
    harness.SaveScreenshot("picturelocation-start");
    const std::string hint = location().activeTrial()->textInstruction;
    EXPECT_FALSE(hint.empty());
    EXPECT_GE(location().backs.size(), 7u);

    // A wrong drop greys every movable object for two seconds.
    const Ref<PictureLocationGameItem> item = location().TargetItem();
    Slot* wrong = SomeOtherSlot(location().TargetBack(), item);
    ASSERT_TRUE(wrong);
    DragOnto(item, *wrong);
    harness.SaveScreenshot("picturelocation-wrong");
    EXPECT_NEAR(item->itemImage->color.r, PictureLocationGame::WRONG_TINT, 1e-4);
    EXPECT_FALSE(item->movable);
    ExpectSlotsAgree();
    harness.Run(2.2);
    EXPECT_EQ(item->itemImage->color.r, 1);
    EXPECT_TRUE(item->movable);

    DragOnto(location().TargetItem(), *location().TargetBack());
    harness.SaveScreenshot("picturelocation-right");
    EXPECT_TRUE(item->done);
    EXPECT_FALSE(item->movable);
    ExpectSlotsAgree();

    PlayByPointer(std::string(10, 'R'));
    WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    harness.Run(6);
    harness.SaveScreenshot("picturelocation-summary");
    EXPECT_EQ(game().wrongTrialsInLevel(), 1);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
    LeaveLevel();
    EXPECT_EQ(progress().GetSetting(ProgressID::PictureLocationGameIndex, 0.0f), 4);
}

// The places fill the grid's rows: a grid of four columns shows eight places for seven, the last from the spare ones,
// and every object stands on a place of its own.
TEST_F(PictureLocationTest, TheGridIsFilledWithPlacesAndEveryObjectHasOneOfItsOwn) {
    Start(4);
    const std::vector<Ref<PictureLocationGameItem>> items = location().Items();
    ASSERT_FALSE(items.empty());
    const glm::ivec2 cells = FindComponent<PictureLocationContents>()->GuessGridCount(
        static_cast<int>(std::max(location().backs.size(), items.size())));
    EXPECT_EQ(location().backs.size(), static_cast<size_t>(cells.x * cells.y)) << "a grid without holes";
    std::set<const Slot*> taken;
    for (const Ref<PictureLocationGameItem>& item : items) {
        ASSERT_TRUE(item->slot) << item->sceneObject->name;
        EXPECT_TRUE(taken.insert(item->slot).second) << item->sceneObject->name;
    }
    ExpectSlotsAgree();
}

TEST_F(PictureLocationTest, TenLevelsInARowLeaveTheMemoryFlat) {
    std::vector<double> resident;
    for (int level = 0; level < 10; ++level) {
        Start(0);
        PlayByPointer(std::string(10, 'R'));
        LeaveLevel();
        resident.push_back(ResidentMemoryMiB());
        harness.Run(5.5);
    }
    fmt::print("resident after each level, MiB: {}\n", fmt::join(resident, " "));
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

TEST_F(PictureLocationTest, ADropOnAMovableObjectSwapsTheTwoAndBothPlacesKeepTheirObjects) {
    Start(6);
    const Ref<PictureLocationGameItem> target = location().TargetItem();
    // An object lying on some place other than the target's and the target place.
    Slot* occupied = nullptr;
    for (Slot& slot : location().backs)
        if (slot.itemInSlot && slot.itemInSlot != target && &slot != location().TargetBack()) occupied = &slot;
    ASSERT_TRUE(occupied);
    const Ref<PictureLocationGameItem> other = occupied->itemInSlot;
    Slot* from = target->slot;
    DragOnto(target, *occupied);
    harness.Run(2.2);
    EXPECT_EQ(occupied->itemInSlot, target);
    EXPECT_EQ(from->itemInSlot, other);
    ExpectSlotsAgree();
    // The level stays solvable after swaps.
    PlayByPointer(std::string(10, 'R'));
    EXPECT_TRUE(game().levelEnded());

    // A drop that comes once no trial is on puts the object back where it lay.
    Slot* home = other->slot;
    Slot* elsewhere = nullptr;
    for (Slot& slot : location().backs)
        if (&slot != home) elsewhere = &slot;
    ASSERT_TRUE(home && elsewhere);
    location().LocateItem(elsewhere, other->sceneObject, true);
    EXPECT_EQ(other->slot, home);
    EXPECT_EQ(other->sceneObject->Parent(), home->o);
}

TEST_F(PictureLocationTest, ATapPicksAnObjectUpAndTheNextTapPutsItDown) {
    Start(2);
    const Ref<PictureLocationGameItem> target = location().TargetItem();
    const int number = game().trialNumber();
    harness.Click(target->itemImage->sceneObject);
    EXPECT_TRUE(target->draggingByClicking);
    harness.MoveMouse(MiddleOf(location().TargetBack()->o));
    harness.Click(location().TargetBack()->o);
    harness.Run(0.5);
    EXPECT_TRUE(target->done);
    WaitUntil([&] { return game().trialNumber() != number; }, "the trial's end");
}

TEST_F(PictureLocationTest, PausingWhileAnObjectIsHeldPutsItBackOnItsPlace) {
    Start(2);
    const Ref<PictureLocationGameItem> target = location().TargetItem();
    Slot* home = target->slot;
    harness.MouseDown(MiddleOf(target->itemImage->sceneObject));
    harness.MoveMouse(MiddleOf(target->itemImage->sceneObject) + Vec2(60, 40));
    harness.MoveMouse(MiddleOf(target->itemImage->sceneObject) + Vec2(120, 80));
    EXPECT_TRUE(target->dragging);
    EXPECT_NE(target->sceneObject->Parent(), home->o);
    Game::SetPaused(true, PauseCause::manual);
    harness.Step();
    EXPECT_EQ(target->sceneObject->Parent(), home->o);
    EXPECT_FALSE(target->dragging);
    Game::SetPaused(false, PauseCause::manual);
    harness.MouseUp();
    harness.Run(0.5);
    EXPECT_EQ(target->slot, home);
}

TEST_F(PictureLocationTest, StartedDirectlyTheRobotPlaysTheTestLevelToItsEnd) {
    harness.StartScene("PictureLocationGame");
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 400);
    EXPECT_EQ(harness.CountLogged("starting level with test values"), 1);
    EXPECT_GT(game().correctTrialsInLevel() + game().wrongTrialsInLevel(), 0);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

// The green behind the board stands still, so it is shown from a picture painted once for the view: on every shape
// of screen, and while the clouds drift over it, that must be what the backdrop would paint itself.
TEST_F(PictureLocationTest, TheStillGreenIsWhatTheBackdropWouldPaintOnEveryScreen) {
    Start(2);
    StillBackdrop& still = *SceneObject::Find("Backdrop")->GetComponent<StillBackdrop>();
    ExpectTheStillPictureIsWhatItsLayersPaint(harness, still);
    harness.Run(20);
    SCOPED_TRACE("once the clouds drifted");
    ExpectTheStillPictureIsWhatItsLayersPaint(harness, still);
}

// The sentence and the board stand still while the child thinks, and are drawn from one picture of them: on every
// shape of screen that must be what they would draw themselves, and while an object is dragged they draw themselves.
TEST_F(PictureLocationTest, TheStillPageIsWhatTheSentenceAndTheBoardDrawAndGivesWayWhileAnObjectIsDragged) {
    Start(2);
    StillGraphics& page = *SceneObject::Find("LevelCanvas/Page")->GetComponent<StillGraphics>();
    const auto frames = [&](int count) {
        for (int frame = 0; frame < count; frame++) {
            harness.Step();
            Rendering::DrawFrame();
        }
    };
    const auto expectShownAsDrawnLive = [&](int tolerance) {
        const Picture shown = Rendering::Screenshot();
        page.SetEnabled(false);
        const Picture live = Rendering::Screenshot();
        page.SetEnabled(true);
        EXPECT_EQ(PixelsDifferingByMoreThan(shown, live, tolerance), 0);
    };
    for (const Resolution size : {Resolution{800, 600}, Resolution{1600, 720}, Resolution{1280, 720}}) {
        SCOPED_TRACE(fmt::format("{}x{}", size.width, size.height));
        Screen::SetResolution(size.width, size.height, false);
        frames(30);
        EXPECT_TRUE(page.ShowsPicture());
        // Blending the page into a clear picture first rounds each channel to 8 bits once more.
        expectShownAsDrawnLive(2);
    }

    // The object leaves the board when it is picked up and moves above it: the board without it is painted anew
    // once, and not again however the object moves.
    const Ref<PictureLocationGameItem> item = location().TargetItem();
    const Vec2 from = MiddleOf(item->itemImage->sceneObject), to = MiddleOf(location().TargetBack()->o);
    const int trial = game().trialNumber();
    const int paintings = page.Paintings();
    harness.MouseDown(from);
    for (int step = 1; step <= 40; step++) {
        harness.MoveMouse(glm::mix(from, to, step / 40.0f));
        frames(1);
    }
    EXPECT_TRUE(item->dragging);
    EXPECT_TRUE(page.ShowsPicture());
    EXPECT_EQ(page.Paintings(), paintings + 1);
    {
        SCOPED_TRACE("while dragged");
        expectShownAsDrawnLive(2);
    }
    harness.MouseUp();
    frames(150);
    EXPECT_NE(game().trialNumber(), trial);
    EXPECT_TRUE(page.ShowsPicture());
    SCOPED_TRACE("once put down");
    expectShownAsDrawnLive(2);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

TEST_F(PictureLocationTest, TheGridFitsSquareCellsToItsRoomAndLeavesAnEmptyGridAlone) {
    Start(2);
    struct Case {
        Vec2 room;
        int cells;
        glm::ivec2 grid;
        float side;
    };
    const Case cases[] = {
        {{400, 300}, 6, {2, 3}, 100},
        {{800, 300}, 10, {5, 2}, 150},
        {{800, 400}, 7, {4, 2}, 200},
    };
    for (const Case& c : cases) {
        const Ref<SceneObject> object = SceneObject::Create("Room", location().intro->Parent());
        const Ref<RectTransform> rect = object->AddComponent<RectTransform>();
        rect->SetAnchors(Vec2(0.5f), Vec2(0.5f));
        rect->SetSize(c.room);
        const Ref<GridLayoutGroup> grid = object->AddComponent<GridLayoutGroup>();
        const Ref<PictureLocationContents> fitter = object->AddComponent<PictureLocationContents>();
        fitter->grid = grid;
        EXPECT_EQ(fitter->GuessGridCount(c.cells), c.grid);
        fitter->Fit(c.cells);
        EXPECT_EQ(grid->constraintCount, c.grid.x);
        EXPECT_EQ(grid->cellSize, Vec2(c.side));
        // With nothing to fit, the grid is left as it was.
        fitter->Fit(0);
        EXPECT_EQ(grid->cellSize, Vec2(c.side));
        DestroyNow(object);
    }
}

}
}

namespace WendraGame {
namespace {

class PictureLocationShapes : public PictureLocationTest, public testing::WithParamInterface<glm::ivec2> {
protected:
    PictureLocationShapes() : PictureLocationTest(GetParam().x, GetParam().y) {}
};

/// The shipped levels of both courses are played to their ends on every shape of screen, with the hint readable and
/// every place and object in view.
TEST_P(PictureLocationShapes, TheShippedLevelIsPlayedToItsEndWithEverythingInView) {
    const std::string shape = fmt::format("{}x{}", GetParam().x, GetParam().y);
    for (const auto& [edition, level] : {std::pair(GameID::Pimora, "Fluency:Picture places")}) {
        Start(8, level);
        harness.SaveScreenshot("picturelocation-" + shape);
        const Ref<Label> hint =
            location().activeTrial() ? SceneObject::Find("LevelCanvas/Page/Hint/Text")->GetComponent<Label>() : nullptr;
        ASSERT_TRUE(hint);
        EXPECT_GE(hint->fontSize / 720.0f, 0.06f * 0.9f);
        // The objects are what a child of five looks for and grabs: each on a token a tenth of the screen high.
        for (const Ref<PictureLocationGameItem>& item : FindComponents<PictureLocationGameItem>()) {
            const Rect token = ScreenRectOf(*item->sceneObject->FindChild("Token")->GetComponent<RectTransform>());
            EXPECT_GE(token.height / float(GetParam().y), 0.1f) << item->sceneObject->name << " at " << shape;
        }
        for (const Slot& slot : location().backs) {
            const Vec2 middle = harness.ScreenPointOf(slot.o);
            EXPECT_GT(middle.x, 0);
            EXPECT_LT(middle.x, GetParam().x);
            EXPECT_GT(middle.y, 0);
            EXPECT_LT(middle.y, GetParam().y);
        }
        PlayByPointer(std::string(10, 'R'));
        EXPECT_TRUE(game().levelEnded());
        LeaveLevel();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PictureLocationShapes,
                         testing::Values(glm::ivec2(1024, 768), glm::ivec2(1280, 720), glm::ivec2(2000, 900)));

}
}

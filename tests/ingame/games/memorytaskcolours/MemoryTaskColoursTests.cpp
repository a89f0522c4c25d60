/*
 * Plays the colour memory game through simulated clicks and checks what it judges, reports and
 * shows. StartTask starts a level of four colours and collects the game's reports in `reported`;
 * WaitForPicks must then pass before any tap, because the colours take no touch while the row is
 * spoken. Row tells a test which colours to tap and in what order, TapFlower hands the picks in,
 * and EndedWith reads the trial's result. The later tests play shipped levels to their end, watch
 * memory over repeated levels, and check the layout on several screen shapes.
 */
#include "adaptation/TrialItem.h"
#include "engine/base/Text.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "ingame/games/memorytaskcolours/MemoryTaskColours.h"
#include "ingame/games/memorytaskcolours/TrialColorObject.h"
#include "ingame/items/factories/ItemFactory.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/motion/PulseAnimation.h"

namespace WendraGame {
namespace {

// One colour per line, four in all. A first row of two therefore leaves two colours outside it,
// which the test that picks every colour relies on.
constexpr const char* COLOURS = "punainen image=\"graphics/colours/red\"\n"
                                "sininen image=\"graphics/colours/blue\"\n"
                                "keltainen image=\"graphics/colours/yellow\"\n"
                                "vihreä image=\"graphics/colours/green\"\n";

// The inherited constructors let plain tests run with the fixture's defaults while the screen
// tests below pass their own edition and size.
class MemoryTaskColoursTest : public GameFixture {
protected:
    using GameFixture::GameFixture;

    MemoryTaskColours& task() const { return game<MemoryTaskColours>(); }
    MemoryTaskTrialBehaviour& behaviour() const { return *game().trialBehaviour().As<MemoryTaskTrialBehaviour>(); }

    void StartTask(const std::string& adaptationParams = "backwards=false") {
        StartLevelText(
            fmt::format("template: MemoryTaskColours\nadaptationParams: {}\ncontent:\n{}", adaptationParams, COLOURS));
        // Hooked up after the level has started, because task() reaches into the running game. The
        // handler stays for the whole level, so reports of later trials are appended to those of
        // earlier ones.
        task().itemEvents().TrialSelectedEvent.Add(
            [this](const std::string& picks, bool correct) { reported.emplace_back(picks, correct); });
    }
    /// Until the row has been heard and the colours take touches.
    void WaitForPicks() {
        // Both conditions are needed: the trial must be active and the spoken row must be over, or
        // a tap would fall on colours that are still disabled.
        WaitUntil([&] { return trial().trialState() == TrialState::Active && !behaviour().IsPlayingInstruction; },
                  "the colours to take touches");
    }
    /// The colours of the row, in the order in which they are to be touched.
    std::vector<Ref<BaseTrialObject>> Row() const {
        // The factory's list is not in touching order, so each colour is paired with its place. A
        // negative correctOrder marks a colour outside the row: orders 1, -1, 0, -1 give the third
        // object and then the first.
        std::vector<std::pair<int, Ref<BaseTrialObject>>> row;
        for (const Ref<BaseTrialObject>& object : game().trialItemFactory()->activeTrialObjects) {
            const auto item = std::dynamic_pointer_cast<TrialItemWithOrder>(object->Item());
            if (item && item->correctOrder >= 0) row.emplace_back(item->correctOrder, object);
        }
        // Sorts by the place alone, so the object references themselves are never compared.
        std::ranges::sort(row, {}, &std::pair<int, Ref<BaseTrialObject>>::first);
        std::vector<Ref<BaseTrialObject>> ordered;
        for (const auto& [place, object] : row)
            ordered.push_back(object);
        return ordered;
    }
    Ref<BaseTrialObject> AnyOutsideTheRow() const {
        for (const Ref<BaseTrialObject>& object : game().trialItemFactory()->activeTrialObjects)
            if (std::dynamic_pointer_cast<TrialItemWithOrder>(object->Item())->correctOrder < 0) return object;
        return nullptr;
    }
    // The step after the click lets the game handle it before the test reads any state.
    void Tap(const Ref<BaseTrialObject>& colour) {
        harness.Click(colour->sceneObject);
        harness.Step();
    }
    void TapFlower() {
        harness.Click(task().flowerButton);
        harness.Step();
    }
    // Joins the names in the form the game reports them, for example "punainen|sininen", so that
    // expected and reported picks compare as plain strings.
    static std::string NamesOf(const std::vector<Ref<BaseTrialObject>>& colours) {
        std::vector<std::string> names;
        for (const Ref<BaseTrialObject>& colour : colours)
            names.push_back(colour->Item()->loggingName());
        return Text::Join("|", names);
    }
    /// The result with which the trial ended, read as the next one begins.
    TrialResult EndedWith() {
        TrialResult result = TrialResult::Undetermined;
        WaitUntil(
            [&] {
                // The result is taken during Ending, in the same poll that ends the wait. If the
                // state has already moved past Ending, nothing is caught here and the result is
                // read after the wait instead.
                if (trial().trialState() == TrialState::Ending) result = game().trialResult();
                return trial().trialState() != TrialState::Active;
            },
            "the trial's end");
        if (result == TrialResult::Undetermined) result = game().trialResult();
        return result;
    }

    // One entry per report: the names picked, joined by "|", and whether they were right.
    std::vector<std::pair<std::string, bool>> reported;
};

TEST_F(MemoryTaskColoursTest, TheRowTappedInOrderAndThenTheFlowerIsRightAndReportedOnce) {
    StartTask();
    // While the row is spoken the colours are darker and take no touch.
    ASSERT_TRUE(behaviour().IsPlayingInstruction);
    EXPECT_FALSE(GameObjectExtensions::IsClickable(task().flowerButton));
    // Whichever colour comes first in the factory's list will do, as the dimming does not depend
    // on belonging to the row. colorOnAwake holds its undimmed colour.
    const Ref<TrialColorObject> first = game().trialItemFactory()->activeTrialObjects.front().As<TrialColorObject>();
    EXPECT_LT(first->FrontSpriteColor().r, first->colorOnAwake.r);
    harness.SaveScreenshot("colours-listen");
    WaitForPicks();
    EXPECT_EQ(first->FrontSpriteColor(), first->colorOnAwake);
    // A missing pulse component and a disabled one both count as not beckoning.
    const auto beckons = [&] {
        const Ref<PulseAnimation> pulse = task().flowerButton->GetComponent<PulseAnimation>();
        return pulse && pulse->Enabled();
    };
    EXPECT_TRUE(GameObjectExtensions::IsClickable(task().flowerButton) && beckons());

    const std::vector<Ref<BaseTrialObject>> row = Row();
    ASSERT_EQ(row.size(), 2u);
    const std::string names = NamesOf(row);
    for (const Ref<BaseTrialObject>& colour : row)
        Tap(colour);
    harness.SaveScreenshot("colours-picked");
    // The result already stands once the last colour of the row is tapped, but the report waits
    // for the flower.
    EXPECT_EQ(game().trialResult(), TrialResult::CorrectOnFirst);
    EXPECT_TRUE(reported.empty()) << "nothing before the flower";
    TapFlower();
    EXPECT_FALSE(beckons());
    EXPECT_EQ(reported, (std::vector<std::pair<std::string, bool>>{{names, true}}));
    EXPECT_EQ(EndedWith(), TrialResult::CorrectOnFirst);
}

TEST_F(MemoryTaskColoursTest, TheFlowerBeforeTheRowIsDoneMakesTheTrialWrong) {
    StartTask();
    WaitForPicks();
    // The first colour of the row is picked; the flower comes while its second is still to be picked, wherever that
    // lies among the colours.
    const std::vector<Ref<BaseTrialObject>> row = Row();
    // A precondition of this test: the colour still to be picked must not head the factory's list,
    // or the search for it further along would go untested.
    ASSERT_NE(row[1], game().trialItemFactory()->activeTrialObjects.front()) << "the case that went unnoticed";
    Tap(row.front());
    TapFlower();
    // The report holds only the one pick that was made, not the whole row.
    EXPECT_EQ(reported, (std::vector<std::pair<std::string, bool>>{{NamesOf({row.front()}), false}}));
    EXPECT_EQ(EndedWith(), TrialResult::Wrong);

    // The flower before any pick: wrong, with a mistake for the row's first colour and no picks to report.
    ASSERT_TRUE(WaitForAnswers());
    WaitForPicks();
    // Read before the flower, because Row follows the current trial and the name is needed after
    // that trial has ended.
    const std::string firstOfRow = Row().front()->Item()->loggingName();
    TapFlower();
    // The first trial's report is still in the list, so only the last entry belongs to this trial.
    EXPECT_EQ(reported.back(), (std::pair<std::string, bool>{"", false}));
    EXPECT_EQ(EndedWith(), TrialResult::Wrong);
    ASSERT_TRUE(game().itemMistakes().TryGet(firstOfRow));
    EXPECT_EQ(*game().itemMistakes().TryGet(firstOfRow), 1);
}

TEST_F(MemoryTaskColoursTest, AWrongPickSpoilsTheTrialAndTheNextPickIsJudgedAtTheNextPlace) {
    StartTask();
    // Two right rows of two bring a row of three. Three places are needed to swap the first two
    // colours and still get the last one right.
    for (int rowOfTwo = 0; rowOfTwo < 2; ++rowOfTwo) {
        WaitForPicks();
        for (const Ref<BaseTrialObject>& colour : Row())
            Tap(colour);
        TapFlower();
        ASSERT_EQ(EndedWith(), TrialResult::CorrectOnFirst);
        ASSERT_TRUE(WaitForAnswers());
    }
    WaitForPicks();
    const std::vector<Ref<BaseTrialObject>> row = Row();
    ASSERT_EQ(row.size(), 3u);
    std::vector<bool> judged;
    // Added only now, so the picks of the two earlier trials are not among the judgements.
    task().itemEvents().ItemSelectedEvent.Add([&](Ref<BaseTrialObject>, bool correct) { judged.push_back(correct); });
    // The first place taken by the row's second colour, the second place by its first, and the third place rightly.
    Tap(row[1]);
    EXPECT_EQ(game().trialResult(), TrialResult::Wrong);
    // A picked colour takes no second touch, even when the pick was wrong.
    EXPECT_FALSE(GameObjectExtensions::IsClickable(row[1]->sceneObject));
    Tap(row[0]);
    Tap(row[2]);
    // A wrong pick still uses up its place. The second colour is judged at the first place and the
    // first colour at the second, both wrong, which leaves the third colour at its own place.
    EXPECT_EQ(judged, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(game().trialResult(), TrialResult::Wrong);
    TapFlower();
    EXPECT_EQ(EndedWith(), TrialResult::Wrong);
}

TEST_F(MemoryTaskColoursTest, PickingEveryColourEndsTheTrialAndStillReportsThePicks) {
    StartTask();
    WaitForPicks();
    // The row comes first in its right order and the other two follow, so the trial is wrong
    // because of the surplus picks and not because of a mix-up within the row.
    std::vector<Ref<BaseTrialObject>> everything;
    for (const Ref<BaseTrialObject>& object : Row())
        everything.push_back(object);
    for (const Ref<BaseTrialObject>& object : game().trialItemFactory()->activeTrialObjects)
        if (std::ranges::find(everything, object) == everything.end()) everything.push_back(object);
    ASSERT_EQ(everything.size(), 4u);
    for (const Ref<BaseTrialObject>& colour : everything)
        Tap(colour);
    // No flower is tapped here: the fourth pick leaves nothing to touch and ends the trial by
    // itself.
    EXPECT_EQ(EndedWith(), TrialResult::Wrong);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported.front(), (std::pair<std::string, bool>{NamesOf(everything), false}));
}

TEST_F(MemoryTaskColoursTest, ADisabledColourIsHalfAShadeDarker) {
    StartTask();
    WaitForPicks();
    const Ref<TrialColorObject> colour = game().trialItemFactory()->activeTrialObjects.front().As<TrialColorObject>();
    // Set by hand so that the expected shades are known. Blue lies below one half, to reach the
    // lower limit.
    colour->colorOnAwake = {0.8f, 0.6f, 0.3f, 1};
    // Going down and back shows that ACTIVE restores colorOnAwake itself. Adding the half shade
    // back would turn the blue, cut off at 0, into 0.5 instead of 0.3.
    colour->SetItemState(TrialItemState::DISABLED);
    colour->SetItemState(TrialItemState::ACTIVE);
    EXPECT_EQ(colour->FrontSpriteColor(), (Color{0.8f, 0.6f, 0.3f, 1}));
    colour->SetItemState(TrialItemState::DISABLED);
    // Half is taken from each channel: 0.8 gives 0.3, 0.6 gives 0.1, and 0.3 would give -0.2 and
    // is held at 0. Alpha is left alone. Red and green are compared with a tolerance because the
    // float subtraction is not exact.
    const Color darker = colour->FrontSpriteColor();
    EXPECT_NEAR(darker.r, 0.3f, 1e-6f);
    EXPECT_NEAR(darker.g, 0.1f, 1e-6f);
    EXPECT_EQ(darker.b, 0);
    EXPECT_EQ(darker.a, 1);
}

TEST_F(MemoryTaskColoursTest, AShippedLevelIsTappedBackToItsSummary) {
    StartLevel("Practice:Colour memory");
    harness.Run(0.5);
    int trials = 0;
    // WaitForAnswers returns false once the level has no further trial, which ends the loop with
    // `trials` as their number.
    for (; WaitForAnswers(); ++trials) {
        WaitForPicks();
        const std::vector<Ref<BaseTrialObject>> row = Row();
        // Every third row is left unfinished.
        for (size_t i = 0; i < row.size() - (trials % 3 == 2 ? 1 : 0); ++i)
            Tap(row[i]);
        if (trials == 4) harness.SaveScreenshot("colours-middle");
        TapFlower();
        // The trial must have left Active before the loop asks for answers again, or the same
        // trial could be taken for the next one.
        WaitUntil([&] { return trial().trialState() != TrialState::Active; }, "the trial's end");
    }
    // Rows of 2, 2, 3, 3, 4, 4 and 5; the misses of the third and the sixth come in different pairs of rows.
    EXPECT_EQ(trials, 10);
    // Trials 2, 5 and 8, counted from zero, are left one colour short, so 3 of the 10 are wrong
    // and 7 right.
    EXPECT_EQ(game().correctTrialsInLevel(), 7);
    harness.Run(3);
    harness.SaveScreenshot("colours-end");
    LeaveLevel();
    EXPECT_EQ(playedLevels().GetTimesTried("Practice:Colour memory"), 1);
}

TEST_F(MemoryTaskColoursTest, TenLevelsInARowLeaveTheMemoryFlat) {
    std::vector<double> resident;
    for (int level = 0; level < 10; ++level) {
        StartLevel("Practice:Colour memory");
        while (WaitForAnswers()) {
            WaitForPicks();
            for (const Ref<BaseTrialObject>& colour : Row())
                Tap(colour);
            TapFlower();
            WaitUntil([&] { return trial().trialState() != TrialState::Active; }, "the trial's end");
        }
        LeaveLevel();
        resident.push_back(ResidentMemoryMiB());
    }
    fmt::print("resident after each level, MiB: {}\n", fmt::join(resident, " "));
    // Measured from the third level, so that whatever is loaded once and kept during the first two
    // does not count as growth.
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

TEST_F(MemoryTaskColoursTest, TheRobotPlaysTheSceneWhenItIsStartedDirectly) {
    harness.StartScene("MemoryTaskColours");
    ASSERT_TRUE(WaitForAnswers());
    // The robot is switched on only when the scene already takes answers; from then on the test
    // just waits for the level to end.
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 300);
}

class MemoryTaskColoursScreenTest : public testing::WithParamInterface<std::tuple<GameID, int, int>>,
                                    public MemoryTaskColoursTest {
protected:
    // GetParam can be used here because GoogleTest sets the parameter before it constructs the
    // fixture.
    MemoryTaskColoursScreenTest()
        : MemoryTaskColoursTest(std::get<0>(GetParam()), std::get<1>(GetParam()), std::get<2>(GetParam())) {}

    // Edition, size and moment all go into the name, so the runs do not overwrite each other's
    // pictures.
    void Picture(std::string_view moment) const {
        const auto [edition, width, height] = GetParam();
        harness.SaveScreenshot(fmt::format("colours-{}-{}x{}-{}", EnumName(edition), width, height, moment));
    }
};

TEST_P(MemoryTaskColoursScreenTest, TheShippedLevelKeepsItsColoursAndTheFlowerInSightAndApart) {
    // The two editions are tested with levels from different places, so the name is chosen by
    // edition.
    StartLevel(std::get<0>(GetParam()) == GameID::Pimora ? "Practice:Colour memory" : "More sounds:Colour memory");
    Picture("start");
    WaitForPicks();
    const Rect flower = GameObjectExtensions::GetScreenRect(task().flowerButton, *Camera::Main());
    const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    for (const Ref<BaseTrialObject>& colour : game().ShownTrialObjects()) {
        // Only the centre is tested: a colour may reach over the screen's edge or the flower's, as
        // long as its middle does not.
        const Vec2 centre = harness.ScreenPointOf(colour->sceneObject);
        EXPECT_TRUE(screen.Contains(centre)) << centre.x << " " << centre.y;
        EXPECT_FALSE(flower.Contains(centre)) << centre.x << " " << centre.y;
    }
    Tap(Row().front());
    harness.Run(0.3);
    Picture("middle");
    // The first turn closes the trial in which one colour was picked. Later trials get the flower
    // straight away, which ends them as wrong and leads quickly to the level's end.
    while (WaitForAnswers()) {
        WaitForPicks();
        TapFlower();
        WaitUntil([&] { return trial().trialState() != TrialState::Active; }, "the trial's end");
    }
    harness.Run(3);
    Picture("end");
}

// The sizes run from 4:3 through 16:9 to 20:9.
INSTANTIATE_TEST_SUITE_P(Screens, MemoryTaskColoursScreenTest,
                         testing::Values(std::tuple(GameID::Pimora, 1024, 768), std::tuple(GameID::Pimora, 1280, 720),
                                         std::tuple(GameID::WendraLearnEditable, 1600, 720)));

}
}

/*
 * Plays the frog game by pointer and checks how answers are handled, where things stand on the
 * screen and whether long play stays steady. The drawing checks work on flat rectangles in world
 * units: Flat, FrontBox and View supply them, WordFaults compares them, and PlayLookingAtEveryWord
 * calls it from inside its wait conditions so that moving frames are looked at too. Levels come
 * either from the LETTERS text, through StartLetters, or from the shipped lists by name. The
 * placement of flowers is also tested by itself, without a scene, over many seeded layouts.
 */
#include "engine/audio/AudioSource.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/text/WorldLabel.h"
#include "engine/tween/Tween.h"
#include "ingame/games/frog/FlowerPlacement.h"
#include "ingame/games/frog/FrogGame.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/trial/TrialCountBehaviour.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/visuals/scenery/StillBackdrop.h"

#include <cmath>
#include <set>

namespace WendraGame::froggame {
namespace {

// The {} takes extra settings and stands directly before "content:", so whatever fills it must be
// whole lines ending in a line break. The targets s, a and t make three trials; p and n only
// appear as wrong answers. With three items a trial, three flowers are on show at a time.
constexpr const char* LETTERS = "template: FrogGame\ncontentType: Letters\nadaptation: PseudoRandomAdaptation\n"
                                "minItems: 3\nmaxItems: 3\nadaptationParams: itemOccurs=1\n{}content:\ns\na\nt\n"
                                "p itemType=\"DISTRACTOR\"\nn itemType=\"DISTRACTOR\"";

// Drops the depth, so that things at different distances can be compared as the orthographic
// camera shows them side by side.
Rect Flat(const Bounds& bounds) {
    return Rect::FromMinMax(Vec2(bounds.Min()), Vec2(bounds.Max()));
}

// Touching edges count as inside, so a box of no size lying on the border passes; the placement
// test uses that to check single points.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Joins the boxes of the enabled renderers on the object and its children. A width of 0 marks that
// nothing has been joined yet, so the first box replaces the empty one instead of stretching it
// from the origin. With no enabled renderer the result stays empty.
Rect FrontBox(const Ref<SceneObject>& thing) {
    Rect all;
    for (const Ref<Renderer>& part : thing->GetComponentsInChildren<Renderer>()) {
        if (!part->Enabled()) continue;
        const Rect box = Flat(part->WorldBounds());
        all = all.width > 0 ? Rect::FromMinMax(glm::min(all.Min(), box.Min()), glm::max(all.Max(), box.Max())) : box;
    }
    return all;
}

// The orthographic size is half the height of the view, hence the doubling. At size 1 and 16:9 the
// view is 2 high and about 3.56 wide, centred on the camera.
Rect View() {
    const Ref<Camera> camera = Camera::Main();
    const float h = camera->orthographicSize;
    const float w = h * camera->Aspect();
    const Vec2 at(camera->transform->Position());
    return {at.x - w, at.y - h, 2 * w, 2 * h};
}

/// The words on show this frame, and the flowers that carry them.
std::vector<std::pair<Ref<SceneObject>, Ref<WorldLabel>>> ShownWords(const FrogGame& game) {
    // The last patch is included because its flowers are still on the screen while the new ones
    // come in. Entries of either list can be empty references, so they are tested before use.
    std::vector<std::pair<Ref<SceneObject>, Ref<WorldLabel>>> shown;
    for (const auto* list : {&game.flowers, &game.previousFlowers})
        for (const Ref<SceneObject>& flower : *list) {
            if (!flower || !flower->ActiveInHierarchy()) continue;
            const Ref<WorldLabel> word = flower->GetComponentInChildren<WorldLabel>();
            if (word && word->renderer && word->renderer->Enabled() && !word->text.empty())
                shown.emplace_back(flower, word);
        }
    return shown;
}

/// What is wrong with the words on show this frame: a bee, another flower or the frog drawn over a word's letters,
/// a word that is not wholly in sight, and a landed flower that stands on the child.
std::vector<std::string> WordFaults(const FrogGame& game, bool landed, bool childClear) {
    std::vector<std::string> faults;
    const auto shown = ShownWords(game);
    for (const auto& [flower, word] : shown) {
        const Rect ink = Flat(word->WorldTextBounds());
        // Tells the present patch from the last one, whose words are allowed to leave the view.
        const bool current = std::ranges::find(game.flowers, flower) != game.flowers.end();
        // A word wholly outside the view cannot be seen covered, so flowers still on their way in
        // or already gone raise no fault.
        if (!ink.Overlaps(View())) continue;
        if (landed && current && !Inside(ink, View())) faults.push_back(fmt::format("{} leaves the view", word->text));
        // The flowers of the last patch pass behind the frog on their way out.
        std::vector<Ref<Renderer>> above;
        if (landed) above = game.frog->GetComponents<Renderer>();
        // The bee of the word's own flower is added by name, because the loop below leaves that
        // flower out: its petals belong behind its word.
        if (const Ref<SceneObject> bee = flower->FindDescendant("Bee")) above.push_back(bee->GetComponent<Renderer>());
        for (const auto* list : {&game.flowers, &game.previousFlowers})
            for (const Ref<SceneObject>& other : *list)
                if (other && other != flower && other->ActiveInHierarchy())
                    for (const Ref<Renderer>& part : other->GetComponentsInChildren<Renderer>())
                        above.push_back(part);
        for (const Ref<Renderer>& part : above) {
            if (!part || !part->Enabled() || !part->sceneObject->ActiveInHierarchy()) continue;
            // Only a part in the word's own sorting layer, with the same or a higher order, can
            // count as covering it. For a word of order 5, parts of order 5 and 6 are examined and
            // one of order 4 is passed over. Equal orders count because the order alone does not
            // put the word on top.
            if (part->sortingLayer != word->renderer->sortingLayer || part->sortingOrder < word->renderer->sortingOrder)
                continue;
            // Compares boxes, not pixels, so an empty corner of a picture over the letters is a
            // fault as well.
            if (Flat(part->WorldBounds()).Overlaps(ink))
                faults.push_back(fmt::format("{}'s {} covers {}",
                                             part->sceneObject->Parent() ? part->sceneObject->Parent()->name
                                                                         : part->sceneObject->name,
                                             part->sceneObject->name, word->text));
        }
    }
    // Looks at the flower's own renderer, without its bee and word, against everything visible of
    // the child.
    if (landed && childClear)
        for (const Ref<SceneObject>& flower : game.flowers)
            if (flower && flower->GetComponent<Renderer>()->Enabled() &&
                Flat(flower->GetComponent<Renderer>()->WorldBounds()).Overlaps(FrontBox(game.character)))
                faults.push_back(fmt::format("{} stands on the child", flower->name));
    return faults;
}

class FrogGameTest : public GameFixture {
protected:
    explicit FrogGameTest(int width = 1280, int height = 720, GameID edition = GameID::Pimora)
        : GameFixture(edition, width, height) {}

    /// Taps the right flower of every trial until the level ends.
    void PlayShippedLevel(const std::string& name) {
        StartLevel(name);
        int trials = 0;
        // WaitForAnswers turns false when the level ends. The limit of 40 keeps a level that goes
        // on for ever from hanging the test.
        while (WaitForAnswers() && trials < 40) {
            TapFlower(true);
            WaitForTheTrialToEnd();
            ++trials;
        }
        EXPECT_GT(trials, 0);
        WaitUntil([&] { return frog().levelEnded(); }, "the level's end");
        LeaveLevel();
        EXPECT_EQ(harness.CountLogged("ERROR"), 0);
    }

    FrogGame& frog() const { return game<FrogGame>(); }

    // fmt::runtime is there because the format string is handed over as a value and not as a
    // literal that fmt could check while compiling.
    void StartLetters(const std::string& settings = "") {
        StartLevelText(fmt::format(fmt::runtime(LETTERS), settings));
    }

    /// Taps a flower of that kind by pointer, once the flowers have landed.
    void TapFlower(bool target) {
        // The ASSERTs leave only this helper, so after a failure the calling test carries on
        // without a tap.
        ASSERT_TRUE(WaitForAnswers());
        const Ref<BaseTrialObject> flower = trial().GetTargetAnswerObject(target);
        ASSERT_TRUE(flower);
        harness.Click(flower->sceneObject);
    }

    // Returns at once if the trial is not active, so it has to follow a tap made while the trial
    // was running.
    void WaitForTheTrialToEnd() {
        WaitUntil([&] { return trial().trialState() != TrialState::Active; }, "the trial's end", 30);
    }

    /// Plays the started level to its end by tapping words, one trial in three wrong first, and looks at every frame
    /// on the way; returns the trials played. Five flowers at 4:3 leave no room to keep the petals off the cheering
    /// child as well.
    int PlayLookingAtEveryWord(std::set<std::string>& faults, bool childClear) {
        // Whether the flowers have landed is asked anew at each look. The faults go into a set, so
        // one that lasts for many frames is reported once.
        const auto look = [&] {
            const bool landed = !frog().levelAnimPlaying();
            for (std::string& fault : WordFaults(frog(), landed, childClear))
                faults.insert(std::move(fault));
        };
        int trials = 0;
        // The limit of 60 ends the loop if the level does not.
        for (; trials < 60; ++trials) {
            WaitUntil(
                [&] {
                    // Looking is done inside the condition, which is evaluated repeatedly while
                    // the game runs; a look after the wait would miss the flowers in flight.
                    look();
                    return game().levelEnded() ||
                           (trial().trialState() == TrialState::Active && trial().ItemsClickableStatus &&
                            !game().levelAnimPlaying() && !trial().trialAnimPlaying);
                },
                "a trial that takes answers");
            if (game().levelEnded()) break;
            if (trials == 1)
                harness.SaveScreenshot(fmt::format("frog-patch-{}-{}", frog().flowers.size(), Screen::Width()));
            // Trials 0, 3, 6 and so on give {false, true}: a wrong flower, then the right one. The
            // others give {true, true}, where the second tap is needed only if the first has not
            // ended the trial.
            for (const bool right : {trials % 3 != 0, true}) {
                const Ref<BaseTrialObject> flower = trial().GetTargetAnswerObject(right);
                if (!flower) continue;
                // The word, drawn over every petal, is where a child taps, and it chooses its own flower.
                harness.Click(flower->sceneObject->FindDescendant("Word"));
                // The first wait follows the answer's animation, the second waits until flowers
                // can be tapped again. A click between the two could be lost, as the items do not
                // take clicks yet.
                WaitUntil(
                    [&] {
                        look();
                        return trial().trialState() != TrialState::Active || !trial().trialAnimPlaying;
                    },
                    "the answer's end", 20);
                // A right answer, or a wrong one in a mode that ends the trial, leaves nothing
                // more to tap.
                if (trial().trialState() != TrialState::Active) break;
                WaitUntil(
                    [&] {
                        look();
                        return trial().trialState() != TrialState::Active || trial().ItemsClickableStatus;
                    },
                    "answers again", 20);
            }
            WaitUntil(
                [&] {
                    look();
                    return trial().trialState() != TrialState::Active;
                },
                "the trial's end", 30);
        }
        return trials;
    }
};

TEST_F(FrogGameTest, TheFrogCatchesTheChosenBeeAndHopsOnOneStepATrialToTheSummary) {
    StartLetters();
    harness.SaveScreenshot("frog-start");
    ASSERT_EQ(frog().flowers.size(), 3u);
    // Kept from before the first answer, to compare with after it; the walk goes towards smaller
    // x.
    const float avatarX = frog().character->transform->Position().x;

    TapFlower(true);
    // Short enough to catch the tongue while it is still out; the line is visible only for part of
    // the catch.
    harness.Run(0.15);
    EXPECT_TRUE(harness.Find("Frog/Tongue")->GetComponent<LineRenderer>()->Enabled()) << "the tongue reaches out";
    EXPECT_EQ(frog().frogFrame, FrogGame::FrogFrames::EAT);
    harness.SaveScreenshot("frog-tongue");
    WaitForTheTrialToEnd();

    ASSERT_TRUE(WaitForAnswers());
    harness.Run(0.5);
    EXPECT_LT(frog().character->transform->Position().x, avatarX) << "the avatar has walked a step";
    // References to destroyed objects turn false, so the list may keep its entries as long as none
    // of them leads to a living flower.
    EXPECT_TRUE(std::ranges::none_of(frog().previousFlowers, [](const Ref<SceneObject>& flower) {
        return bool(flower);
    })) << "the last patch has gone by";
    // The second trial is answered wrongly first and then rightly, which shows that a miss does
    // not stop the journey.
    TapFlower(false);
    harness.Run(1.2);
    harness.SaveScreenshot("frog-escape");
    TapFlower(true);
    WaitForTheTrialToEnd();
    TapFlower(true);
    WaitUntil([&] { return frog().levelEnded(); }, "the level's end");
    harness.Run(3);
    harness.SaveScreenshot("frog-end");
    // After the third trial the steps must add up to the whole way, not stop short or go beyond.
    EXPECT_NEAR(frog().character->transform->Position().x, frog().characterEndX, 0.01f);
    LeaveLevel();
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

// The sky's picture ends below the tall grass's opaque foot, and it is shown from a still picture painted once for
// the view. Drawn whole, by itself, it would change no pixel, on screens of any shape, while the flowers wait and
// while the grass scrolls by.
TEST_F(FrogGameTest, TheSkyShownStillAndEndingWhereTheGrassHidesItLooksAsTheWholeSkyDrawnItself) {
    StartLetters();
    ASSERT_TRUE(WaitForAnswers());
    SpriteRenderer& sky = *harness.Find("Sky")->GetComponent<SpriteRenderer>();
    StillBackdrop& still = *harness.Find("Sky")->GetComponent<StillBackdrop>();
    const std::shared_ptr<Sprite> ending = sky.sprite;
    // Makes sure that the sprite in the scene really is the shortened one. If it used the full
    // texture, both pictures below would be the same and the test would prove nothing.
    ASSERT_LT(ending->UvRect().height, 0.8f);
    // Uses the same texture and scale as the shortened sprite, but without its cut, as the picture
    // to compare with.
    const std::shared_ptr<Sprite> whole = Sprite::Create(ending->texture, {0.5f, 0.5f}, ending->pixelsPerUnit);
    for (const Resolution size : {Resolution{800, 600}, Resolution{1280, 720}, Resolution{1600, 720}}) {
        SCOPED_TRACE(size.width);
        Screen::SetResolution(size.width, size.height, false);
        // Waiting comes before hopping, because the tap that sets the grass scrolling also uses up
        // the trial. Three screen sizes with one right answer each use up the three trials of
        // LETTERS.
        for (const bool hopping : {false, true}) {
            if (hopping) {
                TapFlower(true);
                harness.Run(1.2);
            } else {
                harness.Run(0.2);
            }
            // The still picture must be in use at this moment, or the first screenshot would not
            // be testing it.
            EXPECT_TRUE(still.Shows(sky));
            // No frame runs between the two screenshots, so the scrolling grass stands at the same
            // place in both and the sky is the only thing changed. Afterwards the short sprite
            // goes back before the backdrop is enabled, and a step lets it take effect.
            const Picture shown = Rendering::Screenshot();
            still.SetEnabled(false);
            sky.sprite = whole;
            const Picture drawnWhole = Rendering::Screenshot();
            sky.sprite = ending;
            still.SetEnabled(true);
            harness.Step();
            EXPECT_EQ(PixelsDifferingByMoreThan(shown, drawnWhole, 1), 0)
                << (hopping ? "while the grass scrolls" : "while the flowers wait");
        }
        WaitForTheTrialToEnd();
    }
}

/// A level whose count is guessed from the time it should take, with too little time for one trial, starts with no
/// trials left. Should trials come after all (speed-clicking gives extra ones), the child has no steps to share out
/// and stays where it stands.
TEST_F(FrogGameTest, ALevelThatBeganWithNoTrialsLeftKeepsTheChildStandingWhereItIs) {
    // One second of content time is too little for a trial, so the guessed count comes out as 0,
    // which the ASSERT below confirms before extra trials are given.
    LoadLevels("#Test:Level\ntemplate: FrogGame\ncontentType: Letters\nadaptation: LetterAdaptation\n"
               "passSettings.desiredContentTime: 1\nminItems: 3\nmaxItems: 3\ncontent:\ns\na\nt\np\nn");
    LaunchLevel("Test:Level");
    ASSERT_EQ(frog().trialCountBehaviour()->GetTrialsLeft(true), 0);
    frog().trialCountBehaviour()->GiveExtraTrial(2);
    const Vec3 standing = frog().character->transform->Position();

    for (int trial = 0; trial < 2; ++trial) {
        TapFlower(true);
        WaitForTheTrialToEnd();
        // Runs for a whole hop, so that a step would have been taken by the time the position is
        // read.
        harness.Run(frog().frogHoppingTime);
        const Vec3 at = frog().character->transform->Position();
        // A distance shared out over zero trials would be a division by zero and could put the
        // child at an infinite or undefined place. Checked by ASSERT first, since comparing such a
        // position says little about the cause.
        ASSERT_TRUE(std::isfinite(at.x)) << "trial " << trial;
        EXPECT_EQ(at, standing);
    }
    WaitUntil([&] { return frog().levelEnded(); }, "the level's end");
    LeaveLevel();
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

TEST_F(FrogGameTest, AnOpeningSequencesSkipButtonLeavesTheSceneInTheGamesPoseAndItsSoundFadesAway) {
    StartLetters();
    FrogGame& game = frog();
    FrogGameCinematic& cinematic = *game.cinematic;
    // Searches the whole scene by name on each call, so the tests below see the button appear and
    // disappear.
    const auto skipButtons = [] {
        std::vector<Ref<SceneObject>> found;
        for (const Ref<Button>& button : FindComponents<Button>())
            if (button->sceneObject->name == "SkipCinematicButton") found.push_back(button->sceneObject);
        return found;
    };
    // Unused, the button goes when the sequence ends by itself.
    cinematic.startCinematicPlaying = true;
    cinematic.StartRoutine(cinematic.CreateCinematicSkipButton());
    harness.Run(0.3);
    ASSERT_EQ(skipButtons().size(), 1u);
    cinematic.startCinematicPlaying = false;
    harness.Run(0.1);
    EXPECT_TRUE(skipButtons().empty());

    // A sequence has the avatar walking in small and turned away, over raised grounds and a raised frog.
    const Ref<Transform> holder = game.character->transform;
    // The depth is kept aside because the game's pose gives only x and y; the final comparison
    // expects z unchanged.
    const float z = holder->Position().z;
    holder->SetPosition({3, 0.4f, z});
    holder->SetLocalScale(Vec3(0.3f));
    holder->SetRotation(Math::Euler(0, 90, 0));
    // Lasts ten seconds and so is still running when the button is pressed after about half a
    // second. If skipping did not stop it, it would carry the avatar away from the pose again.
    TweenPosition(holder, {4, 1, z}, 10);
    for (const Ref<SceneObject>& raised : {game.frontGround, game.bgGrass, game.frog})
        raised->transform->SetPosition(raised->transform->Position() + Vec3(0, 0.5f, 0));
    const Ref<AudioSource> sound = cinematic.GetComponent<AudioSource>();
    ASSERT_TRUE(sound);
    // Fading from 0.8 to silence in one second gives 0.4 after half a second, the value expected
    // below.
    sound->volume = 0.8f;
    bool ended = false;
    cinematic.cinematicEndListener = [&] { ended = true; };
    cinematic.startCinematicPlaying = true;
    cinematic.StartRoutine(cinematic.CreateCinematicSkipButton());
    cinematic.StartRoutine(cinematic.MusicFadeOut(1));
    harness.Run(0.5);
    EXPECT_NEAR(sound->volume, 0.4f, 0.05f) << "half way through the fade";
    ASSERT_EQ(skipButtons().size(), 1u);
    harness.Click(skipButtons().front());
    harness.Run(0.1);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(cinematic.startCinematicPlaying);
    EXPECT_TRUE(skipButtons().empty());
    // Each part moved above is compared with the game's own field for it: position, scale and
    // rotation of the avatar, then the heights of both grounds and the frog.
    EXPECT_NEAR(glm::distance(holder->Position(), Vec3(game.characterStartX, game.characterYInGame, z)), 0, 1e-4f)
        << "the avatar stands where the game has it, no longer moving";
    EXPECT_NEAR(glm::distance(holder->LocalScale(), game.characterScaleInGame), 0, 1e-4f);
    EXPECT_NEAR(Math::Angle(holder->Rotation(), Math::Euler(game.characterRotationInGame)), 0, 0.01f);
    EXPECT_FLOAT_EQ(game.frontGround->transform->Position().y, game.frontGroundY);
    EXPECT_FLOAT_EQ(game.bgGrass->transform->Position().y, game.bgGrassY);
    EXPECT_FLOAT_EQ(game.frog->transform->Position().y, game.frogYInGame);
    EXPECT_FALSE(sound->IsPlaying());
    // Makes 0.5 + 0.1 + 0.6 = 1.2 seconds since the fade began, longer than its one second, so it
    // has run to its end even though the sequence was skipped.
    harness.Run(0.6);
    EXPECT_EQ(sound->volume, 0) << "the fade ends in silence";
    // Shows that the field still holds the scene's layout and has not picked up the heights of 0.4
    // and 1 that the sequence gave the avatar.
    EXPECT_EQ(game.characterYInGame, -0.72f) << "the scene's own layout is the game's pose";
}

TEST_F(FrogGameTest, EveryWrongAnswerModeLetsTheChildReachTheTargetOrEndsTheTrial) {
    struct Case {
        const char* mode;
        bool triesAgain;
    };
    // The first two modes keep the trial open after a miss, the last two close it. The limit of 3
    // is not reached by the single wrong tap made here.
    for (const Case c : {Case{"DisableAnswer", true}, Case{"ForceCorrect", true}, Case{"EndShowCorrect", false},
                         Case{"EndNoFeedback", false}}) {
        SCOPED_TRACE(c.mode);
        StartLetters(
            fmt::format("moduleParams: TrialWrongFeedback={} | WrongAnswerCountLimitDuringForceCorrect=3\n", c.mode));
        TapFlower(false);
        if (c.triesAgain) {
            TapFlower(true);
            WaitForTheTrialToEnd();
            // The right flower ends the trial, but the miss before it still decides the result.
            EXPECT_EQ(game().trialResult(), TrialResult::Wrong);
        } else {
            WaitForTheTrialToEnd();
        }
        harness.Press(KeyCode::T, {KeyCode::LeftControl});
        LeaveLevelAndItsScreens();
    }
}

TEST(FlowerPlacementTest, NoWordTouchesAnotherFlowerAndTheFlowersKeepOffTheFrogAndTheChildWhileThereIsRoom) {
    struct Case {
        const char* screen;
        float halfWidth;
        int roomForWholeFlowers, roomForWords;
    };
    // Measured in half screen heights, so the half width equals the aspect ratio. The two counts
    // say up to how many flowers whole petals, or at least the words, must keep clear; on 20:9
    // that is 7 and 8.
    for (const Case c : {Case{"4:3", 4.0f / 3, 5, 5}, Case{"16:9", 16.0f / 9, 7, 7}, Case{"20:9", 20.0f / 9, 7, 8}}) {
        FlowerPlacement placement;
        // The middles of the flowers may lie in the central half of the width: on 16:9 from about
        // -0.89 to 0.89, and in height from -0.25 to 0.58.
        placement.area = {-c.halfWidth / 2, -0.25f, c.halfWidth, 0.83f};
        // Three boxes around a flower's middle, each larger than the one before: the letters, the
        // part that takes taps and the whole picture.
        placement.word = {-0.2f, -0.1f, 0.4f, 0.4f};
        placement.hit = {-0.3f, -0.19f, 0.6f, 0.58f};
        placement.flower = {-0.325f, -0.375f, 0.65f, 0.75f};
        // The frog has a fixed place, reaching from x -1.27 to -0.77, while the child moves with
        // the right edge and ends 0.05 before it. Petals are 0.325 wide to each side, so flowers
        // near either end of the area can reach them.
        const Rect frog{-1.27f, -0.85f, 0.5f, 0.75f};
        const Rect child{c.halfWidth - 0.75f, -1, 0.7f, 1.05f};
        placement.keepOff = {frog, child};
        for (int count = 1; count <= 8; ++count) {
            int wordsOnFlowers = 0, wordsOnFigures = 0, petalsOnFigures = 0;
            for (uint64_t seed = 1; seed <= 100; ++seed) {
                // Seeded from 1 to 100, so that the same layouts come back in each run and a
                // failure can be repeated.
                Random::Seed(seed);
                const std::vector<Vec2> middles = placement.Place(count);
                ASSERT_EQ(middles.size(), static_cast<std::size_t>(count));
                for (std::size_t i = 0; i < middles.size(); ++i) {
                    const auto at = [&](const Rect& box, Vec2 middle) {
                        return Rect{box.x + middle.x, box.y + middle.y, box.width, box.height};
                    };
                    const Rect word = at(placement.word, middles[i]);
                    EXPECT_TRUE(Inside({middles[i].x, middles[i].y, 0, 0}, placement.area));
                    // Adds at most 1 for a word, even if it touches both figures.
                    wordsOnFigures += word.Overlaps(frog) || word.Overlaps(child);
                    const Rect whole = at(placement.flower, middles[i]);
                    petalsOnFigures += whole.Overlaps(frog) || whole.Overlaps(child);
                    // Each word is held against the tap area of each other flower, so both
                    // directions of a pair are covered. A tap on a word can then not land on a
                    // neighbour.
                    for (std::size_t j = 0; j < middles.size(); ++j)
                        wordsOnFlowers += i != j && word.Overlaps(at(placement.hit, middles[j]));
                }
            }
            SCOPED_TRACE(fmt::format("{} with {} flowers", c.screen, count));
            // Judged on the sums over all 100 layouts. For more flowers than there is room for,
            // overlaps are accepted, but the count and the area are still checked above.
            if (count <= c.roomForWholeFlowers) EXPECT_EQ(petalsOnFigures, 0);
            if (count <= c.roomForWords) {
                EXPECT_EQ(wordsOnFigures, 0);
                EXPECT_EQ(wordsOnFlowers, 0);
            }
        }
    }
}

TEST_F(FrogGameTest, TheChildHearsWhatToDoWithinTwoSecondsOfTheStart) {
    LaunchLevel("Practice:Letters Frog");
    // Taken after LaunchLevel has returned, so loading done inside that call is not part of the
    // two seconds.
    const double start = Time::time;
    WaitUntil([&] { return game().trialSoundEngine()->IsPlaying(); }, "the instructions", 10);
    const double speaking = Time::time - start;
    EXPECT_LT(speaking, 2.0);
    ASSERT_TRUE(WaitForAnswers());
    // Both times go into the test report; only the first has a limit.
    RecordProperty("SecondsToTheInstructions", fmt::format("{:.2f}", speaking));
    RecordProperty("SecondsToTheFirstAnswer", fmt::format("{:.2f}", Time::time - start));
}

TEST_F(FrogGameTest, TheShippedFinnishLevelIsPlayedToItsEndByPointer) {
    PlayShippedLevel("Practice:Letters Frog");
}

// Runs the same helpers in another edition, whose list has its own frog level.
struct EnglishFrogGameTest : FrogGameTest {
    EnglishFrogGameTest() : FrogGameTest(1280, 720, GameID::WendraLearnEditable) {}
};

TEST_F(EnglishFrogGameTest, TheShippedEnglishLevelIsPlayedToItsEndByPointer) {
    PlayShippedLevel("More sounds:Frog");
}

TEST_F(FrogGameTest, TenLevelsInARowLeaveTheMemoryFlat) {
    // The callback only starts the level and taps nothing, so this measures building the scene up
    // and taking it down.
    const std::vector<double> resident = ResidentAfterLevels(10, [&] { StartLetters(); });
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

TEST_F(FrogGameTest, StartedDirectlyTheRobotPlaysTheTestLevelToItsEnd) {
    harness.StartScene("FrogGame");
    ASSERT_TRUE(WaitForAnswers());
    // From here on the robot answers. How well it does is left open: one correct trial is enough,
    // within 300 seconds.
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 300);
    EXPECT_GT(game().correctTrialsInLevel(), 0);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

struct Shape {
    int width, height;
};

struct FrogGameShapeTest : testing::WithParamInterface<Shape>, FrogGameTest {
    // The shape is read through the static GetParam, which is available before the bases are
    // constructed.
    FrogGameShapeTest() : FrogGameTest(GetParam().width, GetParam().height) {}
};

TEST_P(FrogGameShapeTest, TheFlowersLandInViewWithLargeLettersAndTheFrogAndAvatarStayInSight) {
    StartLetters();
    harness.Run(0.5);
    harness.SaveScreenshot(fmt::format("frog-{}x{}", GetParam().width, GetParam().height));
    for (const Ref<SceneObject>& flower : frog().flowers) {
        // Viewport coordinates run from 0 to 1 across the screen, so a flower's middle must keep
        // 5% away from either side.
        const Vec3 seen = Camera::Main()->WorldToViewportPoint(flower->transform->Position());
        EXPECT_GT(seen.x, 0.05f);
        EXPECT_LT(seen.x, 0.95f);
        const Ref<Label> word = flower->GetComponentInChildren<Label>();
        ASSERT_TRUE(word);
        // Solved for the size, the font size times the world scale has to be at least 0.06 * 2 /
        // 0.71, about 0.17, whatever the shape of the screen.
        EXPECT_GE(0.71f * word->fontSize * word->transform->WorldScale().y / 2, 0.06f);
    }
    for (const Ref<SceneObject>& figure : {frog().frog, frog().character})
        EXPECT_TRUE(Inside(FrontBox(figure), View())) << figure->name << " is cut by the edge of the screen";
}

TEST_P(FrogGameShapeTest, NoBeeOrOtherFlowerEverCoversAWordThroughWholeLevels) {
    struct Case {
        const char* level;
        std::string text;
    };
    // Three targets and four distractors fill five flowers in each trial, the crowded case.
    const std::string five = "template: FrogGame\ncontentType: Letters\nadaptation: PseudoRandomAdaptation\n"
                             "minItems: 5\nmaxItems: 5\nadaptationParams: itemOccurs=1\ncontent:\nm\nl\nb\n"
                             "a itemType=\"DISTRACTOR\"\ne itemType=\"DISTRACTOR\"\no itemType=\"DISTRACTOR\"\n"
                             "s itemType=\"DISTRACTOR\"";
    // An empty text means a shipped level started by its name. With a text, the name only labels
    // the trace.
    for (const Case& c : {Case{"Practice:Letters Frog", ""}, Case{"five flowers", five}}) {
        SCOPED_TRACE(c.level);
        if (c.text.empty())
            StartLevel(c.level);
        else
            StartLevelText(c.text);
        std::set<std::string> faults;
        // Petals are held against the child only in the shipped level. More than two trials are
        // asked for, so that both the wrong-first trial and the plain ones have been seen.
        EXPECT_GT(PlayLookingAtEveryWord(faults, c.text.empty()), 2);
        harness.SaveScreenshot(fmt::format("frog-words-{}x{}", GetParam().width, GetParam().height));
        EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
        LeaveLevelAndItsScreens();
    }
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

// Two sizes of 4:3, one of 16:9 and one of 20:9. The names come out as 800x600 and so on, using
// only characters GoogleTest allows in test names.
INSTANTIATE_TEST_SUITE_P(Screens, FrogGameShapeTest,
                         testing::Values(Shape{800, 600}, Shape{1024, 768}, Shape{1280, 720}, Shape{2000, 900}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.width, info.param.height); });

}
}

/*
 * Plays a quiz set in a studio and checks the opening flight, the cameras, the audience's
 * reactions, the wrong-answer modes, the look of the picture and memory. Tests either write a
 * small level of letters through the fixture or start a shipped one by name. A launched level
 * begins with a camera flight, during which no trial is active, so tests wait for answers before
 * they touch questions. Several checks compare two states of one scene, and these depend on the
 * camera mask being put back and on how much time has run.
 */
#include "core/run/Game.h"
#include "engine/audio/AudioSource.h"
#include "engine/camerapath/CameraPath.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "ingame/games/quizgame/QuizGame.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/objects/UITrialObject.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"

namespace WendraGame {
namespace {

class QuizTest : public GameFixture {
protected:
    explicit QuizTest(GameID edition = GameID::WendraLearnEditable, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {}

    QuizGame& quiz() const { return game<QuizGame>(); }

    // The settings go in as whole lines before the content, without a closing newline, since one
    // is added here. Left empty, they give just a blank line.
    void StartQuiz(const std::string& settings = "") {
        StartLevelText("template: QuizGame\ncontentType: Letters\nadaptation: PseudoRandomAdaptation\nminItems: 3\n"
                       "maxItems: 4\nadaptationParams: itemOccurs=1\n" +
                       settings + "\ncontent:\na\ni\ns\nu\nm");
    }
    /// The clip that the audience's most recent reaction put on one of its sources.
    std::vector<AudioClipPtr> AudienceClips() const {
        std::vector<AudioClipPtr> clips;
        // Sources that have fallen silent are skipped, so the result is what is heard at this
        // moment, and it is empty when nobody reacts.
        for (const Ref<AudioSource>& source : quiz().audience->GetComponents<AudioSource>())
            if (source->IsPlaying()) clips.push_back(source->Clip());
        return clips;
    }
    /// Of the fans of the audience and the stage's rim, how many are lit at the corners of their triangles rather
    /// than at every pixel.
    size_t LitAtCorners() const {
        // A renderer without a material counts as not lit at its corners, so a total equal to the
        // whole list also proves that each one has a material.
        return std::ranges::count_if(LitInFlight(), [](const Ref<MeshRenderer>& renderer) {
            return renderer->SharedMaterial() && renderer->SharedMaterial()->lightPerVertex;
        });
    }
    // The rim is not among the audience's children, so it is looked up by its path and added at
    // the end.
    std::vector<Ref<MeshRenderer>> LitInFlight() const {
        std::vector<Ref<MeshRenderer>> lit = quiz().audience->GetComponentsInChildren<MeshRenderer>();
        lit.push_back(harness.Find("Studio/Stage/Rim")->GetComponent<MeshRenderer>());
        return lit;
    }
    // A cell counts when it is switched on and holds an item, so an empty cell left on in the grid
    // is not taken for an answer. Each active cell must have a UITrialObject, as the component is
    // used unchecked.
    int ShownAnswers() const {
        int shown = 0;
        for (const Ref<SceneObject>& cell : quiz().grid->sceneObject->Children())
            if (cell->ActiveSelf() && cell->GetComponent<UITrialObject>()->Item()) ++shown;
        return shown;
    }
};

// The fans face the stage, and the main camera sees them from behind all the way in: it leaves their faces out, which
// only the audience's cut-away shows, and the floor but under the audience, whose colour is its background; its
// picture is the same as with them.
TEST_F(QuizTest, TheMainCameraLeavesOutTheAudiencesFacesAndTheBareFloorAndLooksTheSameOnTheWayIn) {
    LaunchLevel("More sounds:Quiz with o");
    Camera& camera = *Camera::Main();
    const int faces = Layers::Index("Audience Faces");
    EXPECT_FALSE(camera.cullingMask.Contains(faces));
    EXPECT_TRUE(quiz().extraCameras->audienceCamera->GetComponent<Camera>()->cullingMask.Contains(faces));
    // The harness is not stepped between the three pictures, so the figures keep their pose and a
    // difference comes from the mask alone.
    const auto expectTheSameWithTheFaces = [&](const std::string& when) {
        const LayerMask shipped = camera.cullingMask;
        const Picture without = Rendering::Screenshot();
        camera.cullingMask = LayerMask{shipped.bits | LayerMask::Only(faces).bits};
        const Picture with = Rendering::Screenshot();
        // Built from the shipped mask again, not from the one with the faces, so this picture
        // differs from the first by the floor layer alone.
        camera.cullingMask = LayerMask{shipped.bits | LayerMask::Only(Layers::Index("Cut-away Floor")).bits};
        const Picture floored = Rendering::Screenshot();
        // The same camera is compared again at the next moment, so the shipped mask has to be back
        // by then; a layer left in would become part of the next baseline.
        camera.cullingMask = shipped;
        // The screen's own buttons are laid over the view from a layer of their own, within 3/255 of drawn.
        EXPECT_EQ(PixelsDifferingByMoreThan(without, with, 3), 0) << when;
        // Where a mesh's edge meets the floor, the edge filter finds a floor drawn or a clear of its colour alike but
        // for a pixel or two.
        EXPECT_LE(PixelsDifferingByMoreThan(without, floored, 3), 20) << when << ", the whole floor drawn";
    };
    // The times add up, as each run goes on from the last: the pictures are taken about 0.1, 1.4
    // and 2.7 seconds after the launch.
    const std::pair<double, const char*> moments[] = {
        {0.1, "as the flight begins"}, {1.3, "over the audience"}, {1.3, "as it reaches the stage"}};
    for (const auto& [seconds, when] : moments) {
        harness.Run(seconds);
        expectTheSameWithTheFaces(when);
    }
    ASSERT_TRUE(WaitForAnswers());
    expectTheSameWithTheFaces("at rest");
}

TEST_F(QuizTest, TheLevelStartsAtTheEndOfTheOpeningFlightAndEscapeDuringItReachesThePauseMenu) {
    LaunchLevel("More sounds:Quiz with o");
    harness.Run(1);
    EXPECT_FALSE(quiz().alreadyStarted);
    EXPECT_FALSE(quiz().activeTrial());
    EXPECT_TRUE(quiz().zoomCameraPath->IsPlaying());
    // Guards the next check, which compares two counts: with no renderers found, both would be
    // zero and it would pass without testing anything.
    ASSERT_GT(LitInFlight().size(), 20u);
    EXPECT_EQ(LitAtCorners(), LitInFlight().size()) << "in flight";
    harness.Press(KeyCode::Escape);
    harness.Run(0.4);
    EXPECT_TRUE(Game::Paused());
    harness.Click("ResumeButton");
    harness.Run(0.4);
    EXPECT_FALSE(Game::Paused());
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_TRUE(quiz().alreadyStarted);
    EXPECT_FALSE(quiz().zoomCameraPath->IsPlaying());
    EXPECT_FALSE(quiz().zoomCameraPath->onFinished.HasListeners()) << "the flight never starts the level again";
    EXPECT_EQ(LitAtCorners(), 0u) << "at rest";
    // The end of the flight is reported a second time by hand. The trial number stays at 0, so a
    // repeated call does not start another trial.
    quiz().CameraPathFinished();
    EXPECT_EQ(quiz().trialNumber(), 0);
}

TEST_F(QuizTest, TheShippedLevelsArePlayedByPointerUnderEveryWrongAnswerMode) {
    // Each string has three R and two W in an order of its own, so the same three right trials are
    // expected under each mode.
    const struct {
        std::string mode, answers;
    } cases[] = {{"ForceCorrect", "RWRWR"}, {"DisableAnswer", "WRRWR"}, {"EndShowCorrect", "RRWRW"}};
    for (const auto& [mode, answers] : cases) {
        SCOPED_TRACE(mode);
        StartQuiz("moduleParams: TrialWrongFeedback=" + mode);
        EXPECT_GE(ShownAnswers(), 3);
        Play(answers);
        PlayToTheEnd();
        EXPECT_EQ(game().correctTrialsInLevel(), 3);
        WaitUntil([&] { return quiz().endCredits->ActiveSelf(); }, "the credits");
        EXPECT_FALSE(quiz().endCreditsText->text.empty());
        // The cheaper lighting at the corners is back once the credits show, as it was on the way
        // in; at rest between the flights no renderer uses it.
        EXPECT_EQ(LitAtCorners(), LitInFlight().size()) << "flying out";
        LeaveLevel();
        harness.Run(5.5);
    }
}

TEST_F(QuizTest, AWrongAnswerGetsAGaspAndARightOneAnOoh) {
    StartQuiz("moduleParams: TrialWrongFeedback=ForceCorrect");
    ASSERT_TRUE(Answer(false));
    harness.Step();
    // The whole list is compared, so this also proves that a single source is playing.
    EXPECT_EQ(AudienceClips(), std::vector<AudioClipPtr>{quiz().audience->gasps.front()});
    ASSERT_TRUE(Answer(true));
    harness.Step();
    // Counted rather than compared with the whole list, so a gasp that is still sounding does not
    // matter.
    EXPECT_TRUE(std::ranges::count(AudienceClips(), quiz().audience->oohs.front()) == 1);
    // After a wrong result the answers stay twice as long.
    const double ended = Time::time;
    WaitUntil([&] { return ShownAnswers() == 0; }, "the answers to go");
    // The trial was answered wrong before it was answered right, so it keeps the long stay:
    // between 2.9 and 3.5 seconds pass.
    EXPECT_NEAR(Time::time - ended, 3.2, 0.3);
    Play("R");
    const double rightEnded = Time::time;
    WaitForAnswers();
    // This span runs on until the next answers can be given, and still has to be shorter than the
    // stay after a wrong result.
    EXPECT_LT(Time::time - rightEnded, 3.2);
}

TEST_F(QuizTest, TheHelpTextIsTheTitleOfAQuestionWithoutOneFromTheFirstTrialOn) {
    StartQuiz("moduleParams: HelpText=Which one?");
    EXPECT_EQ(quiz().TitleText(), "Which one?");
    EXPECT_TRUE(quiz().titleTextHolder->ActiveSelf());
    Play("R");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_TRUE(quiz().titleTextHolder->ActiveSelf());
}

TEST_F(QuizTest, ACutAwayShowsAfterAnAnswerAndHidesWhenTheNextQuestionComes) {
    StartQuiz();
    ASSERT_TRUE(Answer(true));
    harness.Step();
    const auto on = [&](const Ref<SceneObject>& camera) { return camera->ActiveSelf(); };
    // Which of the three cameras cuts in is left open, so one of them being on is enough here;
    // afterwards all three must be off.
    EXPECT_TRUE(on(quiz().extraCameras->playerCamera) || on(quiz().extraCameras->hostCamera) ||
                on(quiz().extraCameras->audienceCamera));
    harness.Run(0.5);
    harness.SaveScreenshot("quiz-cutaway");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_FALSE(on(quiz().extraCameras->playerCamera) || on(quiz().extraCameras->hostCamera) ||
                 on(quiz().extraCameras->audienceCamera));
}

TEST_F(QuizTest, TheWordGroupsAskForWordsOfAGroupUnderItsQuestionAndEndInTheSummary) {
    const std::map<std::string, std::set<std::string>> groups{
        {"Tap the animals!", {"cat", "dog", "pig", "hen"}},
        {"Tap the food!", {"jam", "bun", "egg", "nut"}},
        {"Tap the parts of a man!", {"leg", "arm", "hip", "lip", "chin"}},
    };
    const std::shared_ptr<GameLevel> next = NextAfterTheLevelsBefore("Reading on:Word groups");
    // The level is reached as the next one after those before it, so its place in the course is
    // tested along with its content.
    ASSERT_EQ(next->FullName(), "Reading on:Word groups");
    StartLevel(next);
    std::set<std::string> asked;
    for (int question = 0; question < 3; ++question) {
        ASSERT_TRUE(WaitForAnswers());
        const std::string title = quiz().TitleText();
        ASSERT_TRUE(groups.contains(title)) << title;
        asked.insert(title);
        EXPECT_EQ(ShownAnswers(), 6) << "three words of the group, and three others, in two rows";
        EXPECT_TRUE(game().activeTrial()->HasInstructions()) << "the question is spoken";
        // A set drops repeated names, so its size of 3 proves three different words. It is also
        // sorted, which std::ranges::includes needs of both its ranges.
        std::set<std::string> targets;
        for (const TrialItemPtr& item : game().activeTrial()->GetTargets())
            targets.insert(item->name);
        EXPECT_EQ(targets.size(), 3u);
        EXPECT_TRUE(std::ranges::includes(groups.at(title), targets));
        if (question == 1) {
            // A question has three targets, so one right answer leaves it open for the picture;
            // Play below then finishes the same question.
            ASSERT_TRUE(Answer(true));
            harness.Run(0.5);
            harness.SaveScreenshot("quiz-wordgroups");
        }
        Play(question == 0 ? "W" : "R");
    }
    // Three questions gave three different titles, so no group was asked twice.
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(game().wrongTrialsInLevel(), 1);
    WaitUntil([&] { return quiz().endCredits->ActiveSelf(); }, "the credits");
    LeaveLevel();
    EXPECT_EQ(playedLevels().GetTimesTried("Reading on:Word groups"), 1);
}

// The studio and the audience stand still in a picture while the figures breathe and the fan bounces in front of them;
// where they meet, the edges of both are smoothed as in the scene drawn whole. A pixel where two faces lie at one
// depth shows whichever is drawn last, and the filter spreads it a little.
TEST_F(QuizTest, TheStudioShownFromItsStillPictureLooksAsDrawnWholeWhileTheFiguresMove) {
    StartQuiz();
    ASSERT_TRUE(WaitForAnswers());
    ExpectTheStillSceneryLooksAsDrawnWhole(harness, 20);
}

TEST_F(QuizTest, TheRobotPlaysTheSceneWhenItIsStartedDirectly) {
    harness.StartScene("QuizGame");
    ASSERT_TRUE(WaitForAnswers());
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 400);
}

TEST_F(QuizTest, TenQuizzesInARowLeaveTheMemoryFlat) {
    const std::vector<double> resident = ResidentAfterLevels(10, [&] { StartLevel("More sounds:Quiz with o"); });
    // The third reading is the baseline, which keeps what is loaded during the first levels out of
    // the growth.
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

class QuizScreens : public testing::WithParamInterface<std::tuple<GameID, int, int>>, public QuizTest {
protected:
    // Reading the parameter before QuizTest is built works because GetParam is static in
    // GoogleTest.
    QuizScreens() : QuizTest(std::get<0>(GetParam()), std::get<1>(GetParam()), std::get<2>(GetParam())) {}

    std::string LevelName() const {
        return std::get<0>(GetParam()) == GameID::Pimora ? "Words:Words Quiz" : "More sounds:Quiz with o";
    }
    /// How high the heads of the audience reach on the screen, in pixels from the bottom.
    static float AudienceTop() {
        // Starting from 0 means that an audience wholly below the screen gives 0, the bottom edge,
        // and not a negative height.
        float top = 0;
        for (const Ref<Renderer>& part : AudienceParts())
            for (const float x : {0.0f, 1.0f})
                for (const float z : {0.0f, 1.0f}) {
                    const Bounds b = part->WorldBounds();
                    // With y fixed at 1 the loops visit the four upper corners of the box. For a
                    // minimum of (2, 0, 3) and a size of (1, 2, 1), x = 1 and z = 0 give (3, 2,
                    // 3). Near and far corners land at different heights on the screen, hence the
                    // maximum.
                    const Vec3 corner = b.Min() + b.size * Vec3(x, 1, z);
                    top = std::max(top, Camera::Main()->WorldToScreenPoint(corner).y);
                }
        return top;
    }
    static std::vector<Ref<Renderer>> AudienceParts() {
        return SceneObject::Find("Audience")->GetComponentsInChildren<Renderer>();
    }

    // Inside this class the name means this method and hides the Picture type used by the tests
    // above. Edition and size are part of the file name, so the runs do not overwrite each other's
    // pictures.
    void Picture(std::string_view moment) const {
        const auto [edition, width, height] = GetParam();
        harness.SaveScreenshot(fmt::format("quiz-{}-{}x{}-{}", EnumName(edition), width, height, moment));
    }
};

TEST_P(QuizScreens, TheShippedQuizShowsLargeAnswersInViewAndIsPlayedToItsSummary) {
    LaunchLevel(LevelName());
    harness.Run(1.5);
    Picture("opening");
    ASSERT_TRUE(WaitForAnswers());
    harness.Run(0.5);
    Picture("start");
    const auto [edition, width, height] = GetParam();
    const Vec2 screen(width, height);
    ExpectTidyScreen(screen, "a question");
    for (const Ref<BaseTrialObject>& answer : game().ShownTrialObjects()) {
        Label& text = *answer->text;
        // Screen pixels for each unit of the label's own layout. A label 100 units high that
        // covers 50 pixels has a scale of 0.5; at font size 122 on a screen 720 high the share is
        // 0.71 * 122 * 0.5 / 720, about 0.0602, which just passes.
        const float scale = ScreenRectOf(*text.rectTransform).height / text.rectTransform->Size().y;
        EXPECT_GE(0.71f * text.fontSize * scale / screen.y, 0.06f) << text.text;
        const Rect area = ScreenRectOf(*answer->GetComponent<RectTransform>());
        EXPECT_TRUE(area.x >= 0 && area.Max().x <= screen.x && area.y >= 0 && area.Max().y <= screen.y) << text.text;
        // Over the stage: clear of the speaker button, and above the heads of the audience in front.
        EXPECT_FALSE(area.Overlaps(ScreenRectOf(*harness.Find("ReplayButton")->GetComponent<RectTransform>())))
            << text.text;
        // Both heights are measured in pixels from the bottom of the screen, so the lower edge of
        // the answer is compared with the highest head.
        EXPECT_GE(area.y, AudienceTop()) << text.text;
    }
    Play("W");
    harness.Run(0.3);
    Picture("middle");
    PlayToTheEnd();
    harness.Run(3);
    Picture("end");
    LeaveLevel();
    EXPECT_EQ(playedLevels().GetTimesTried(LevelName()), 1);
}

// The shapes run from narrow to wide, with width to height ratios of about 1.33, 1.78 and 2.22;
// one edition is tried at both extremes.
INSTANTIATE_TEST_SUITE_P(Screens, QuizScreens,
                         testing::Values(std::tuple(GameID::Pimora, 1024, 768),
                                         std::tuple(GameID::WendraLearnEditable, 1280, 720),
                                         std::tuple(GameID::Pimora, 1600, 720)));

}
}

/*
 * Opens the debug overlays (frame rate, log, bounds outlines) in a running game, by key or by
 * call, and checks what they write, draw and leave behind. The fixture sets the build flag before
 * the game starts, and a derived fixture runs the same setup as a release build. Text overlays are
 * checked through their labels, outlines through the pixels of a screenshot taken with a camera of
 * known scale. The switch for the outlines is static and so outlives the objects of a test; the
 * fixture's destructor turns it back off.
 */
#include "devtools/cheats/CheatObjects.h"
#include "devtools/cheats/DebugCommands.h"
#include "devtools/overlays/DebugOverlays.h"
#include "devtools/overlays/DrawDebugBounds.h"
#include "devtools/overlays/FPSScript.h"
#include "devtools/overlays/LogConsole.h"
#include "engine/base/Text.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Rendering.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/routine/Time.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"

#include <thread>

namespace WendraGame {
namespace {

// Sets the flag from a constructor, so that a fixture can have it done before another base class
// is built.
struct BuildKind {
    explicit BuildKind(bool debug) { Platform::Facts().isDebugBuild = debug; }
};

// BuildKind has to stay ahead of GameFixture: bases are built in the order listed, so the flag is
// already set when the game fixture's constructor runs. Swapped, the game would be set up under
// whatever value was there before.
class Overlays : public BuildKind, public GameFixture {
protected:
    explicit Overlays(bool debug = true) : BuildKind(debug) {}
    ~Overlays() override {
        // The call flips the view, so it may be made only while the view is on; otherwise it would
        // switch the outlines on for the next test.
        if (DrawDebugBounds::ViewShown()) DrawDebugBounds::ToggleView();
    }

    std::string FPSText() const { return SceneObject::Find("FPSDebugCanvas")->GetComponentInChildren<Label>()->text; }

    /// A camera of its own over every other, two units high at 1280x720, so that a unit is 360 pixels.
    static void LookThroughOwnCamera() {
        // With the scene's own cameras off, what they look at stays out of the screenshots, whose
        // pixels are checked at fixed places.
        for (const Ref<Camera>& camera : Camera::All())
            camera->SetEnabled(false);
        const Ref<SceneObject> eye = SceneObject::Create("Eye");
        // Standing back along z with x and y at 0, the camera puts the world's origin at pixel
        // (640, 360).
        eye->transform->SetPosition({0, 0, -10});
        Camera& camera = *eye->AddComponent<Camera>();
        camera.orthographic = true;
        camera.backgroundColor = Color::WHITE;
        camera.depth = 100;
    }

    /// A sprite a unit wide at the centre, outlined with a box of its own a unit further right.
    static Ref<SceneObject> OutlinedSprite() {
        const Ref<SceneObject> thing = SceneObject::Create("Outlined");
        SpriteRenderer& sprite = *thing->AddComponent<SpriteRenderer>();
        sprite.sprite = Sprite::Create(Texture::FromPicture(Picture(4, 4, {255, 213, 74, 255})));
        sprite.size = {1, 1};
        DrawDebugBounds& outline = *thing->AddComponent<DrawDebugBounds>();
        // Seen through LookThroughOwnCamera, the box has its centre at 640 + 360 = 1000 and a half
        // width of 0.25 x 360 = 90, so its left edge falls at 910. The sprite spans 460 to 820,
        // clear of it.
        outline.bounds = {{.center = {1, 0, 0}, .halfSize = {0.25f, 0.25f, 0.25f}}};
        return thing;
    }

    /// How many pixels near (x, y), within two, are of the colour.
    static int PixelsNear(const Picture& picture, int x, int y, Color32 color) {
        // The 5 x 5 block gives 0 to 25. Colours must match exactly, so a pixel blended with its
        // surroundings does not count.
        int count = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (picture.At(x + dx, y + dy) == color) ++count;
        return count;
    }

    void SwitchScene(SceneName scene) {
        Game::Instance()->ActivateModule(scene);
        // Both conditions are awaited, so that the caller finds the new scene active and no load
        // still under way.
        WaitUntil([&] { return Scenes::Active()->name == EnumName(scene) && !Game::IsLoadingNextModule(); },
                  EnumName(scene));
    }
};

TEST_F(Overlays, TheFrameRateShowsTheRealRateEveryHalfSecondOfGameTimeAndOutlivesTheScene) {
    harness.Press(KeyCode::F3);
    ASSERT_TRUE(FindComponent<FPSScript>());
    EXPECT_TRUE(FPSText().starts_with("Debug mode\nFPS: \nAvg. FPS: ")) << "nothing measured yet";
    // Long enough for the first refresh at half a second, too short for a second one.
    harness.Run(0.6);
    EXPECT_TRUE(FPSText().starts_with("Debug mode\nFPS: 60.0\nAvg. FPS: ")) << FPSText();

    Time::timeScale = 2;
    harness.Run(0.1);
    Label& label = *SceneObject::Find("FPSDebugCanvas")->GetComponentInChildren<Label>();
    int refreshes = 0;
    // Sixty steps at 60 frames a second are one real second, or two seconds of game time at scale
    // 2. With a refresh each half second of game time that makes 2 / 0.5 = 4.
    for (int frame = 0; frame < 60; ++frame) {
        label.text.clear(); // so that each refresh shows
        harness.Step();
        if (!label.text.empty()) ++refreshes;
    }
    // Measured in game time the rate would come out as 60 frames in 2 seconds, that is 30.
    EXPECT_NEAR(FindComponent<FPSScript>()->Fps, 60, 0.01) << "the real rate, whatever the time scale";
    EXPECT_EQ(refreshes, 4) << "every 0.25 s of real time at twice the speed";
    // Put back before the scene switch, so that the waits and runs below go at normal speed.
    Time::timeScale = 1;

    SwitchScene(SceneName::PlayerSelector);
    EXPECT_TRUE(FindComponent<FPSScript>());
    harness.Run(1);
    harness.SaveScreenshot("FPSOverlay");
    harness.Press(KeyCode::F3);
    harness.Step();
    EXPECT_FALSE(FindComponent<FPSScript>());
}

TEST_F(Overlays, TheLogShowsTheNewestFirstCutAtTenThousandCharacters) {
    harness.Press(KeyCode::F4);
    const Ref<LogConsole> overlay = FindComponent<LogConsole>();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(harness.CountLogged("Show log console"), 1);
    std::thread worker([] { Log::Info("from a worker"); });
    // Joining here fixes the order: the worker's line is logged before "newest" and must therefore
    // appear below it.
    worker.join();
    Log::Warning("newest");
    harness.Step();
    EXPECT_TRUE(overlay->label->text.starts_with("newest\nfrom a worker\n")) << overlay->label->text;

    // Each line has 45 characters and a line break, so the burst comes to 400 x 46 = 18400
    // characters, well past the cut. Some 217 lines fit.
    for (int line = 0; line < 400; ++line)
        Log::Info("line {:04} of a burst that runs past the limit", line);
    harness.Step();
    const std::string text = overlay->Text();
    EXPECT_EQ(Text::Length(text), LogConsole::MAX_LENGTH);
    EXPECT_TRUE(text.starts_with("line 0399 of a burst")) << "the newest stays on top";
    EXPECT_EQ(overlay->label->text, text);

    SwitchScene(SceneName::PlayerSelector);
    EXPECT_TRUE(FindComponent<LogConsole>()) << "it stays over the next scene";
    harness.Run(1);
    harness.SaveScreenshot("LogOverlay");
    harness.Press(KeyCode::F4);
    // Opening is checked right after the key press, closing one frame later.
    harness.Step();
    EXPECT_FALSE(FindComponent<LogConsole>());
    EXPECT_EQ(harness.CountLogged("Close log console"), 1);
}

TEST_F(Overlays, ASceneWithShowFPSTogglesTheOverlayAsItStarts) {
    // Opened beforehand on purpose: ShowFPS flips the overlay instead of switching it on, and from
    // an open one the flip shows as a close.
    harness.Press(KeyCode::F3);
    ASSERT_TRUE(FindComponent<FPSScript>());
    const Ref<SceneObject> holder = SceneObject::Create("Switch");
    holder->AddComponent<ShowFPS>();
    harness.Step(2);
    EXPECT_FALSE(FindComponent<FPSScript>()) << "entered while it was on, it turns it off";
}

TEST_F(Overlays, BoundsAreOutlinedOverThePictureOnlyWhileTheViewIsOn) {
    LookThroughOwnCamera();
    const Ref<SceneObject> thing = OutlinedSprite();
    const Color32 cyan = Color32::From(Color::CYAN);
    // The sprite's left edge, its middle, and the left edge of the listed box.
    const auto count = [&] {
        // A new screenshot for each call, so the counts follow the current state, and all three
        // come from the same picture. The sprite's left edge is at 640 - 180 = 460; y = 300 meets
        // it between its corners at 180 and 540.
        const Picture picture = Rendering::Screenshot();
        return std::array{PixelsNear(picture, 460, 300, cyan), PixelsNear(picture, 640, 360, cyan),
                          PixelsNear(picture, 910, 360, cyan)};
    };
    harness.Step();
    EXPECT_FALSE(DrawDebugBounds::ViewShown()) << "off at the start";
    EXPECT_EQ(count(), (std::array{0, 0, 0}));

    harness.Press(KeyCode::F5);
    harness.Step();
    ASSERT_TRUE(DrawDebugBounds::ViewShown());
    EXPECT_TRUE(DebugLines::Shown()) << "the debug lines come with the outlines";
    const auto shown = count();
    EXPECT_GT(shown[0], 0) << "the sprite's outline";
    EXPECT_EQ(shown[1], 0) << "an outline, not a filled box";
    EXPECT_GT(shown[2], 0) << "the listed box";

    thing->SetActive(false);
    harness.Step();
    EXPECT_EQ(count(), (std::array{0, 0, 0})) << "nothing of an inactive object";
    // Active again before the screenshot, so that the saved picture has the outlines in it.
    thing->SetActive(true);
    harness.SaveScreenshot("DebugBoundsOutlines");

    harness.Press(KeyCode::F5);
    harness.Step();
    EXPECT_FALSE(DrawDebugBounds::ViewShown());
    EXPECT_FALSE(DebugLines::Shown());
    EXPECT_EQ(count(), (std::array{0, 0, 0}));
}

TEST_F(Overlays, BoundsOutlineTheStarGamesAnswers) {
    // Equal item bounds fix the number of answers at three, which the pixel estimate below depends
    // on.
    LoadLevels("#Test:Level\ntemplate: StarGame\ncontentType: Words\nadaptation: PseudoRandomAdaptation\n"
               "minItems: 3\nmaxItems: 3\ncontent:\nkala\nsika\nmato\n");
    StartLevel("Test:Level");
    harness.Press(KeyCode::F5);
    harness.Run(0.5);
    harness.SaveScreenshot("DebugBoundsStarGame");
    const Picture picture = Rendering::Screenshot();
    // Counted over the whole screen, so the test need not know where the answers stand. The
    // estimate comes to 4800 pixels; the lower limit leaves room for smaller outlines.
    int cyan = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.At(x, y) == Color32::From(Color::CYAN)) ++cyan;
    // Three answers' outlines are some 2 x 3 x 800 pixels.
    EXPECT_GT(cyan, 3000);
    DrawDebugBounds::ToggleView();
    EXPECT_FALSE(DrawDebugBounds::ViewShown());
}

class ReleaseOverlays : public Overlays {
protected:
    ReleaseOverlays() : Overlays(false) {}
};

TEST_F(ReleaseOverlays, NeitherOpenNorDoDebugOnlyObjectsStayUnlessCheatsAreOn) {
    // Both ways in are tried, the keys and then the calls themselves, since a release build with
    // cheats off must refuse either.
    for (const KeyCode key : {KeyCode::F3, KeyCode::F4, KeyCode::F5})
        harness.Press(key);
    DebugCommands::Find()->ToggleFPSMeter();
    DebugCommands::ShowLogConsole();
    DrawDebugBounds::ToggleView();
    harness.Step();
    EXPECT_FALSE(FindComponent<FPSScript>());
    EXPECT_FALSE(FindComponent<LogConsole>());
    EXPECT_FALSE(DrawDebugBounds::ViewShown());
    // Same camera and sprite as in the debug build's test, so (460, 300) is a spot where an
    // outline did show there.
    LookThroughOwnCamera();
    OutlinedSprite();
    const Picture picture = Rendering::Screenshot();
    EXPECT_EQ(PixelsNear(picture, 460, 300, Color32::From(Color::CYAN)), 0) << "no outline";

    const Ref<SceneObject> tool = SceneObject::Create("Tool");
    // Inactive while it is set up: DebugOnly acts as soon as it is on an active object, as
    // DebugTool below shows, and cheatToo would then be set too late.
    tool->SetActive(false);
    tool->AddComponent<DebugOnly>()->cheatToo = true;
    tool->SetActive(true);
    EXPECT_FALSE(tool->ActiveSelf()) << "a release build with cheats off";
    // The same object that was just turned off stays on now, because cheatToo lets enabled cheats
    // stand in for a debug build.
    Tolvani::SetCheatsEnabled(true);
    tool->SetActive(true);
    EXPECT_TRUE(tool->ActiveSelf());
    const Ref<SceneObject> debugOnly = SceneObject::Create("DebugTool");
    debugOnly->AddComponent<DebugOnly>();
    EXPECT_FALSE(debugOnly->ActiveSelf()) << "without cheatToo the cheats do not keep it";
}

}
}

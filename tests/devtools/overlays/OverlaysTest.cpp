#include "devtools/cheats/CheatObjects.h"
#include "devtools/cheats/DebugCommands.h"
#include "devtools/overlays/DebugOverlays.h"
#include "devtools/overlays/FPSScript.h"
#include "devtools/overlays/LogConsole.h"
#include "engine/base/Text.h"
#include "engine/platform/Platform.h"
#include "engine/routine/Time.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"

#include <thread>

namespace WendraGame {
namespace {

struct BuildKind {
    explicit BuildKind(bool debug) { Platform::Facts().isDebugBuild = debug; }
};

class Overlays : public BuildKind, public GameFixture {
protected:
    explicit Overlays(bool debug = true) : BuildKind(debug) {}

    std::string FPSText() const { return SceneObject::Find("FPSDebugCanvas")->GetComponentInChildren<Label>()->text; }

    void SwitchScene(SceneName scene) {
        Game::Instance()->ActivateModule(scene);
        WaitUntil([&] { return Scenes::Active()->name == EnumName(scene) && !Game::IsLoadingNextModule(); },
                  EnumName(scene));
    }
};

TEST_F(Overlays, TheFrameRateShowsTheRealRateEveryHalfSecondOfGameTimeAndOutlivesTheScene) {
    harness.Press(KeyCode::F3);
    ASSERT_TRUE(FindComponent<FPSScript>());
    EXPECT_TRUE(FPSText().starts_with("Debug mode\nFPS: \nAvg. FPS: ")) << "nothing measured yet";
    harness.Run(0.6);
    EXPECT_TRUE(FPSText().starts_with("Debug mode\nFPS: 60.0\nAvg. FPS: ")) << FPSText();

    Time::timeScale = 2;
    harness.Run(0.1);
    Label& label = *SceneObject::Find("FPSDebugCanvas")->GetComponentInChildren<Label>();
    int refreshes = 0;
    for (int frame = 0; frame < 60; ++frame) {
        label.text.clear(); // so that each refresh shows
        harness.Step();
        if (!label.text.empty()) ++refreshes;
    }
    EXPECT_NEAR(FindComponent<FPSScript>()->Fps, 60, 0.01) << "the real rate, whatever the time scale";
    EXPECT_EQ(refreshes, 4) << "every 0.25 s of real time at twice the speed";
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
    worker.join();
    Log::Warning("newest");
    harness.Step();
    EXPECT_TRUE(overlay->label->text.starts_with("newest\nfrom a worker\n")) << overlay->label->text;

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
    harness.Step();
    EXPECT_FALSE(FindComponent<LogConsole>());
    EXPECT_EQ(harness.CountLogged("Close log console"), 1);
}

TEST_F(Overlays, ASceneWithShowFPSTogglesTheOverlayAsItStarts) {
    harness.Press(KeyCode::F3);
    ASSERT_TRUE(FindComponent<FPSScript>());
    const Ref<SceneObject> holder = SceneObject::Create("Switch");
    holder->AddComponent<ShowFPS>();
    harness.Step(2);
    EXPECT_FALSE(FindComponent<FPSScript>()) << "entered while it was on, it turns it off";
}

class ReleaseOverlays : public Overlays {
protected:
    ReleaseOverlays() : Overlays(false) {}
};

TEST_F(ReleaseOverlays, NeitherOpenNorDoDebugOnlyObjectsStayUnlessCheatsAreOn) {
    for (const KeyCode key : {KeyCode::F3, KeyCode::F4})
        harness.Press(key);
    DebugCommands::Find()->ToggleFPSMeter();
    DebugCommands::ShowLogConsole();
    harness.Step();
    EXPECT_FALSE(FindComponent<FPSScript>());
    EXPECT_FALSE(FindComponent<LogConsole>());

    const Ref<SceneObject> tool = SceneObject::Create("Tool");
    tool->SetActive(false);
    tool->AddComponent<DebugOnly>()->cheatToo = true;
    tool->SetActive(true);
    EXPECT_FALSE(tool->ActiveSelf()) << "a release build with cheats off";
    Tolvani::SetCheatsEnabled(true);
    tool->SetActive(true);
    EXPECT_TRUE(tool->ActiveSelf());
    const Ref<SceneObject> debugOnly = SceneObject::Create("DebugTool");
    debugOnly->AddComponent<DebugOnly>();
    EXPECT_FALSE(debugOnly->ActiveSelf()) << "without cheatToo the cheats do not keep it";
}

}
}

/*
 * Works the cheat panel, its code pad and the adaptation view through keys, clicks and direct
 * calls, and checks what a debug and a release build offer. The build kind and the pad's code are
 * process-wide settings that must be in place before the game starts, so a setup base class writes
 * them ahead of GameFixture, and the derived fixtures pass other values up to it. The dimension
 * tests also write their own level content and put it in front of the resource layers.
 */
#include "core/Deployment.h"
#include "devtools/cheats/AdaptationStateCheat.h"
#include "devtools/cheats/CheatObjects.h"
#include "devtools/cheats/CheatScript.h"
#include "devtools/cheats/DebugCommands.h"
#include "devtools/cheats/NumpadScript.h"
#include "devtools/console/DebugConsole.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"

#include <fstream>

namespace WendraGame {
namespace {

/// The build's kind and the pad's codes, set before the game starts.
struct CheatSetup {
    CheatSetup(bool debug, std::string cheatsCode) {
        Platform::Facts().isDebugBuild = debug;
        Deployment::Override("Cheats", "cheatsCode", std::move(cheatsCode));
    }
};

// C++ builds base classes in the order they are declared, so CheatSetup must stay ahead of
// GameFixture; swapped, the game would start before the build kind and the code are set.
class Cheats : public CheatSetup, public GameFixture {
protected:
    explicit Cheats(bool debug = true, std::string cheatsCode = "") : CheatSetup(debug, std::move(cheatsCode)) {}

    // An object that is switched off counts as not shown. FindChild does reach such an object,
    // which is how DisabledAlpha can read a button while CheatButtons is hidden.
    bool Shown(std::string_view name) const { return static_cast<bool>(SceneObject::Find(name)); }

    void OpenPanel() {
        harness.Press(KeyCode::F2);
        harness.Step(2);
        ASSERT_TRUE(Shown("CheatPanel"));
    }

    float DisabledAlpha(std::string_view button) const {
        return SceneObject::Find("CheatPanel")->FindChild(button)->GetComponent<Button>()->colors.disabled.a;
    }

    void PressCtrlShiftL(KeyCode control = KeyCode::LeftControl) {
        harness.Press(KeyCode::L, {control, KeyCode::LeftShift});
    }

    void TypeOnPad(std::string_view digits) {
        for (const char digit : digits)
            harness.Click(fmt::format("NumbersPanel/Key{}", digit));
    }

    std::string PadText() const { return FindComponent<NumpadScript>()->text->text; }
};

TEST_F(Cheats, ThePanelsSwitchShowsTheCheatButtonsAndTheCoinKeys) {
    OpenPanel();
    EXPECT_FALSE(Shown("CheatButtons"));
    EXPECT_FALSE(Shown("CodePadButton")) << "deployment.ini gives the pad no code";
    EXPECT_TRUE(Shown("ConsoleButton"));
    PressCtrlShiftL();
    EXPECT_EQ(progress().CoinCount(), 0) << "no coin keys while cheats are off";

    harness.Click("CheatsButton");
    EXPECT_TRUE(Tolvani::CheatsEnabled());
    EXPECT_EQ(harness.CountLogged("Cheats <color=green>enabled</color>"), 1);
    EXPECT_TRUE(Shown("CheatButtons"));
    // 0.25 is added to the alpha of 0.55, giving 0.8; a factor of 1.25 would give about 0.69.
    EXPECT_FLOAT_EQ(DisabledAlpha("Panel/Buttons/CheatButtons/RobotButton"), 0.8f) << "drawn a quarter stronger";
    EXPECT_TRUE(Shown("CoinKeys"));
    PressCtrlShiftL();
    PressCtrlShiftL(KeyCode::RightControl);
    EXPECT_EQ(progress().CoinCount(), 100) << "100 a press, with the left control only";
    harness.SaveScreenshot("CheatPanel");

    harness.Click("CheatsButton");
    EXPECT_FALSE(Tolvani::CheatsEnabled());
    EXPECT_FALSE(Shown("CheatButtons"));
    EXPECT_FLOAT_EQ(DisabledAlpha("Panel/Buttons/CheatButtons/RobotButton"), 0.55f)
        << "back to the colours it started with";

    harness.Click("ConsoleButton");
    harness.Step(3);
    EXPECT_TRUE(DebugConsole::instance);
    DebugCommands::ShowDebugConsole();
    harness.Step();
    harness.Click("CloseButton");
    harness.Step();
    EXPECT_FALSE(Shown("CheatPanel"));
}

TEST_F(Cheats, ThePanelStaysOverTheNextSceneAndItsLevelButtonsActOnlyInALevel) {
    OpenPanel();
    harness.Click("CheatsButton");
    harness.Click("SuperPassButton");
    harness.Click("FailButton");
    EXPECT_EQ(Scenes::Active()->name, EnumName(SELECTOR)) << "outside a level they do nothing";

    StartLevelText("template: PlainClassicGame\nadaptation: PseudoRandomAdaptation\nadaptationParams: itemOccurs=1\n"
                   "minItems: 3\nmaxItems: 3\ncontent:\na\ni\nu\ns\nt\n");
    ASSERT_TRUE(Shown("CheatPanel"));
    harness.Click("SuperPassButton");
    WaitUntil([] { return !GameModule::FindModule<BaseTrialGame>(); }, "the selector", 2);
    EXPECT_TRUE(playedLevels().IsPassed("Test:Level"));
}

class CodePad : public Cheats {
protected:
    CodePad() : Cheats(true, "123") {}
};

TEST_F(CodePad, ACodeRunsItsEventAtOnceAndThePadClearsASecondLater) {
    OpenPanel();
    harness.Click("CodePadButton");
    ASSERT_TRUE(Shown("Numpad"));
    // Two digits are short of the three in the code, so they just stand on the pad; the third
    // completes it and is acted on without a wait.
    TypeOnPad("12");
    EXPECT_EQ(PadText(), "12");
    TypeOnPad("3");
    EXPECT_TRUE(Tolvani::CheatsEnabled()) << "the code's event runs at once";
    EXPECT_EQ(FindComponent<NumpadScript>()->text->color, Color(0, 0.5f, 0, 1));
    harness.SaveScreenshot("CheatCodePad");
    // Typed before the pad has cleared, this digit is dropped rather than kept for the next try.
    TypeOnPad("9");
    EXPECT_EQ(PadText(), "123") << "the pad takes nothing while it clears";
    harness.Run(1.1);
    EXPECT_FALSE(Shown("Numpad")) << "the reset event closed the pad";

    harness.Click("CodePadButton");
    TypeOnPad("99");
    // This wait is longer than the clearing takes, so an incomplete entry is seen not to time out.
    harness.Run(1.5);
    EXPECT_EQ(PadText(), "99") << "shorter than the longest code: it waits";
    // The third digit reaches the length of the longest code without a match, so the text turns
    // dark red and is cleared a second later. The pad stays, and cheats stay on, since a second
    // toggle would have switched them off.
    TypeOnPad("9");
    EXPECT_EQ(FindComponent<NumpadScript>()->text->color, Color(0.5f, 0, 0, 1));
    harness.Run(1.1);
    EXPECT_EQ(PadText(), "");
    EXPECT_TRUE(Shown("Numpad")) << "a wrong code runs no event";
    EXPECT_TRUE(Tolvani::CheatsEnabled());

    // The list pairs the name of the setting with the event it runs and leaves out the digits.
    FindComponent<NumpadScript>()->ListAvailableCheats();
    EXPECT_EQ(harness.CountLogged("Available codes:\ncheatsCode: ToggleCheats"), 1);
    EXPECT_EQ(harness.CountLogged("123"), 0) << "the code itself is never logged";
}

class ReleaseCheats : public Cheats {
protected:
    explicit ReleaseCheats(std::string code = "") : Cheats(false, std::move(code)) {}

    // Waits for the scene's name and for the end of loading, as either alone could let the checks
    // run too early.
    void OpenPlayerManager() {
        Game::Instance()->ActivateModule(SceneName::PlayerManager);
        WaitUntil([] { return Scenes::Active()->name == "PlayerManager" && !Game::IsLoadingNextModule(); },
                  "the player manager");
        harness.Run(1);
    }
};

TEST_F(ReleaseCheats, HaveNoKeyNoPanelAndNoButtonWithoutCodes) {
    for (const KeyCode key : {KeyCode::F1, KeyCode::F2, KeyCode::F3, KeyCode::F4})
        harness.Press(key);
    EXPECT_FALSE(Shown("CheatPanel"));
    // Cheats are switched on directly, so the missing coins below come from the build kind and not
    // from cheats being off.
    Tolvani::SetCheatsEnabled(true);
    DebugCommands::Find()->ShowCheatPanel();
    harness.Step(2);
    PressCtrlShiftL();
    EXPECT_EQ(progress().CoinCount(), 0) << "a release build has no coin keys";
    DebugCommands::Find()->ShowCheatPanel();
    Tolvani::SetCheatsEnabled(false);

    OpenPlayerManager();
    EXPECT_FALSE(Shown("CheatPanelButton"));
}

// Differs from ReleaseCheats by the code alone, and that is what makes CheatPanelButton appear in
// the player manager.
class ReleaseCodePad : public ReleaseCheats {
protected:
    ReleaseCodePad() : ReleaseCheats("2468") {}
};

TEST_F(ReleaseCodePad, OpensFromThePlayerManagerWithOnlyThePadUntilTheCodeIsTyped) {
    OpenPlayerManager();
    harness.Click("CheatPanelButton");
    harness.Step(2);
    EXPECT_FALSE(Shown("CheatsButton"));
    EXPECT_FALSE(Shown("ConsoleButton"));
    EXPECT_FALSE(Shown("CheatButtons"));
    harness.Click("CodePadButton");
    // Until the fourth digit cheats are off and the panel offers just the pad; the code then
    // brings up ExportButton before the pad has cleared.
    TypeOnPad("2468");
    EXPECT_TRUE(Tolvani::CheatsEnabled());
    EXPECT_TRUE(Shown("ExportButton"));
    harness.Run(1.1);
    harness.SaveScreenshot("CheatPanelRelease");
}

}
}

namespace WendraGame {
namespace {

/// A level run by the general dimension engine, whose content files the test writes.
class DimensionLevel : public Cheats {
protected:
    // Runs after the bases, so the game is already up when the files are written and the layers
    // are set. HOME must be set, because std::getenv gives null for a missing variable and no path
    // can be made from that.
    DimensionLevel() {
        const auto layer = std::filesystem::path(std::getenv("HOME")) / "dimension-layer";
        for (const auto& [path, text] :
             std::map<std::string, std::string>{{"levels/letter_contents.txt", "a i s\nl o u\n"},
                                                {"levels/syllable_contents.txt", "sa si la li\n"},
                                                {"levels/word_contents.txt", "sol sal\n"}}) {
            // An ofstream creates no directories, so the levels folder has to exist first;
            // create_directories accepts one that is already there.
            std::filesystem::create_directories((layer / path).parent_path());
            std::ofstream(layer / path) << text;
        }
        // The test's layer stands first, and the edition and language layers are named with it
        // because the call takes the whole list.
        Resources::SetLayers({layer.string(), "editions/Pimora", "languages/fi_fi", "languages/fi"});
    }
};

TEST_F(DimensionLevel, TheRobotShowsHowMuchOfEachContentTypeIsKnownAndTheToggleClosesIt) {
    DebugCommands::ShowDimensionAdaptationState(false);
    harness.Step();
    EXPECT_FALSE(FindComponent<AdaptationStateCheat>()) << "outside a level there is nothing to show";

    StartLevelText("template: PlainClassicGame\nadaptation: GeneralDimensionAdaptation\nminItems: 3\nmaxItems: 3\n");
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    harness.Step(2);
    const Ref<AdaptationStateCheat> view = FindComponent<AdaptationStateCheat>();
    ASSERT_TRUE(view) << "switching the robot on shows the view";
    EXPECT_TRUE(view->lettersSlider->sceneObject->ActiveInHierarchy());
    harness.SaveScreenshot("AdaptationStates");
    Tolvani::TolvaniInstance()->SetTestRobotActive(false);

    // True forces the view on and leaves an open one alone. False toggles, so the two calls below
    // first close the view and then open a new one.
    DebugCommands::ShowDimensionAdaptationState(true);
    harness.Step();
    EXPECT_TRUE(FindComponent<AdaptationStateCheat>()) << "forced on, an open view stays";
    DebugCommands::ShowDimensionAdaptationState(false);
    harness.Step();
    EXPECT_FALSE(FindComponent<AdaptationStateCheat>());
    DebugCommands::ShowDimensionAdaptationState(false);
    harness.Step(2);
    EXPECT_TRUE(FindComponent<AdaptationStateCheat>()) << "a second call opens a new one";
}

}
}

/*
 * Drives the developers' test scenes by clicking their buttons through a Harness, then reads what
 * the scene objects show. The sound browser test makes its own harness, while the dialog,
 * instruction and object switcher tests share a fixture that starts the DeveloperTests scene
 * afresh for each of them. The last two tests need no scene and call the sound assembly and fake
 * trial helpers directly.
 */
#include "adaptation/Trial.h"
#include "adaptation/TrialItem.h"
#include "core/sound/SoundEngine.h"
#include "devtools/testscenes/FakeLevelHelper.h"
#include "devtools/testscenes/SoundBrowser.h"
#include "devtools/testscenes/TestSceneParts.h"
#include "engine/base/Text.h"
#include "engine/text/Label.h"
#include "shell/GameConstants.h"
#include "support/Harness.h"
#include "ui/menus/MenuManager.h"

#include <gtest/gtest.h>

namespace WendraGame {
namespace {

using testsounds::SoundButton;
using testsounds::SoundFolderButton;

// Lists the sound paths in button order, skipping buttons that are switched off. The browser keeps
// surplus buttons when a folder has fewer sounds, so without the ActiveSelf test leftovers would
// be counted as part of the open folder.
std::vector<std::string> Shown(const std::vector<Ref<SoundButton>>& buttons) {
    std::vector<std::string> shown;
    for (const Ref<SoundButton>& button : buttons)
        if (button->sceneObject->ActiveSelf()) shown.push_back(button->soundAsset);
    return shown;
}

TEST(SoundBrowser, SortsEachSoundIntoTheFolderBetweenItsFirstAndLastSlash) {
    // In sound/a/b/c the first slash is at index 5 and the last at 9, which leaves a/b. With one
    // slash the two coincide, and with none there is nothing between them, so both give an empty
    // folder.
    const std::pair<const char*, const char*> paths[] = {
        {"sound/x", ""}, {"sound/letters/a", "letters"}, {"sound/a/b/c", "a/b"}, {"x", ""}, {"/x", ""}};
    for (const auto& [path, folder] : paths)
        EXPECT_EQ(testsounds::SoundTest::FolderOf(path), folder) << path;
}

TEST(SoundBrowser, ShowsTheFoldersInOrderAndPlaysTheSoundPressed) {
    Harness harness;
    GameConstants::SelectEdition(GameID::Pimora);
    harness.StartScene("SoundTest");
    harness.Step(2);
    const Ref<testsounds::SoundTest> browser = GameModule::FindModule<testsounds::SoundTest>();
    ASSERT_GT(browser->folderNames.size(), 3u);
    EXPECT_TRUE(std::ranges::is_sorted(browser->folderNames));
    ASSERT_EQ(browser->folderButtons.size(), browser->folderNames.size());
    EXPECT_EQ(browser->folderButtons[1]->text->text, browser->folderNames[1]);

    // The first folder is shown at the start; another one reuses the same buttons.
    const std::vector<std::string> first = Shown(browser->soundButtons);
    ASSERT_FALSE(first.empty());
    // The count before the switch shows that buttons are reused: with 12 made, a folder of 8
    // sounds leaves 12 with 4 switched off, and a folder of 20 raises the count to 20.
    const size_t made = browser->soundButtons.size();
    const auto effects = std::ranges::find(browser->folderNames, "effects");
    ASSERT_NE(effects, browser->folderNames.end());
    const Ref<SoundFolderButton> effectsButton =
        browser->folderButtons[static_cast<size_t>(effects - browser->folderNames.begin())];
    harness.Click(effectsButton->sceneObject);
    const std::vector<std::string> shown = Shown(browser->soundButtons);
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(std::ranges::all_of(shown, [](const std::string& path) { return path.starts_with("sound/effects/"); }));
    EXPECT_TRUE(std::ranges::is_sorted(shown));
    EXPECT_GE(browser->soundButtons.size(), made);
    EXPECT_EQ(browser->soundButtons.size(), std::max(made, shown.size()));

    harness.Click(effectsButton->sceneObject);
    EXPECT_EQ(Shown(browser->soundButtons), shown);

    const auto click = std::ranges::find_if(browser->soundButtons, [](const Ref<SoundButton>& button) {
        return button->sceneObject->ActiveSelf() && button->soundAsset == "sound/effects/click";
    });
    ASSERT_NE(click, browser->soundButtons.end());
    EXPECT_EQ((*click)->text->text, "click");
    harness.Click((*click)->sceneObject);
    EXPECT_TRUE(SoundEngine::Instance()->IsPlaying());
    harness.SaveScreenshot("SoundTest");
}

class DeveloperTests : public testing::Test {
protected:
    DeveloperTests() {
        GameConstants::SelectEdition(GameID::Pimora);
        harness.StartScene("DeveloperTests");
        harness.Step(2);
    }

    // The lookups are chained without a check, so the dialog must already be up; the tests let
    // time run before they call this.
    std::string Dialog(std::string_view dialog, std::string_view label) const {
        return harness.Find(dialog)->FindDescendant(label)->GetComponent<Label>()->text;
    }
    void Press(std::string_view dialog, std::string_view button) {
        harness.Click(harness.Find(dialog)->FindDescendant(button));
    }

    Harness harness;
};

TEST_F(DeveloperTests, TheMessageChainShowsFiveDialogsOneAfterAnother) {
    harness.Click("Messages");
    for (int i = 1; i <= 5; ++i) {
        // The half second gives the next dialog time to come up before its text is read.
        harness.Run(0.5);
        ASSERT_EQ(Dialog("MessageDialog", "Message"), fmt::format("Test dialog {}", i));
        Press("MessageDialog", "OKButton");
    }
    harness.Run(0.5);
    EXPECT_FALSE(MenuManager::Instance()->InMenus());
    EXPECT_EQ(harness.CountLogged("Count: 5, canceling"), 1);
}

TEST_F(DeveloperTests, TheConfirmChainGoesOnUntilTheFirstNo) {
    harness.Click("Confirms");
    for (int i = 1; i <= 3; ++i) {
        harness.Run(0.5);
        ASSERT_EQ(Dialog("ConfirmDialog", "Question"), fmt::format("Continue showing this dialog? {}", i));
        // Yes answers dialogs 1 and 2 and No answers 3, so the final count of 3 includes the
        // dialog that was refused.
        Press("ConfirmDialog", i < 3 ? "YesButton" : "NoButton");
    }
    harness.Run(0.5);
    EXPECT_FALSE(MenuManager::Instance()->InMenus());
    EXPECT_EQ(FindComponent<DialogListenerTests>()->count, 3);
}

TEST_F(DeveloperTests, InstructionsShowTheirTextInTheInstructionsMenu) {
    harness.Click("InstructionsRow/Both");
    harness.Run(1);
    ASSERT_TRUE(MenuManager::Instance()->InMenus());
    EXPECT_EQ(MenuManager::Instance()->GetTopmostMenu()->name, MenuManager::LEVEL_INSTRUCTION);
    harness.SaveScreenshot("DeveloperTestsInstructions");
}

TEST_F(DeveloperTests, TheObjectSwitcherListsRootsAndTheirChildrenOnly) {
    const Ref<ObjectDisableTester> tester = FindComponent<ObjectDisableTester>();
    const auto rows = tester->Rows();
    // Gives rows.end() for a name that is not listed, so each depth is read only after an
    // ASSERT_NE on the same name.
    const auto listed = [&](std::string_view name) {
        return std::ranges::find_if(rows, [&](const auto& row) { return row.object->name == name; });
    };
    ASSERT_NE(listed("Tests"), rows.end());
    EXPECT_EQ(listed("Tests")->depth, 0);
    ASSERT_NE(listed("LetterSounds"), rows.end());
    EXPECT_EQ(listed("LetterSounds")->depth, 1);
    ASSERT_NE(listed("Rows"), rows.end());
    EXPECT_EQ(listed("LevelsRow"), rows.end()) << "a grandchild of a root";

    // The row's buttons switch the object.
    harness.Run(1.2);
    const std::vector<Ref<ObjectRow>> shownRows = FindComponents<ObjectRow>();
    // A row may have no object, so that is tested before the name is read.
    const auto row = std::ranges::find_if(
        shownRows, [](const Ref<ObjectRow>& shown) { return shown->object && shown->object->name == "Board"; });
    ASSERT_NE(row, shownRows.end());
    harness.Click((*row)->sceneObject->FindChild("Box"));
    EXPECT_FALSE((*row)->object->ActiveSelf());
    EXPECT_EQ((*row)->mark->text, " ");
    harness.SaveScreenshot("DeveloperTests");
    harness.Click("Show");
    EXPECT_FALSE(harness.Find("Objects")->FindChild("Tree")->ActiveSelf());
}

TEST(SoundAssembly, StartsEachDelayedPartAfterThePreviousOneAndTheGap) {
    // Makes seconds * 100 zero samples at 100 samples a second, so clip(2) holds 200 samples and
    // lasts two seconds.
    const auto clip = [](float seconds) {
        return std::make_shared<AudioClip>("part", std::vector<float>(static_cast<size_t>(seconds * 100)), 1, 100);
    };
    // A start is the previous start plus the previous length plus the gap: 0, then 0 + 1 + 0.5 =
    // 1.5, then 1.5 + 2 + 0.5 = 4. The last clip's own length plays no part.
    EXPECT_EQ(SoundAssemblyTest::DelaysOf({clip(1), clip(2), clip(1)}, 0.5f), (std::vector<float>{0, 1.5f, 4}));
    EXPECT_TRUE(SoundAssemblyTest::DelaysOf({}, 0.5f).empty());
}

TEST(FakeTrials, AreTheSameForTheSameSeedWithTheFirstOfSixWordsAsTarget) {
    UnitTest::FakeLevelHelper one(0);
    UnitTest::FakeLevelHelper other(0);
    for (int i = 0; i < 3; ++i) {
        // Both helpers draw one trial per round, so the nth trial of one is compared with the nth
        // of the other; an extra draw on either side would put the two sequences out of step.
        const auto trial = one.CreateFakeTrial();
        EXPECT_EQ(trial->getTexts(), other.CreateFakeTrial()->getTexts());
        ASSERT_EQ(trial->items.size(), 6u);
        EXPECT_EQ(trial->firstTarget(), trial->items.front());
        EXPECT_EQ(trial->GetDistractors().size(), 5u);
        EXPECT_EQ(trial->contentType, ContentType::Words);
        EXPECT_EQ(trial->GetItemCase(), ItemCase::LowerCase);
        for (const auto& item : trial->items) {
            EXPECT_EQ(Text::Length(item->RichText()), 6);
            EXPECT_EQ(item->name, item->RichText());
        }
    }
    // New helpers are made here because the two above have already moved on by three trials; this
    // way both names are first draws and only the seed differs.
    EXPECT_NE(UnitTest::FakeLevelHelper(1).GetRandomItemName(), UnitTest::FakeLevelHelper(0).GetRandomItemName());
}

}
}

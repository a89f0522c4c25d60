#include "content/GameLevel.h"
#include "content/GameLevelStream.h"
#include "content/GameLevels.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/text/Label.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"
#include "sync/PlayerSync.h"
#include "ui/front/OnlineManagerFixture.h"
#include "ui/front/manager/LevelQueueEditor.h"
#include "ui/front/manager/PlayerManagerElement.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {
namespace {

/// An adult lines up levels for two children of the account, in the player manager.
class LevelQueue : public OnlineManagerFixture {
protected:
    // The order matters: the children are put on the server before OpenManager() signs in, and
    // only then can they be fetched from the user and given local data.
    void SetUp() override {
        aino = servers.Data()->AddPlayer(userID, "Aino");
        eero = servers.Data()->AddPlayer(userID, "Eero");
        OpenManager();
        // Children who have played a little, so that their records are never empty.
        for (const int64_t child : {aino, eero}) {
            const Shared<Player> player = user().GetPlayer(child);
            player->LoadLocalData();
            player->progress()->SetSetting(ProgressID::syllablesEnabledSetting, false);
            player->SaveLocalData();
        }
        GameSettings::uiSettings.userEditableLevelQueue = true;
        // The manager was already started once by OpenManager(), before the setting was turned on.
        // Starting it again builds it with the editable queue.
        harness.StartScene("PlayerManager");
        ASSERT_TRUE(harness.AwaitThreads([] { return Manager() && Manager()->ExpandedCard(); }));
        harness.Run(0.5);
    }

    // The setting is global, so it would leak into later tests. GoogleTest calls this even when
    // SetUp() has failed.
    void TearDown() override { GameSettings::uiSettings.userEditableLevelQueue = false; }

    // Searches below the editor alone, so that an object of the same name in another menu is not
    // taken by mistake.
    Ref<SceneObject> InEditor(std::string_view name) const {
        return harness.Find("EditLevelQueueMenu")->FindDescendant(name);
    }

    std::string TopMenu() const {
        const Ref<SceneObject> menu = MenuManager::Instance()->GetTopmostMenu();
        return menu ? menu->name : "";
    }

    // A click flips a card's toggle, so a card that is already selected is skipped; clicking it
    // would deselect it.
    void SelectBoth() {
        for (const Ref<PlayerManagerElement>& card : Manager()->PlayerElements())
            if (!card->IsSelected()) harness.Click(card->selectionToggle->sceneObject);
        harness.Run(0.2);
    }

    // Uses EXPECT_TRUE because an ASSERT cannot be used in a function that returns a value. The
    // caller has to check what comes back.
    Ref<EditLevelQueueMenu> OpenEditor() {
        harness.Click("Main/Actions/LevelQueueButton");
        EXPECT_TRUE(harness.AwaitThreads([this] { return TopMenu() == "EditLevelQueueMenu"; }));
        harness.Run(0.5);
        return harness.Find("EditLevelQueueMenu")->GetComponent<EditLevelQueueMenu>();
    }

    /// Through the picker, the first level of the first stream that can be picked.
    std::string PickALevel() {
        harness.Click(InEditor("AddLevel"));
        harness.Run(0.5);
        EXPECT_EQ(TopMenu(), "LevelPickerMenu");
        const Ref<LevelPickerMenu> picker = harness.Find("LevelPickerMenu")->GetComponent<LevelPickerMenu>();
        std::string name;
        // Takes the first button that can be pressed, passing over those that are disabled, such
        // as demos. Calling this twice therefore picks the same level twice. If none can be
        // pressed, the returned name is empty.
        for (const Ref<SceneObject>& button : picker->LevelButtons())
            if (button->GetComponent<Toggle>()->IsInteractable()) {
                harness.Click(button);
                name = button->FindChild("Text")->GetComponent<Label>()->text;
                break;
            }
        harness.Run(0.2);
        EXPECT_TRUE(picker->applyButton->IsInteractable());
        harness.SaveScreenshot("LevelPicker");
        harness.Click(picker->applyButton->sceneObject);
        harness.Run(0.5);
        return name;
    }

    // Loads the local data again before reading, so the result is what was stored and not what the
    // editor shows.
    std::vector<std::string> QueueOf(int64_t playerID) const {
        const Shared<Player> player = user().GetPlayer(playerID);
        player->LoadLocalData();
        return player->progress()->GetSetting<std::vector<std::string>>(ProgressID::levelQueue);
    }

    int64_t aino = 0;
    int64_t eero = 0;
};

TEST_F(LevelQueue, TheSameLevelTwiceReachesBothChildrenAndRemovingAllClearsTheirQueues) {
    SelectBoth();
    Ref<EditLevelQueueMenu> editor = OpenEditor();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->Entries().empty());
    const std::string picked = PickALevel();
    ASSERT_FALSE(picked.empty());
    // The same level may stand in the queue more than once; the second pick must add an entry and
    // not be dropped as a duplicate.
    EXPECT_EQ(PickALevel(), picked);
    ASSERT_EQ(TopMenu(), "EditLevelQueueMenu");
    ASSERT_EQ(editor->Entries().size(), 2u);
    EXPECT_FALSE(editor->Entries().front()->upButton->IsInteractable()) << "the first cannot move up";
    EXPECT_FALSE(editor->Entries().back()->downButton->IsInteractable()) << "the last cannot move down";
    EXPECT_TRUE(editor->Entries().front()->downButton->IsInteractable());
    // A parent reads the stream's description, not the levels file's name for it.
    const auto& entry = *editor->Entries().front();
    const std::shared_ptr<GameLevelStream> stream = GameLevels::Instance().GetStream(entry.level->StreamName());
    ASSERT_TRUE(stream && !stream->description.empty());
    EXPECT_NE(entry.levelName->text.find(stream->description), std::string::npos) << entry.levelName->text;
    // The stream's name followed by a space and a colon is the raw form that must not reach the
    // label.
    EXPECT_EQ(entry.levelName->text.find(stream->StreamName() + " :"), std::string::npos) << entry.levelName->text;
    harness.SaveScreenshot("LevelQueueEditor");

    const int uploads = servers.Count(Command::SET_GAME_STATE);
    harness.Click(InEditor("ApplyButton"));
    Settle();
    // Two children are selected, so one press of the button means two uploads, whatever the length
    // of the queue.
    EXPECT_EQ(servers.Count(Command::SET_GAME_STATE), uploads + 2) << "each child's new state goes to the server";
    for (const int64_t child : {aino, eero}) {
        const std::vector<std::string> queue = QueueOf(child);
        ASSERT_EQ(queue.size(), 2u);
        EXPECT_EQ(queue[0], queue[1]);
        // The queue stores names by which GetLevel() finds a level, while the picker shows the
        // visible name, so the stored name is looked up before the two are compared.
        EXPECT_EQ(GameLevels::Instance().GetLevel(queue[0], true)->VisibleName(), picked);
    }

    editor = OpenEditor();
    ASSERT_EQ(editor->Entries().size(), 2u) << "the common queue comes back";
    // After the first removal the second entry has become the front one, so clicking the front's
    // button twice empties a queue of two.
    harness.Click(editor->Entries().front()->removeButton->sceneObject);
    harness.Click(editor->Entries().front()->removeButton->sceneObject);
    EXPECT_TRUE(editor->Entries().empty());
    harness.Click(InEditor("ApplyButton"));
    Settle();
    for (const int64_t child : {aino, eero}) {
        const Shared<Player> player = user().GetPlayer(child);
        player->LoadLocalData();
        // An emptied queue must take the setting away altogether; an empty list left under the key
        // would fail here.
        EXPECT_FALSE(player->progress()->Contains(ProgressID::levelQueue));
    }

    // Without a change nothing is sent.
    OpenEditor();
    const int before = servers.Count(Command::SET_GAME_STATE);
    harness.Click(InEditor("ApplyButton"));
    Settle();
    EXPECT_EQ(servers.Count(Command::SET_GAME_STATE), before);
}

TEST_F(LevelQueue, ChildrenWithDifferentQueuesAreNotEditedTogether) {
    const Shared<Player> player = user().GetPlayer(aino);
    player->LoadLocalData();
    const std::string level = GameLevels::Instance().GetStreamsReference().front()->streamLevels.front()->FullName();
    // Aino gets a queue of one level while Eero has none, which is already enough for the two to
    // differ.
    player->progress()->SetSetting(ProgressID::levelQueue, std::vector<std::string>{level});
    player->SaveLocalData();
    // Sent and settled before the cards are selected, so that device and server hold the same
    // queue when the editor is asked for.
    PlayerSync::SendPlayerData(player, true);
    Settle();
    SelectBoth();
    harness.Click("Main/Actions/LevelQueueButton");
    // The editor must not open at all: the button leads to an error in its place.
    ASSERT_TRUE(harness.AwaitThreads([this] { return TopMenu() == "ErrorDialog"; }));
    harness.SaveScreenshot("LevelQueueMismatch");
}

TEST_F(LevelQueue, ThePickerTintsAssessmentsAndOffersOnlyThemWhenFiltered) {
    SelectBoth();
    OpenEditor();
    harness.Click(InEditor("AddLevel"));
    harness.Run(0.5);
    const Ref<LevelPickerMenu> picker = harness.Find("LevelPickerMenu")->GetComponent<LevelPickerMenu>();
    const auto& streams = GameLevels::Instance().GetStreamsReference();
    ASSERT_EQ(picker->StreamButtons().size(), streams.size());
    // The picker is addressed by index, so its streams must stand in the same order as those of
    // GameLevels.
    for (int s = 0; s < static_cast<int>(streams.size()); ++s) {
        picker->ShowStreamLevels(s, false);
        picker->LevelFilterChanged(static_cast<int>(LevelFilter::AssessmentsOnly));
        int assessments = 0;
        const LevelList all = GameLevels::Instance().CopyStream(*streams[s], true)->streamLevels;
        // The expected number is counted from the level data itself. A level without settings is
        // no assessment, and a stream with none must show no buttons.
        for (const std::shared_ptr<GameLevel>& level : all)
            if (level->settings && level->analysisSettings().levelIntention == LevelIntention::ASSESSMENT_LEVEL)
                ++assessments;
        EXPECT_EQ(static_cast<int>(picker->LevelButtons().size()), assessments) << streams[s]->StreamName();
        for (const Ref<SceneObject>& button : picker->LevelButtons())
            EXPECT_EQ(button->GetComponent<Image>()->color, picker->assessmentColor);
        picker->LevelFilterChanged(static_cast<int>(LevelFilter::AllLevels));
        // An ASSERT, because the loop below uses one index for both lists and would otherwise read
        // past the shorter one. With every level shown, button k belongs to level k.
        ASSERT_EQ(picker->LevelButtons().size(), all.size());
        for (size_t k = 0; k < all.size(); ++k)
            if (all[k]->settings && all[k]->analysisSettings().levelIntention == LevelIntention::DEMO)
                EXPECT_FALSE(picker->LevelButtons()[k]->GetComponent<Toggle>()->IsInteractable()) << "a demo";
    }
}

}
}

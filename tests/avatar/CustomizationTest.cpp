/*
 * Plays through the making of a new player in the running scenes, by clicks, typing and drags, and
 * checks what is shown and saved. The Customization fixture fills in the name form in its
 * constructor, so a test begins as the form gives way to the colour choices. Until they are
 * applied, the choices live in BasePlayerCreationForm::newPlayer, which the tests read directly.
 * Two derived fixtures repeat the start in other window sizes.
 */
#include "accounts/LatestPlayers.h"
#include "accounts/creation/BasePlayerCreationForm.h"
#include "accounts/creation/PlayerAvatarCustomization.h"
#include "avatar/PlayerAvatar.h"
#include "avatar/PlayerAvatarSettings.h"
#include "avatar/customization/ColorChoosers.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Scenes.h"
#include "shell/GameConstants.h"
#include "shell/Tolvani.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {
namespace {

using playercreation::BasePlayerCreationForm;

class Customization : public testing::Test {
protected:
    explicit Customization(int width = 1280, int height = 720) : harness(width, height) {
        GameConstants::SelectEdition(GameID::Pimora);
        harness.StartScene("NewPlayerForm");
        harness.Run(1);
        harness.Click("NameField");
        harness.Type("Aino");
        // Presses on through up to three pages, stopping once another scene is active. Nothing is
        // checked here, so tests that need the next scene assert Reaches first.
        for (int page = 0; page < 3 && Scenes::Active()->name == "NewPlayerForm"; page++) {
            harness.Click("CreateButton");
            harness.Run(2);
        }
    }

    // Returns the prefabID of the clicked swatch, the same number the saved settings are compared
    // with.
    int32_t Choose(const std::string& row, int index) {
        const Ref<SceneObject> swatch = harness.Find(fmt::format("{}/Colors/Color_{}", row, index));
        harness.Click(swatch);
        return swatch->GetComponent<ColorSelectionButton>()->colorUnlock.prefabID;
    }

    /// The colour that the row's picture of the hair, the shirt or the trousers is shown in.
    Color PictureColor(const std::string& row) const {
        return harness.Find("Choosers/" + row)->GetComponent<BaseColorChooser>()->picture->color;
    }

    Color SwatchColor(const std::string& row, int index) const {
        return harness.Find(fmt::format("{}/Colors/Color_{}", row, index))->GetComponent<Image>()->color;
    }

    bool Reaches(std::string_view scene) {
        return harness.RunUntil([&] { return Scenes::Active()->name == scene; });
    }

    Harness harness;
};

TEST_F(Customization, RegistersThePlayerOnceWithTheChosenColors) {
    ASSERT_TRUE(Reaches("PlayerAvatarCustomization"));
    harness.SaveScreenshot("Customization");
    // Each row's picture shows what the figure wears, and follows each choice.
    for (const char* row : {"Hair", "Shirt", "Trousers"}) {
        // The swatch in use carries the Mark, so the Mark's parent holds the colour that is worn.
        const Ref<SceneObject> worn = harness.Find(fmt::format("{}/Colors", row))->FindDescendant("Mark")->Parent();
        EXPECT_EQ(PictureColor(row), worn->GetComponent<Image>()->color) << row;
    }
    const int32_t hair = Choose("Hair", 2), shirt = Choose("Shirt", 0), trousers = Choose("Trousers", 1);
    EXPECT_EQ(PictureColor("Hair"), SwatchColor("Hair", 2));
    EXPECT_EQ(PictureColor("Shirt"), SwatchColor("Shirt", 0));
    EXPECT_EQ(PictureColor("Trousers"), SwatchColor("Trousers", 1));
    EXPECT_NE(PictureColor("Shirt"), PictureColor("Trousers"));
    // The window is 1280 wide, so 1279 is its last column: the drag goes as far right as it can,
    // and the skin must be dark after it.
    harness.Drag(harness.ScreenPointOf(harness.Find("Strip")), {1279, 300});
    harness.Drag({320, 360}, {270, 360});
    harness.Run(0.5);
    harness.SaveScreenshot("CustomizationChosen");
    // Read now, because newPlayer is empty once the player is registered.
    const Color skin = BasePlayerCreationForm::newPlayer->avatarSettings()->SkinColor();
    EXPECT_LT(skin.Grayscale(), 0.3f);

    harness.Click("ApplyButton");
    // A second Apply right after the click must not register another player; one ID is expected
    // below.
    GameModule::FindModule<PlayerAvatarCustomization>()->Apply();
    ASSERT_TRUE(Reaches("PlayerSelector"));
    harness.Run(3);
    harness.SaveScreenshot("CustomizationDone");

    const std::vector<int64_t> playerIDs = PlayerHandler::GetAllPlayerIDs();
    ASSERT_EQ(playerIDs.size(), 1u);
    EXPECT_EQ(LatestPlayers::LoadLatestPlayersFile(), playerIDs);
    EXPECT_FALSE(BasePlayerCreationForm::newPlayer);
    // Loads the settings from the file, so the comparisons prove what was stored rather than what
    // is still in memory.
    const auto saved = PlayerAvatarSettings::LoadFromFile(playerIDs[0]);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->HairColorPrefabID(), hair);
    EXPECT_EQ(saved->ClothesColorPrefabID(), shirt);
    EXPECT_EQ(saved->PantsColorPrefabID(), trousers);
    EXPECT_EQ(saved->SkinColor(), skin);
}

TEST_F(Customization, ThePlayersFigureJoinsTheCredits) {
    // No ApplyButton is pressed: the unfinished player becomes the current one, and the credits
    // must still show its figure.
    PlayerHandler::SetCurrentPlayer(BasePlayerCreationForm::newPlayer);
    harness.StartScene("Credits");
    harness.Run(9);
    harness.SaveScreenshot("CreditsWithAvatar");
    EXPECT_TRUE(PlayerAvatar::FindActivePlayerAvatar());
}

class SquareCustomization : public Customization {
protected:
    SquareCustomization() : Customization(1024, 768) {}
};

TEST_F(SquareCustomization, GoingBackKeepsTheChoices) {
    ASSERT_TRUE(Reaches("PlayerAvatarCustomization"));
    const int32_t hair = Choose("Hair", 1);
    harness.Run(0.5);
    harness.SaveScreenshot("CustomizationSquare");
    harness.Click("Controls/BackButton");
    ASSERT_TRUE(Reaches("NewPlayerForm"));
    // Leaving without applying must keep newPlayer and the hair colour in it.
    EXPECT_EQ(BasePlayerCreationForm::newPlayer->avatarSettings()->HairColorPrefabID(), hair);
}

class WideCustomization : public Customization {
protected:
    WideCustomization() : Customization(1600, 720) {}
};

TEST_F(WideCustomization, EscapeGoesBack) {
    ASSERT_TRUE(Reaches("PlayerAvatarCustomization"));
    harness.SaveScreenshot("CustomizationWide");
    harness.Press(KeyCode::Escape);
    EXPECT_TRUE(Reaches("NewPlayerForm"));
}

}
}

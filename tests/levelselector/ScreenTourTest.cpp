/*
 * Opens the desk selector, the level list, the credits, the notice and the splash, and for each
 * one checks the layout and saves a screenshot. The fixture selects the edition first, then starts
 * a small scene with the initializer, and sets the player last. A test changes what the next
 * screen should show, opens the scene, lets it settle and then looks at it.
 */
#include "content/GameLevels.h"
#include "content/choosers/LevelChooser.h"
#include "core/run/Game.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Scenes.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayedLevels.h"
#include "shell/GameConstants.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"
#include "support/game/PlayerFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/front/title/InfoLookup.h"

namespace WendraGame {
namespace {

// Gives an empty list whatever it is asked, so the desk has no next level to offer and shows the
// diploma.
class NothingLeft : public LevelChooser {
    LevelList FindNextPlayLevels(int, IGenericModuleChooser&, const std::vector<std::string>&) override { return {}; }
};

/// The screens that offer the next level, and those around the title, as a parent would look at them in both
/// editions and at every shape of screen.
class ScreenTour : public testing::WithParamInterface<ScreenShape>, public testing::Test {
protected:
    ScreenTour() : harness(GetParam().width, GetParam().height) {
        GameConstants::SelectEdition(GetParam().edition);
        harness.StartSceneText("[{TolvaniInitializer: {}}]", "AnalysisTool");
        PlayerHandler::SetCurrentPlayer(CreateSavedPlayer("Aino", -101));
    }

    // A load that does not finish fails the assertion, but that ends only this helper: the calling
    // test goes on.
    void Open(SceneName scene, double seconds = 1) {
        Game::Instance()->ActivateModule(scene, true);
        ASSERT_TRUE(harness.RunUntil([] { return !Game::IsLoadingNextModule(); }));
        harness.Run(seconds);
    }

    // The shape's name is part of the picture's name, so runs of the suite at different shapes do
    // not overwrite each other's screenshots.
    void Look(std::string_view picture, Edges edges = Edges::Hold) {
        const std::string name = fmt::format("tour-{}-{}", picture, GetParam().name);
        ExpectTidyScreen(Vec2(GetParam().width, GetParam().height), name, edges);
        harness.SaveScreenshot(name);
    }

    Harness harness;
};

TEST_P(ScreenTour, TheDeskWithALevelAndWithTheDiploma) {
    Open(SceneName::DeskLevelSelector);
    Look("Desk");
    Instantiate("SessionTimeout");
    harness.Run(0.5);
    Look("TimeIsUp");
    // The chooser has to be replaced before the desk is opened again, since it is the newly opened
    // desk that must find nothing to offer.
    GameSettings::levelSelection->levelChooser = std::make_shared<NothingLeft>();
    Open(SceneName::DeskLevelSelector);
    Look("Diploma");
}

TEST_P(ScreenTour, TheListOfLevels) {
    const LevelList levels = GameLevels::Instance().GetLevelList();
    PlayedLevels& played = *PlayerHandler::CurrentPlayer()->playedLevels();
    // Three tries with one pass, then two tries without a pass, so the list shows both kinds of
    // result.
    played.AddTimes(levels[0]->FullName(), 3, 1);
    played.AddTimes(levels[1]->FullName(), 2, 0);
    Open(SceneName::ListLevelSelector);
    Look("List");
}

TEST_P(ScreenTour, TheCreditsTheNoticeAndTheSplash) {
    Open(SceneName::Credits, 6);
    Look("Credits", Edges::MayBePassed);
    // The largest y of a figure may not exceed the smallest y of the sky, which keeps the two
    // apart vertically.
    const float textLowest = ScreenRectOf(*harness.Find("Sky")->GetComponent<RectTransform>()).y;
    for (const Ref<SceneObject>& figure : harness.Find("Figures")->Children())
        EXPECT_LE(ScreenRectOf(*figure->GetComponent<RectTransform>()).Max().y, textLowest) << figure->name;

    InfoLookup::lookup = Game::PersistentObject()->AddComponent<InfoLookup>();
    InfoLookup::lookup->notice = {.TextToShow = "Uusi versio on saatavilla. Päivitä peli kaupasta, niin saat uudet "
                                                "kentät ja korjaukset.",
                                  .link = "https://example.invalid/news"};
    harness.StartScene("InfoScreen");
    harness.Run(1);
    Look("Notice");

    harness.StartScene("SponsorScreen");
    harness.Run(1);
    Look("Splash");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenTour, EveryEditionAndShape(), ShapeName);

}
}

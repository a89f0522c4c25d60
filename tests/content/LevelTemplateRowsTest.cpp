/*
 * Writes a levels file of its own into a temporary resource layer, lists that layer before `tests`
 * and `common`, and applies templates by name to blank settings. The edition is loaded before a
 * template is applied, since the values a template gives depend on it. Good and faulty rows share
 * the file, so the tests also show that a faulty row does not spoil the others.
 */
#include "content/ContentFixture.h"
#include "content/params/ModuleParams.h"
#include "content/templates/LevelTemplates.h"
#include "engine/resources/Resources.h"
#include "support/TemporaryHome.h"

#include <fstream>

namespace WendraGame {
namespace {

/// Templates of a levels file written by the test, read beside the shipped ones.
class TemplateRows : public ContentFixture {
protected:
    TemplateRows() {
        const std::filesystem::path layer = TemporaryHome::Path() / "levels-layer";
        std::filesystem::create_directories(layer / "games");
        std::ofstream(layer / "games/test.levels.yaml") << R"(templates:
  Quick:
    from: BalloonGame
    levelTimeOut: 30
    moduleParams:
      TrialTimeOut: 2.5
    editions:
      WendraLearnEditable:
        levelTimeOut: 45
  Quicker:
    from: Quick
    levelTimeOut: 20
  UnknownField:
    kind: ClassicGame
    colour: blue
  UnknownParameter:
    kind: ClassicGame
    moduleParams:
      MinimumTrialEndingDelay: 0.5
  UnknownTemplate:
    from: Nothing
  UnknownEdition:
    editions:
      Nowhere:
        levelTimeOut: 1
  Circle:
    from: Circle
)";
        Resources::SetBaseLayers({layer.string(), "tests", "common"});
    }

    static LevelSettings Apply(GameID edition, std::string_view name) {
        GameSettings::LoadSettings(edition);
        LevelSettings settings;
        LevelTemplates::ApplyTemplateSettings(settings, name);
        return settings;
    }
};

TEST_F(TemplateRows, ATemplateStartsFromAnotherAndOverridesItInItsEdition) {
    const LevelSettings shipped = Apply(GameID::Pimora, "BalloonGame");
    const LevelSettings quick = Apply(GameID::Pimora, "Quick");
    EXPECT_EQ(quick.moduleSettings.gameModule, IngameModule::BalloonGameClassic);
    EXPECT_EQ(quick.adaptationSettings, shipped.adaptationSettings);
    EXPECT_EQ(quick.passSettings.levelTimeOut, 30);
    EXPECT_EQ(quick.moduleSettings.GetModuleParam(BaseModuleParams::TrialTimeOut, 0.0f), 2.5f);

    EXPECT_EQ(Apply(GameID::WendraLearnEditable, "Quick").passSettings.levelTimeOut, 45);
    // Quick has 45 in this edition, yet Quicker's plain 20 wins: a row's own values go on after
    // all it takes from its parent, the parent's edition part included.
    EXPECT_EQ(Apply(GameID::WendraLearnEditable, "Quicker").passSettings.levelTimeOut, 20);
}

TEST_F(TemplateRows, AFaultyRowIsReportedWithItsFileAndLine) {
    harness.AllowError("");
    const std::pair<std::string_view, std::string_view> faults[] = {
        {"UnknownField", "test.levels.yaml:15"},    {"UnknownParameter", "test.levels.yaml:19"},
        {"UnknownTemplate", "test.levels.yaml:21"}, {"UnknownEdition", "test.levels.yaml:24"},
        {"Circle", "test.levels.yaml:27"},
    };
    for (const auto& [name, place] : faults) {
        try {
            Apply(GameID::Pimora, name);
            // Reached only if nothing was thrown; an exception of another type leaves the loop and
            // fails the test.
            ADD_FAILURE() << name << " was applied";
        } catch (const FormatException& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(place)) << name;
        }
    }
}

}
}

/*
 * Loads the settings of one edition after another and compares which editions have a given trait
 * with a written list. The settings are global, so a trait is a function that reads them after
 * each load, not a value taken beforehand. The second test makes two such passes, on a desktop and
 * on a mobile device, and compares their results.
 */
#include "adaptation/dimension/DimensionSettings.h"
#include "core/text/Language.h"
#include "engine/platform/Platform.h"
#include "shell/settings/GameSettings.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace WendraGame::GameSettings {
namespace {

using enum GameID;

/// The editions, in the order of their numbers, that have the trait once they are loaded.
std::vector<GameID> EditionsWhere(const std::function<bool()>& trait) {
    std::vector<GameID> editions;
    for (const GameID id : EnumValues<GameID>()) {
        if (id == None) continue; // it has no data folder
        LoadSettings(id);
        if (trait()) editions.push_back(id);
    }
    // Callers compare the result with a sorted list or pass it to set_difference, which requires
    // sorted input.
    std::ranges::sort(editions);
    return editions;
}

// One expectation: the name is printed on failure, and the list must match exactly, so an edition
// too many fails as surely as one too few.
struct Trait {
    std::string_view name;
    std::function<bool()> holds;
    std::vector<GameID> editions;
};

TEST(Editions, DifferWhereTheyShould) {
    Harness harness;
    // GameID::Test is written in full because a TEST body belongs to a class derived from
    // testing::Test, where plain Test would name that class. The other ids come in through the
    // using enum above.
    for (const GameID id : {GameID::Test, UnitTestGame, MorvelA, MorvelB})
        harness.ExpectError("No settings for GameID " + EnumName(id));

    // The lambdas read the settings when called, so one table serves for all editions. An empty
    // list means that no edition may have the trait: each must have a text for the OK button, and
    // none may fetch its update information over plain http.
    Trait traits[] = {
        {"first language", isTolvani, {Pimora, Kelvast, Dravik, MorvelC, MorvelD, MorvelE, WendraLearnSwedish}},
        {"not a game", [] { return !isGame(); }, {AnalysisTool, AnalysisToolNew}},
        {"Swedish letters",
         [] { return generalSettings.letterScreenLetters.size() == 25; },
         {Dravik, WendraLearnSwedish}},
        {"capitals", [] { return textSettings.letterCase == ItemCase::UpperCase; }, {Kelvast}},
        {"progress screens", [] { return adventureMapSettings.collectProgress; }, {Pimora, MorvelE}},
        {"privacy link", [] { return !onlineSettings.PrivacyPolicyURL.empty(); }, {Pimora, Kelvast, Dravik}},
        {"constant coins", [] { return rewardSettings.defaultReward == RewardType::ConstantCoins; }, {MorvelC}},
        {"avatar summary",
         [] { return rewardSettings.levelSummary == LevelSummaryType::StarsWithAvatar; },
         {VisperaNewGame}},
        {"forced local", [] { return onlineSettings.forceLocalModeOnly; }, {WendraGame_Brazil, WendraGame_Norwegian}},
        {"dimensions", [] { return dimensionSettings->dimensionTriggers.size() == 5; }, {WendraGame_Norwegian}},
        {"no cards", [] { return cardSettings.availableCardCategories == CardCategory{}; }, {VisperaTest}},
        {"no shops",
         [] { return shopSettings.shopSystem == ShopSettings::ShopSystemType::NoShops; },
         {WendraLearn_SwissGerman_Pretest, WendraLearn_SwissGerman_ALT}},
        {"limited session", [] { return generalSettings.maxSessionTime > 0; }, {WendraLearnFlemish}},
        {"first card pair",
         [] { return cardSettings.BlacklistedCardIDs.front() == 21630807; },
         {WendraLearn_SwissGerman, WendraLearn_SwissGerman_Study, WendraLearn_SwissGerman_Vispera}},
        {"pelican", [] { return uiSettings.instructorType == InstructorType::Pelican; }, {Vispera, Ilvento, Saravo}},
        {"a missing text sheet", [] { return Language::Get("game_OKButton").empty(); }, {}},
        {"updates in the clear", [] { return onlineSettings.updateInfoURL.starts_with("http:"); }, {}},
    };
    for (Trait& trait : traits) {
        // The lists above are written in any convenient order, so they are sorted the same way
        // before the comparison.
        std::ranges::sort(trait.editions);
        EXPECT_EQ(EditionsWhere(trait.holds), trait.editions) << trait.name;
    }
}

TEST(Editions, SomeAllowLocalPlayOnlyOnDesktops) {
    Harness harness;
    harness.AllowError("No settings for GameID");
    const auto allowsLocalPlay = [] { return onlineSettings.AllowLocalMode(); };
    const std::vector<GameID> onDesktops = EditionsWhere(allowsLocalPlay);
    // Set between the two passes, so the desktop list must be complete before this line. The
    // second pass reloads the settings and asks the same question.
    Platform::Facts().isMobile = true;
    std::set<GameID> lost;
    // Keeps what is in the first list but not in the second: the editions that lose local play on
    // a mobile device.
    std::ranges::set_difference(onDesktops, EditionsWhere(allowsLocalPlay), std::inserter(lost, lost.end()));
    EXPECT_EQ(lost, (std::set{Tolvani_englanti, WendraLearn_englanti_foneemi, VisperaTest,
                              WendraLearn_SwissGerman_Pretest, WendraLearn_SwissGerman_ALT}));
}

}
}

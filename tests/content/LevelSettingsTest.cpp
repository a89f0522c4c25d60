/*
 * Checks how a level's settings are built up, first from single overrides and parameter keys, then
 * from whole templates. Template results depend on the edition held in the static GameSettings, so
 * an edition is loaded before its templates are applied. Base settings for a concrete game can
 * then be laid on top, which is how a level with several candidate games becomes playable. Both
 * suite names are aliases of one fixture, so all tests here share its helpers.
 */
#include "content/ContentFixture.h"
#include "content/params/AdaptationParams.h"
#include "content/params/ModuleParams.h"
#include "content/params/ParamsMappers.h"
#include "content/templates/LevelSettingsExtensions.h"
#include "content/templates/LevelTemplates.h"
#include "ingame/games/segmentation/SegmentationTaskParams.h"
#include "player/logs/LogEventParameter.h"

namespace WendraGame {
namespace {

using testing::ElementsAre;
using SettingsTree = ContentFixture;
using Templates = ContentFixture;

// The order matters: the template reads the edition's settings while it is applied, so loading the
// edition afterwards would leave the previous edition's values in the result. The edition stays
// loaded after the call.
LevelSettings TemplateIn(GameID edition, std::string_view name) {
    GameSettings::LoadSettings(edition);
    return LevelSettings::GetAddTemplate(name);
}

TEST_F(SettingsTree, OverridesReachFieldsByNameAndConvertTheirText) {
    LevelSettings settings;
    // A bare name such as levelPassType is found inside the nested group that owns it, while a
    // dotted name spells out the path. The type of the target field decides how text is read:
    // enums take a name or a number, and booleans ignore case. In the whole-number time-out the
    // comma counts as a digit separator, so 1,5 becomes 15, while 1.5 in a fractional field stays
    // 1.5.
    settings.ApplyOverrideSettings({{"levelPassType", "CorrectPercentage"},
                                    {"rewardSettings.rewardType", "6"},
                                    {"levelTimeOut", "1,5"},
                                    {"automatedReplayStimuliTime", "1.5"},
                                    {"inactive", "TRUE"},
                                    {"itemSettings.font", "Bold"}});

    EXPECT_EQ(settings.passSettings.levelPassType, LevelPassType::CorrectPercentage);
    EXPECT_EQ(settings.rewardSettings.rewardType, RewardType::ConstantCoins);
    EXPECT_EQ(settings.passSettings.levelTimeOut, 15);
    EXPECT_EQ(settings.trialSettings.automatedReplayStimuliTime, 1.5);
    EXPECT_TRUE(settings.inactive);
    EXPECT_EQ(settings.itemSettings.font, "Bold");
}

TEST_F(SettingsTree, AFailedOverrideKeepsTheEarlierOnesAndSkipsTheLaterOnes) {
    harness.AllowError("");
    // Each entry fails on its own, through its path or its text. For example, 5.0 is refused for a
    // whole number, 1 for a boolean, and always because enum names, unlike booleans, are matched
    // with case.
    const std::pair<std::string, std::string> faulty[] = {
        {".maxItems", "1"},
        {"trialCount", "5.0"},
        {"inactive", "1"},
        {"levelPassType", "always"},
        {"Name", "x"},
        {"moduleParams", "x"},
        {"possibleGameModules", "1"},
        {"passSettings.maxItems", "1"},
    };
    for (const auto& entry : faulty) {
        LevelSettings settings;
        // The faulty entry sits between two good ones to show that overrides are applied in order
        // without rollback: theme is already sea when the exception leaves, and background is
        // never reached. Callers that catch it hold half-changed settings.
        EXPECT_THROW(settings.ApplyOverrideSettings({{"theme", "sea"}, entry, {"background", "sky"}}), Exception)
            << entry.first;
        EXPECT_EQ(settings.theme, "sea");
        EXPECT_EQ(settings.background, "");
    }
}

TEST_F(SettingsTree, ModuleKeysMatchExactlyAndAdaptationKeysByName) {
    LevelSettings settings;
    auto& module = settings.moduleSettings;
    module.AddModuleParam(StoryGameParams::fontSize, 2.5f);
    // The type of the default selects the type of the result, so the stored 2.5 is read as the
    // whole number 2. The fontSize of another enum is a different key, so that lookup falls back
    // to 9.
    EXPECT_EQ(module.GetModuleParam(StoryGameParams::fontSize, 0), 2);
    EXPECT_EQ(module.GetModuleParam(SegmentationTaskParams::fontSize, 9.0f), 9);

    auto& adaptation = settings.adaptationSettings;
    adaptation.AddAdaptationParam(GroupedSetsAdaptationParams::fixedOrder, false);
    adaptation.AddAdaptationParam(GroupedSetsAdaptationParams::randomSeed, 1234);
    adaptation.AddAdaptationParam(WordFormingAdaptationParams::fixedOrder, true);
    // Both enums have a fixedOrder, and values are read by that name, so the later true replaces
    // the earlier false even when asked for through the first enum. HasSetting is stricter and
    // compares the key itself, which now belongs to WordFormingAdaptationParams.
    EXPECT_TRUE(adaptation.GetAdaptationParam(GroupedSetsAdaptationParams::fixedOrder, false));
    EXPECT_FALSE(adaptation.HasSetting(GroupedSetsAdaptationParams::fixedOrder));
    EXPECT_EQ(adaptation.GetAdaptationParam(GroupedSetsAdaptationParams::randomSeed, ""), "1234");
    // Replacing fixedOrder moved it to the end, behind randomSeed. Adding in place would reverse
    // this order.
    EXPECT_THAT(adaptation.GetLoggableAdaptationParams(),
                ElementsAre(LogEventParameter("randomSeed", "1234"), LogEventParameter("fixedOrder", "True")));

    EXPECT_THROW(ModuleParamsMapper::GetExpectedType(GroupedSetsAdaptationParams::fixedOrder), Exception);
    EXPECT_THROW(AdaptationParamsMapper::GetExpectedType(BaseModuleParams::TrialTimeOut), Exception);
}

TEST_F(Templates, EveryTemplateLoadsUnderEveryEditionAndNamesPlayableGames) {
    const auto names = LevelTemplates::GetTemplateNames();
    // A guard on the number of templates: adding or removing one must be matched here.
    ASSERT_EQ(names.size(), 118u);
    std::string file;
    for (const std::string_view name : names)
        file += fmt::format("#All:{0}\ntemplate: {0}\n", name);

    harness.AllowError("No settings for GameID");
    for (const GameID edition : EnumValues<GameID>()) {
        if (edition == GameID::None) continue;
        GameSettings::LoadSettings(edition);
        // The text is loaded anew for each edition because the same template can give different
        // settings in each.
        Load(file);
        for (const auto& level : Levels().GetLevelList()) {
            // This is a copy of the list, needed because SetBaseSettings changes the same level's
            // settings while the loop runs. The base settings of successive games pile up on one
            // object; the loop only checks that none of them throws.
            const auto games = level->moduleSettings().possibleGameModules;
            EXPECT_EQ(level->IsGeneric(), !games.empty()) << level->FullName();
            for (const IngameModule game : games)
                LevelSettingsExtensions::SetBaseSettings(*level->settings, game);
        }
    }
}

TEST_F(Templates, EveryKindOfGameHasBaseSettings) {
    for (const IngameModule kind : EnumValues<IngameModule>()) {
        LevelSettings settings;
        // These two kinds have no base settings of their own and are rejected. A kind added to the
        // enum lands in the other branch automatically and must then set a concrete gameModule.
        if (kind == IngameModule::Generic || kind == IngameModule::AdventureMapLevelSelector) {
            EXPECT_THROW(LevelSettingsExtensions::SetBaseSettings(settings, kind), ArgumentException);
        } else {
            LevelSettingsExtensions::SetBaseSettings(settings, kind);
            EXPECT_NE(settings.moduleSettings.gameModule, IngameModule::Generic);
        }
    }
}

TEST_F(Templates, TheEditionSetsThePassRuleUnlessALaterStepDoes) {
    struct Case {
        GameID edition;
        std::string_view name;
        AdaptationType adaptation;
        LevelPassType passType;
        int passParameter;
    };
    using enum AdaptationType;
    using enum LevelPassType;
    // Rows are picked so that different steps have the last word. LetterTracing needs 100 percent
    // in VisperaNewGame but 60 in WendraLearn_SwissGerman, so the edition matters; within
    // VisperaNewGame the two Generic templates end at 80 and 60, so the template matters as well.
    // The parameter is 0 for rules that use no threshold here.
    const Case cases[] = {
        {GameID::Pimora, "ClassicGame", LetterAdaptation, Always, 0},
        {GameID::Pimora, "DravikDimension", DravikDimensionAdaptation, NeverPass, 0},
        {GameID::WendraLearnSwedish, "FrogGame", PseudoRandomAdaptation, MaxMistakes, 3},
        {GameID::WendraLearnSwedish, "WordForming-Game", PseudoRandomAdaptation, Always, 0},
        {GameID::WendraGame_French, "StarGame", PseudoRandomAdaptation, CorrectPercentage, 75},
        {GameID::WendraGame_French, "WordForming", WordFormingAdaptation, Always, 0},
        {GameID::WendraGame_Brazil, "StarGame", GroupedSetsAdaptation, MaxMistakes, 5},
        {GameID::WendraGame_Norwegian, "FlowGame", GeneralDimensionAdaptation, CorrectPercentage, 50},
        {GameID::VisperaNewGame, "Generic-PseudoRandom", PseudoRandomAdaptation, CorrectPercentage, 80},
        {GameID::VisperaNewGame, "Generic-MultiChoise", PseudoRandomAdaptation, CorrectPercentage, 60},
        {GameID::VisperaNewGame, "LetterTracing", GroupedSetsAdaptation, CorrectPercentage, 100},
        {GameID::WendraLearn_SwissGerman, "LetterTracing", GroupedSetsAdaptation, CorrectPercentage, 60},
        {GameID::Vispera, "RecognitionTest_Vispera", GroupedSetsAdaptation, AdaptationDetermines, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} in {}", c.name, c.edition));
        const LevelSettings settings = TemplateIn(c.edition, c.name);
        EXPECT_EQ(settings.adaptationSettings.adaptation, c.adaptation);
        EXPECT_EQ(settings.passSettings.levelPassType, c.passType);
        EXPECT_EQ(settings.passSettings.levelPassParameter, c.passParameter);
    }
}

TEST_F(Templates, EditionsChangeCandidateGamesAndFonts) {
    using enum IngameModule;
    // ElementsAre also fixes the order of the candidates, so reordering the list fails the test.
    EXPECT_THAT(TemplateIn(GameID::VisperaNewGame, "Generic-MultiChoice").moduleSettings.possibleGameModules,
                ElementsAre(ClassicGame, StarGame, FrogGame, ShootingRangeGame, BalloonGameContinuous, DiggingGame,
                            HurdlingGame, ClimbingGame));
    // HasSetting asks whether the key was stored at all, not whether its value is true.
    EXPECT_TRUE(TemplateIn(GameID::WendraLearn_Cyprus, "BubbleGame")
                    .moduleSettings.HasSetting(BubbleGameParams::allowFontChange));
    EXPECT_FALSE(TemplateIn(GameID::Pimora, "BubbleGame").moduleSettings.HasSetting(BubbleGameParams::allowFontChange));
}

TEST_F(Templates, AnAssessmentPaysCoinsOnlyWhereCoinsAreTheUsualReward) {
    for (const auto& [usual, paid] : {std::pair{RewardType::CollectCoins, RewardType::ConstantCoins},
                                      {RewardType::StickerBook, RewardType::None}}) {
        // The usual reward is set directly instead of loading an edition, and before the template
        // is applied, since that step turns CollectCoins into ConstantCoins and StickerBook into
        // None.
        GameSettings::rewardSettings.defaultReward = usual;
        LevelSettings settings;
        LevelTemplates::ApplyTemplateSettings(settings, "LetterSoundTest-Feedback");
        EXPECT_EQ(settings.rewardSettings.rewardType, paid);
    }
}

}
}

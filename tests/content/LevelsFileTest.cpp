/*
 * Feeds level texts to the loader and checks the levels that come out, or the error that stops the
 * load. Texts meant to load go through the fixture and their levels are looked up as
 * `stream:level`, while `LoadError` gives each text a loader of its own and flattens the exception
 * and its causes into one string. The later tests turn to limits: files that refer to each other,
 * replacements that double at each step, and thousands of cut or damaged texts.
 */
#include "content/ContentFixture.h"
#include "content/params/AdaptationParams.h"
#include "content/params/ModuleParams.h"
#include "engine/base/Random.h"
#include "engine/platform/Platform.h"

namespace WendraGame {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using LevelsFile = ContentFixture;

constexpr std::string_view EXAMPLE = R"(
; letters first
[DefaultSettings]
$first = a
trialSettings.hourglassVisible: true
[StreamSettings:Stream A]
soundFolder: sound/stream1
#Stream A:Level 1
template: WordForming
visibleName: First letters
adaptationSettings.maxItems: 4
content: $first
%Stream B: Stream A
)";

// Early stands before the Source it refers to, so its reference can be resolved only after later
// levels have been read.
constexpr std::string_view REFERENCES = R"(
#S:Early
referenceLevel: S:Source
maxItems: 5
#S:Source
template: ClassicGame-Grouped
trialCount: 7
moduleParams: TrialTimeOut=2.5
adaptationParams: fixedOrder=true
blacklistedCards: 1, 2
content:
„a”
file: levelfiles/words.txt
#S:From file
referenceFile: levelfiles/single.txt
visibleName: $shared
#S:Placeholder
referenceNextLevelFromStream: S
)";

/// The message of the error and of its causes.
std::string Describe(const std::exception& error) {
    // Throws the nested cause, if there is one, so that the handler can describe it in turn;
    // without one, control falls through to the plain message. The outermost message comes first,
    // as in "replacement: ... <- String replacement value cannot be empty!".
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& cause) {
        return fmt::format("{} <- {}", error.what(), Describe(cause));
    }
    return error.what();
}

std::string LoadError(std::string_view text) {
    // A new GameLevels for each call keeps the levels of one text from clashing with those of the
    // next. Only `Exception` becomes a string; anything else thrown escapes and fails the test.
    try {
        GameLevels().Load(text, "test.txt");
    } catch (const Exception& error) {
        return Describe(error);
    }
    return "no error";
}

TEST_F(LevelsFile, ACopiedStreamHasTheTemplateStreamDefaultsAndOverridesOfItsSource) {
    Load(EXAMPLE);

    EXPECT_THAT(Names(Levels().GetLevelList()), ElementsAre("Stream A:Level 1", "Stream B:Level 1"));
    const GameLevel& level = Level("Stream B:Level 1");
    EXPECT_EQ(level.moduleSettings().gameModule, IngameModule::BaseWritingGame);
    EXPECT_EQ(level.adaptationSettings().maxItems, 4);
    EXPECT_EQ(level.settings->trialSettings.soundFolder, "sound/stream1");
    EXPECT_TRUE(level.settings->trialSettings.hourglassVisible);
    EXPECT_EQ(level.VisibleName(), "First letters");
    EXPECT_THAT(level.contentRawData, ElementsAre("a"));
}

TEST_F(LevelsFile, LevelsTakeSettingsAndContentFromOtherLevelsAndFiles) {
    Load(REFERENCES);

    const GameLevel& early = Level("S:Early");
    EXPECT_EQ(early.templateName, "ClassicGame-Grouped");
    EXPECT_EQ(early.adaptationSettings().trialCount, 7);
    EXPECT_EQ(early.adaptationSettings().maxItems, 5);
    EXPECT_TRUE(early.adaptationSettings().GetAdaptationParam(GroupedSetsAdaptationParams::fixedOrder, false));
    EXPECT_THAT(early.moduleSettings().blacklistedCardIDs, ElementsAre(1, 2));
    // The typographic quotes come out as plain ones. The lines of words.txt keep their leading
    // space and blank line, and the `file: kaksi` among them stays text instead of being followed.
    EXPECT_THAT(early.contentRawData, ElementsAre("\"a\"", " yksi", "", "file: kaksi"));
    // Early's 5 went onto its own copy of the settings, so Source is unchanged.
    EXPECT_EQ(Level("S:Source").adaptationSettings().maxItems, 8);

    const GameLevel& fromFile = Level("S:From file");
    EXPECT_EQ(fromFile.adaptationSettings().maxItems, 3);
    EXPECT_THAT(fromFile.contentRawData, ElementsAre("auto", "visibleName: kissa"));
}

TEST_F(LevelsFile, TheLaterOfAShortcutAndAnOverrideWins) {
    // The second [DefaultSettings] starts the defaults afresh instead of adding to them: the level
    // after it no longer gets the folder `default`.
    Load(R"(
[DefaultSettings]
trialSettings.soundFolder: default
#S:Default
template: ClassicGame
#S:Shortcut
template: ClassicGame
soundFolder: shortcut
#S:Override
template: ClassicGame
soundFolder: shortcut
trialSettings.soundFolder: override
[DefaultSettings]
#S:None
template: ClassicGame
)");
    std::vector<std::string> folders;
    for (const auto& level : Levels().GetLevelList())
        folders.push_back(level->settings->trialSettings.soundFolder);
    EXPECT_THAT(folders, ElementsAre("default", "shortcut", "override", ""));
}

TEST_F(LevelsFile, ParametersAreTypedAndFollowTheOverriddenAdaptation) {
    // Spaces around the separators and the empty part in `||` do no harm, a parameter's name may
    // differ in case (`FeedBack`), and an enum value may be given as its number. The adaptation is
    // named after its parameters, so these can be typed only once the whole level is read. In
    // `letterContentsFile=a=b` only the first `=` separates.
    Load(R"(
#S:L
template: FlashlightGameDialog
moduleParams : TrialType=ImageSelection | FlashlightSize = 1.5 || TrialCorrectFeedBack=NoFeedback|TrialWrongFeedback=3
adaptationParams: onlyContentsType=Words|letterContentsFile=a=b
adaptation: GeneralDimensionAdaptation
)");
    const auto& module = Level("S:L").moduleSettings();
    // The fallback given to each getter differs from the expected value, so a parameter that was
    // not stored fails the check.
    EXPECT_EQ(module.GetModuleParam(FlashlightGameParams::TrialType, FlashlightTrialType::Dialog),
              FlashlightTrialType::ImageSelection);
    EXPECT_EQ(module.GetModuleParam(FlashlightGameParams::FlashlightSize, 0.0f), 1.5f);
    EXPECT_EQ(module.GetModuleParam(BaseModuleParams::TrialCorrectFeedback, TrialCorrectFeedback::ShowCorrect),
              TrialCorrectFeedback::NoFeedback);
    EXPECT_EQ(module.GetModuleParam(BaseModuleParams::TrialWrongFeedback, TrialWrongFeedback::ForceCorrect),
              TrialWrongFeedback::DisableAnswer);

    const auto& adaptation = Level("S:L").adaptationSettings();
    EXPECT_EQ(adaptation.GetAdaptationParam(GeneralDimensionAdaptationParams::onlyContentsType, ContentType::Undefined),
              ContentType::Words);
    EXPECT_EQ(adaptation.GetAdaptationParam(GeneralDimensionAdaptationParams::letterContentsFile, ""), "a=b");
}

TEST_F(LevelsFile, StrayLinesAndMissingContentFilesAreReportedAndSkipped) {
    harness.ExpectError("Invalid phase None on line 1: stray");
    harness.ExpectError("Levels file refers to the file \"nowhere\" but it was not found.");
    Load("stray\n/* note */\n#S:Hidden\nx */\n*/ ignored\r\n#S:L\r\ntemplate: ClassicGame\n:x\ncontent:\nfile: "
         "nowhere\n// c\na");

    EXPECT_THAT(Names(Levels().GetLevelList()), ElementsAre("S:L"));
    EXPECT_THAT(Level("S:L").contentRawData, ElementsAre("a"));
}

TEST_F(LevelsFile, EveryMistakeStopsTheLoadAndIsLoggedWithItsFileAndLine) {
    struct Case {
        std::string text;
        int line;
        std::string message;
    };
    const std::string level = "#S:L\ntemplate: ClassicGame\n";
    // Letter case matters in some names and not in others: `#s:l` clashes with S:L, but
    // `referenceLevel: s:l` does not find it, and `classicgame` is no template.
    const Case cases[] = {
        {"#ä", 1, "line: 1. Level name not long enough: ä"},
        {level + "#s:l", 3, "line: 3. Level name not unique: s:l"},
        {level + "%T: S\n#T:L", 4, "Level name not unique: T:L"},
        {level + "[StreamSettings:s]", 3, "Stream already defined: s"},
        {"[StreamSettings:S", 1, "does not end in ']'"},
        {"%Copy", 1, "needs ':'"},
        {"%Copy: Gone", 1, "Referenced stream not found: Gone"},
        {"[DefaultSettings]\n$a =", 2,
         "replacement: '$a =', line number: 2 <- String replacement value cannot be empty!"},
        {"[DefaultSettings]\nword", 2, "Invalid setting line: 'word' (missing colon : ), line number: 2"},
        {"[DefaultSettings]\nnope: 1\n" + level, 3,
         "Level: S:L. Error parsing override settings: nope : 1 Could not find key nope"},
        {"#S:L\n#S:M", 1, "Error reading levels file:test.txt. Level: S:L template not set."},
        {"#S:L\ntemplate: classicgame", 2, "Line: 2. Template does not exist: classicgame"},
        {"[StreamSettings:S]\nfont: f\n#S:L\ntemplate: Nope", 4, "Template Nope not defined"},
        {"#S:L\nsoundFolder: x", 2,
         "Template must be set before other settings - level \"S:L\",\nline \"soundFolder: x\""},
        {level + "words", 3, "Unrecognized line 'words' in test.txt\n Line: 3"},
        {level + "content:\ntemplate: X", 4, "Found 'template: X' while reading level content for '#S:L'!"},
        {level + "levelProbabilityMultiplier: 1.5", 3, "1.5"},
        {level + "maxItemsOnScreen: 5", 3, "it is a module limit!"},
        {level + "Name: x", 3, "Line: 3 <- Setting \"Name\" does not exist."},
        {level + "trial.font: x", 3, "LevelSetting member \"trial\" does not exist."},
        {level + "trialSettings.font: x", 3, "Setting \"font\" does not exist in LevelSettings.TrialSettings."},
        {level + "moduleParams: fontSize=1", 3,
         "line: 3 <- Unknown module parameter fontSize for module ClassicGame (level S:L, template ClassicGame, line "
         "3"},
        {level + "moduleParams: ShowLevelSummary", 3, "has no '='"},
        {level + "moduleParams: TrialWrongFeedback=forcecorrect", 3,
         "'forcecorrect' is not a supported value for parameter 'TrialWrongFeedback'"},
        {"#S:L\ntemplate: Generic-Grouped\nmoduleParams: ShowLevelSummary=true", 3,
         "Cannot instantiate Generic module"},
        {level + "adaptationParams: tries=1", 3,
         "in test.txt line 3 <- Unknown/unsupported adaptation parameter tries for adaptation LetterAdaptation"},
        {"#S:L\ntemplate: FreestyleForming\nadaptationParams: itemKnownChecker=x", 3, "Parsing string x to type"},
        {"#S:L\nreferenceLevel: S:M\nadaptationParams: a=1", 3, "Failed to verify adaptation params for level S:L"},
        {level + "#S:M\nreferenceLevel: s:l", 3, "Level: S:M referenceLevel not found:s:l"},
        {"#S:L\nreferenceLevel: S:L", 1, "referenceLevel has no settings"},
        {"#S:L\nreferenceFile: gone", 2, "Referenced file gone does not exist!"},
        {"#S:L\nreferenceFile: levelfiles/two", 2, "contains 2 levels!"},
    };

    harness.AllowError("");
    for (const Case& c : cases) {
        const std::string location = fmt::format("Error reading levels file:test.txt\n  Line: {}", c.line);
        // Cases share line numbers and the log keeps growing, so the count is compared with the
        // one before: exactly one new entry, neither none nor two.
        const int loggedBefore = harness.CountLogged(location);
        EXPECT_THAT(LoadError(c.text), HasSubstr(c.message)) << c.text;
        EXPECT_EQ(harness.CountLogged(location), loggedBefore + 1) << c.text;
    }
}

TEST_F(LevelsFile, ADebugBuildRejectsAnUnknownDefaultAtOnce) {
    Platform::Facts().isDebugBuild = true;
    harness.ExpectError("Error reading levels file, line: 2");
    harness.AllowError("Error reading levels file:");
    EXPECT_EQ(LoadError("[DefaultSettings]\nnope: 1"), "Setting \"nope\" does not exist.");
}

TEST_F(LevelsFile, FilesThatReferToEachOtherAreAFormatError) {
    harness.AllowError("Error reading levels file");
    EXPECT_THROW(Load("#S:L\nreferenceFile: levelfiles/ping"), FormatException);
    // Using one file twice is no circle, so a check that merely remembered the files already read
    // would be too strict.
    EXPECT_NO_THROW(Load("#S:L\nreferenceFile: levelfiles/single\n#S:M\nreferenceFile: levelfiles/single"));
}

TEST_F(LevelsFile, ReplacementsCannotGrowALineWithoutEnd) {
    std::string text = "[DefaultSettings]\n";
    // Each name stands for two of the next, so `$0_` would unfold into 2^64 pieces. The closing
    // underscore keeps `$1_` from being the beginning of `$10_`.
    for (int i = 0; i < 64; ++i)
        text += fmt::format("${0}_ = ${1}_${1}_\n", i, i + 1);
    harness.AllowError("Error reading levels file");
    EXPECT_THROW(Load(text + "#S:L\ndescription: $0_"), FormatException);
}

TEST_F(LevelsFile, ReplacementsCannotGrowTheWholeFileWithoutEnd) {
    // Each line stays below the limit of a line, at 512 KiB, but a hundred of them would take 50 MiB.
    std::string text = "[DefaultSettings]\n";
    for (int i = 0; i < 15; ++i)
        text += fmt::format("${0}_ = ${1}_${1}_\n", i, i + 1);
    text += "$15_ = 0123456789abcdef\n#S:L\n";
    for (int i = 0; i < 100; ++i)
        text += "description: $0_\n";
    harness.AllowError("Error reading levels file");
    const std::string error = LoadError(text);
    EXPECT_THAT(error, HasSubstr("Error reading levels file:test.txt\n  Line: 21."));
    EXPECT_THAT(error, HasSubstr("String replacements make the file longer"));
}

TEST_F(LevelsFile, ADamagedOrTruncatedFileEitherLoadsOrReportsAnError) {
    harness.AllowError("");
    Log::SetPrintThreshold(static_cast<LogType>(99));
    const std::string whole = fmt::format("{}{}", EXAMPLE, REFERENCES);
    // Cuts after every byte, from the empty text on, even inside a character of several bytes. The
    // result is ignored, since either outcome will do as long as nothing but an `Exception` is
    // thrown.
    for (size_t length = 0; length < whole.size(); ++length)
        LoadError(whole.substr(0, length));

    // The literal is split because a hex escape takes all the hex digits that follow: unsplit,
    // `\xc3` would swallow the `0a`. 0xff never occurs in UTF-8, and 0xc3 needs a second byte
    // after it.
    constexpr std::string_view DAMAGE = "#%:[]$=|.,\n\n\r \xff\xc3"
                                        "0a";
    int loaded = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = whole;
        for (int hits = Random::Range(1, 4); hits > 0; --hits) {
            // Puts one character in place of a short run, or inserts it when the run is empty. A
            // run that reaches past the end is cut off there, and the text cannot become empty
            // because each hit leaves a character behind.
            damaged.replace(Random::Index(damaged.size()), Random::Index(12), 1, Random::Pick(DAMAGE));
        }
        loaded += LoadError(damaged) == "no error";
    }
    // Both outcomes must be common, or the damage would be too mild or too heavy to try the
    // loader's different paths.
    EXPECT_GT(loaded, 100);
    EXPECT_LT(loaded, 2900);
}

}
}

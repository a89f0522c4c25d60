// Which levels each edition offers, and on which kind of screen.
#include "content/LevelSettings.h"
#include "content/choosers/DefaultLevelChooser.h"
#include "content/choosers/EditionChoosers.h"
#include "content/choosers/PimoraLevelChooser.h"
#include "content/choosers/SwissGermanLevelChooser.h"
#include "content/choosers/VisperaLevelChooser.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"

namespace WendraGame {

namespace {

using Chooser = std::shared_ptr<LevelChooser>;
using enum LevelSelectorType;

// Placeholder that `Selection` puts into every result; a helper that needs another value
// overwrites the finished settings afterwards.
constexpr int NEVER = -1;

// Fills the settings by position, so the order of the values must match what
// `LevelSelectionSettings` expects; the two stream names have the same type, so swapping them
// would still compile. Stream names that are left out stay empty.
LevelSelectionSettings Selection(LevelSelectorType selector, Chooser chooser = nullptr, std::string mainStream = {},
                                 std::string assessmentStream = {}) {
    // Without a chooser of its own the edition gets the default one.
    if (!chooser) chooser = std::make_shared<DefaultLevelChooser>();
    return {selector, std::move(mainStream), std::move(assessmentStream), NEVER, false, std::move(chooser)};
}

// The letter stream of the chooser is also the main stream of the settings, so renaming "Practice"
// means changing both strings. The assessment stream goes into the settings alone; the chooser is
// not told of it.
LevelSelectionSettings Beginner(LevelSelectorType selector) {
    const auto chooser = std::make_shared<PimoraLevelChooser>("Practice", "Words", "Fluency", "DurationPractice");
    return Selection(selector, chooser, "Practice", "Assessment");
}

LevelSelectionSettings StarsResearch() {
    LevelSelectionSettings selection = Selection(STARS);
    selection.streamAdvanceRequirement = 2;
    return selection;
}

LevelSelectionSettings StarsWithLevelSets() {
    LevelSelectionSettings selection = Selection(STARS);
    selection.UseLevelSets = true;
    return selection;
}

// Returns the concrete type rather than `Chooser`, because `CourseWithPretests` still has to set
// members that the base class lacks.
std::shared_ptr<VisperaLevelChooser> EndlessCourse() {
    auto chooser = std::make_shared<VisperaLevelChooser>();
    chooser->GiveRandomLevelsAtEnd = true;
    return chooser;
}

// Builds on `EndlessCourse`, so random levels at the end stay switched on here too.
Chooser CourseWithPretests() {
    auto chooser = EndlessCourse();
    chooser->UseCustomPretests = true;
    chooser->StoryStreamName = "StoryRewards";
    return chooser;
}

Chooser CourseWithSupportLevels() {
    auto chooser = std::make_shared<SwissGermanLevelChooser>();
    chooser->ForceAllSupportLevels = true;
    return chooser;
}

Chooser TestSeries() {
    auto chooser = std::make_shared<VisperaLevelChooser>();
    chooser->RepeatFailedLevelsAtEndOfStream = false;
    return chooser;
}

// The pre-assessment stream is named on the chooser, while `ForEdition` hands the main stream to
// the settings.
Chooser PreAssessedPractice() {
    auto chooser = std::make_shared<GeneralDimensionLevelChooser>();
    chooser->preAssessmentStreamName = "Pre-Assessment";
    return chooser;
}

// Makes a new chooser whenever it is called, so state kept inside a chooser, such as the reset
// time of `SaravoLevelChooser`, starts over when an edition is read again.
LevelSelectionSettings ForEdition(GameID gameID) {
    using enum GameID;
    switch (gameID) {
    case Pimora: return Beginner(MAP);
    case MorvelC:
    case MorvelD:
    case MorvelE: return Beginner(ADVENTURE_MAP);
    // These stream names reach the chooser only; the main and assessment streams in the settings
    // stay empty, as they do for Dravik.
    case Kelvast: return Selection(MAP, std::make_shared<KelvastLevelChooser>("Practice", "StoryRewards"));
    case Dravik: return Selection(ADVENTURE_MAP, std::make_shared<DravikLevelChooser>("letters", "words"));
    case WendraLearnSwedish: return Selection(ADVENTURE_MAP);
    case WendraGame_Norwegian: return Selection(MAP, PreAssessedPractice(), "Practice");

    case VisperaNewGame: return Selection(ADVENTURE_MAP, CourseWithPretests());
    case Tolvani_englanti:
    case WendraLearn_Greenland: return Selection(ADVENTURE_MAP, EndlessCourse());
    case WendraLearn_Cyprus: return Selection(MAP, EndlessCourse());
    case WendraLearn_SwissGerman:
    case WendraLearn_SwissGerman_Study:
    case WendraLearn_SwissGerman_TNorm: return Selection(ADVENTURE_MAP, std::make_shared<VisperaLevelChooser>());
    case WendraLearn_SwissGerman_Vispera: return Selection(ADVENTURE_MAP, CourseWithSupportLevels());
    case WendraLearn_SwissGerman_Pretest: return Selection(STARS, TestSeries());
    case WendraLearn_SwissGerman_ALT: return Selection(MAP, TestSeries());

    case WendraLearn_EN_US_Rime:
    case WendraGame_UK_Rime_Research:
    case WendraLearn_EN_UK_Phoneme:
    case WendraLearn_englanti_foneemi:
    case WendraGame_Brazil: return StarsResearch();
    case WendraGame_French:
    case WendraGame_French_2016: return StarsWithLevelSets();
    case WendraLearnFlemish: return Selection(STARS);

    case Saravo: return Selection(DESK, std::make_shared<SaravoLevelChooser>());
    case Vispera:
    case Ilvento:
    case Zubero:
    case VisperaTest: return Selection(DESK);

    case AnalysisTool:
    case ZuberoRecord:
    case WendraLearnEditable: return Selection(LIST);
    // Bypasses `Selection`, so an edition without a case gets the values that
    // `LevelSelectionSettings` gives itself, the same as after `reset`.
    default: return {};
    }
}

}

/// The level selection belongs to the content, and so do the level templates that an edition's settings replace.
const GameSettings::HandedInSettings GameSettings::contentSettings{
    .reset = [] { levelSelection = std::make_shared<LevelSelectionSettings>(); },
    .readEdition =
        [](GameID gameID) {
            *levelSelection = ForEdition(gameID);
            // The assignment above writes through `levelSelection`, so an object such as `reset`
            // makes must already be there, and whoever shares the pointer sees the new edition's
            // values.
            LevelSettings::ClearTemplates();
        },
};

}

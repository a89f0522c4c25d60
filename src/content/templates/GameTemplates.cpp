/*
 * Holds the table that maps a template's name to the steps that build it, and hands it out as a
 * span. An entry's steps name the kind of game, through Base or by writing gameModule, and may
 * call Edition and set fields of their own. Later writes win: what stands before Edition is input
 * that the edition's steps can read or replace, and what stands after it overrides them. Generic
 * templates also copy in one of the candidate lists defined first.
 */
#include "content/templates/Recipe.h"

namespace WendraGame {

namespace {

using enum TrialWrongFeedback;
using enum TrialCorrectFeedback;

// The games that a `Generic` level may be played with.
const std::vector<IngameModule> ALL_SELECTION_GAMES = {
    IngameModule::ClassicGame,      IngameModule::FlowGame,
    IngameModule::StarGame,         IngameModule::FrogGame,
    IngameModule::PirateGame,       IngameModule::ShootingRangeGame,
    IngameModule::LadderGameModern, IngameModule::BalloonGameContinuous,
    IngameModule::QuizGame,         IngameModule::DiggingGame,
};
// The kinds of ALL_SELECTION_GAMES without QuizGame, nine instead of ten. These lists are vectors
// filled during static initialization, unlike the constexpr table, so a recipe that uses one must
// not run from another source file's static initializer. Assigning a list to a level copies it, so
// edits to the level's candidates do not reach the shared list.
const std::vector<IngameModule> GAMES_WITHOUT_QUIZ = {
    IngameModule::ClassicGame,      IngameModule::FlowGame,
    IngameModule::StarGame,         IngameModule::FrogGame,
    IngameModule::PirateGame,       IngameModule::ShootingRangeGame,
    IngameModule::LadderGameModern, IngameModule::BalloonGameContinuous,
    IngameModule::DiggingGame,
};
// Seven kinds: ALL_SELECTION_GAMES less FlowGame, PirateGame and LadderGameModern.
const std::vector<IngameModule> MULTIPLE_CHOICE_GAMES = {
    IngameModule::ClassicGame,
    IngameModule::StarGame,
    IngameModule::FrogGame,
    IngameModule::ShootingRangeGame,
    IngameModule::BalloonGameContinuous,
    IngameModule::QuizGame,
    IngameModule::DiggingGame,
};
// Has LadderGameClassic and BalloonGameClassic where ALL_SELECTION_GAMES has LadderGameModern and
// BalloonGameContinuous, and leaves out the quiz. The lists are independent, so a new kind has to
// be added to each one that should offer it.
const std::vector<IngameModule> CLASSIC_GAMES = {
    IngameModule::ClassicGame,       IngameModule::FlowGame,           IngameModule::StarGame,
    IngameModule::FrogGame,          IngameModule::PirateGame,         IngameModule::ShootingRangeGame,
    IngameModule::LadderGameClassic, IngameModule::BalloonGameClassic, IngameModule::DiggingGame,
};

// For names that take nothing from the edition. "WordForming" and "WordForming-Game" both stand
// for BaseWritingGame and differ only in that the first uses this and the second BaseAndEdition.
// The two SentenceForming names are paired the same way.
template <IngameModule kind>
void BaseOnly(Recipe& r) {
    r.Base(kind);
}

// Base comes first so that edition steps which look at gameModule, such as the study pass rules,
// see the kind chosen here. A template's name need not match its kind: "LadderGame" and
// "BalloonGame" give the Classic kinds.
template <IngameModule kind>
void BaseAndEdition(Recipe& r) {
    r.Base(kind);
    r.Edition();
}

// clang-format off
constexpr NamedRecipe TEMPLATES[] = {
    {"FluencyTest", BaseAndEdition<IngameModule::FluencyTest>},
    {"WordForming-Game", BaseAndEdition<IngameModule::BaseWritingGame>},
    {"PictureMatchingGame", BaseAndEdition<IngameModule::PictureMatchingGame>},
    {"PictureLocationGame", BaseAndEdition<IngameModule::PictureLocationGame>},
    {"MicrophoneRecorderGame", BaseAndEdition<IngameModule::MicrophoneRecorderGame>},
    {"SentenceForming-Game", BaseAndEdition<IngameModule::SentenceForming>},
    {"FreestyleForming", BaseAndEdition<IngameModule::FreestyleForming>},
    {"SegmentationTask", BaseAndEdition<IngameModule::SegmentationTask>},
    {"SectionPicking", BaseAndEdition<IngameModule::SectionPicking>},
    {"PhonologyTest", BaseAndEdition<IngameModule::PhonologyTest>},
    {"PhonologyTestLarge", BaseAndEdition<IngameModule::PhonologyTestLarge>},
    {"HurdlingGame", BaseAndEdition<IngameModule::HurdlingGame>},
    {"ClimbingGame", BaseAndEdition<IngameModule::ClimbingGame>},
    {"TrainGame", BaseAndEdition<IngameModule::TrainGame>},
    {"DialogueGame", BaseAndEdition<IngameModule::DialogueGame>},
    {"SoundAssembly", BaseAndEdition<IngameModule::SoundAssemblyGame>},
    {"PictureIdentification", BaseAndEdition<IngameModule::PictureIdentificationGame>},
    {"MemoryGame", BaseAndEdition<IngameModule::MemoryGame>},
    {"LetterTracing", BaseAndEdition<IngameModule::LetterTracingGame>},
    {"CookingGame", BaseAndEdition<IngameModule::CookingGame>},
    {"ClassicGame", BaseAndEdition<IngameModule::ClassicGame>},
    {"PlainClassicGame", BaseAndEdition<IngameModule::PlainClassicGame>},
    {"ShootingRangeGame", BaseAndEdition<IngameModule::ShootingRangeGame>},
    {"PirateGame", BaseAndEdition<IngameModule::PirateGame>},
    {"LadderGame", BaseAndEdition<IngameModule::LadderGameClassic>},
    {"LadderGameModern", BaseAndEdition<IngameModule::LadderGameModern>},
    {"FlowGame", BaseAndEdition<IngameModule::FlowGame>},
    {"StarGame", BaseAndEdition<IngameModule::StarGame>},
    {"FrogGame", BaseAndEdition<IngameModule::FrogGame>},
    {"BalloonGame", BaseAndEdition<IngameModule::BalloonGameClassic>},
    {"BalloonGameContinuous", BaseAndEdition<IngameModule::BalloonGameContinuous>},

    {"StoryGame", BaseOnly<IngameModule::StoryGame>},
    {"WordForming", BaseOnly<IngameModule::BaseWritingGame>},
    {"SentenceForming", BaseOnly<IngameModule::SentenceForming>},
    {"JoinDemo", BaseOnly<IngameModule::JoinDemo>},
    {"StoryDemo", BaseOnly<IngameModule::StoryDemo>},
    {"SelectionDemo", BaseOnly<IngameModule::SelectionDemo>},
    {"MinimalPairDemo", BaseOnly<IngameModule::MinimalPairDemo>},

    {"LetterSoundTest-NoFeedback", [](Recipe& r) {
        r.Base(IngameModule::LetterSoundTest);
        r.Feedback(EndNoFeedback, NoFeedback);
    }},
    {"LetterSoundTest-Feedback", [](Recipe& r) {
        r.Base(IngameModule::LetterSoundTest);
        r.Feedback(EndShowCorrect, ShowCorrect);
    }},
    {"LetterSoundTest-Grouped", [](Recipe& r) {
        r.Base(IngameModule::LetterSoundTestGrouped);
        r.Feedback(EndShowCorrect, ShowCorrect);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, true);
        // WordRecognitionTest uses the same kind of game, so each of the two templates has to name
        // its own analysis method.
        r.analysis.analysisMethod = AnalysisMethod::LetterSoundTest;
    }},
    {"WordRecognitionTest", [](Recipe& r) {
        r.Base(IngameModule::LetterSoundTestGrouped);
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.Adaptation(GroupedSetsAdaptationParams::requireCorrectAnswerGroupSize, "3/6");
        r.Adaptation(GroupedSetsAdaptationParams::useContinuousCorrectAnswerGroupCheck, true);
        r.Feedback(EndShowCorrect, ShowCorrect);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, true);
        r.analysis.analysisMethod = AnalysisMethod::WordRecognition;
    }},
    {"AuditoryDurationWritingPimora", [](Recipe& r) {
        r.Base(IngameModule::BaseWritingGame);
        // Must follow Base, which replaces the level icon. The other templates with an icon of
        // their own keep the same order.
        r.level.levelIcon = "LevelIcons/DurationWriting.png";
        r.adaptation.adaptation = AdaptationType::AuditoryDurationWritingAdaptation;
        // The key is a plain string here, not a named constant, so the compiler would not notice a
        // misspelling.
        r.Module("playWrongWordSound", true);
    }},
    {"WordForming_Kelvast", [](Recipe& r) {
        // WordFormingGame is a different kind from the BaseWritingGame behind the other
        // WordForming names. There is no Edition call, so the adaptation, pass type and reward are
        // spelled out below.
        r.Base(IngameModule::WordFormingGame);
        r.adaptation.adaptation = AdaptationType::DimensionAdaptation;
        r.reward.scoreMeterProgressType = ScoreMeterProgressType::CORRECT_AND_INCORRECT;
        r.Adaptation(DimensionAdaptationParams::onlyDimension, 2);
        r.Adaptation(DimensionAdaptationParams::onlyHard, true);
        r.Adaptation(DimensionAdaptationParams::forceRepeatsAfterFailure, 2);
        r.Adaptation(DimensionAdaptationParams::highlightOnLastTry, true);
        r.Adaptation(DimensionAdaptationParams::forceDistractors, 0);
        r.adaptation.trialCount = 6;
        r.item.allowChangeItemCase = true;
        r.pass.levelPassType = LevelPassType::Always;
        r.reward.rewardType = RewardType::None;
    }},
    {"MemoryTaskColours", [](Recipe& r) {
        r.Base(IngameModule::MemoryTaskColours);
        r.Adaptation(MemorySpanTaskAdaptationParams::backwards, false);
    }},
    {"BubbleGame", [](Recipe& r) {
        r.Base(IngameModule::BubbleGame);
        r.Edition();
        r.trial.hourglassVisible = true;
    }},
    {"BubbleGame-Grouped", [](Recipe& r) {
        r.Base(IngameModule::BubbleGame);
        r.Edition();
        // Stands after Edition because edition steps may replace the adaptation: the Swedish ones
        // write PseudoRandomAdaptation without looking at what was there.
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.trial.hourglassVisible = true;
    }},
    {"HurdlingGame-Timed", [](Recipe& r) {
        r.Base(IngameModule::HurdlingGame);
        r.Edition();
        // The edition steps write neither the hourglass nor the trial timeout fields, so these
        // values hold whichever edition is active.
        r.trial.hourglassVisible = true;
        r.trial.trialTimeout = 5;
        r.trial.trialTimeoutDelay = 2;
    }},
    {"HurdlingGame-Grouped", [](Recipe& r) {
        r.Base(IngameModule::HurdlingGame);
        r.Edition();
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
    }},
    {"HurdlingGame-Grouped-Timed", [](Recipe& r) {
        r.Base(IngameModule::HurdlingGame);
        r.Edition();
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.trial.hourglassVisible = true;
        r.trial.trialTimeout = 5;
        r.trial.trialTimeoutDelay = 2;
    }},
    {"TrainGame-Grouped", [](Recipe& r) {
        r.Base(IngameModule::TrainGame);
        r.Edition();
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
    }},
    {"FlashlightGameDialog", [](Recipe& r) {
        r.Base(IngameModule::FlashlightGame);
        r.Module(FlashlightGameParams::TrialType, FlashlightTrialType::Dialog);
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrderItems, true);
        // Without an Edition call, the pass and reward rule has to be given in full. This one asks
        // for 50 percent and pays 10 constant coins, while the Images variant asks for 60 percent
        // and pays 20, or 10 after a failure.
        r.Pass(LevelPassType::CorrectPercentage, 50);
        r.Reward(RewardType::ConstantCoins, "10");
        r.reward.failedRewardType = RewardType::Coins;
    }},
    {"FlashlightGameImages", [](Recipe& r) {
        r.Base(IngameModule::FlashlightGame);
        r.Module(FlashlightGameParams::TrialType, FlashlightTrialType::ImageSelection);
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrderItems, true);
        r.Pass(LevelPassType::CorrectPercentage, 60);
        r.Reward(RewardType::ConstantCoins, "20");
        r.FailedReward(RewardType::ConstantCoins, "10");
    }},
    {"FlashingTextGameDialog", [](Recipe& r) {
        r.Base(IngameModule::FlashingTextGame);
        // FlashlightTrialType is shared by the flashlight, flashing text and karaoke templates,
        // but each game has its own parameter key for it.
        r.Module(FlashingTextGameParams::TrialType, FlashlightTrialType::Dialog);
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrderItems, true);
        // Edition has the last word on passing and rewards here. In a study course, a level that
        // is not an assessment gets 50 percent from the table for this kind, with 20 coins for a
        // pass and 10 for a failure.
        r.Edition();
    }},
    {"FlashingTextGameImages", [](Recipe& r) {
        r.Base(IngameModule::FlashingTextGame);
        r.Module(FlashingTextGameParams::TrialType, FlashlightTrialType::ImageSelection);
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrderItems, true);
        r.Edition();
    }},
    {"FlashingWords", [](Recipe& r) {
        r.Base(IngameModule::FlashingWordsGame);
        r.Edition();
        r.Module(FlashingWordsGameParams::trialType, FlashingWordsTrialType::FlashWords);
    }},
    {"FlashingLetters", [](Recipe& r) {
        r.Base(IngameModule::FlashingWordsGame);
        r.level.levelIcon = "LevelIcons/FlashingLettersGame.png";
        r.Edition();
        // FlashingWords runs the same kind of game, so this parameter is what turns words into
        // letters. The icon above only changes how the level is shown.
        r.Module(FlashingWordsGameParams::trialType, FlashingWordsTrialType::FlashLetters);
    }},
    {"KaraokeDialog", [](Recipe& r) {
        r.Base(IngameModule::Karaoke);
        r.Edition();
        r.Module(KaraokeParams::TrialType, FlashlightTrialType::Dialog);
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrderItems, true);
    }},
    {"TempleGame", [](Recipe& r) {
        r.Base(IngameModule::TempleGame);
        r.Edition();
        // Overrides the edition's rule. Before Edition, this 80 would give way to the 75 of the
        // French steps or the 60 of the study course.
        r.Pass(LevelPassType::CorrectPercentage, 80);
        r.Reward(RewardType::ConstantCoins, "20");
        r.reward.failedRewardType = RewardType::Coins;
    }},
    {"LetterTracingDemo", [](Recipe& r) {
        r.Base(IngameModule::LetterTracingGame);
        r.Edition();
        r.analysis.levelIntention = LevelIntention::DEMO;
        // Has to follow Edition, because the study course rule asks for 100 percent in
        // LetterTracingGame and other editions set pass types of their own. A demo is passed
        // whatever the answers.
        r.pass.levelPassType = LevelPassType::Always;
        r.Adaptation(GroupedSetsAdaptationParams::repeatFailedTrials, false);
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrder, true);
    }},
    {"SameOrDifferent", [](Recipe& r) {
        r.Base(IngameModule::PhonologyTaskUI);
        // SameOrDifferent and SelectOddOneOut share one kind of game, and the task type alone
        // tells them apart.
        r.Module(PhonologyTaskUIParams::taskType, PhonologyTaskType::SameOrDifferent);
        r.Edition();
    }},
    {"SelectOddOneOut", [](Recipe& r) {
        r.Base(IngameModule::PhonologyTaskUI);
        r.Module(PhonologyTaskUIParams::taskType, PhonologyTaskType::SelectOddOneOut);
        r.Edition();
    }},
    {"SongDemo", [](Recipe& r) {
        r.Base(IngameModule::StoryDemo);
        r.level.levelIcon = "LevelIcons/SongDemo";
        r.Edition();
        // The intention and the pass type both follow Edition, since the StudyTest steps mark the
        // level as an assessment and several editions write a pass type.
        r.analysis.levelIntention = LevelIntention::DEMO;
        r.pass.levelPassType = LevelPassType::Always;
        r.level.inactive = true;
        r.trial.soundFolder = "sound/songs";
        r.level.background = "graphics/songs/songbackground.png";
    }},
    {"ClassicGame-Grouped", [](Recipe& r) {
        r.Base(IngameModule::ClassicGame);
        r.Edition();
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
    }},
    {"DiggingGame", [](Recipe& r) {
        // Only a starting value, since Base and Edition run after it. The French steps, for one,
        // set the limit to 6.
        r.adaptation.maxItems = 12;
        r.Base(IngameModule::DiggingGame);
        r.Edition();
    }},
    {"BalloonGameWithoutTimeout", [](Recipe& r) {
        r.Base(IngameModule::BalloonGameClassic);
        r.Edition();
        // The Beginner steps write a time limit of 170, so the zero must come after Edition to
        // stand.
        r.pass.levelTimeOut = 0;
    }},
    {"Generic-PseudoRandom", [](Recipe& r) {
        // The list and the Generic kind must both be in place before Edition, because
        // CandidateKinds edits the list and does so only for Generic levels. A list assigned
        // afterwards would discard that edit. In a study course these ten kinds lose QuizGame and
        // gain HurdlingGame and ClimbingGame, which makes eleven.
        r.module.possibleGameModules = ALL_SELECTION_GAMES;
        r.module.gameModule = IngameModule::Generic;
        // Chosen before Edition so that the edition's defaults build on it. The star editions add
        // an item count of 3 if none is set, and the study course asks for 80 percent as long as
        // itemCountMultiplier is at most 1.
        r.adaptation.adaptation = AdaptationType::PseudoRandomAdaptation;
        r.Edition();
        // Written after Edition because the StudyTest steps set ASSESSMENT_LEVEL, which would
        // otherwise remain.
        r.analysis.levelIntention = LevelIntention::LEVEL;
    }},
    {"Generic-Grouped", [](Recipe& r) {
        r.module.possibleGameModules = GAMES_WITHOUT_QUIZ;
        r.module.gameModule = IngameModule::Generic;
        // With grouped sets the star editions store their item count of 3 under the grouped key,
        // and the study course asks for 60 percent, not the 80 of Generic-PseudoRandom.
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.Edition();
        r.analysis.levelIntention = LevelIntention::LEVEL;
    }},
    {"Generic-MultiChoice", [](Recipe& r) {
        r.module.possibleGameModules = MULTIPLE_CHOICE_GAMES;
        r.adaptation.maxItems = 3;
        // Must be known before Edition. As 3 is more than 1, DrillsOneTarget is false and a study
        // course asks for 60 percent, even when the adaptation defaults to pseudo-random.
        r.adaptation.itemCountMultiplier = 3;
        r.module.gameModule = IngameModule::Generic;
        r.Edition();
        r.Feedback(DisableAnswer, ShowCorrect);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, true);
        r.analysis.levelIntention = LevelIntention::LEVEL;
    }},
    {"Fluent-Generic-Grouped", [](Recipe& r) {
        r.module.possibleGameModules = GAMES_WITHOUT_QUIZ;
        r.module.gameModule = IngameModule::Generic;
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.Edition();
        r.analysis.levelIntention = LevelIntention::LEVEL;
        // From here on the template departs from Generic-Grouped. The edition steps write none of
        // these three fields.
        r.trial.trialTimeout = 3;
        r.trial.fadeTexts = true;
        r.trial.adaptiveTimeout = true;
    }},
    {"QuizGame", [](Recipe& r) {
        r.Base(IngameModule::QuizGame);
        r.Feedback(ForceCorrect, ShowCorrect);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, true);
        r.Edition();
    }},
    {"QuizGame-Grouped", [](Recipe& r) {
        r.Base(IngameModule::QuizGame);
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.Adaptation(GroupedSetsAdaptationParams::noItemSounds, true);
        r.Edition();
        r.Feedback(DisableAnswer, ShowCorrect);
        // Switched off explicitly, where the plain QuizGame switches it on, so the result does not
        // depend on the value already in the tree.
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, false);
    }},
    {"QuizGame-Categories", [](Recipe& r) {
        r.Base(IngameModule::QuizGame);
        r.adaptation.adaptation = AdaptationType::CategoryAdaptation;
        r.Feedback(DisableAnswer, ShowCorrect);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, false);
        r.Edition();
        // The star and Swedish editions allow 1 or 2 mistakes per item, so the zero only holds
        // when written after Edition.
        r.pass.maxMistakesPerItem = 0;
    }},
    {"Generic-GeneralDimension", [](Recipe& r) {
        r.module.possibleGameModules = CLASSIC_GAMES;
        r.module.gameModule = IngameModule::Generic;
        r.Edition();
        // The place after Edition matters even when the edition would choose the same adaptation.
        // The Norwegian steps add 10 trials and a 50 percent pass rule only while the adaptation
        // is UNDEFINED, so naming it earlier would skip both.
        r.adaptation.adaptation = AdaptationType::GeneralDimensionAdaptation;
        r.Adaptation(GeneralDimensionAdaptationParams::exactTrialCount, true);
    }},
    {"Generic-Dimension", [](Recipe& r) {
        r.module.possibleGameModules = CLASSIC_GAMES;
        r.module.gameModule = IngameModule::Generic;
        r.Edition();
        // Replaces the default that Edition fills in when the level has no adaptation yet.
        r.adaptation.adaptation = AdaptationType::DimensionAdaptation;
    }},
    {"DravikLetters", [](Recipe& r) {
        r.module.possibleGameModules = CLASSIC_GAMES;
        r.module.gameModule = IngameModule::Generic;
        // Repeats what the Beginner steps would fill in, but with the letters "q,w,c,z" where
        // Beginner also has "x". As Edition is not called, Beginner's time limit, replay time and
        // pass type do not apply.
        r.adaptation.adaptation = AdaptationType::LetterAdaptation;
        r.adaptation.CountOnlyCorrectTrialsForLevelEnding = true;
        r.Adaptation(LetterAdaptationParams::additionalDistractorLetters, "q,w,c,z");
        r.pass.levelPassType = LevelPassType::NeverPass;
    }},
    {"DravikDimension", [](Recipe& r) {
        r.module.possibleGameModules = CLASSIC_GAMES;
        r.module.gameModule = IngameModule::Generic;
        r.Edition();
        r.adaptation.adaptation = AdaptationType::DravikDimensionAdaptation;
        r.adaptation.trialCount = -1;
        // The Beginner steps set the pass type to Always, so this has to come after Edition.
        r.pass.levelPassType = LevelPassType::NeverPass;
    }},
    {"Classic-Dimension", [](Recipe& r) {
        r.Base(IngameModule::ClassicGame);
        r.Edition();
        r.adaptation.adaptation = AdaptationType::DimensionAdaptation;
    }},
    {"AuditoryDuration", [](Recipe& r) {
        r.module.possibleGameModules = CLASSIC_GAMES;
        r.module.gameModule = IngameModule::Generic;
        r.Edition();
        // Cleared after Edition because the Beginner steps switch it on when they fill in a
        // missing adaptation. TolvaniSynonyms does the same.
        r.adaptation.CountOnlyCorrectTrialsForLevelEnding = false;
        r.adaptation.adaptation = AdaptationType::AuditoryDurationAdaptation;
    }},
    {"TolvaniSynonyms", [](Recipe& r) {
        r.Base(IngameModule::WordJoining);
        r.Edition();
        r.adaptation.CountOnlyCorrectTrialsForLevelEnding = false;
        r.adaptation.adaptation = AdaptationType::PimoraSynonymAdaptation;
    }},
    {"SyllableDemo-Norwegian", [](Recipe& r) {
        // Names the kind without going through Base, so the icon and the other base settings are
        // not written. ItemSizeTest is built the same way.
        r.module.gameModule = IngameModule::ClassicGame;
        r.adaptation.adaptation = AdaptationType::PseudoRandomAdaptation;
        r.analysis.levelIntention = LevelIntention::DEMO;
    }},
    {"WordForming_Syllable", [](Recipe& r) {
        r.Base(IngameModule::BaseWritingGame);
        // The icon is the only difference from the plain WordForming template, and the same goes
        // for WordForming_MissingLetter.
        r.level.levelIcon = "LevelIcons/SyllableWriting.png";
    }},
    {"WordForming_MissingLetter", [](Recipe& r) {
        r.Base(IngameModule::BaseWritingGame);
        r.level.levelIcon = "LevelIcons/MissingPartWriting.png";
    }},
    {"ItemSizeTest", [](Recipe& r) {
        r.module.gameModule = IngameModule::ClassicGame;
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
    }},
    {"AuditoryDetectionTest", [](Recipe& r) {
        r.Base(IngameModule::AuditoryDetection);
        r.adaptation.trialCount = 33;
        r.Adaptation(AuditoryDetectionAdaptationParams::useTestSounds, true);
    }},
};
// clang-format on

}

// The span refers to an array with static storage, so it stays valid for the whole run. Its length
// follows the array, so a new template needs only a new entry.
std::span<const NamedRecipe> GameTemplates() {
    return TEMPLATES;
}

}

/*
 * Holds a table of named presets for test, practice and instruction levels and hands it out as a
 * span. Each entry pairs a template name with a lambda that fills in the Recipe it is given, so
 * listing the table runs none of them. The lambdas share no state. Within one, order matters: the
 * game module is chosen first, through Base or by direct assignment, and Edition comes before most
 * of the template's own settings, so a plain field assigned after Edition ends up with the value
 * written here.
 */
#include "content/templates/Recipe.h"

namespace WendraGame {

namespace {

using enum TrialWrongFeedback;
using enum TrialCorrectFeedback;

// Research results depend on these exact values: add a template rather than change one.
// clang-format off
constexpr NamedRecipe TEMPLATES[] = {
    {"WordFormingTest_Vispera", [](Recipe& r) {
        // In WendraLearnPlayerStatsProvider, mistakes made in BaseWritingGame go to the
        // word-forming collector, provided that the level's intention is one that is counted.
        r.Base(IngameModule::BaseWritingGame);
        r.Edition();
        // The feedback for wrong answers comes first and that for correct answers second; the two
        // enums are separate types, so the order cannot be swapped freely.
        r.Feedback(ForceCorrect, ShowCorrect);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, true);
        // The group size is text, slash included, while tries below is a number. The _Ovex and
        // _Saravo word-forming templates give no group size, switch the continuous check off and
        // set no pass type.
        r.Adaptation(WordFormingAdaptationParams::requireCorrectAnswerGroupSize, "4/6");
        r.Adaptation(WordFormingAdaptationParams::tries, 1);
        r.Adaptation(WordFormingAdaptationParams::dontReplayWrongTrials, true);
        r.Adaptation(WordFormingAdaptationParams::useContinuousCorrectAnswerGroupCheck, true);
        r.pass.levelPassType = LevelPassType::AdaptationDetermines;
        r.trial.allowedSoundReplays = 1;
        r.LimitPauses();
    }},
    {"AuditoryDetectionTask_Vispera", [](Recipe& r) {
        // Sets no feedback of its own, so that stays as Base and Edition leave it.
        r.Base(IngameModule::AuditoryDetection);
        r.Edition();
        r.pass.levelPassType = LevelPassType::Always;
        r.adaptation.trialCount = 33;
        r.trial.allowedSoundReplays = 1;
    }},
    {"PhonologyMemoryTask_Vispera", [](Recipe& r) {
        r.Base(IngameModule::PhonologyTest);
        r.Edition();
        r.Module(PhonologyTestParams::highlighItemDuringInstruction, true);
        // Names only the feedback for wrong answers; the feedback for correct ones stays as Base
        // and Edition leave it.
        r.Module(BaseModuleParams::TrialWrongFeedback, EndShowCorrect);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, false);
        // Two separate switches, one for the items and one for the order as a whole. The
        // letter-sound and recognition templates that fix an order set only fixedOrder.
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrderItems, true);
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrder, true);
        r.Adaptation(GroupedSetsAdaptationParams::requireCorrectAnswerGroupSize, "3/6");
        r.Adaptation(GroupedSetsAdaptationParams::useContinuousCorrectAnswerGroupCheck, true);
        r.pass.levelPassType = LevelPassType::AdaptationDetermines;
        r.analysis.analysisMethod = AnalysisMethod::LetterSoundTest;
    }},
    {"PhonologyMemoryLevel_Vispera", [](Recipe& r) {
        // Does without Base, so module, adaptation type, feedback and intention are all given
        // here. Compared with PhonologyMemoryTask_Vispera it has the intention LEVEL and leaves
        // out both fixed orders, the "3/6" group size and the continuous check.
        r.module.gameModule = IngameModule::PhonologyTest;
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.Feedback(EndShowCorrect, ShowCorrect);
        r.analysis.levelIntention = LevelIntention::LEVEL;
        r.Edition();
        r.Module(PhonologyTestParams::highlighItemDuringInstruction, true);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, false);
        r.pass.levelPassType = LevelPassType::AdaptationDetermines;
        r.analysis.analysisMethod = AnalysisMethod::LetterSoundTest;
    }},
    {"PhonologyTask_Vispera", [](Recipe& r) {
        r.Base(IngameModule::PhonologyTest);
        r.Edition();
        // The _Ovex and _Saravo phonology tasks set this to true instead, and also play the model
        // sound first and begin with one practice trial.
        r.Module(PhonologyTestParams::stopHourglassDuringInstructions, false);
        r.Module(PhonologyTestParams::highlightReplayedStimuli, true);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, false);
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrderItems, true);
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrder, true);
        r.analysis.analysisMethod = AnalysisMethod::PhonologyTest;
        r.trial.hourglassVisible = true;
        r.trial.allowedSoundReplays = 1;
        // The only template here that sets a reward itself. The amount is passed as text, not as a
        // number.
        r.Reward(RewardType::ConstantCoins, "20");
        r.pass.levelPassType = LevelPassType::Always;
    }},
    {"PhonologyLevel_Vispera", [](Recipe& r) {
        // Built without Base, like PhonologyMemoryLevel_Vispera. It shares its hourglass, replay
        // and analysis settings with PhonologyTask_Vispera, but fixes no order, sets no reward and
        // passes by AdaptationDetermines instead of Always.
        r.module.gameModule = IngameModule::PhonologyTest;
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.Feedback(EndShowCorrect, ShowCorrect);
        r.analysis.levelIntention = LevelIntention::LEVEL;
        r.Edition();
        r.Module(PhonologyTestParams::stopHourglassDuringInstructions, false);
        r.Module(PhonologyTestParams::highlightReplayedStimuli, true);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, false);
        r.analysis.analysisMethod = AnalysisMethod::PhonologyTest;
        r.trial.hourglassVisible = true;
        r.trial.allowedSoundReplays = 1;
        r.pass.levelPassType = LevelPassType::AdaptationDetermines;
    }},
    {"ReceptiveVocabulary_Vispera", [](Recipe& r) {
        // Uses the module PhonologyTestLarge, unlike the other phonology templates, but keeps the
        // analysis method PhonologyTest.
        r.Base(IngameModule::PhonologyTestLarge);
        r.Edition();
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, false);
        r.Module(PhonologyTestParams::highlighItemDuringInstruction, false);
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrderItems, true);
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrder, true);
        r.analysis.analysisMethod = AnalysisMethod::PhonologyTest;
        // Twice the value in AssociationSymbolsTest_Vispera, the only other template here that
        // sets an automated replay time.
        r.trial.automatedReplayStimuliTime = 20;
        r.trial.allowedSoundReplays = 1;
    }},
    {"AssociationSymbolsTest_Vispera", [](Recipe& r) {
        r.Base(IngameModule::PlainClassicGame);
        r.Edition();
        r.Feedback(ForceCorrect, ShowCorrect);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, true);
        // The adaptation type is named explicitly because the two parameters further down belong
        // to GroupedSetsAdaptationParams; change the type and those parameters together.
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.analysis.analysisMethod = AnalysisMethod::LetterSoundTest;
        r.trial.allowedSoundReplays = 1;
        r.trial.automatedReplayStimuliTime = 10;
        r.reward.scoreMeterType = ScoreMeterType::NONE;
        r.pass.levelPassType = LevelPassType::Always;
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrderItems, true);
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrder, true);
        r.LimitPauses();
    }},
    {"LetterSoundTest1_Vispera", [](Recipe& r) {
        r.Base(IngameModule::LetterSoundTest);
        r.Edition();
        r.Feedback(ForceCorrect, ShowCorrect);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, true);
        r.Module(BaseModuleParams::WrongAnswerCountLimitDuringForceCorrect, 1);
        // With this intention a level's mistakes are collected by WendraLearnPlayerStatsProvider
        // even when assessments are left out. LetterSoundTest is not a word-forming module, so
        // they go to the other collector.
        r.analysis.levelIntention = LevelIntention::LEVEL;
        r.trial.allowedSoundReplays = 1;
        // These two belong together: one turns off changes of letter case, the other sets the case
        // to use. No other template here touches the item settings.
        r.item.allowChangeItemCase = false;
        r.item.overrideItemCase = ItemCase::LowerCase;
    }},
    {"LetterSoundTest2_Vispera", [](Recipe& r) {
        r.Base(IngameModule::LetterSoundTest);
        r.Edition();
        // Unlike LetterSoundTest1_Vispera, this template sets a grouped-sets parameter, so it
        // names the adaptation type too. The other letter-sound and recognition templates keep the
        // same pairing.
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrder, true);
        r.Feedback(ForceCorrect, ShowCorrect);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, true);
        r.Module(BaseModuleParams::WrongAnswerCountLimitDuringForceCorrect, 1);
        r.trial.allowedSoundReplays = 1;
        // The _Ovex and _Saravo versions set no pass type; they set the intention LEVEL instead,
        // which this one does not.
        r.pass.levelPassType = LevelPassType::AdaptationDetermines;
    }},
    {"RecognitionTest_Vispera", [](Recipe& r) {
        r.Base(IngameModule::LetterSoundTest);
        r.Edition();
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.Adaptation(GroupedSetsAdaptationParams::requireCorrectAnswerGroupSize, "3/6");
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrder, true);
        // A constant seed makes a random sequence repeatable, so changing it could change what
        // players are shown. The three recognition templates use the same seed.
        r.Adaptation(GroupedSetsAdaptationParams::randomSeed, 1234);
        r.Adaptation(GroupedSetsAdaptationParams::useContinuousCorrectAnswerGroupCheck, true);
        r.Feedback(ForceCorrect, ShowCorrect);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, true);
        r.Module(BaseModuleParams::WrongAnswerCountLimitDuringForceCorrect, 1);
        // Two columns by two rows give 4 places. The _Ovex and _Saravo versions also have 4, but
        // as four columns in one row.
        r.Module(LetterSoundTestParams::ColumnCount, 2);
        r.Module(LetterSoundTestParams::RowCount, 2);
        r.pass.levelPassType = LevelPassType::AdaptationDetermines;
        r.trial.allowedSoundReplays = 1;
        r.analysis.analysisMethod = AnalysisMethod::WordRecognition;
    }},
    {"Tabrel_Vispera", [](Recipe& r) {
        r.Base(IngameModule::FluencyTest);
        // Set before Edition here, while the other templates with this intention set it last.
        // WendraLearnPlayerStatsProvider collects mistakes from such levels only when
        // includeAssessments is on.
        r.analysis.levelIntention = LevelIntention::ASSESSMENT_LEVEL;
        r.Edition();
        r.Feedback(EndShowCorrect, ShowCorrect);
        // Tabrel_Ovex and Tabrel_Saravo also pass true here, while ZuberoFirst and Zubero pass
        // false with the same time-out of 120.
        r.Module(QuestionnaireGameParams::pauseTimeOutTimerWhenTrialIsNotActive, true);
        r.pass.levelTimeOut = 120;
        r.pass.levelPassType = LevelPassType::Always;
        r.trial.hourglassVisible = true;
        // Tabrel_Saravo has 7 as well, Tabrel_Ovex only 4.
        r.adaptation.practiceTrialsInBeginning = 7;
        r.trial.allowedSoundReplays = 1;
    }},
    {"MemorySpanTestForward_Vispera", [](Recipe& r) {
        r.Base(IngameModule::MemoryTaskColours);
        r.Edition();
        r.Adaptation(MemorySpanTaskAdaptationParams::maxWrongAnswers, 0);
        r.Adaptation(MemorySpanTaskAdaptationParams::backwards, false);
        r.reward.scoreMeterType = ScoreMeterType::NONE;
        // The one template here that sets the allowed replays to 0; where others set a number, it
        // is 1.
        r.trial.allowedSoundReplays = 0;
    }},

    {"ZuberoFirst", [](Recipe& r) {
        r.Base(IngameModule::FluencyTest);
        r.Edition();
        r.Feedback(EndShowCorrect, ShowCorrect);
        r.Module(QuestionnaireGameParams::pauseTimeOutTimerWhenTrialIsNotActive, false);
        r.pass.levelTimeOut = 120;
        r.trial.hourglassVisible = true;
        // The only difference from Zubero, which has 4 practice trials instead of 6. Any other
        // change to one of the two should be weighed for the other.
        r.adaptation.practiceTrialsInBeginning = 6;
        r.trial.allowedSoundReplays = 1;
        r.analysis.levelIntention = LevelIntention::ASSESSMENT_LEVEL;
    }},
    {"Zubero", [](Recipe& r) {
        r.Base(IngameModule::FluencyTest);
        r.Edition();
        r.Feedback(EndShowCorrect, ShowCorrect);
        r.Module(QuestionnaireGameParams::pauseTimeOutTimerWhenTrialIsNotActive, false);
        r.pass.levelTimeOut = 120;
        r.trial.hourglassVisible = true;
        r.adaptation.practiceTrialsInBeginning = 4;
        r.trial.allowedSoundReplays = 1;
        r.analysis.levelIntention = LevelIntention::ASSESSMENT_LEVEL;
    }},
    {"ZuberoInstructions", [](Recipe& r) {
        // Keeps the feedback, practice count and replay limit of Zubero, but sets no time-out,
        // timer pause or hourglass.
        r.Base(IngameModule::FluencyTest);
        r.Edition();
        r.Feedback(EndShowCorrect, ShowCorrect);
        r.adaptation.practiceTrialsInBeginning = 4;
        r.trial.allowedSoundReplays = 1;
        // WendraLearnPlayerStatsProvider does not collect mistakes from levels with the intention
        // DEMO, whatever its options.
        r.analysis.levelIntention = LevelIntention::DEMO;
    }},

    {"Tabrel_Ovex", [](Recipe& r) {
        r.Base(IngameModule::FluencyTest);
        r.Edition();
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrder, true);
        // Gives no feedback for either kind of answer, as do the other four _Ovex templates below.
        r.Feedback(EndNoFeedback, NoFeedback);
        r.Module(QuestionnaireGameParams::pauseTimeOutTimerWhenTrialIsNotActive, true);
        // Of the three Tabrel templates only this one sets a group size and the continuous check,
        // and with them a fixed order.
        r.Adaptation(GroupedSetsAdaptationParams::requireCorrectAnswerGroupSize, "1/5");
        r.Adaptation(GroupedSetsAdaptationParams::useContinuousCorrectAnswerGroupCheck, true);
        r.pass.levelTimeOut = 120;
        r.trial.hourglassVisible = true;
        r.adaptation.practiceTrialsInBeginning = 4;
        r.trial.allowedSoundReplays = 1;
        r.analysis.levelIntention = LevelIntention::ASSESSMENT_LEVEL;
    }},
    {"PhonologyTask_Ovex", [](Recipe& r) {
        r.Base(IngameModule::PhonologyTest);
        r.Edition();
        // Apart from this line the template matches PhonologyTask_Saravo, which leaves its
        // feedback to Base and Edition.
        r.Feedback(EndNoFeedback, NoFeedback);
        r.Module(PhonologyTestParams::stopHourglassDuringInstructions, true);
        r.Module(PhonologyTestParams::highlightReplayedStimuli, true);
        r.Module(PhonologyTestParams::playModelSoundFirst, true);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, false);
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrderItems, true);
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrder, true);
        r.analysis.analysisMethod = AnalysisMethod::PhonologyTest;
        r.trial.hourglassVisible = true;
        r.adaptation.practiceTrialsInBeginning = 1;
        r.trial.allowedSoundReplays = 1;
    }},
    {"LetterSoundTest2_Ovex", [](Recipe& r) {
        r.Base(IngameModule::LetterSoundTest);
        r.Edition();
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrder, true);
        r.Feedback(EndNoFeedback, NoFeedback);
        // Differs from LetterSoundTest2_Saravo in two settings: the feedback above, and this one,
        // which is true there.
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, false);
        r.Module(BaseModuleParams::WrongAnswerCountLimitDuringForceCorrect, 1);
        r.analysis.levelIntention = LevelIntention::LEVEL;
        r.trial.allowedSoundReplays = 1;
    }},
    {"WordFormingTest_Ovex", [](Recipe& r) {
        r.Base(IngameModule::BaseWritingGame);
        r.Edition();
        // The feedback and RepeatSoundAfterWrong are all that set this template apart from
        // WordFormingTest_Saravo; a change to the shared settings may be needed in both.
        r.Feedback(EndNoFeedback, NoFeedback);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, false);
        r.Adaptation(WordFormingAdaptationParams::tries, 1);
        r.Adaptation(WordFormingAdaptationParams::dontReplayWrongTrials, true);
        r.Adaptation(WordFormingAdaptationParams::useContinuousCorrectAnswerGroupCheck, false);
        r.reward.scoreMeterType = ScoreMeterType::NONE;
        r.trial.allowedSoundReplays = 1;
        r.LimitPauses();
    }},
    {"RecognitionTest_Ovex", [](Recipe& r) {
        r.Base(IngameModule::LetterSoundTest);
        r.Edition();
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrder, true);
        r.Adaptation(GroupedSetsAdaptationParams::randomSeed, 1234);
        r.Adaptation(GroupedSetsAdaptationParams::useContinuousCorrectAnswerGroupCheck, false);
        // The only difference from RecognitionTest_Saravo, which uses ForceCorrect and
        // ShowCorrect.
        r.Feedback(EndNoFeedback, NoFeedback);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, true);
        r.Module(BaseModuleParams::WrongAnswerCountLimitDuringForceCorrect, 1);
        r.Module(LetterSoundTestParams::ColumnCount, 4);
        r.Module(LetterSoundTestParams::RowCount, 1);
        // The suffix keeps the value a float; without it a double would be passed.
        // RecognitionTest_Vispera, with its two by two grid, sets no item size.
        r.Module(LetterSoundTestParams::ItemSize, 0.5f);
        r.trial.allowedSoundReplays = 1;
        r.analysis.analysisMethod = AnalysisMethod::WordRecognition;
    }},

    {"Tabrel_Saravo", [](Recipe& r) {
        // Has the settings of Tabrel_Vispera except the pass type Always, which is not set here,
        // so the pass type stays as Base and Edition leave it.
        r.Base(IngameModule::FluencyTest);
        r.Edition();
        r.Feedback(EndShowCorrect, ShowCorrect);
        r.Module(QuestionnaireGameParams::pauseTimeOutTimerWhenTrialIsNotActive, true);
        r.pass.levelTimeOut = 120;
        r.trial.hourglassVisible = true;
        r.adaptation.practiceTrialsInBeginning = 7;
        r.trial.allowedSoundReplays = 1;
        r.analysis.levelIntention = LevelIntention::ASSESSMENT_LEVEL;
    }},
    {"PhonologyTask_Saravo", [](Recipe& r) {
        r.Base(IngameModule::PhonologyTest);
        r.Edition();
        r.Module(PhonologyTestParams::stopHourglassDuringInstructions, true);
        // Set to true in the four phonology templates that also make the hourglass visible.
        r.Module(PhonologyTestParams::highlightReplayedStimuli, true);
        r.Module(PhonologyTestParams::playModelSoundFirst, true);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, false);
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrderItems, true);
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrder, true);
        r.analysis.analysisMethod = AnalysisMethod::PhonologyTest;
        r.trial.hourglassVisible = true;
        r.adaptation.practiceTrialsInBeginning = 1;
        r.trial.allowedSoundReplays = 1;
    }},
    {"LetterSoundTest2_Saravo", [](Recipe& r) {
        r.Base(IngameModule::LetterSoundTest);
        r.Edition();
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrder, true);
        // The same feedback as LetterSoundTest2_Vispera, paired again with a repeated sound and a
        // limit of 1 wrong answer while the correct one is being forced.
        r.Feedback(ForceCorrect, ShowCorrect);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, true);
        r.Module(BaseModuleParams::WrongAnswerCountLimitDuringForceCorrect, 1);
        r.analysis.levelIntention = LevelIntention::LEVEL;
        r.trial.allowedSoundReplays = 1;
    }},
    {"WordFormingTest_Saravo", [](Recipe& r) {
        r.Base(IngameModule::BaseWritingGame);
        r.Edition();
        // Differs from WordFormingTest_Vispera, which forces the correct answer, although both
        // repeat the sound after a wrong one.
        r.Feedback(EndShowCorrect, ShowCorrect);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, true);
        r.Adaptation(WordFormingAdaptationParams::tries, 1);
        r.Adaptation(WordFormingAdaptationParams::dontReplayWrongTrials, true);
        r.Adaptation(WordFormingAdaptationParams::useContinuousCorrectAnswerGroupCheck, false);
        r.reward.scoreMeterType = ScoreMeterType::NONE;
        r.trial.allowedSoundReplays = 1;
        r.LimitPauses();
    }},
    {"RecognitionTest_Saravo", [](Recipe& r) {
        r.Base(IngameModule::LetterSoundTest);
        r.Edition();
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrder, true);
        r.Adaptation(GroupedSetsAdaptationParams::randomSeed, 1234);
        // RecognitionTest_Vispera turns this check on and gives a group size with it; here both
        // the group size and the pass type are left unset.
        r.Adaptation(GroupedSetsAdaptationParams::useContinuousCorrectAnswerGroupCheck, false);
        r.Feedback(ForceCorrect, ShowCorrect);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, true);
        r.Module(BaseModuleParams::WrongAnswerCountLimitDuringForceCorrect, 1);
        r.Module(LetterSoundTestParams::ColumnCount, 4);
        r.Module(LetterSoundTestParams::RowCount, 1);
        r.Module(LetterSoundTestParams::ItemSize, 0.5f);
        r.trial.allowedSoundReplays = 1;
        r.analysis.analysisMethod = AnalysisMethod::WordRecognition;
    }},
};
// clang-format on

}

// The array has static storage, so the span and the entries it points to stay valid for the whole
// run. Its length comes from the array, so a new entry is included without a change here.
std::span<const NamedRecipe> AssessmentTemplates() {
    return TEMPLATES;
}

}

/*
 * Applies an edition's default tuning to a level's settings tree: the GameID is looked up in a
 * table, and the steps function found there runs on a Recipe built over the tree. The steps are
 * composed of small helpers, some filling a field only while it is unset, others overwriting it
 * whatever it held. Helpers that read the adaptation or the kind of game depend on what earlier
 * helpers or the caller already wrote. The study course steps also call
 * SetVisperaLevelPassCriteria, which picks percentage and coins from a second table.
 */
#include "content/templates/LevelSettingsExtensions.h"
#include "content/templates/Recipe.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"

namespace WendraGame {

namespace {

void DefaultAdaptation(Recipe& r, AdaptationType type) {
    if (r.adaptation.adaptation == AdaptationType::UNDEFINED) r.adaptation.adaptation = type;
}

// Zero counts as not set, so an explicit 0 is replaced as well. With a count of 3, a missing value
// becomes 3 and a 2 stays 2.
void DefaultItemOccurs(Recipe& r, ParamKey itemOccurs, int count) {
    if (r.adaptation.GetAdaptationParam(itemOccurs, 0) == 0) r.Adaptation(itemOccurs, count);
}

// Reads the adaptation, so it must run after that is settled. Adaptations other than these two get
// no count.
void DefaultItemCount(Recipe& r) {
    if (r.adaptation.adaptation == AdaptationType::PseudoRandomAdaptation) {
        DefaultItemOccurs(r, PseudoRandomAdaptationParams::itemOccurs, 3);
    } else if (r.adaptation.adaptation == AdaptationType::GroupedSetsAdaptation) {
        DefaultItemOccurs(r, GroupedSetsAdaptationParams::itemOccurs, 3);
    }
}

void FeedbackSounds(Recipe& r) {
    r.Module(BaseModuleParams::CorrectItemSound, "sound/effects/pop0.wav");
    r.Module(BaseModuleParams::CorrectOnFirstItemSound, "sound/effects/pop0.wav");
    r.Module(BaseModuleParams::WrongItemSound, "sound/effects/wrong.wav");
}

void ScoreEveryRealAnswer(Recipe& r) {
    r.Module(BaseModuleParams::ScoreBarIgnoresPracticeTrials, true);
    r.reward.scoreMeterProgressType = ScoreMeterProgressType::CORRECT_AND_INCORRECT;
}

void NoReplays(Recipe& r) {
    r.trial.allowedSoundReplays = 0;
    r.trial.automatedReplayStimuliTime = 0;
}

// A level with a fixed kind is left alone. The two kinds are appended without looking for them
// first, so a second run would list them twice. Ten candidates including QuizGame become eleven.
void CandidateKinds(Recipe& r) {
    if (r.module.gameModule != IngameModule::Generic) return;
    std::erase(r.module.possibleGameModules, IngameModule::QuizGame);
    r.module.possibleGameModules.push_back(IngameModule::HurdlingGame);
    r.module.possibleGameModules.push_back(IngameModule::ClimbingGame);
}

/// What the editions that collect stars have in common.
void StarLevels(Recipe& r, AdaptationType defaultAdaptation) {
    DefaultAdaptation(r, defaultAdaptation);
    // Needs the adaptation from the line above, because the count is stored under that
    // adaptation's own key.
    DefaultItemCount(r);
    r.trial.automatedReplayStimuliTime = 10;
    r.reward.rewardType = RewardType::Coins;
    r.pass.skipLevelAfterTries = 5;
    r.pass.unplayableAfterMaxStars = true;
}

void MistakeRule(Recipe& r) {
    r.Pass(LevelPassType::MaxMistakes, 5);
    r.pass.maxMistakesPerItem = 1;
}

void Beginner(Recipe& r) {
    // The flag and the distractor letters belong to the default adaptation, so a level that
    // already has an adaptation gets neither. The lines below the block apply to both.
    if (r.adaptation.adaptation == AdaptationType::UNDEFINED) {
        r.adaptation.adaptation = AdaptationType::LetterAdaptation;
        r.adaptation.CountOnlyCorrectTrialsForLevelEnding = true;
        r.Adaptation(LetterAdaptationParams::additionalDistractorLetters, "q,w,c,z,x");
    }
    r.pass.levelTimeOut = 170;
    r.pass.desiredContentTime = 60;
    r.trial.automatedReplayStimuliTime = 10;
    r.pass.levelPassType = LevelPassType::Always;
    r.pass.trialPauseTimeout = 0;
}

void Swedish(Recipe& r) {
    Beginner(r);
    // Unconditional, unlike DefaultAdaptation: it replaces the LetterAdaptation that Beginner may
    // just have filled in, and also one chosen by the caller.
    r.adaptation.adaptation = AdaptationType::PseudoRandomAdaptation;
    // Writing levels leave here with Beginner's pass type, Always. Other kinds go on to the
    // mistake rule.
    if (r.module.gameModule == IngameModule::BaseWritingGame) return;
    r.Pass(LevelPassType::MaxMistakes, 3);
    r.pass.maxMistakesPerItem = 1;
    DefaultItemOccurs(r, PseudoRandomAdaptationParams::itemOccurs, 5);
}

void French(Recipe& r) {
    StarLevels(r, AdaptationType::PseudoRandomAdaptation);
    r.Pass(LevelPassType::CorrectPercentage, 75);
    r.pass.maxMistakesPerItem = 2;
    r.adaptation.maxItems = 6;
}

void English(Recipe& r) {
    StarLevels(r, AdaptationType::PseudoRandomAdaptation);
    MistakeRule(r);
}

void Brazilian(Recipe& r) {
    StarLevels(r, AdaptationType::GroupedSetsAdaptation);
    MistakeRule(r);
}

void Norwegian(Recipe& r) {
    // The trial count and the 50 percent rule come only with the default adaptation. A level that
    // brings its own keeps its own pass rule.
    if (r.adaptation.adaptation == AdaptationType::UNDEFINED) {
        r.adaptation.adaptation = AdaptationType::GeneralDimensionAdaptation;
        r.adaptation.trialCount = 10;
        r.Pass(LevelPassType::CorrectPercentage, 50);
    }
    r.trial.automatedReplayStimuliTime = 10;
    r.item.allowChangeItemCase = false;
}

// The table calls its steps with nothing but the Recipe, so the reward that differs between
// editions is bound as a template argument.
template <RewardType reward>
void DeskTests(Recipe& r) {
    FeedbackSounds(r);
    r.Module(BaseModuleParams::EnableAudioIndicatorInteraction, false);
    ScoreEveryRealAnswer(r);
    NoReplays(r);
    r.reward.rewardType = reward;
}

void StudyTest(Recipe& r) {
    FeedbackSounds(r);
    ScoreEveryRealAnswer(r);
    NoReplays(r);
    r.reward.rewardType = RewardType::Coins;
    r.pass.levelPassType = LevelPassType::Always;
    r.analysis.levelIntention = LevelIntention::ASSESSMENT_LEVEL;
}

void StudyCourse(Recipe& r) {
    DefaultAdaptation(r, AdaptationType::PseudoRandomAdaptation);
    ScoreEveryRealAnswer(r);
    // Must follow DefaultAdaptation, since the percentage for a Generic level depends on the
    // adaptation.
    LevelSettingsExtensions::SetVisperaLevelPassCriteria(r.level);
    CandidateKinds(r);
}

void StudyCourseWithSounds(Recipe& r) {
    FeedbackSounds(r);
    StudyCourse(r);
}

void SwissGermanTests(Recipe& r) {
    FeedbackSounds(r);
    DefaultAdaptation(r, AdaptationType::PseudoRandomAdaptation);
    ScoreEveryRealAnswer(r);
    r.item.allowChangeItemCase = false;
    r.Pass(LevelPassType::CorrectPercentage, 60);
}

void SwissGermanCourse(Recipe& r) {
    SwissGermanTests(r);
    CandidateKinds(r);
}

struct EditionSettings {
    GameID edition;
    Recipe::Steps steps;
};

// The search takes the first match, so a second row for the same edition would have no effect.
constexpr EditionSettings EDITIONS[] = {
    {GameID::Pimora, Beginner},
    {GameID::Kelvast, Beginner},
    {GameID::Dravik, Beginner},
    {GameID::MorvelC, Beginner},
    {GameID::MorvelD, Beginner},
    {GameID::MorvelE, Beginner},
    {GameID::WendraLearnSwedish, Swedish},
    {GameID::WendraGame_French, French},
    {GameID::WendraGame_French_2016, French},
    {GameID::WendraLearn_EN_US_Rime, English},
    {GameID::WendraGame_UK_Rime_Research, English},
    {GameID::WendraLearn_EN_UK_Phoneme, English},
    {GameID::WendraLearn_englanti_foneemi, English},
    {GameID::WendraGame_Brazil, Brazilian},
    {GameID::WendraGame_Norwegian, Norwegian},
    {GameID::Vispera, DeskTests<RewardType::StickerBook>},
    {GameID::Zubero, DeskTests<RewardType::None>},
    {GameID::VisperaTest, StudyTest},
    {GameID::WendraLearn_Greenland, StudyCourse},
    {GameID::WendraLearn_Cyprus, StudyCourse},
    {GameID::VisperaNewGame, StudyCourseWithSounds},
    {GameID::Tolvani_englanti, StudyCourseWithSounds},
    {GameID::WendraLearn_SwissGerman_Pretest, SwissGermanTests},
    {GameID::WendraLearn_SwissGerman_ALT, SwissGermanTests},
    {GameID::WendraLearn_SwissGerman, SwissGermanCourse},
    {GameID::WendraLearn_SwissGerman_Study, SwissGermanCourse},
    {GameID::WendraLearn_SwissGerman_Vispera, SwissGermanCourse},
    {GameID::WendraLearn_SwissGerman_TNorm, SwissGermanCourse},
};

/// A failed level still earns the coins that were collected in it.
void PassOrKeepCoins(Recipe& r, int percentage) {
    // Writes only the parameter. That it means a percentage comes from the Pass call made earlier
    // in SetVisperaLevelPassCriteria.
    r.pass.levelPassParameter = percentage;
    r.Reward(RewardType::ConstantCoins, "20");
    r.reward.failedRewardType = RewardType::Coins;
}

void PassOrHalfReward(Recipe& r, int percentage) {
    r.pass.levelPassParameter = percentage;
    r.Reward(RewardType::ConstantCoins, "20");
    r.FailedReward(RewardType::ConstantCoins, "10");
}

/// The study editions' rule for a kind of game: the percentage that passes, and what a failed level earns.
struct StudyPassRule {
    IngameModule kind;
    int percentage;
    void (*reward)(Recipe&, int percentage);
};

// Generic is handled before this table is searched. A kind without a row, such as HurdlingGame,
// keeps the 60 percent rule and the rewards it had.
constexpr StudyPassRule STUDY_PASS_RULES[] = {
    {IngameModule::QuizGame, 60, PassOrKeepCoins},
    {IngameModule::WordFormingGame, 60, PassOrKeepCoins},
    {IngameModule::BaseWritingGame, 60, PassOrKeepCoins},
    {IngameModule::SegmentationTask, 50, PassOrKeepCoins},
    {IngameModule::SectionPicking, 50, PassOrKeepCoins},
    {IngameModule::FlashingTextGame, 50, PassOrHalfReward},
    {IngameModule::FlashingWordsGame, 50, PassOrHalfReward},
    {IngameModule::BubbleGame, 50, PassOrHalfReward},
    {IngameModule::LetterTracingGame, 100, PassOrHalfReward},
};

/// A Generic level that drills one target at a time must be passed more surely.
bool DrillsOneTarget(const Recipe& r) {
    // Pseudo-random with a multiplier of 1 gives true, and so 80 percent. A multiplier of 3, or
    // grouped sets, gives false and 60 percent.
    return r.adaptation.adaptation == AdaptationType::PseudoRandomAdaptation && r.adaptation.itemCountMultiplier <= 1;
}

}

void LevelSettingsExtensions::SetGameSettings(LevelSettings& settings, GameID gameID) {
    const auto* row = std::ranges::find(EDITIONS, gameID, &EditionSettings::edition);
    if (row != std::end(EDITIONS)) {
        Recipe recipe{settings};
        row->steps(recipe);
    } else if (Platform::Facts().isDebugBuild) {
        // An edition without a row is not an error: the tree stays as it was, and only debug
        // builds mention it.
        Log::Warning("No default level settings for game ID {}", gameID);
    }
}

void LevelSettingsExtensions::SetVisperaLevelPassCriteria(LevelSettings& settings) {
    Recipe r{settings};
    r.Pass(LevelPassType::CorrectPercentage, 60);
    // Assessments stop here, so they pass at 60 percent whatever their kind, and their reward for
    // failing is not touched.
    if (r.analysis.levelIntention == LevelIntention::ASSESSMENT_LEVEL) {
        r.Reward(RewardType::ConstantCoins, "20");
        return;
    }

    if (r.module.gameModule == IngameModule::Generic) return PassOrKeepCoins(r, DrillsOneTarget(r) ? 80 : 60);
    const auto* rule = std::ranges::find(STUDY_PASS_RULES, r.module.gameModule, &StudyPassRule::kind);
    if (rule != std::end(STUDY_PASS_RULES)) rule->reward(r, rule->percentage);
}

}

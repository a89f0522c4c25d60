/*
 * Gives a settings tree the starting values of a kind of game. SetBaseSettings asks
 * GameDescriptors for the kind first and falls back on the table here, then runs the steps it
 * found through a Recipe that writes straight into the caller's tree. Steps write only what they
 * name, so values already in the tree show through wherever an entry is silent. The icon is looked
 * up separately, by the kind the caller asked for, in the same order of descriptor first and list
 * second.
 */
#include "content/FreeStyleItemKnownChecker.h"
#include "content/games/GameDescriptor.h"
#include "content/templates/LevelSettingsExtensions.h"
#include "content/templates/Recipe.h"
#include "shell/LaunchConfig.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

namespace {

using enum TrialWrongFeedback;
using enum TrialCorrectFeedback;

// The part that both letter sound tests share: skip button, reward, background and pauses. Each of
// their entries calls it last, so a value set here would win over the same one in the entry.
void LetterSoundAssessment(Recipe& r) {
    r.Module(BaseModuleParams::TrialSkipButtonTime, 20.0f);
    // The reward follows the edition's usual one at the time the steps run: any of the three coin
    // types becomes a constant 20, and everything else becomes no reward.
    switch (GameSettings::rewardSettings.defaultReward) {
    case RewardType::Coins:
    case RewardType::CollectCoins:
    case RewardType::ConstantCoins: r.Reward(RewardType::ConstantCoins, "20"); break;
    // Only the type is written, so a parameter from earlier steps remains in the tree.
    default: r.reward.rewardType = RewardType::None;
    }
    r.level.background = "DefaultBackgrounds/AssessmentBG.jpg";
    r.module.maxItemsOnScreen = -1;
    r.LimitPauses();
}

// Shared by the normal and the large phonology test, so a change here reaches both. It sets no
// pass rule and no reward.
void PhonologyTest(Recipe& r) {
    r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
    r.Feedback(EndShowCorrect, ShowCorrect);
    r.analysis.levelIntention = LevelIntention::ASSESSMENT_LEVEL;
    r.LimitPauses();
}

// Shared by three kinds: FlashlightGame, FlashingTextGame and Karaoke. A setting that only one of
// them needs calls for a separate function or lambda.
void TextReadingGame(Recipe& r) {
    r.analysis.levelIntention = LevelIntention::LEVEL;
    r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
    r.Adaptation(GroupedSetsAdaptationParams::fixedOrder, true);
    r.Adaptation(GroupedSetsAdaptationParams::repeatFailedPracticeTrials, true);
    r.Adaptation(GroupedSetsAdaptationParams::noItemSounds, true);
    // The adaptation and the screen have separate limits. They are set to the same 6 here, so
    // change them together to keep them equal.
    r.adaptation.maxItems = 6;
    r.module.maxItemsOnScreen = 6;
    r.Feedback(EndShowCorrect, ShowCorrect);
    // The parameter takes its meaning from the type beside it: with MaxMistakes it is a number of
    // mistakes, here none.
    r.Pass(LevelPassType::MaxMistakes, 0);
}

// Pairs a kind with its steps. Steps is a plain function pointer, so the lambdas in the table must
// capture nothing; that also lets the table be constexpr.
struct KindSettings {
    IngameModule kind;
    Recipe::Steps steps;
};

// clang-format off
/// The kinds whose game is not written yet. A written game gives its own in its descriptor.
constexpr KindSettings BASE_SETTINGS[] = {
    {IngameModule::PirateGame, [](Recipe& r) {
        // No adaptation is named here, so the one already in the tree stays in force. The other
        // short entries that give only an intention and a screen limit work the same way.
        r.analysis.levelIntention = LevelIntention::LEVEL;
        r.module.maxItemsOnScreen = 8;
    }},
    {IngameModule::StoryGame, [](Recipe& r) {
        r.adaptation.adaptation = AdaptationType::StoryAdaptation;
        r.pass.levelPassType = LevelPassType::Always;
        r.Reward(RewardType::ConstantCoins, "5");
        r.reward.scoreMeterType = ScoreMeterType::NONE;
        r.analysis.levelIntention = LevelIntention::DEMO;
        // Only the trial's pause limit is set; the level's keeps its earlier value, whereas
        // LimitPauses writes both.
        r.pass.trialPauseTimeout = 0;
    }},
    {IngameModule::FrogGame, [](Recipe& r) {
        r.trial.automatedReplayStimuliTime = 0;
        r.analysis.levelIntention = LevelIntention::LEVEL;
        r.module.maxItemsOnScreen = 10;
    }},
    {IngameModule::LetterSoundTest, [](Recipe& r) {
        // The adaptation is chosen together with parameters from its own set. When one is replaced
        // the other has to follow, as adaptations read their parameters by name.
        r.adaptation.adaptation = AdaptationType::LetterSoundTestAdaptation;
        r.analysis.analysisMethod = AnalysisMethod::LetterSoundTest;
        r.trial.automatedReplayStimuliTime = 10;
        r.reward.scoreMeterProgressType = ScoreMeterProgressType::CORRECT_AND_INCORRECT;
        r.pass.levelPassType = LevelPassType::Always;
        r.analysis.levelIntention = LevelIntention::ASSESSMENT_LEVEL;
        r.Adaptation(LetterSoundTestAdaptationParams::storeKnowledge, true);
        r.Adaptation(LetterSoundTestAdaptationParams::shuffle, true);
        // Adds the shared reward, background, screen limit and pause limits, none of which this
        // entry sets itself.
        LetterSoundAssessment(r);
    }},
    {IngameModule::ShootingRangeGame, [](Recipe& r) {
        r.analysis.levelIntention = LevelIntention::LEVEL;
        r.module.maxItemsOnScreen = 9;
    }},
    {IngameModule::FlowGame, [](Recipe& r) {
        r.module.maxItemsOnScreen = 8;
        r.analysis.levelIntention = LevelIntention::LEVEL;
    }},
    {IngameModule::DiggingGame, [](Recipe& r) {
        r.analysis.levelIntention = LevelIntention::LEVEL;
        r.module.maxItemsOnScreen = 12;
    }},
    {IngameModule::StarGame, [](Recipe& r) {
        r.analysis.levelIntention = LevelIntention::LEVEL;
        r.module.maxItemsOnScreen = 10;
    }},
    {IngameModule::JoinDemo, [](Recipe& r) {
        // A demo has nothing to pass or earn: it always passes, pays no reward and shows no score
        // meter. The other demo entries repeat this group of settings, so a change to the rule has
        // to be made in each.
        r.adaptation.adaptation = AdaptationType::JoinDemoAdaptation;
        r.analysis.levelIntention = LevelIntention::DEMO;
        r.pass.levelPassType = LevelPassType::Always;
        r.reward.rewardType = RewardType::None;
        r.reward.scoreMeterType = ScoreMeterType::NONE;
        r.pass.trialPauseTimeout = 0;
    }},
    {IngameModule::StoryDemo, [](Recipe& r) {
        // SetBaseSettings has just stored StoryDemo as the kind, and this replaces it, so the tree
        // ends up running StoryGame. It works only because the kind is written before the steps
        // run. The icon is still looked up under StoryDemo.
        r.module.gameModule = IngameModule::StoryGame;
        r.adaptation.adaptation = AdaptationType::StoryDemoAdaptation;
        r.pass.levelPassType = LevelPassType::Always;
        r.reward.rewardType = RewardType::None;
        r.reward.scoreMeterType = ScoreMeterType::NONE;
        r.analysis.levelIntention = LevelIntention::DEMO;
        r.pass.trialPauseTimeout = 0;
    }},
    {IngameModule::AuditoryDetection, [](Recipe& r) {
        r.adaptation.adaptation = AdaptationType::AuditoryDetection;
        // Equal bounds leave no range, so the number of items is fixed at 2, and the screen limit
        // matches it.
        r.adaptation.minItems = 2;
        r.adaptation.maxItems = 2;
        r.module.maxItemsOnScreen = 2;
        r.pass.levelPassType = LevelPassType::Always;
        r.reward.scoreMeterProgressType = ScoreMeterProgressType::CORRECT_AND_INCORRECT;
        r.Feedback(EndShowCorrect, ShowCorrect);
        r.analysis.levelIntention = LevelIntention::ASSESSMENT_LEVEL;
        r.LimitPauses();
    }},
    {IngameModule::QuizGame, [](Recipe&) {}},
    {IngameModule::PhonologyTest, PhonologyTest},
    {IngameModule::PhonologyTestLarge, PhonologyTest},
    {IngameModule::FluencyTest, [](Recipe& r) {
        r.analysis.levelIntention = LevelIntention::ASSESSMENT_LEVEL;
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrder, true);
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrderItems, true);
        r.Adaptation(GroupedSetsAdaptationParams::repeatFailedPracticeTrials, true);
        // Meter, reward and pass rule are all neutral here: no meter, no reward, and the level
        // passes whatever the result.
        r.reward.scoreMeterType = ScoreMeterType::NONE;
        r.adaptation.maxItems = 2;
        r.module.maxItemsOnScreen = 2;
        r.Feedback(EndShowCorrect, ShowCorrect);
        r.pass.levelPassType = LevelPassType::Always;
        r.reward.rewardType = RewardType::None;
        r.LimitPauses();
    }},
    {IngameModule::MemoryTaskColours, [](Recipe& r) {
        r.adaptation.adaptation = AdaptationType::MemorySpanTaskAdaptation;
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, false);
        r.Feedback(EndNoFeedback, NoFeedback);
        r.analysis.levelIntention = LevelIntention::ASSESSMENT_LEVEL;
        // The adaptation gives the verdict, so no pass parameter goes with this type.
        r.pass.levelPassType = LevelPassType::AdaptationDetermines;
        r.LimitPauses();
    }},
    {IngameModule::SentenceForming, [](Recipe& r) {
        r.adaptation.adaptation = AdaptationType::SentenceFormingAdaptation;
        r.Adaptation(SentenceFormingAdaptationParams::fixedOrder, true);
        r.Adaptation(SentenceFormingAdaptationParams::tries, 2);
        r.pass.levelPassType = LevelPassType::Always;
        r.analysis.levelIntention = LevelIntention::LEVEL;
    }},
    {IngameModule::LetterSoundTestGrouped, [](Recipe& r) {
        // Matches LetterSoundTest in analysis, replay time, score progress, pass rule and
        // intention, but takes its trials from grouped sets. That is why its parameters come from
        // the other adaptation's set.
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.analysis.analysisMethod = AnalysisMethod::LetterSoundTest;
        r.trial.automatedReplayStimuliTime = 10;
        r.reward.scoreMeterProgressType = ScoreMeterProgressType::CORRECT_AND_INCORRECT;
        r.pass.levelPassType = LevelPassType::Always;
        r.analysis.levelIntention = LevelIntention::ASSESSMENT_LEVEL;
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrder, true);
        LetterSoundAssessment(r);
    }},
    {IngameModule::SelectionDemo, [](Recipe& r) {
        // The same settings as MinimalPairDemo, except that the order is not fixed here.
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.pass.levelPassType = LevelPassType::Always;
        r.reward.rewardType = RewardType::None;
        r.reward.scoreMeterType = ScoreMeterType::NONE;
        r.analysis.levelIntention = LevelIntention::DEMO;
        r.pass.trialPauseTimeout = 0;
    }},
    {IngameModule::SegmentationTask, [](Recipe& r) {
        r.adaptation.adaptation = AdaptationType::SentenceAdaptation;
        r.Adaptation(SentenceAdaptationParams::fixedOrder, true);
        r.Adaptation(SentenceAdaptationParams::playItemSounds, false);
        // This is the one setting that SectionPicking does not share; the rest of the two entries
        // is the same.
        r.Adaptation(SentenceAdaptationParams::repeatWrongTrials, true);
        r.Pass(LevelPassType::MaxMistakes, 0);
        r.analysis.levelIntention = LevelIntention::LEVEL;
    }},
    {IngameModule::SectionPicking, [](Recipe& r) {
        r.adaptation.adaptation = AdaptationType::SentenceAdaptation;
        r.Adaptation(SentenceAdaptationParams::fixedOrder, true);
        r.Adaptation(SentenceAdaptationParams::playItemSounds, false);
        r.Pass(LevelPassType::MaxMistakes, 0);
        r.analysis.levelIntention = LevelIntention::LEVEL;
    }},
    {IngameModule::DialogueGame, [](Recipe& r) {
        // Close to TextReadingGame, but failed practice trials are not repeated and a wrong answer
        // gives DisableAnswer. Those two differences keep it from using that function.
        r.analysis.levelIntention = LevelIntention::LEVEL;
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrder, true);
        r.Adaptation(GroupedSetsAdaptationParams::noItemSounds, true);
        r.adaptation.maxItems = 6;
        r.module.maxItemsOnScreen = 6;
        r.Feedback(DisableAnswer, ShowCorrect);
        r.Pass(LevelPassType::MaxMistakes, 0);
    }},
    {IngameModule::FlashlightGame, TextReadingGame},
    {IngameModule::FlashingTextGame, TextReadingGame},
    {IngameModule::Karaoke, TextReadingGame},
    {IngameModule::FreestyleForming, [](Recipe& r) {
        r.adaptation.adaptation = AdaptationType::FreestyleFormingAdaptation;
        // The checker is created when the steps run, so each run hands its tree a new object.
        r.Adaptation(FreestyleFormingAdaptationParams::itemKnownChecker, std::make_shared<FreeStyleItemKnownChecker>());
        // The time limit ends this level, since the pass type is Always and sets no goal of its
        // own.
        r.pass.levelTimeOut = 60;
        r.pass.strictLevelTimeOut = true;
        r.pass.levelPassType = LevelPassType::Always;
        r.analysis.levelIntention = LevelIntention::LEVEL;
    }},
    {IngameModule::MinimalPairDemo, [](Recipe& r) {
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.pass.levelPassType = LevelPassType::Always;
        r.reward.rewardType = RewardType::None;
        r.reward.scoreMeterType = ScoreMeterType::NONE;
        r.analysis.levelIntention = LevelIntention::DEMO;
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrder, true);
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrderItems, true);
        r.pass.trialPauseTimeout = 0;
    }},
    {IngameModule::MicrophoneRecorderGame, [](Recipe& r) {
        // No intention is named, so the tree keeps the one it had.
        r.pass.trialPauseTimeout = 0;
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrder, true);
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrderItems, true);
    }},
    {IngameModule::TempleGame, [](Recipe& r) {
        r.adaptation.adaptation = AdaptationType::TempleGameAdaptation;
        r.adaptation.minItems = 2;
        r.analysis.levelIntention = LevelIntention::LEVEL;
        r.Feedback(DisableAnswer, ShowCorrect);
        // PictureIdentificationGame uses this folder too, so moving or renaming the images affects
        // both kinds.
        r.trial.imageFolder = "graphics/templegame";
    }},
    {IngameModule::PictureLocationGame, [](Recipe& r) {
        r.adaptation.adaptation = AdaptationType::PictureLocationGame;
        r.pass.trialPauseTimeout = 0;
        r.pass.desiredContentTime = 60;
        r.reward.scoreMeterProgressType = ScoreMeterProgressType::ALL;
    }},
    {IngameModule::FlashingWordsGame, [](Recipe& r) {
        r.analysis.levelIntention = LevelIntention::LEVEL;
        r.adaptation.adaptation = AdaptationType::FlashingWordsAdaptation;
        // Set to 6 like the screen limit below, as in the text reading games.
        r.adaptation.maxItems = 6;
        r.adaptation.trialCount = 20;
        r.module.maxItemsOnScreen = 6;
        r.Feedback(EndShowCorrect, ShowCorrect);
        r.Module(BaseModuleParams::RepeatSoundAfterWrong, false);
        r.Module(FlashingWordsGameParams::dynamicSpeedMeterRange, false);
        // With this type the parameter is a percentage, not the count of mistakes that it is for
        // MaxMistakes.
        r.Pass(LevelPassType::CorrectPercentage, 50);
    }},
    {IngameModule::BubbleGame, [](Recipe& r) {
        r.analysis.levelIntention = LevelIntention::LEVEL;
        r.reward.scoreMeterType = ScoreMeterType::RADIAL;
        r.reward.scoreMeterProgressType = ScoreMeterProgressType::CORRECT_AND_INCORRECT;
        r.Module(BubbleGameParams::bubblingDuration, 15.0f);
        r.adaptation.maximumTrialCount = 4;
        // The edition is read each time the steps run. In the other editions the parameter is not
        // written at all, which leaves an earlier value or the default in place.
        if (LaunchConfig::Instance().gameID == GameID::WendraLearn_Cyprus) {
            r.Module(BubbleGameParams::allowFontChange, false);
        }
    }},
    {IngameModule::SoundAssemblyGame, [](Recipe& r) {
        r.analysis.levelIntention = LevelIntention::LEVEL;
        r.adaptation.adaptation = AdaptationType::SoundAssemblyAdaptation;
        r.adaptation.minItems = 2;
    }},
    {IngameModule::MemoryGame, [](Recipe& r) {
        r.adaptation.adaptation = AdaptationType::MemoryGameAdaptation;
        r.analysis.levelIntention = LevelIntention::LEVEL;
        r.analysis.logItems = false;
        r.pass.levelPassType = LevelPassType::Always;
        r.Reward(RewardType::ConstantCoins, "10");
        // Four trials match the four sizes from 2 to 5 pairs: 2, 3, 4 and 5. Changing either size
        // or the trial count below breaks that fit.
        r.Adaptation(MemoryGameAdaptationParams::firstTrialPairs, 2);
        r.Adaptation(MemoryGameAdaptationParams::lastTrialPairs, 5);
        r.adaptation.maximumTrialCount = 4;
        r.trial.imageFolder = "graphics/memorygame";
        r.trial.soundFolder = "sound/memorygame";
        r.Module(BaseModuleParams::ShowLevelSummary, false);
    }},
    {IngameModule::LetterTracingGame, [](Recipe& r) {
        r.analysis.levelIntention = LevelIntention::LEVEL;
        // Both bounds are 2, so the number of items cannot vary.
        r.adaptation.maxItems = 2;
        r.adaptation.minItems = 2;
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.Adaptation(GroupedSetsAdaptationParams::repeatFailedTrials, true);
    }},
    {IngameModule::HurdlingGame, [](Recipe& r) { r.analysis.levelIntention = LevelIntention::LEVEL; }},
    {IngameModule::PictureIdentificationGame, [](Recipe& r) {
        r.analysis.levelIntention = LevelIntention::LEVEL;
        r.trial.imageFolder = "graphics/templegame";
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
    }},
    {IngameModule::WordJoining, [](Recipe& r) {
        r.analysis.levelIntention = LevelIntention::LEVEL;
        r.adaptation.adaptation = AdaptationType::PimoraSynonymAdaptation;
        r.reward.scoreMeterProgressType = ScoreMeterProgressType::ALL;
    }},
    {IngameModule::CookingGame, [](Recipe& r) {
        r.adaptation.adaptation = AdaptationType::CookingGameAdaptation;
        r.adaptation.minItems = 2;
        r.analysis.levelIntention = LevelIntention::LEVEL;
    }},
    {IngameModule::ClimbingGame, [](Recipe& r) {
        r.adaptation.minItems = 2;
        r.analysis.levelIntention = LevelIntention::LEVEL;
        r.Feedback(DisableAnswer, ShowCorrect);
    }},
    {IngameModule::PhonologyTaskUI, [](Recipe& r) {
        r.adaptation.adaptation = AdaptationType::GroupedSetsAdaptation;
        r.Adaptation(GroupedSetsAdaptationParams::fixedOrderItems, true);
        r.Adaptation(GroupedSetsAdaptationParams::noItemSounds, true);
        r.Feedback(DisableAnswer, ShowCorrect);
        r.analysis.levelIntention = LevelIntention::LEVEL;
    }},
    {IngameModule::TrainGame, [](Recipe& r) {
        // Only the lower bound is raised; the upper one comes from the tree and has to be at least
        // 3.
        r.adaptation.minItems = 3;
        r.analysis.levelIntention = LevelIntention::LEVEL;
    }},
};
// clang-format on

constexpr std::pair<IngameModule, std::string_view> UNWRITTEN_GAME_ICONS[] = {
    {IngameModule::StoryDemo, "LevelIcons/StoryGame"},
    {IngameModule::LetterSoundTestGrouped, "LevelIcons/LetterSoundTest.png"},
    {IngameModule::FreestyleForming, "LevelIcons/SentenceForming.png"},
};

}

// Starts a tree on a kind of game. Call it before any changes meant to last, because the steps
// overwrite whatever they name.
void LevelSettingsExtensions::SetBaseSettings(LevelSettings& settings, IngameModule ingameModule) {
    // Assigned even when the result is empty, so the icon of an earlier kind does not linger.
    settings.levelIcon = GetOverrideLevelIcon(ingameModule);

    Recipe::Steps steps = nullptr;
    // A descriptor wins over a table entry for the same kind, so an entry left in the table after
    // the game is written has no effect.
    if (const GameKind* written = GameDescriptors::FindKind(ingameModule)) {
        steps = written->baseSettings;
    } else if (const auto* row = std::ranges::find(BASE_SETTINGS, ingameModule, &KindSettings::kind);
               row != std::end(BASE_SETTINGS)) {
        steps = row->steps;
    } else {
        // A kind needs an entry even if it has nothing to set: the empty steps of QuizGame are
        // what keep it from ending here.
        throw ArgumentException(fmt::format("Module {} not supported", ingameModule));
    }

    settings.moduleSettings.gameModule = ingameModule;
    // The recipe holds references into settings, so there is nothing to copy back, and it must not
    // outlive the tree.
    Recipe recipe{settings};
    // A written game may give no steps at all; its tree then gets just the kind and the icon.
    if (steps) steps(recipe);
}

std::string_view LevelSettingsExtensions::GetOverrideLevelIcon(IngameModule gameModule) {
    // The descriptor's icon is final even if it is empty; the list below is not consulted for a
    // written game.
    if (const GameKind* written = GameDescriptors::FindKind(gameModule)) return written->icon;
    for (const auto& [kind, icon] : UNWRITTEN_GAME_ICONS) {
        if (kind == gameModule) return icon;
    }
    return {};
}

}

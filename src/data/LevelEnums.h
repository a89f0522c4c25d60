#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

// The levels file names these members and saved data keeps their numbers: only ever append.

namespace WendraGame {

WENDRA_ENUM(ContentType, int32_t, Undefined, Letters, Syllables, Words, Sentences);

/// The kind of game that plays a level. A `Generic` level gets its kind when it is offered to the player.
WENDRA_ENUM(IngameModule, int32_t, Generic, ClassicGame, PlainClassicGame, WordFormingGame, PirateGame,
            LadderGameClassic, LadderGameModern, StoryGame, FrogGame, LetterSoundTest, ShootingRangeGame,
            BaseWritingGame, FlowGame, DiggingGame, StarGame, BalloonGameClassic, BalloonGameContinuous, JoinDemo,
            StoryDemo, AuditoryDetection, QuizGame, PhonologyTest, PhonologyTestLarge, FluencyTest, MemoryTaskColours,
            SentenceForming, LetterSoundTestGrouped, SelectionDemo, SegmentationTask, SectionPicking, DialogueGame,
            FlashlightGame, FlashingTextGame, PictureMatchingGame, Karaoke, FreestyleForming, MinimalPairDemo,
            MicrophoneRecorderGame, TempleGame, PictureLocationGame, AdventureMapLevelSelector, FlashingWordsGame,
            BubbleGame, SoundAssemblyGame, MemoryGame, LetterTracingGame, HurdlingGame, PictureIdentificationGame,
            WordJoining, CookingGame, ClimbingGame, PhonologyTaskUI, TrainGame);

/// The adaptation that turns a level's content into trials.
WENDRA_ENUM(AdaptationType, int32_t, UNDEFINED, CategoryAdaptation, SentenceFormingAdaptation, GroupedSetsAdaptation,
            PseudoRandomAdaptation, PictureLocationGame, TempleGameAdaptation, FlashingWordsAdaptation,
            WritingMissingPartAdaptation, AuditoryDurationWritingAdaptation, FreestyleFormingAdaptation,
            AuditoryDurationAdaptation, SentenceAdaptation, RandomTestAdaptation, PimoraWordAdaptation,
            PimoraSynonymAdaptation, PimoraFluencyAdaptation, AuditoryDetection, LetterAdaptation,
            LetterSoundTestAdaptation, DimensionAdaptation, StoryAdaptation, WordFormingAdaptation,
            PictureMatchingAdaptation, MemorySpanTaskAdaptation, DravikDimensionAdaptation, SoundAssemblyAdaptation,
            MemoryGameAdaptation, CookingGameAdaptation, StoryDemoAdaptation, JoinDemoAdaptation,
            GeneralDimensionAdaptation, VariableLengthLevelAdaptation);

/// The rule that decides whether a level is passed.
WENDRA_ENUM(LevelPassType, int32_t, AdaptationDetermines, Always, CorrectAnswersCount, CorrectAnswersCountAtEnd,
            CorrectPercentage, MaxMistakes, AfterTries, NeverPass);

/// What a level is for: ordinary practice, a test or a demonstration.
WENDRA_ENUM(LevelIntention, int32_t, LEVEL, ASSESSMENT_LEVEL, DEMO);

/// How the server analyses the level's log.
WENDRA_ENUM(AnalysisMethod, int32_t, Default, LetterSoundTest, WordRecognition, PhonologyTest);

}

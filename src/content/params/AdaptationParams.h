#pragma once

#include "content/params/Param.h"
#include "data/LevelEnums.h"

// The parameters a level can give its adaptation on an "adaptationParams:" line. An adaptation names its own with
// `using AdaptationParams = CategoryAdaptationParams;`.

namespace WendraGame {

// clang-format off

WENDRA_PARAMS(GeneralDimensionAdaptationParams,
    (readOnly, bool),
    (onlyContentsType, ContentType),
    (letterContentsFile, std::string),
    (forceDistractors, int),
    (ignoreWeighedPerformance, bool),
    (forceRepeatsAfterFailure, int),
    (exactTrialCount, bool),
    (highlightOnLastTry, bool))

WENDRA_PARAMS(DimensionAdaptationParams,
    (readOnly, bool),
    (onlyDimension, int),
    (onlyHard, bool),
    (dimension0File, std::string),
    (dimension1File, std::string),
    (dimension2File, std::string),
    (forceDistractors, int),
    (forceRepeatsAfterFailure, int),
    (exactTrialCount, bool),
    (highlightOnLastTry, bool),
    (distractors, std::string),
    (useRandomSyllableDistractor, bool),
    (useRandomWordDistractor, bool),
    (dimensionVariability0, int),
    (dimensionVariability1, int),
    (dimensionVariability2, int))

WENDRA_PARAMS(DravikAdaptationParams,
    (forceRepeatsAfterFailure, int),
    (forceDistractors, int),
    (highlightOnLastTry, bool),
    (readOnly, bool),
    (onlyEasy, bool),
    (onlyHard, bool),
    (exactTrialCount, bool),
    (dimensions, std::string),
    (minDistractors, int),
    (ignoreLetters, bool),
    (partIndex, int))

WENDRA_PARAMS(CategoryAdaptationParams,
    (itemOccurs, int),
    (targetCount, int),
    (distractorCount, int))

WENDRA_PARAMS(GroupedSetsAdaptationParams,
    (fixedOrder, bool),
    (fixedOrderItems, bool),
    (repeatFailedPracticeTrials, bool),
    (repeatFailedTrials, bool),
    (itemOccurs, int),
    (requireCorrectAnswerGroupSize, std::string),
    (randomSeed, std::string),
    (useContinuousCorrectAnswerGroupCheck, bool),
    (noItemSounds, bool),
    (maxWrongAnswersInRow, int))

WENDRA_PARAMS(PseudoRandomAdaptationParams,
    (fixedOrder, bool),
    (redoWrongAnswers, bool),
    (startItemCount, int),
    (redoingDoesntReduceCount, bool),
    (itemOccurs, int),
    (increaseItemsNeededCount, int))

WENDRA_PARAMS(SentenceFormingAdaptationParams,
    (fixedOrder, bool),
    (fixedOrderItems, bool),
    (showCorrect, bool),
    (tries, int),
    (replayWrongTrials, bool))

WENDRA_PARAMS(SentenceAdaptationParams,
    (fixedOrder, bool),
    (playItemSounds, bool),
    (tries, int),
    (repeatWrongTrials, bool))

WENDRA_PARAMS(WordFormingAdaptationParams,
    (fixedOrder, bool),
    (fixedOrderItems, bool),
    (playItemSounds, bool),
    (noCorrectShow, bool),
    (tries, int),
    (mathForm, bool),
    (spaceBetweenTargets, float),
    (requireCorrectAnswerGroupSize, std::string),
    (dontReplayWrongTrials, bool),
    (useContinuousCorrectAnswerGroupCheck, bool),
    (maxWrongAnswersInRow, int))

WENDRA_PARAMS(WritingMissingPartAdaptationParams,
    (missingPartType, std::string),
    (indexName, std::string),
    (ContinueOnWrong, bool),
    (DemosEnabled, bool),
    (maxDistractors, int))

WENDRA_PARAMS(PimoraWordAdaptationParams,
    (indexName, std::string),
    (ContinueOnWrong, bool),
    (DemosEnabled, bool),
    (maxDistractors, int))

WENDRA_PARAMS(AuditoryDetectionAdaptationParams,
    (sound, std::string),
    (useaxb, bool),
    (useTestSounds, bool))

WENDRA_PARAMS(AuditoryDurationWritingAdaptationParams,
    (endInstructionSound, std::string))

WENDRA_PARAMS(CookingGameAdaptationParams,
    (contentFile, std::string))

WENDRA_PARAMS(FlashingWordsAdaptationParams,
    (contentFile, std::string),
    (forceWordLength, int),
    (fixedPresentationTime, float),
    (forceInitialPresentationTime, float),
    (progressName, std::string))

WENDRA_PARAMS(FreestyleFormingAdaptationParams,
    (itemKnownChecker, FreeStyleItemKnownChecker),
    (clearKnowledge, bool))

WENDRA_PARAMS(LetterAdaptationParams,
    (distractorProbabilityFile, std::string),
    (additionalDistractorLetters, std::string))

WENDRA_PARAMS(LetterSoundTestAdaptationParams,
    (storeKnowledge, bool),
    (shuffle, bool))

WENDRA_PARAMS(MemoryGameAdaptationParams,
    (firstTrialPairs, int),
    (lastTrialPairs, int),
    (textCardHasSound, bool),
    (imageCardHasSound, bool))

WENDRA_PARAMS(MemorySpanTaskAdaptationParams,
    (backwards, bool),
    (fixedOrderItems, bool),
    (maxWrongAnswers, int))

WENDRA_PARAMS(PictureMatchingAdaptationParams,
    (correctPerItemNeeded, int))

WENDRA_PARAMS(SoundAssemblyAdaptationParams,
    (fixedOrder, bool),
    (itemOccurs, int),
    (skipAdaptation, bool))

WENDRA_PARAMS(TempleGameAdaptationParams,
    (contentFile, std::string),
    (difficultyAdvanceMul, float),
    (difficultyReduceMul, float),
    (globalDifficultyAdvanceMul, float),
    (globalDifficultyReduceMul, float),
    (canReuseHints, bool))

// clang-format on

}

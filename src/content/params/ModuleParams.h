#pragma once

#include "content/params/Param.h"

// The parameters a level can give its game on a "moduleParams:" line: those every game understands, and those of the
// kinds whose game is not written yet. A written game declares its own in its folder and names them in its descriptor.

namespace WendraGame {

/// What a wrong answer does.
WENDRA_ENUM(TrialWrongFeedback, int32_t, EndNoFeedback, EndShowCorrect, ForceCorrect, DisableAnswer);
/// Whether a correct answer is marked.
WENDRA_ENUM(TrialCorrectFeedback, int32_t, NoFeedback, ShowCorrect);
/// How the flashlight, flashing-text and karaoke games ask about the text that was read.
WENDRA_ENUM(FlashlightTrialType, int32_t, Dialog, ImageSelection);
WENDRA_ENUM(FlashingWordsTrialType, int32_t, FlashWords, FlashLetters);

// clang-format off

/// Understood by every trial game. `TrialCorrectFeedBack` is an older spelling, stored as `TrialCorrectFeedback`.
/// `DimensionLimit` ("Letters|50,Words|10") is read by the level choosers.
WENDRA_PARAMS(BaseModuleParams,
    (TrialWrongFeedback, TrialWrongFeedback),
    (TrialCorrectFeedback, TrialCorrectFeedback),
    (TrialCorrectFeedBack, TrialCorrectFeedback),
    (RepeatSoundAfterWrong, bool),
    (TrialTimeOut, float),
    (TrialSkipButtonTime, float),
    (WrongAnswerCountLimitDuringForceCorrect, int),
    (ItemClickedSound, std::string),
    (CorrectItemSound, std::string),
    (CorrectOnFirstItemSound, std::string),
    (WrongItemSound, std::string),
    (AudioIndicatorResourcePath, std::string),
    (EnableAudioIndicatorInteraction, bool),
    (ScoreBarIgnoresPracticeTrials, bool),
    (DimensionLimit, std::string),
    (ShowLevelSummary, bool))

WENDRA_PARAMS(FlashingTextGameParams,
    (TrialType, FlashlightTrialType),
    (ReadingSpeedValue, float))

WENDRA_PARAMS(FlashlightGameParams,
    (TrialType, FlashlightTrialType),
    (FlashlightSize, float),
    (FlashlightHeight, float),
    (ReadingSpeedValue, float))

WENDRA_PARAMS(KaraokeParams,
    (TrialType, FlashlightTrialType),
    (ReadingSpeedValue, float))

WENDRA_PARAMS(FlashingWordsGameParams,
    (trialType, FlashingWordsTrialType),
    (dynamicSpeedMeterRange, bool),
    (speedMeterRangeMin, float),
    (speedMeterRangeMax, float))


WENDRA_PARAMS(StoryGameParams,
    (fontSize, float),
    (coloredHyphenation, bool),
    (alwaysShowSkipButton, bool),
    (highlightItems, bool),
    (wordWrapItems, bool))

WENDRA_PARAMS(BubbleGameParams,
    (bubblingDuration, float),
    (repeatTargetSoundAfterWrong, bool),
    (flowSpeedMultiplier, float),
    (highlightMissedBubbles, bool),
    (allowFontChange, bool))

// clang-format on

}

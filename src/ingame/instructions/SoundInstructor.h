#pragma once

#include "core/sound/RandomSound.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Enum.h"

namespace WendraGame {

/// The spoken lines of the interface. A value's name is that of its file in "sound/interface".
WENDRA_ENUM(InstructionSound, int32_t, UNDETERMINED, welcome, DeskSelectorHelp, canStart, writename, entergame,
            choosecharacter, newcharacter, playerNotFound, playersWithSameName, headphones, skipWithArrow,
            choosecorrect, wordFormCorrect, WFCorrectWordWas, WFButYouWrote, WFNotQuite, mathFormCorrect, mathFormWrong,
            notQuite, CoinReward1, CoinReward2, CoinReward3, ChooseRewardLevel, RewardShopShown, RewardShopIntro,
            placeanimal, stickers1, stickers2, stickers3, stickers4, stickers5, stickers6, stickers7, number_0,
            number_1, number_2, number_3, number_4, number_5, number_6, number_7, number_8, number_9, number_10,
            number_11, number_12, number_13, number_14, number_15, number_16, number_17, number_18, number_19,
            number_20, PlayerPassCode);

/// Finds the interface's spoken lines. One that the edition does not have gives nothing.
namespace SoundInstructor {

AudioClipPtr GetInstruction(InstructionSound instructionSound);
AudioClipPtr CreateInstructionClip(InstructionSound instructionSound,
                                   InstructionSound defaultSound = InstructionSound::UNDETERMINED);
/// Leaves out the missing ones. Throws for an empty list.
std::vector<AudioClipPtr> CreateInstructionsClips(const std::vector<InstructionSound>& instructionSounds);
/// The line with all its variants.
std::optional<RandomSound> CreateInstruction(InstructionSound instructionSound);

}

}

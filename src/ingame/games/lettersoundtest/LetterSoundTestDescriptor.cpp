/*
 * Registers the letter-sound test under two module kinds, plain and grouped, which share one scene
 * and one set of level parameters.
 */
#include "content/games/GameDescriptor.h"
#include "ingame/games/lettersoundtest/LetterSoundTestParams.h"

namespace WendraGame {

namespace {

constexpr GameKind LETTER_SOUND_TEST_KINDS[] = {
    {IngameModule::LetterSoundTest, SceneName::LetterSoundTest},
    {IngameModule::LetterSoundTestGrouped, SceneName::LetterSoundTest},
};

}

WENDRA_GAME(LetterSoundTest, {.kinds = LETTER_SOUND_TEST_KINDS, .params = DeclaredParams(LetterSoundTestParams{})});

}

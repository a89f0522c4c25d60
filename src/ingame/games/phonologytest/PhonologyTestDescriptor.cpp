/*
 * Registers two games, each with a single module and scene pair, that both take their level
 * settings from one parameter struct, so a parameter added there reaches both.
 */
#include "content/games/GameDescriptor.h"
#include "ingame/games/phonologytest/PhonologyTestParams.h"

namespace WendraGame {

namespace {

constexpr GameKind PHONOLOGY_TEST_KINDS[] = {{IngameModule::PhonologyTest, SceneName::PhonologyTest}};
constexpr GameKind PHONOLOGY_TEST_LARGE_KINDS[] = {{IngameModule::PhonologyTestLarge, SceneName::PhonologyTestLarge}};

}

WENDRA_GAME(PhonologyTest, {.kinds = PHONOLOGY_TEST_KINDS, .params = DeclaredParams(PhonologyTestParams{})});
WENDRA_GAME(PhonologyTestLarge, {.kinds = PHONOLOGY_TEST_LARGE_KINDS, .params = DeclaredParams(PhonologyTestParams{})});

}

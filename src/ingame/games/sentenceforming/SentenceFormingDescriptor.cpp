/*
 * Registers the sentence game under one module and scene pair, with default-constructed
 * SentenceFormingParams as its declared parameters.
 */
#include "content/games/GameDescriptor.h"
#include "ingame/games/sentenceforming/SentenceFormingParams.h"

namespace WendraGame {

namespace {

constexpr GameKind SENTENCE_KINDS[] = {{IngameModule::SentenceForming, SceneName::SentenceForming}};

}

WENDRA_GAME(SentenceForming, {.kinds = SENTENCE_KINDS, .params = DeclaredParams(SentenceFormingParams{})});

}

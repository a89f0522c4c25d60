/*
 * Registers the quiz as a game of one kind, joining its module, scene and parameters.
 */
#include "content/games/GameDescriptor.h"
#include "ingame/games/quizgame/QuizGameParams.h"

namespace WendraGame {

namespace {

constexpr GameKind QUIZ_KINDS[] = {
    {IngameModule::QuizGame, SceneName::QuizGame},
};

}

WENDRA_GAME(QuizGame, {.kinds = QUIZ_KINDS, .params = DeclaredParams(QuizGameParams{})});

}

/*
 * Registers the fluency test as a game of one kind, which pairs its module with its scene and
 * declared parameters.
 */
#include "content/games/GameDescriptor.h"
#include "ingame/games/questionnaire/QuestionnaireGameParams.h"

namespace WendraGame {

namespace {

constexpr GameKind QUESTIONNAIRE_KINDS[] = {
    {IngameModule::FluencyTest, SceneName::QuestionnaireGame},
};

}

WENDRA_GAME(QuestionnaireGame, {.kinds = QUESTIONNAIRE_KINDS, .params = DeclaredParams(QuestionnaireGameParams{})});

}

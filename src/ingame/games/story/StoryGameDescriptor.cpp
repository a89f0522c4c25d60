/*
 * Registers StoryGame for two modules, StoryGame and StoryDemo, which share one scene.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind STORY_KINDS[] = {
    {IngameModule::StoryGame, SceneName::StoryGame},
    {IngameModule::StoryDemo, SceneName::StoryGame},
};

}

WENDRA_GAME(StoryGame, {.kinds = STORY_KINDS});

}

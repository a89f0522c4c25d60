/*
 * Checks the table of games against the module kinds and the scenes, so that a kind added without
 * a game, or given to two, is noticed. Each test starts a harness before it looks anything up.
 */
#include "content/games/GameDescriptor.h"
#include "core/run/SceneName.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Scenes.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace WendraGame {
namespace {

// Counts rows and not games, so a kind listed twice within one game gives 2 and fails just as one
// shared by two games does.
int GamesThatPlay(IngameModule kind) {
    int count = 0;
    for (const GameDescriptor& game : GameDescriptors::All()) {
        for (const GameKind& row : game.kinds)
            count += row.kind == kind;
    }
    return count;
}

TEST(GameDescriptors, EveryKindWithASceneIsPlayedByExactlyOneGame) {
    Harness harness;
    for (const IngameModule kind : EnumValues<IngameModule>()) {
        // The adventure map is a level selector that levels name as a module; no game plays it.
        if (kind == IngameModule::AdventureMapLevelSelector) continue;
        // A kind without a scene may have no game yet, but still not two.
        if (Scenes::Exists(EnumName(kind)))
            EXPECT_EQ(GamesThatPlay(kind), 1) << EnumName(kind);
        else
            EXPECT_LE(GamesThatPlay(kind), 1) << EnumName(kind);
    }
}

TEST(GameDescriptors, EachNamesARegisteredClassAndScenesThatExist) {
    Harness harness;
    ASSERT_FALSE(GameDescriptors::All().empty());
    for (const GameDescriptor& game : GameDescriptors::All()) {
        SCOPED_TRACE(game.className);
        EXPECT_NE(ClassInfo::Find(game.className), nullptr);
        EXPECT_FALSE(game.kinds.empty());
        for (const GameKind& row : game.kinds) {
            EXPECT_TRUE(Scenes::Exists(EnumName(row.scene))) << EnumName(row.scene);
        }
    }
}

}
}

/*
 * Creates a player named Leo in two editions and checks which way the form goes on: to a settings
 * page, or straight to the avatar scene. The Edition parameter holds the expected answer for both
 * checks.
 */
#include "engine/scene/Scenes.h"
#include "shell/GameConstants.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace WendraGame {
namespace {

struct Edition {
    GameID id;
    bool settingsPage;
};

class NewPlayer : public testing::TestWithParam<Edition> {};

TEST_P(NewPlayer, SeesTheSettingsPageOnlyWhereTheEditionHasSettings) {
    Harness harness;
    GameConstants::SelectEdition(GetParam().id);
    harness.StartScene("NewPlayerForm");
    harness.Run(1);
    harness.Click("NameField");
    harness.Type("Leo");
    harness.Click("CreateButton");
    harness.Run(2);
    EXPECT_EQ(bool(SceneObject::Find("SettingsPage")), GetParam().settingsPage);
    // RunUntil tells whether the avatar scene became active within 3 s. With a settings page it
    // must not, since that page waits for an answer.
    EXPECT_EQ(harness.RunUntil([] { return Scenes::Active()->name == "PlayerAvatarCustomization"; }, 3),
              !GetParam().settingsPage);
}

INSTANTIATE_TEST_SUITE_P(Editions, NewPlayer,
                         testing::Values(Edition{GameID::Pimora, true}, Edition{GameID::WendraLearnEditable, false}));

}
}

#pragma once

#include "support/servers/ServerFixture.h"
#include "ui/front/manager/PlayerManager.h"

namespace WendraGame {

/// A signed-in adult in the player manager, against the stand-in servers.
class OnlineManagerFixture : public ServerFixture {
protected:
    void OpenManager() {
        SignIn();
        harness.StartScene("PlayerManager");
        ASSERT_TRUE(harness.AwaitThreads([] { return Manager() && Manager()->ExpandedCard(); }));
        harness.Run(0.5);
    }

    static Ref<PlayerManager> Manager() { return GameModule::FindModule<PlayerManager>(); }
};

}

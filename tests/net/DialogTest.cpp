// The server calls that have to ask the adult something.
#include "core/run/Game.h"
#include "engine/canvas/widgets/InputField.h"
#include "player/PlayerGroup.h"
#include "support/servers/ServerFixture.h"
#include "sync/PlayerSync.h"
#include "ui/menus/Dialogs.h"

namespace WendraGame {
namespace {

class DialogTest : public ServerFixture {
protected:
    // Loads the UI holder before signing in, so that dialogs can open in the scene.
    DialogTest() {
        harness.StartSceneText("- template: GUI/UIHolder\n");
        SignIn();
    }

    // Waits for a dialog opened from another thread, then runs half a second more before handing
    // it out.
    template <class Dialog>
    Ref<Dialog> AwaitDialog() {
        // An expectation and not an assertion, because GoogleTest's ASSERT macros can't be used in
        // a function that returns a value.
        EXPECT_TRUE(harness.AwaitThreads([] { return static_cast<bool>(FindComponent<Dialog>()); }, 10));
        harness.Run(0.5);
        return FindComponent<Dialog>();
    }

    void Enter(const std::string& text) {
        const Ref<TextFieldDialog> dialog = AwaitDialog<TextFieldDialog>();
        // The click gives the field the focus; without it the typed text would have nowhere to go.
        harness.Click(dialog->inputField->sceneObject);
        harness.Type(text);
        dialog->ApplyText();
    }

    /// Makes a request whose tokens the server has forgotten, and lets the adult deal with the dialog.
    Status RequestAfterRevocation(const DefaultDelegate& adult) {
        // Both kinds must go. With a refresh token left, the game could renew its login without
        // asking the adult.
        servers.Data()->authTokens.clear();
        servers.Data()->refreshTokens.clear();
        return Await([&](auto done) {
            // Queued, so that the request waits on the connection's thread while this one deals
            // with the dialog.
            game().QueueNetworkCall([done] { game().AddPlayerGroup("1A", done); });
            EXPECT_TRUE(AwaitDialog<TextFieldDialog>()->IsPassword());
            adult();
        });
    }
};

TEST_F(DialogTest, TypingThePasswordAgainLetsTheWaitingRequestThrough) {
    EXPECT_EQ(RequestAfterRevocation([&] { Enter(PASSWORD); }), Status::OK);
    EXPECT_EQ(user().UserID(), userID);
    // The login is renewed in place: the same user stays signed in and automatic login remains on.
    EXPECT_TRUE(UserHandler::Instance().autoLoginManager.GetAutoLogin());
    EXPECT_EQ(harness.CountLogged(PASSWORD), 0);
}

TEST_F(DialogTest, CancellingThePasswordLogsTheAdultOut) {
    bool loggedOut = false;
    auth().logoutListener = [&] { loggedOut = true; };
    // Cancelling also has to end the waiting request, which reports NoConnection to its caller.
    EXPECT_EQ(RequestAfterRevocation([] { FindComponent<TextFieldDialog>()->CancelDialog(); }), Status::NoConnection);
    EXPECT_TRUE(loggedOut);
    EXPECT_TRUE(user().isLocal());
}

TEST_F(DialogTest, ARefusedResearchCodeIsAskedForAgain) {
    servers.Data()->validResearchCodes = {"R2"};
    const auto player = CreateSavedPlayer("Aino", -7);
    const auto [valid, whose, code] = Await<bool, std::shared_ptr<Player>, std::optional<std::string>>([&](auto done) {
        PlayerSync::ValidateLocalPlayerCode(UserHandler::Instance().CurrentUser(), player, "R1", done);
        // Runs after "R1" has been refused. The callback then brings "R2", the code that was
        // accepted, not the one first passed in.
        Enter("R2");
    });
    EXPECT_TRUE(valid);
    EXPECT_EQ(code, "R2");
}

TEST_F(DialogTest, ARefusedLocalPlayerIsExplainedAndStaysLocal) {
    servers.Answer(Command::REGISTER_PLAYER, Status::InternalServerError);
    const auto player = CreateSavedPlayer("Aino", -7);
    const Status result = Await([&](auto done) {
        PlayerSync::RegisterLocalPlayer(player, -7, {}, done);
        // The explanation has to be closed by the adult, so the test does that while the
        // registration is still awaited.
        AwaitDialog<MessageDialogUI>()->CloseDialog();
    });
    EXPECT_EQ(result, Status::InternalServerError);
    // The ID is still -7, so the failed registration neither removed the player nor gave it a
    // server ID.
    EXPECT_EQ(PlayerHandler::GetAllPlayerIDs(), std::vector<int64_t>{-7});
}

}
}

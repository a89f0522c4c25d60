#include "accounts/AutoLoginManager.h"
#include "accounts/PasswordChecks.h"
#include "accounts/UserHandler.h"
#include "core/files/DataStorage.h"
#include "core/run/Game.h"
#include "core/text/Language.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/text/Label.h"
#include "player/PlayerHandler.h"
#include "ui/front/OnlineManagerFixture.h"
#include "ui/front/manager/PlayerManager.h"
#include "ui/front/settings/PlayerSettingsMenu.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/ProgressDialogUI.h"

#include <filesystem>

namespace WendraGame {
namespace {

class AccountScreens : public OnlineManagerFixture {
protected:
    // The password checker is reached through static functions, so an answer it remembers would
    // outlive a test. Forgetting it here makes each test begin with the question still to be
    // asked.
    AccountScreens() {
        aino = servers.Data()->AddPlayer(userID, "Aino");
        PasswordChecker::Forget();
    }

    std::string TopMenu() const { return MenuManager::Instance()->GetTopmostMenu()->name; }

    // Types into whatever field has the focus, so the password dialog must already be open. Return
    // submits it, and the wait lasts until the progress dialog is gone. A failed ASSERT leaves
    // this helper but not the test that called it.
    void TypePassword(const std::string& password) {
        harness.Run(0.3);
        harness.Type(password);
        harness.Press(KeyCode::Return);
        ASSERT_TRUE(harness.AwaitThreads([] { return !ProgressDialogUI::progressDialogVisible(); }));
        Settle();
        harness.Run(0.3);
    }

    void OpenAccountMenu() {
        harness.Press(KeyCode::Escape);
        harness.Run(0.5);
        ASSERT_EQ(TopMenu(), "PlayerManagerExitMenu");
    }

    int64_t aino = 0;
};

TEST_F(AccountScreens, SettingAPassCodeAsksForThePasswordOnceInTwoMinutes) {
    OpenManager();
    std::optional<PasswordChecker::PasswordResult> result;
    // The answer arrives through the callback, so an empty result means that nothing has been told
    // yet. The wrong password leaves it empty until OKButton closes the error.
    PasswordChecker::PasswordCheck([&](auto answer) { result = answer; });
    ASSERT_EQ(TopMenu(), "TextFieldDialog");
    harness.SaveScreenshot("PasswordCheck");
    TypePassword("not-the-password");
    EXPECT_EQ(TopMenu(), "ErrorDialog");
    EXPECT_FALSE(result) << "the wrong answer is told when the message closes";
    harness.Click("OKButton");
    EXPECT_EQ(result, PasswordChecker::PasswordResult::WRONG);

    result.reset();
    PasswordChecker::PasswordCheck([&](auto answer) { result = answer; });
    TypePassword(PASSWORD);
    EXPECT_EQ(result, PasswordChecker::PasswordResult::OK);
    result.reset();
    // No harness step follows this call: a remembered password must be answered before
    // PasswordCheck returns.
    PasswordChecker::PasswordCheck([&](auto answer) { result = answer; });
    EXPECT_EQ(result, PasswordChecker::PasswordResult::OK) << "no question within two minutes";
}

TEST_F(AccountScreens, OnlyTheChildWhoPlaysUnderTheirOwnCodeChangesItWithoutThePassword) {
    const int64_t leo = servers.Data()->AddPlayer(userID, "Leo");
    OpenManager();
    const std::shared_ptr<Player> playing = PlayerHandler::LoadPlayer(leo);
    playing->SetPassCode("1234");
    PlayerHandler::SetCurrentPlayer(playing);
    // Opens the settings of one child, asks to set the code and returns the name of the menu that
    // came up. All menus are closed before it returns, so the second call is not judged by what
    // the first left open.
    const auto setCodeOf = [&](int64_t playerID) {
        Ref<PlayerSettingsMenu> settings;
        MenuManager::Instance()->SwitchMenu(MenuManager::PLAYER_SETTINGS_MENU, [&](Ref<SceneObject> menu) {
            settings = menu->GetComponent<PlayerSettingsMenu>();
            settings->CurrentPlayer = PlayerHandler::LoadPlayer(playerID);
        });
        harness.Run(0.5);
        settings->SetPlayerPIN();
        harness.Run(0.5);
        const std::string asked = TopMenu();
        MenuManager::Instance()->CloseAllMenus();
        harness.Run(0.3);
        return asked;
    };
    EXPECT_EQ(setCodeOf(aino), "TextFieldDialog") << "another child's code asks for the adult's password";
    EXPECT_EQ(setCodeOf(leo), "PlayerCodeDialog") << "his own code guards his settings";
}

TEST_F(AccountScreens, APasswordIsChangedFromTheManagersMenu) {
    OpenManager();
    OpenAccountMenu();
    harness.SaveScreenshot("PlayerManagerExitMenu");
    harness.Click("PasswordButton");
    harness.Run(0.5);
    ASSERT_EQ(TopMenu(), "ChangePasswordMenu");
    // No field is clicked first, so this also relies on the menu opening with the old password's
    // field focused.
    harness.Type("wrong-one");
    harness.Click("NewPassword");
    harness.Type("Owls-read-2");
    harness.Click("NewPasswordAgain");
    harness.Type("Owls-read-2");
    harness.Step();
    harness.SaveScreenshot("ChangePassword");
    harness.Click("SubmitButton");
    Settle();
    harness.Run(0.3);
    ASSERT_EQ(TopMenu(), "ErrorDialog");
    EXPECT_EQ(harness.Find("Message")->GetComponent<Label>()->text,
              Language::Get("changePasswordPasswordFailed", "Servers"));
    harness.Click("OKButton");

    // Only the old password is entered again; the two new ones must have survived the refusal.
    // Control and A select the wrong text so that typing replaces it instead of adding to it.
    harness.Click("OldPassword");
    harness.Press(KeyCode::A, {KeyCode::LeftControl});
    harness.Type(PASSWORD);
    harness.Step();
    harness.Click("SubmitButton");
    Settle();
    harness.Run(0.3);
    ASSERT_EQ(TopMenu(), "MessageDialog");
    EXPECT_EQ(servers.Data()->accounts.at(userID).password, "Owls-read-2");
}

TEST_F(AccountScreens, ADeletedAccountLeavesNothingOnTheDevice) {
    OpenManager();
    // The path is taken while the user still exists, because the check at the end comes after the
    // account is gone.
    const std::filesystem::path userFolder = DataStorage::Instance().GetUserGameDir(userID);
    OpenAccountMenu();
    harness.Click("DeleteAccountButton");
    harness.Run(0.3);
    ASSERT_EQ(TopMenu(), "ConfirmDialog");
    harness.Click("YesButton");
    harness.Run(0.3);
    TypePassword(PASSWORD);
    ASSERT_EQ(TopMenu(), "MessageDialog");
    EXPECT_NE(harness.Find("Message")->GetComponent<Label>()->text.find(EMAIL), std::string::npos);
    harness.SaveScreenshot("AccountDeleted");
    harness.Click("OKButton");
    ASSERT_TRUE(harness.AwaitThreads([] { return Game::Instance()->CurrentSceneName() == SceneName::LoginScreen; }));
    harness.Run(1);
    EXPECT_FALSE(servers.Data()->FindAccount(EMAIL));
    EXPECT_FALSE(UserHandler::Instance().GetUser(userID));
    // Either no record at all or a record of some other user passes; what must not remain is one
    // that carries this user's ID.
    const std::optional<ProtoUserAutoLogin> record = AutoLoginManager().GetAutoLogin();
    EXPECT_TRUE(!record || record->userID != userID) << "no sign-in record of the deleted account";
    EXPECT_FALSE(std::filesystem::exists(userFolder));
    EXPECT_FALSE(std::filesystem::exists(DataStorage::Instance().GetPlayerDir(aino))) << "nor the child's data";
}

}
}

/*
 * Checks the rules for account addresses and passwords, then drives the login screen through
 * clicks and key presses on a Harness. The layout and no-connection tests build their own Harness,
 * while the Login tests share a fixture that opens the login screen with a server behind it. The
 * fixture's helpers build on one another: LogIn and Register fill fields and submit them, Says
 * reads the dialog that follows, and Dismiss closes it so that the next step can reach the page.
 */
#include "accounts/Validators.h"
#include "accounts/creation/BasePlayerCreationForm.h"
#include "accounts/login/LoginScreen.h"
#include "core/text/Language.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "player/Player.h"
#include "shell/GameConstants.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "support/game/ScreenCheck.h"
#include "support/servers/ServerFixture.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/ProgressDialogUI.h"

namespace WendraGame {
namespace {

using namespace std::string_literals;

TEST(AccountRules, AddressesAndPasswords) {
    // 247 letters and the 6 characters after them make 253, the greatest length accepted; the same
    // address with one more letter is refused below at 254.
    const std::string longest = std::string(247, 'a') + "@bb.cc";
    for (const std::string& good : {"aa@bb.cc"s, "a@b@cc.dd"s, longest})
        EXPECT_TRUE(EmailValidator::ValidateEmail(good)) << good;
    // The faults in order: one character before the @, one character too many, no dot after the @,
    // a dot at the end, nothing before the @, no @, a space, a slash. A second @ is no fault, as
    // the accepted list shows.
    for (const std::string& bad :
         {"a@bb.cc"s, "a" + longest, "aa.bb@cc"s, "aa@bb.cc."s, "@aabb.cc"s, "aaabb.cc"s, "a a@bb.cc"s, "a/a@bb.cc"s})
        EXPECT_FALSE(EmailValidator::ValidateEmail(bad)) << bad;

    // The address goes in with the password because a password equal to it is refused, even when
    // the capitals differ, as the fourth refused entry does.
    const auto passes = [](const std::string& password) {
        return PasswordValidator::ValidatePassword(password, "aa@bb.cc");
    };
    // Eight characters are enough when small letters are mixed with a capital, a digit or a sign.
    // Sixteen of one kind also pass, and 72 is the upper limit.
    for (const std::string& good : {"Äbcdefgh"s, "abcdefg1"s, "abcdefg!"s, std::string(16, 'a'), std::string(72, 'a')})
        EXPECT_TRUE(passes(good)) << good;
    // Eight of a single kind fail, seven fail even when mixed, and 73 is one over the limit.
    for (const std::string& bad : {"abcdefgh"s, "12345678"s, "Abcdef1"s, "AA@bb.cc"s, std::string(73, 'a')})
        EXPECT_FALSE(passes(bad)) << bad;
}

TEST(LoginLook, NoCloudPeepsOutFromBehindAPageAsItDrifts) {
    // A cloud half behind a page shows as a stray bump at the page's edge; each lies clear of the page or not at all.
    for (const auto [width, height] :
         {std::pair(800, 700), std::pair(1024, 768), std::pair(1280, 720), std::pair(1600, 720)}) {
        // A new harness for each size starts the scene afresh, so the layout is built for that
        // size and the first page is the login page again.
        Harness harness(width, height);
        GameConstants::SelectEdition(GameID::Pimora);
        harness.StartScene("LoginScreen");
        for (const char* page : {"LoginPage", "ForgottenPage"}) {
            // The second page is reached through the link, so the login page has to come first in
            // the list.
            if (std::string_view(page) == "ForgottenPage") harness.Click("ForgotLink");
            harness.Run(0.5);
            const Rect panel =
                ScreenRectOf(*harness.Find(page)->FindDescendant("Panel")->GetComponent<RectTransform>());
            // Over a whole drift of both clouds.
            for (int step = 0; step < 80; ++step) {
                // 80 steps of 0.25 s cover 20 s of drifting. The clouds are looked up again at
                // each step, and one that is missing or inactive counts as clear of the page.
                for (const char* cloud : {"LeftCloud", "RightCloud"}) {
                    const Ref<SceneObject> object = harness.Find("Backdrop")->FindDescendant(cloud);
                    if (!object || !object->ActiveInHierarchy()) continue;
                    const Rect seen = ScreenRectOf(*object->GetComponent<RectTransform>());
                    ASSERT_FALSE(seen.Overlaps(panel)) << cloud << " behind " << page << " at " << width << "x"
                                                       << height << ", " << step * 0.25 << " s";
                }
                harness.Run(0.25);
            }
        }
    }
}

TEST(LoginWithoutAServer, SaysThatThereIsNoConnection) {
    Harness harness;
    GameConstants::SelectEdition(GameID::Pimora);
    harness.StartScene("LoginScreen");
    harness.Run(1);
    // No field is clicked first: the text goes to whatever has the focus when the screen opens, so
    // this also relies on the address field having it.
    harness.Type("teacher@example.org");
    harness.Click("Password");
    harness.Type("owls-read-at-night");
    harness.Step();
    harness.Press(KeyCode::Return);
    // The failure comes from another thread, so the test waits for a menu to open. The assertion
    // stops the test if none does, before the message is looked up.
    ASSERT_TRUE(harness.AwaitThreads([] { return MenuManager::Instance()->InMenus(); }));
    EXPECT_EQ(harness.Find("Message")->GetComponent<Label>()->text,
              Language::Get("loginFailedNoConnection", "Servers"));
}

class Login : public ServerFixture {
protected:
    Login() {
        // The edition is chosen before the scene starts, and the second of running lets the screen
        // settle before a test clicks on it.
        GameConstants::SelectEdition(GameID::Pimora);
        harness.StartScene("LoginScreen");
        harness.Run(1);
    }

    void Fill(std::string_view field, std::string_view text) {
        harness.Click(field);
        // Selecting the whole text first makes the typing replace what an earlier attempt left in
        // the field, which Register needs when it is called a second time.
        harness.Press(KeyCode::A, {KeyCode::LeftControl});
        harness.Type(text);
    }

    void Submit(std::string_view button) {
        // One frame passes between the last key press and the click; the answer is then waited for
        // before the screen gets a second to react.
        harness.Step();
        harness.Click(button);
        Settle();
        harness.Run(1);
    }

    void LogIn(std::string_view email, std::string_view password) {
        Fill("Email", email);
        Fill("Password", password);
        Submit("LoginButton");
    }

    void Register(std::string_view email) {
        // Address and password are each entered twice, as the form asks for a repetition to
        // compare.
        for (const char* field : {"NewEmail", "NewEmailAgain"})
            Fill(field, email);
        for (const char* field : {"NewPassword", "NewPasswordAgain"})
            Fill(field, PASSWORD);
        harness.SaveScreenshot("Registration");
        Submit("RegisterButton");
    }

    // Compares with the text of the current language, so the tests name keys and do not depend on
    // wording. No open dialog gives false, but an open one must have a Message with a Label.
    static bool Says(std::string_view key) {
        const Ref<SceneObject> dialog = MenuManager::Instance()->GetTopmostMenu();
        return dialog &&
               dialog->FindDescendant("Message")->GetComponent<Label>()->text == Language::Get(key, "Servers");
    }

    void Dismiss(std::string_view button) {
        // Looking for the button inside the topmost menu avoids a button of the same name
        // elsewhere. A menu must be open, which the tests make sure of by asserting Says first.
        harness.Click(MenuManager::Instance()->GetTopmostMenu()->FindDescendant(button));
        harness.Run(0.5);
    }
};

TEST_F(Login, AWrongPasswordOffersANewOne) {
    LogIn(EMAIL, "not-the-password");
    ASSERT_TRUE(Says("loginscreen_usernameOrPasswordFailed"));
    harness.SaveScreenshot("LoginRefused");
    Dismiss("ForgotButton");

    Fill("LostEmail", EMAIL);
    Submit("SendButton");
    ASSERT_TRUE(Says("loginscreen_retrievePassSucceeded"));
    Dismiss("OKButton");
    // Asking for a new password leads back to the login page and signs nobody in: the current user
    // is still the local one.
    EXPECT_TRUE(harness.Find("LoginPage")->ActiveSelf());
    EXPECT_TRUE(user().isLocal());
}

TEST_F(Login, ATakenAddressIsRefusedAndANewOneLeadsToThePlayers) {
    // The order matters: the link opens the registration, and the toggle is set before the accept
    // button is pressed. Each click gets half a second to take effect.
    for (const char* control : {"RegisterLink", "PrivacyToggle", "AcceptButton"}) {
        harness.Click(control);
        harness.Run(0.5);
    }
    // The fixture's own address already has an account, so the server refuses it. The form stays
    // open behind the dialog and is filled again below.
    Register(EMAIL);
    ASSERT_TRUE(Says("registrationFailedUserAlreadyExists"));
    Dismiss("CancelButton");

    Register("parent@example.org");
    ASSERT_TRUE(Says("registration_successInfo"));
    Dismiss("OKButton");

    // Registering does not sign in by itself here; the new account is used for a login, after
    // which the login screen is gone.
    LogIn("parent@example.org", PASSWORD);
    EXPECT_EQ(user().UserName(), "parent@example.org");
    EXPECT_FALSE(GameModule::FindModule<LoginScreen>());
}

}

}

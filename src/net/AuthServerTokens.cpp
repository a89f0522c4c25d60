// How a user gets a new authentication token: with the refresh token or, failing that, with the password.
#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "net/AuthServer.h"
#include "net/protocol/WendraRequestPacket.h"
#include "net/protocol/WendraResponsePacket.h"
#include "player/Adults.h"
#include "player/User.h"
#include "shell/Tolvani.h"
#include "ui/menus/Dialogs.h"
#include "ui/menus/ProgressDialogUI.h"

namespace WendraGame {

namespace {

using Status = WendraStatusCode;

// CheckAuth throws on the eleventh check in a row: the count goes from 10 to 11, which is above
// this limit. AuthSuccess and a token request without an answer set the count back to zero.
constexpr int MAX_AUTH_CHECKS = 10;

/// One attempt to sign a user in again. Lives on the main thread.
struct Relogin {
    void AskForPassword() const {
        const Ref<Game> game = Game::Instance();
        if (!game) return listener(Status::InvalidRefreshToken);
        if (game->CurrentModuleIs(SceneName::PlayerSelector)) return game->ActivateModule(SceneName::LoginScreen);

        // Any progress dialog is put aside while the password is typed; DialogAnswered restores it
        // before it does anything else.
        ProgressDialogUI::HideDialog();
        // The callback holds a copy of this whole object, because the answer can come after the
        // original is gone.
        const Ref<TextFieldDialog> dialog = MenuManager::Instance()->ShowTextFieldDialog(
            Language::Get("general_enter_password"), Language::Get("loginscreen_passfield", "Servers"),
            [*this](std::optional<std::string> password) { DialogAnswered(password); });
        dialog->SetIsPassword(true);
    }

    void DialogAnswered(const std::optional<std::string>& password) const {
        ProgressDialogUI::RestoreDialog();
        if (!password) {
            Log::Warning("Relogging canceled");
            return listener(Status::InvalidRefreshToken);
        }
        Log::Info("Attempting to relog");
        // Asked after RestoreDialog, so a dialog that was hidden for the question counts as
        // visible again. That one belongs to someone else and stays open; only a dialog shown here
        // is closed by the answer.
        const bool ownsProgressDialog = !ProgressDialogUI::progressDialogVisible();
        if (ownsProgressDialog) ProgressDialogUI::ShowProgressDialog("");

        const auto answered = [*this, ownsProgressDialog](Status status, int64_t) {
            if (ownsProgressDialog) ProgressDialogUI::CloseProgressDialog();
            LoginAnswered(status);
        };
        AuthServer::Instance().QueueNetworkCall([*this, password, answered] {
            AuthServer::Instance().LoginWithPassword(userName, *password, Tolvani::deviceName, permanent, answered);
        });
    }

    // Any status that counts as logged in is passed on as plain OK and every other one as
    // InvalidRefreshToken; the exact reason for a failure goes only to the log.
    void LoginAnswered(Status status) const {
        if (AuthServer::IsLoggedIn(status)) {
            Log::Info("Relogging succeeded");
            listener(Status::OK);
        } else {
            Log::Warning("Relogging failed {}", status);
            listener(Status::InvalidRefreshToken);
        }
    }

    std::string userName;
    bool permanent;
    AuthServer::AuthListener listener;
};

}

// Counts every call, even one for a user who already has a token, and throws before the listener
// is called once the limit is passed.
void AuthServer::CheckAuth(std::shared_ptr<User> user, AuthListener listener) {
    if (++authCheckCount > MAX_AUTH_CHECKS) throw InvalidOperationException("Too many auth retries!");
    if (user->HasAuthToken())
        listener(Status::OK);
    else if (user->protoData.refreshToken)
        GetAuthToken(std::move(user), std::move(listener));
    else
        listener(Status::InvalidRefreshToken);
}

void AuthServer::GetAuthToken(std::shared_ptr<User> user, AuthListener listener) {
    if (!ServerConnectionAvailable()) return listener(Status::NoConnection);
    if (Game::IsDebugBuild) Log::Info("Get auth token");
    // A missing token and an empty one are treated alike: both lead to the password instead of a
    // request.
    const std::string refreshToken = user->protoData.refreshToken.value_or("");
    if (refreshToken.empty()) {
        Log::Warning("No refresh token");
        return HandleRelog(std::move(user), std::move(listener));
    }

    const auto answered = [=, this](WendraResponsePacket* reply, Status status) {
        if (!Answered(reply, status)) {
            // Silence says nothing about the token, so the count starts afresh and a long time
            // offline does not end in the exception.
            authCheckCount = 0;
            return listener(Status::NoConnection);
        }
        if (status == Status::OK) {
            user->AuthToken = reply->GetNextParameter<std::string>();
            Log::Info("Auth token fetched");
            return listener(status);
        }
        Log::Info("Could not get auth token {}", status);
        // Only InvalidRefreshToken leads to the password; other refusals go straight to the
        // listener.
        if (status != Status::InvalidRefreshToken) return listener(status);
        Log::Warning("Invalid refresh token");
        HandleRelog(user, listener);
    };
    const WendraRequestPacket packet(WendraServerCommands::GET_AUTH_TOKEN,
                                     {refreshToken, static_cast<int64_t>(config.gameID)});
    Send(nullptr, packet, answered, LOGIN_TIME_OUT);
}

void AuthServer::HandleRelog(std::shared_ptr<User> user, AuthListener listener) {
    if (user->isLocal()) return;
    Log::Info("User {} needs to relog with password", user->UserName());
    // The stored automatic login must be read before RemoveAutoLogin takes it away, or the new
    // login could not be made permanent like the old one.
    const auto autoLogin = Adults::Instance().GetAutoLogin();
    const Relogin relogin{user->UserName(), autoLogin && autoLogin->userID == user->UserID(), std::move(listener)};
    Adults::Instance().RemoveAutoLogin(false);
    MainThread::Post([relogin] { relogin.AskForPassword(); });
}

void AuthServer::AuthSuccess() {
    if (hasInstance()) Instance().authCheckCount = 0;
}

void AuthServer::InvokeLogoutListener() {
    // The automatic login goes first, so the listener already finds it removed.
    Adults::Instance().RemoveAutoLogin(false);
    if (logoutListener) logoutListener();
}

}

/*
 * Takes a tapped figure from the first click to the hand-over to the game. PlayerSelected filters
 * the choice, and BeginSelection locks the screen and starts two routines side by side:
 * LoadSelectedPlayer gets the data with the help of workers, while ModuleEndRoutine waits for the
 * outcome. They meet in selectedPlayerDataLoaded, which goes from loading to loaded, failed or
 * canceled, and in PlayerHandler's current player. Work that finishes late looks at that state
 * before it acts, so a cancel takes effect without stopping a worker.
 */
#include "accounts/LatestPlayers.h"
#include "accounts/UserHandler.h"
#include "avatar/PlayerAvatar.h"
#include "core/run/ErrorLog.h"
#include "core/run/Game.h"
#include "core/sound/SoundEngine.h"
#include "core/text/Language.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/TrueClock.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/ThreadPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "net/GameServer.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "shell/WhereNext.h"
#include "sync/PlayerSync.h"
#include "ui/front/passcode/PINBaseMenu.h"
#include "ui/front/selector/PlayerSelector.h"
#include "ui/front/selector/PlayerStrip.h"
#include "ui/front/selector/SelectablePlayer.h"
#include "ui/front/selector/SelectorWidgets.h"
#include "ui/front/title/TitleWidgets.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {
namespace {

/// How long a chosen player waits, in true seconds, for the refresh from the server.
constexpr int REFRESH_PATIENCE_SECONDS = 10;

bool IsTooNew(const Player& player) {
    return player.CurrentKnownServerDataVersion() > GameServer::DATA_VERSION;
}

/// Play on such data would fork the child's progress.
bool ServerHasNewerData(const Player& player) {
    // With 120 points here and 150 on the server, data loaded at 10:00 is outdated if the server
    // is known to have some from 10:05. With 150 on both sides it is not, whatever the times.
    const DateTime known = player.CurrentKnownServerDataTimeStamp();
    return known > DateTime::UNIX_EPOCH && player.LocalWendraPoints() < player.ServerWendraPoints() &&
           known > player.LoadedServerDataTimeStamp();
}

void ShowError(std::string message, DefaultDelegate closed = {}) {
    MenuManager::Instance()->ShowErrorDialog(Language::Get("playerSelector_ErrorTitle"), std::move(message),
                                             std::move(closed));
}

}

bool PlayerSelector::PlayerAlreadySelected() const {
    return selectedPlayerDataLoaded == PlayerDataLoadedState::loading ||
           selectedPlayerDataLoaded == PlayerDataLoadedState::loaded;
}

void PlayerSelector::PlayerClicked(Ref<SelectablePlayer> entry) {
    if (!entry) return;
    strip->IsCentred(entry) ? PlayerSelected(entry, false) : strip->ScrollTo(entry);
}

void PlayerSelector::PlayerSelected(Ref<SelectablePlayer> entry, bool codeOK) {
    if (!entry || PlayerAlreadySelected()) return;
    // The order matters: an entry without data leads to player creation and must be caught before
    // PlayerData is read, and a profile that is too new is turned away before a code is asked for.
    if (!entry->PlayerData) {
        SoundEngine::Instance()->PlayClickEffect();
        NewPlayerButton::OpenNewPlayerCreation();
    } else if (IsTooNew(*entry->PlayerData)) {
        ShowError(Language::Get("playerProfileIsTooNew"));
    } else if (!codeOK && !entry->PlayerData->passCode().value_or("").empty()) {
        AskPassCode(entry);
    } else {
        BeginSelection(entry);
    }
}

void PlayerSelector::AskPassCode(Ref<SelectablePlayer> entry) {
    const std::string stored = *entry->PlayerData->passCode();
    const auto check = [this, entry, stored](std::optional<std::string> code) {
        // Leaving the dialog without a code is not a wrong answer: no error is shown, and nothing
        // has been selected.
        if (!code || code->empty()) return;
        if (PINBaseMenu::Matches(*code, stored))
            PlayerSelected(entry, true);
        else
            MenuManager::Instance()->ShowErrorDialog(Language::Get("wrongPINTitle"), Language::Get("wrongPIN"));
    };
    PINBaseMenu::Open(PINBaseMenu::GetPINTypeForPassCode(stored), PINBaseMenu::DialogPurpose::VerifyPassCode,
                      *entry->PlayerData, Bind(this, check));
}

void PlayerSelector::BeginSelection(Ref<SelectablePlayer> entry) {
    listRoutine.Stop();
    SetEnabled(false);
    entry->GetComponent<Button>()->SetEnabled(false);
    for (const Ref<SceneObject>& control : {searchField, playerGroupPanel, loggedUserPanel})
        if (control) control->SetActive(false);
    for (const Ref<SceneObject>& button : buttonsPanel->Children())
        button->SetActive(false);
    cancelPlayerSelectionButton->SetActive(true);
    PlayerAvatar::restoreScalerEffect = true;
    SoundEngine::Instance()->PlayClickEffect();

    const std::shared_ptr<Player> player = PlayerHandler::LoadPlayer(entry->PlayerData->playerID());
    // No routine of this choice runs yet, so the error dialog is the way on: closing it restarts
    // the selector, whose controls were hidden above.
    if (!player) return PlayerLoadFailed();
    PlayerHandler::SetCurrentPlayer(player);
    HeadPhoneReminder::newPlayerSelected = true;
    // Must be set before the routines start, since both give up when they find no load under way.
    selectedPlayerDataLoaded = PlayerDataLoadedState::loading;
    loadingIcon->SetActive(true);
    const bool isLocal = UserHandler::Instance().CurrentUser()->isLocal();
    serverAnimation->SetStatus(isLocal ? ServerAnimation::AnimStatus::Local : ServerAnimation::AnimStatus::Downloading);
    StartRoutine(LoadSelectedPlayer(player));
    ErrorLog::LogWithoutConsole(fmt::format("Selected player {} {}", player->playerName(), player->playerID()));

    // The show is only decoration: an error in it is logged, and ModuleEndRoutine still starts,
    // without which nothing would hand over to the game.
    try {
        Celebrate(entry);
    } catch (const std::exception& error) {
        Log::Exception(error, "Celebrating the chosen player");
    }
    StartRoutine(ModuleEndRoutine());
}

void PlayerSelector::Celebrate(Ref<SelectablePlayer> entry) {
    strip->HideAllButSelectedPlayer(entry, playersCanvas);
    TweenScale(entry->transform, Vec3(1.8f), 0.5f);
    TweenPositionAxis(entry->transform, 0, playersCanvas->transform->Position().x, 0.5f);
    entry->ShowJoy();
    SoundEngine::Instance()->Play(chosenSound);
    TweenColor(background, {0.1f, 0.1f, 0.1f, 1}, 0.4f);

    RectTransform& name = *entry->namePlate;
    // Moved first, since anchors are relative to the parent; under the canvas the plate does not
    // grow with the figure. Anchors and pivot at (0.5, 1) with no offset put the middle of its top
    // edge on the middle of the canvas's top edge.
    name.sceneObject->SetParent(playersCanvas);
    name.SetAnchors({0.5f, 1}, {0.5f, 1});
    name.SetPivot({0.5f, 1});
    name.SetAnchoredPosition({0, 0});
    // In front of the figure, whose hat may reach this high.
    name.transform->SetLocalPosition(Vec3(Vec2(name.transform->LocalPosition()), -1000));

    playerSelectedParticles->SetActive(true);
    if (firstPlayerHint) firstPlayerHint->SetActive(false);
}

/// The waiting is done here and not on the worker, so that it ends with the selector.
Routine PlayerSelector::LoadSelectedPlayer(std::shared_ptr<Player> player) {
    const bool isLocal = UserHandler::Instance().CurrentUser()->isLocal();
    // For a local user this step does the whole load; for others it only records the latest
    // player. The selector may be gone when the worker gets to it, hence the Ref.
    RunLoadStep([player, isLocal, self = Ref(this), latest = storedLatestPlayers]() mutable {
        LatestPlayers::SetLatestPlayer(latest, player->playerID());
        if (!isLocal) return;
        player->LoadLocalData();
        // Looked at again after the load, so that a cancel made meanwhile is not overwritten.
        if (self && self->PlayerAlreadySelected()) self->selectedPlayerDataLoaded = PlayerDataLoadedState::loaded;
    });
    if (isLocal) co_return;

    // A server that trickles or holds its answer does not keep the child from playing: after a while the refresh is
    // left to finish in the background, and the child plays on what the device holds.
    // By whichever clock runs faster: a run of the robots drives the game's, and must not spend its watchdog's time
    // on a server.
    const auto patience = TrueClock::Now() + std::chrono::seconds(REFRESH_PATIENCE_SECONDS);
    const double drivenPatience = Time::realTime + REFRESH_PATIENCE_SECONDS;
    bool gaveUp = false;
    // Ends on a cancel, a finished refresh or the end of the patience. A refresh done after 3
    // seconds leaves gaveUp false; one still running after 10 sets it.
    while (PlayerAlreadySelected() && MustWaitForPlayerLoad()) {
        if ((gaveUp = TrueClock::Now() >= patience || Time::realTime >= drivenPatience)) break;
        co_await RealSeconds(0.1);
    }
    // The refresh still holds the game server's only worker, and a load queued behind it would wait as long.
    const bool fromDevice = gaveUp && GameServer::InstanceProcessing();
    // If no request is in progress, the server is asked even though the patience has run out.
    if (fromDevice) Log::Info("The server is slow to answer; the player is loaded from this device");
    RunLoadStep([player, fromDevice, self = Ref(this)] {
        if (!self || !self->PlayerAlreadySelected()) return;
        // The refresh may have changed the profile meanwhile.
        const Shared<Player> refreshed = PlayerHandler::LoadPlayer(player->playerID());
        if (!refreshed) throw IOException("The chosen player's file can no longer be read.");
        // Replaces the object set in BeginSelection, since GameStateLoaded and ModuleEndRoutine
        // read the current player and must see the refreshed one.
        PlayerHandler::SetCurrentPlayer(refreshed);
        if (fromDevice) {
            refreshed->LoadLocalData();
            // Here true means only that the device's data was read. GameStateLoaded still refuses
            // it if the server is known to hold newer progress.
            return MainThread::Post([self] {
                if (self) self->GameStateLoaded(true);
            });
        }
        PlayerSync::LoadGameStateFromServer(refreshed, {}, [self](bool succeeded) {
            MainThread::Post([self, succeeded] {
                if (self) self->GameStateLoaded(succeeded);
            });
        });
    });
}

void PlayerSelector::RunLoadStep(std::function<void()> step) {
    // The failure is posted because it opens a dialog. An exception thrown after the step has
    // returned, as in a server callback, is not caught here.
    ThreadPool::Run([step = std::move(step), failed = Bind(this, &PlayerSelector::PlayerLoadFailed)] {
        try {
            step();
        } catch (const std::exception& error) {
            Log::Error("Could not load the chosen player: {}", error.what());
            MainThread::Post(failed);
        }
    });
}

void PlayerSelector::GameStateLoaded(bool succeeded) {
    if (!PlayerAlreadySelected()) return;
    loadingIcon->SetActive(false);
    const Player& player = *PlayerHandler::CurrentPlayer();
    // Tested before succeeded, so that a profile that is too new gets its own message even when
    // the load failed.
    if (IsTooNew(player)) {
        Log::Info("Player data is newer than we can handle");
        RefuseLoad(Language::Get("playerProfileIsTooNew"));
    } else if (!succeeded) {
        Log::Warning("Player load failed from server");
        PlayerLoadFailed();
    } else if (ServerHasNewerData(player)) {
        Log::Warning("Loaded timestamp is {} but we know the server already has {}",
                     player.LoadedServerDataTimeStamp().ToString(),
                     player.CurrentKnownServerDataTimeStamp().ToString());
        PlayerLoadFailed();
    } else {
        selectedPlayerDataLoaded = PlayerDataLoadedState::loaded;
    }
}

void PlayerSelector::PlayerLoadFailed() {
    RefuseLoad(Language::Get("playerLoadFailed", "Servers"));
}

void PlayerSelector::RefuseLoad(std::string message) {
    // A cancel has already restarted the selector, and a late failure must not raise a dialog over
    // it.
    if (selectedPlayerDataLoaded == PlayerDataLoadedState::canceled) return;
    selectedPlayerDataLoaded = PlayerDataLoadedState::failed;
    ShowError(std::move(message), StartPlayerSelector);
}

Routine PlayerSelector::ModuleEndRoutine() {
    // Gives the celebration its time: data ready after 0.3 seconds is used after 1, and data ready
    // after 2 is noticed about a tenth of a second later.
    co_await Seconds(1);
    while (selectedPlayerDataLoaded == PlayerDataLoadedState::loading)
        co_await Seconds(0.1);
    co_await NextFrame();
    co_await While(Game::Paused);
    // Asked after the pause, because the choice may have been canceled during the waits.
    if (selectedPlayerDataLoaded != PlayerDataLoadedState::loaded) co_return;
    WhereNext::GoOnWith(PlayerHandler::CurrentPlayer());
}

void PlayerSelector::CancelPlayerSelection() {
    Log::Info("Canceled player selection");
    cancelPlayerSelectionButton->SetActive(false);
    // Set before the restart, so that this selector's routines and queued steps find it and drop
    // their work.
    selectedPlayerDataLoaded = PlayerDataLoadedState::canceled;
    StartPlayerSelector();
}

}

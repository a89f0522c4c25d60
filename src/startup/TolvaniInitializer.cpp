/*
 * Builds the runtime in a fixed order from whichever scene comes up first. OnCreate leads to
 * Initialize, which loads the settings and resources, creates the game and, if the settings call
 * for a game, its services. It also ties a logout at the server to a return to the login screen,
 * by way of the main thread.
 */
#include "startup/TolvaniInitializer.h"

#include "content/GameLevels.h"
#include "core/ResourceList.h"
#include "core/files/DataStorage.h"
#include "core/sound/MusicEngine.h"
#include "core/sound/SoundEngine.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Description.h"
#include "engine/scene/Scenes.h"
#include "ingame/logging/GameLogger.h"
#include "net/AuthServer.h"
#include "player/AutoPauseHandler.h"
#include "player/ModuleTime.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerDataSaver.h"
#include "shell/GameModule.h"
#include "shell/PrefabsMap.h"
#include "shell/settings/GameSettings.h"
#include "shell/watchers/Watchers.h"
#include "startup/TolvaniGame.h"

namespace WendraGame {
namespace {

void ReturnToLoginScreen() {
    // This was posted, so the game may have ended before its turn came.
    if (Game::Exited()) return;
    // An open adventure map saves its visit as its scene ends.
    Log::Warning("Forcing user exit to LoginScreen");
    Game::Instance()->ActivateModule(SceneName::LoginScreen);
}

void CreateGameServices() {
    WendraServerConnection::InitServers(GameConstants::GAME_ID);
    if (AuthServer::hasInstance())
        AuthServer::Instance().logoutListener = [] { MainThread::Post(ReturnToLoginScreen); };
    ModuleTime::CreateInstance();
    // The cards, the wearables and the pets.
    StartupCatalogues::ReadAll();
    // The logger exists only with full logs on, so code elsewhere has to ask GameLogger::Exists()
    // before using it.
    if (GameSettings::logging.fullLogs) {
        GameLogger::CreateInstance();
        GameLogger::Instance().SubscribeEvents();
    }
    GameLevels::CreateInstance();
    SoundEngine::CreateInstance();
    MusicEngine::CreateInstance();
    AutoPauseHandler::CreateInstance();
    PlayerDataSaver::CreateInstance();
}

}

WENDRA_COMPONENT(TolvaniInitializer);

void TolvaniInitializer::Describe(Description<TolvaniInitializer>& d) {
    d.Priority(-1000);
}

void TolvaniInitializer::OnCreate() {
    if (sceneObject->GetScene()->name == "SponsorScreen")
        Log::Info("Ignoring TolvaniInitializer in SponsorScreen");
    else
        Initialize();
}

void TolvaniInitializer::Initialize() {
    // Each scene with this component comes through here; only the first builds anything, and a
    // game that has exited is not built again.
    if (Game::Instance() || Game::Exited()) return;
    Engine::runInBackground = false;
    Game::IsMobile = Platform::IsMobile();
    Game::IsDebugBuild = Platform::Facts().isDebugBuild;
    // Must come before isGame() and logging.fullLogs are read further on.
    GameSettings::LoadSettings(GameConstants::GAME_ID);
    ResourceList::ForceInit();
    TolvaniGame::CreateInstance();
    if (!DataStorage::Exists()) return; // the user has been told, and the run is ending

    const Ref<GameModule> module = GameModule::FindModule();
    // A scene that is started directly has had no player chosen, so one that cannot do without
    // gets the test player.
    if (module && module->mustHaveCurrentPlayer && !PlayerHandler::CurrentPlayer()) PlayerHandler::SetTestPlayer();
    if (GameSettings::isGame()) CreateGameServices();
}

}

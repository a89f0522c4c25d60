/*
 * Lets a panel ping the three servers and shows when a connection is missing. A ping locks the
 * panel, queues a time request on that server's worker, and ends in Answered, which unlocks the
 * panel, stores the time and raises the server's event. ServerConnectionChecker works apart from
 * this and polls availability on each update.
 */
#include "net/PingServer.h"

#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Description.h"
#include "net/AuthServer.h"
#include "net/GameServer.h"
#include "net/LogServer.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

WENDRA_COMPONENT(PingServer);
WENDRA_COMPONENT(ServerConnectionChecker);

void PingServer::Describe(Description<PingServer>& d) {
    d.Field("canvasGroup", &PingServer::canvasGroup);
    d.Field("authPingEvent", &PingServer::authPingEvent);
    d.Field("gamePingEvent", &PingServer::gamePingEvent);
    d.Field("logPingEvent", &PingServer::logPingEvent);
    d.Operation("PingAuth", &PingServer::PingAuth);
    d.Operation("PingGame", &PingServer::PingGame);
    d.Operation("PingLog", &PingServer::PingLog);
    d.Operation("PrintServerTime", &PingServer::PrintServerTime);
}

template <class Server>
void PingServer::Ping(PingEvent& event) {
    // Checked before the panel is locked, because without a server no answer would come to unlock
    // it.
    if (!Server::hasInstance()) return;
    canvasGroup->interactable = false;
    const auto answered =
        Bind(this, [this, &event](WendraStatusCode status, DateTime time) { Answered(event, status, time); });
    // GetServerTime blocks until the reply has been handled, so it runs on the server's worker and
    // not in the button's handler.
    Server::Instance().QueueNetworkCall([answered] { Server::Instance().GetServerTime(answered); });
}

void PingServer::PingAuth() {
    Ping<AuthServer>(authPingEvent);
}

void PingServer::PingGame() {
    Ping<GameServer>(gamePingEvent);
}

void PingServer::PingLog() {
    Ping<LogServer>(logPingEvent);
}

void PingServer::Answered(const PingEvent& event, WendraStatusCode status, DateTime time) {
    // Done whatever the status, so that a failed ping can be tried again.
    canvasGroup->interactable = true;
    // Stored before the event is raised, since PrintServerTime may be bound to that event and
    // reads this field.
    serverTime = time;
    event.Raise(time, status);
    const Ref<Game> game = Game::Instance();
    // Activating the module that is already current is what reloads it; in any other module a ping
    // changes nothing here.
    if (status == WendraStatusCode::OK && GameSettings::isGame() && game &&
        game->CurrentModuleIs(SceneName::PlayerSelector))
        game->ActivateModule(SceneName::PlayerSelector);
}

void PingServer::PrintServerTime() {
    Log::Info("Server time is {}", serverTime.ToString());
}

void ServerConnectionChecker::Describe(Description<ServerConnectionChecker>& d) {
    d.Field("obj", &ServerConnectionChecker::obj);
    d.Field("serverToMonitor", &ServerConnectionChecker::serverToMonitor);
}

// The marker also shows when the edition has no such server, because ConnectionAvailable is false
// without an instance.
void ServerConnectionChecker::OnUpdate() {
    switch (serverToMonitor) {
    case ServerType::Auth: return obj->SetActive(!AuthServer::ConnectionAvailable());
    case ServerType::Game: return obj->SetActive(!GameServer::ConnectionAvailable());
    case ServerType::Logs: return obj->SetActive(!LogServer::ConnectionAvailable());
    }
}

}

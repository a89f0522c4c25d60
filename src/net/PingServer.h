#pragma once

#include "engine/base/DateTime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "net/protocol/WendraStatusCode.h"

namespace WendraGame {

class CanvasGroup;

/// A panel whose buttons ask a server for its time. An answer reloads the player selector, if that is showing.
class PingServer : public Component {
public:
    using PingEvent = Event<DateTime, WendraStatusCode>;

    static void Describe(Description<PingServer>& d);

    // Each does nothing in an edition that has no such server.
    void PingAuth();
    void PingGame();
    void PingLog();
    /// Logs the latest answer. For binding to the events.
    void PrintServerTime();

    PingEvent authPingEvent;
    PingEvent gamePingEvent;
    PingEvent logPingEvent;

private:
    template <class Server>
    void Ping(PingEvent& event);
    void Answered(const PingEvent& event, WendraStatusCode status, DateTime time);

    /// Does not react while a ping runs.
    Ref<CanvasGroup> canvasGroup;
    DateTime serverTime;
};

/// Shows a marker for as long as one connection is not available.
class ServerConnectionChecker : public Component {
public:
    WENDRA_NESTED_ENUM(ServerType, int32_t, Auth, Game, Logs);

    static void Describe(Description<ServerConnectionChecker>& d);

private:
    void OnUpdate() override;

    Ref<SceneObject> obj;
    ServerType serverToMonitor = ServerType::Auth;
};

}

/*
 * Creates the checker component only once and lets its routine refresh the reachability flag,
 * reading first and then waiting, until the game exits.
 */
#include "net/CheckConnection.h"

#include "engine/scene/SceneObject.h"
#include "shell/Tolvani.h"

namespace WendraGame {

void CheckConnection::Init() {
    if (!connectionChecker) connectionChecker = Game::PersistentObject()->AddComponent<CheckConnection>();
}

Routine CheckConnection::PollRoutine() {
    while (!Game::Exited()) {
        internetReachable = Tolvani::InternetReachable();
        co_await RealSeconds(1);
    }
}

}

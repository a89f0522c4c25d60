#include "net/ConnectionShutDown.h"

#include "net/WendraServerConnection.h"

#include <algorithm>

namespace WendraGame {

void ConnectionShutDown::OnDestroy() {
    std::vector<std::shared_ptr<WendraServerConnection>> living;
    for (const auto& registered : std::exchange(connections, {})) {
        if (auto connection = registered.lock()) living.push_back(std::move(connection));
    }
    // A running call of one connection may use another, so none is forgotten until all have come to rest.
    std::ranges::for_each(living, &WendraServerConnection::ShutDownQueue);
    std::ranges::for_each(living, &WendraServerConnection::WaitUntilAllCallsFinish);
    std::ranges::for_each(living, &WendraServerConnection::ShutDown);
}

}

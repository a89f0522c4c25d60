#pragma once

#include "engine/scene/Component.h"

#include <memory>

namespace WendraGame {

class WendraServerConnection;

/// Lives on the persistent object, and stops the connections' workers in good order when it is destroyed.
class ConnectionShutDown : public Component {
public:
    void RegisterConnection(std::weak_ptr<WendraServerConnection> connection) {
        connections.push_back(std::move(connection));
    }

private:
    void OnDestroy() override;

    std::vector<std::weak_ptr<WendraServerConnection>> connections;
};

}

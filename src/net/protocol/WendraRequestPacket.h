#pragma once

#include "net/protocol/PacketParameter.h"
#include "net/protocol/WendraServerCommands.h"

namespace WendraGame {

/// A command and its parameters. They carry no names: the server relies on their order and exact types.
class WendraRequestPacket {
public:
    explicit WendraRequestPacket(WendraServerCommands commandType, std::vector<PacketParameter> parameters = {})
        : commandType(commandType), parameters(std::move(parameters)) {}

    WendraServerCommands GetCommand() const { return commandType; }
    void AddParameter(PacketParameter value) { parameters.push_back(std::move(value)); }
    /// Adds one parameter for each element.
    void AddParameters(const auto& values) { parameters.insert(parameters.end(), values.begin(), values.end()); }
    void SetParameter(size_t index, std::string text) { parameters.at(index) = std::move(text); }

    /// The version, the compression flag, the command and the parameters.
    Bytes GetPacket(int version);

    /// What GetPacket was last given.
    int protocolVersion = 0;

private:
    WendraServerCommands commandType;
    std::vector<PacketParameter> parameters;
};

}

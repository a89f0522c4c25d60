#pragma once

#include "engine/base/Exceptions.h"
#include "net/protocol/PacketParameter.h"
#include "net/protocol/WendraServerCommands.h"
#include "net/protocol/WendraStatusCode.h"

namespace WendraGame {

/// A server's reply: a status, and parameters that are taken in the order they were written.
class WendraResponsePacket {
public:
    /// Throws for a body that is cut off or damaged. One that is empty, of another version or holds an unknown type
    /// is logged and gives a packet that is not valid.
    WendraResponsePacket(ByteSpan body, WendraServerCommands command, int expectedVersion);

    /// Whether the body would give a valid packet. Neither logs nor throws.
    static bool IsPacket(ByteSpan body, int expectedVersion);

    bool HasMoreParameters() const { return parameterReadIndex < parameters.size(); }

    /// Past the end, gives T's empty value. Throws InvalidCastException for a parameter of any other type.
    template <class T>
    T GetNextParameter() {
        if (!HasMoreParameters()) return T{};
        T* value = std::get_if<T>(&parameters[parameterReadIndex++]);
        if (!value) ThrowTypeMismatch();
        return std::move(*value);
    }

    /// The number of records that follow. Throws FormatException when the parameters left cannot hold them.
    int GetNextCount(int parametersPerRecord = 1);

    /// A count and then that many values.
    template <class T>
    std::vector<T> GetNextList() {
        std::vector<T> values(GetNextCount());
        for (T& value : values)
            value = GetNextParameter<T>();
        return values;
    }

    template <class T>
    std::vector<T> GetRemainingParameters() {
        std::vector<T> values;
        while (HasMoreParameters())
            values.push_back(GetNextParameter<T>());
        return values;
    }

    /// Throws FormatException when fewer are left.
    void RequireParameters(int64_t count) const;

    bool IsValid = false;
    WendraStatusCode serverResult = WendraStatusCode::NoConnection;
    /// Of the request that this answers.
    WendraServerCommands command = WendraServerCommands::NONE;

private:
    WendraResponsePacket() = default;

    /// Stops at an unknown type code and returns it.
    std::optional<uint8_t> Decode(ByteSpan body);
    [[noreturn]] void ThrowTypeMismatch() const;

    std::vector<PacketParameter> parameters;
    size_t parameterReadIndex = 0;
};

}

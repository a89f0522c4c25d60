#pragma once

#include "engine/base/Bytes.h"
#include "engine/base/DateTime.h"

#include <optional>
#include <variant>

namespace WendraGame {

/// One value of a packet. On the wire it is a type code and then the value, big-endian.
using PacketParameter = std::variant<int32_t, float, std::string, Bytes, bool, int64_t, DateTime, uint8_t>;

/// The bit of a packet's second byte that says its parameters are a gzip stream.
constexpr uint8_t GZIP_FLAG = 1;

void WritePacketParameter(ByteWriter& writer, const PacketParameter& parameter);
/// Reads the value that follows a type code; nothing for an unknown code. Throws when the value is cut off.
std::optional<PacketParameter> ReadPacketParameter(ByteReader& reader, uint8_t typeCode);

/// Dates travel as milliseconds since 1970, cut toward zero.
int64_t ConvertDateTimeToJavaMilliSecond(DateTime date);
/// Throws OutOfRangeException outside the years 1 to 9999.
DateTime ConvertJavaMilliSecondToDateTime(int64_t milliseconds);

}

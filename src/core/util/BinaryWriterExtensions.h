#pragma once

#include "engine/base/Bytes.h"
#include "engine/base/Math.h"

/// The vectors and short arrays of the small byte records. An array has a 16-bit count, and one of more than 32,767
/// elements throws OutOfRangeException.
namespace WendraGame::BinaryWriterExtensions {

void Write(ByteWriter& writer, Vec3 vector);
Vec3 ReadVector3(ByteReader& reader);

/// Counted in UTF-16 units, stored as UTF-8.
void WriteArr(ByteWriter& writer, std::u16string_view characters);
void WriteArr(ByteWriter& writer, const std::vector<int16_t>& values);
void WriteArr(ByteWriter& writer, const std::vector<int32_t>& values);

std::u16string ReadCharArr(ByteReader& reader);
std::vector<int16_t> ReadShortArr(ByteReader& reader);
std::vector<int32_t> ReadIntArr(ByteReader& reader);

}

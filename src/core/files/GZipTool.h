#pragma once

#include "engine/base/Bytes.h"

/// Gzip streams in memory. Safe on any thread.
namespace WendraGame::GZipTool {

Bytes CompressGZip(ByteSpan bytes);
Bytes CompressGZip(std::string_view text);

/// Throws FormatException for a damaged or cut-off stream, and for one that holds more than 100 MiB.
Bytes UncompressBytesGZip(ByteSpan data);
std::string UncompressStringGZip(ByteSpan data);

}

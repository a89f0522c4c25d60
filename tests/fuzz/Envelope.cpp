/*
 * Puts the bytes of a saved file through FileOperations::ProcessBinaryBytesAuto. The seeds are one
 * payload written under four settings of the flags.
 */
#include "Fuzz.h"

#include "core/files/FileOperations.h"

namespace WendraGame::Fuzz {

void Run(std::span<const std::uint8_t> bytes) {
    FileOperations::ProcessBinaryBytesAuto(bytes);
}

std::vector<Input> Seeds() {
    std::vector<Input> seeds;
    const Input payload = ToInput("a saved record, long enough to compress: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    for (const FileFlags flags :
         {FileFlags::None, FileFlags::Compression, FileFlags::Encryption, FileFlags::CompressionAndEncryption}) {
        const std::filesystem::path file = FreshFolder() / "record.dat";
        FileOperations::WriteBinaryFileAuto(payload, file, flags);
        // Read raw, so the seed keeps the bytes as they lie on disk. It must happen within the
        // pass, as the next FreshFolder call deletes the file.
        seeds.push_back(FileOperations::ReadBinaryFileRaw(file));
    }
    return seeds;
}

}

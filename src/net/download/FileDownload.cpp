/*
 * Checks, measures and fetches a single file over HTTP. During a transfer the request's thread
 * writes each piece to the destination, while the calling thread polls the watcher and the
 * deadline for the reply's head. The two share a Sink, which counts the bytes and keeps a write
 * error. The outcome is judged only once the request is done, and whether the content is right is
 * a separate question, which FileOK answers from size and checksum.
 */
#include "net/download/FileDownload.h"

#include "core/crypto/EncryptionTool.h"
#include "core/files/FileOperations.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/web/WebRequest.h"
#include "net/http/HTTPResponse.h"

#include <fstream>

namespace WendraGame {

namespace {

namespace fs = std::filesystem;

constexpr int SILENCE_TIME_OUT_MS = 25'000;
/// For the head of the reply, however it trickles in.
constexpr std::chrono::milliseconds DEFAULT_TIMEOUT(30'000);
// Also roughly how long a stop or a passed deadline can go unnoticed.
constexpr int WATCH_INTERVAL_MS = 20;

// Since redirects are not followed, a 3xx reply comes back as it is, and ContentLength turns it
// down.
WebRequestOptions OptionsFor(const std::string& address) {
    return {.url = address, .followRedirects = false, .timeoutMilliseconds = SILENCE_TIME_OUT_MS};
}

/// Of a finished request; throws unless it brought the file.
int64_t ContentLength(const WebRequest& request) {
    if (!request.Succeeded()) throw IOException(request.Error());
    if (request.Status() >= 300) throw HTTPException(fmt::format("HTTP {}", request.Status()));
    const std::optional<int> length = Format::TryParseInt(request.Header("Content-Length").value_or(""));
    if (!length) throw HTTPException("Failed to get content length");
    return *length;
}

/// Returns once the request is done; false when the watcher stopped it.
bool Follow(const WebRequest& request, const std::function<bool()>& watcher) {
    const auto headDeadline = std::chrono::steady_clock::now() + DEFAULT_TIMEOUT;
    bool wanted = true;
    for (bool done = false; !done;) {
        done = request.Wait(WATCH_INTERVAL_MS);
        // Once the watcher has refused, it is not asked again. It is also asked after the last
        // wait, so a refusal at the very end still counts.
        wanted = wanted && watcher();
        // The deadline holds only while there is no status yet. After Abort the loop still waits
        // for the request to be done. A missed deadline leaves `wanted` true, so it is not
        // mistaken for the watcher's stop.
        if (!wanted || (request.Status() == 0 && std::chrono::steady_clock::now() > headDeadline)) request.Abort();
    }
    return wanted;
}

/// The file that a request's thread writes to.
struct Sink {
    bool Write(ByteSpan piece) {
        // Flushing each piece brings a full disk to light at once and not when the file is closed.
        if (!file.write(AsText(piece).data(), std::ssize(piece)).flush()) error = errno;
        received += std::ssize(piece);
        return error == 0;
    }

    void ThrowAnyError() const {
        if (error == 0) return;
        try {
            // Thrown and caught on the spot, so that CheckDiskFullException runs inside a handler
            // with this as the current exception.
            throw IOException(error == ENOSPC ? "Disk full" : std::generic_category().message(error));
        } catch (const IOException& failure) {
            FileOperations::CheckDiskFullException(failure);
        }
    }

    std::ofstream file;
    // Atomic because the request's thread adds to it while the watcher reads it on the calling
    // thread.
    std::atomic<int64_t> received = 0;
    // The calling thread reads this only after Follow has returned.
    int error = 0;
};

}

void FileDownload::Validate() const {
    // The address may come from a server, and must not name a file of this device.
    const std::string& address = downloadInfo.fileURI;
    const bool isHttp =
        Text::StartsWithIgnoreCase(address, "https://") || Text::StartsWithIgnoreCase(address, "http://");
    if (!isHttp || destinationFilePath.empty())
        throw IOException(fmt::format("Invalid FileDownload\n{}\n{}", destinationFilePath.string(), address));
}

bool FileDownload::FileOK() const {
    const auto& [address, size, checksum] = downloadInfo;
    const int64_t length = LocalLength();
    // A length below 1 covers both a missing and an empty file. With 500 bytes listed and 300 on
    // the device, the answer is no without any hashing.
    if (length < 1 || (size > 0 && size != length)) return false;
    // Without a checksum the size, which has matched by now, is enough, provided that one was
    // listed. With neither, nothing vouches for the file.
    if (checksum.empty()) return size > 0;

    const std::string md5 = EncryptionTool::CalculateFileMD5Hash(destinationFilePath);
    // The list does not say which kind of checksum it holds, so both are tried; SHA-1 is computed
    // only if MD5 differs.
    if (checksum == md5 || checksum == EncryptionTool::CalculateSHA1FileHash(destinationFilePath)) return true;
    Log::Info("{} expected", checksum);
    Log::Info("{} got", md5);
    return false;
}

int64_t FileDownload::QueryLength() const {
    WebRequestOptions options = OptionsFor(downloadInfo.fileURI);
    options.method = WebRequestOptions::Method::Head;
    const WebRequest request = WebRequest::Send(std::move(options));
    request.Wait();
    return ContentLength(request);
}

bool FileDownload::Transfer(int64_t offset, const Watcher& watcher) const {
    if (destinationFilePath.has_parent_path()) FileOperations::CreateDirectory(destinationFilePath.parent_path());
    const auto sink = std::make_shared<Sink>();
    // Appending keeps the bytes that a resumed transfer builds on.
    sink->file.open(destinationFilePath, std::ios::binary | (offset > 0 ? std::ios::app : std::ios::trunc));
    if (!sink->file) throw IOException("Could not write " + destinationFilePath.string());

    WebRequestOptions options = OptionsFor(downloadInfo.fileURI);
    options.rangeStart = offset;
    options.onData = [sink](ByteSpan piece) { return sink->Write(piece); };
    const WebRequest request = WebRequest::Send(std::move(options));
    // What has been written so far stays on the device. The caller decides whether to delete it or
    // to resume from it later.
    if (!Follow(request, [&] { return watcher(sink->received); })) return false;

    // Comes first, so that a full disk is reported as such and not as a failed or short download.
    sink->ThrowAnyError();
    // The stated length is that of this reply, not of the whole file: resuming a file of 1000
    // bytes at 400, both numbers should be 600.
    if (ContentLength(request) != sink->received) throw IOException("The file ended before its stated length");
    return true;
}

int64_t FileDownload::LocalLength() const {
    std::error_code missing;
    const uintmax_t length = fs::file_size(destinationFilePath, missing);
    // Every error gives 0, not just a missing file, so the caller starts from the beginning.
    return missing ? 0 : static_cast<int64_t>(length);
}

void FileDownload::DeleteLocalFile() const {
    std::error_code ignored;
    fs::remove(destinationFilePath, ignored);
}

}

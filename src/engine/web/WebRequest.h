#pragma once

#include "engine/base/Bytes.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace WendraGame {

/// The parts of a multipart form, in the order they are sent.
struct WebForm {
    struct Part {
        std::string name;
        Bytes data;
        /// Empty for a text field.
        std::string fileName;
        std::string contentType;
    };

    void AddField(std::string name, std::string_view text);
    /// The file name defaults to the field's name with ".dat".
    void AddFile(std::string name, Bytes data, std::string fileName = {},
                 std::string contentType = "application/octet-stream");

    std::vector<Part> parts;
};

struct WebRequestOptions {
    enum class Method { Get, Head, Post };

    /// An http, https or file address.
    std::string url;
    Method method = Method::Get;
    /// The body of a POST.
    WebForm form;
    std::vector<std::pair<std::string, std::string>> headers;
    /// Above zero, asks for the bytes from this offset on. A server may ignore that: see Status for 206.
    int64_t rangeStart = 0;
    bool followRedirects = true;
    /// The longest wait for the connection, the reply or the body's next piece.
    int timeoutMilliseconds = 30'000;
    /// When set, takes the body of a reply below 400 piece by piece, in place of Body. Called on the request's own
    /// thread without the game lock, once Status and Header are known. Returning false aborts the request.
    std::function<bool(ByteSpan piece)> onData;
};

/// A handle on one request, which runs on a thread of its own and so goes on while the main thread waits. Copies
/// share the request; it runs to its end even when every handle is dropped. Hosts under ".invalid" fail at once,
/// without a look-up. Four requests at most talk to one host; further ones wait their turn.
class WebRequest {
public:
    static WebRequest Send(WebRequestOptions options);
    static WebRequest Get(std::string url);
    static WebRequest Head(std::string url);
    static WebRequest Post(std::string url, WebForm form);

    /// Certificates in this PEM file are trusted beside the system's own. Empty for none.
    static void SetExtraTrustRoot(std::filesystem::path pemFile);
    /// Whether the host is under ".invalid", where no name exists.
    static bool IsReservedHost(std::string_view host);
    /// Aborts every running request and waits for their threads.
    static void Shutdown();

    bool IsDone() const;
    /// Blocks, without the game lock, until the request is done.
    void Wait() const;
    /// Gives up after a while; returns IsDone.
    bool Wait(int milliseconds) const;
    /// The request soon ends with an error.
    void Abort() const;

    /// Done without an error.
    bool Succeeded() const;
    /// Empty unless the transfer failed or the status is 400 or more.
    std::string Error() const;
    /// The HTTP status; 0 until the reply's head has come.
    int Status() const;
    /// The name's case does not matter.
    std::optional<std::string> Header(std::string_view name) const;
    /// Empty until the request is done.
    const Bytes& Body() const;
    /// The body as text, without a byte order mark.
    std::string BodyText() const;
    /// The share of the body received, from 0 to 1.
    float Progress() const;
    const std::string& Url() const;

private:
    class Transfer;

    explicit WebRequest(std::shared_ptr<Transfer> transfer) : transfer(std::move(transfer)) {}

    std::shared_ptr<Transfer> transfer;
};

}

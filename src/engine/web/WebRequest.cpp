/*
 * Runs web requests in the background, one thread per request, with libcurl doing the transfer.
 * Send creates a shared transfer and a thread that waits for a free connection to the host,
 * performs the request, then publishes the outcome under the client's mutex and wakes all waiters.
 * The request handle only reads that shared state: atomics directly, reply headers under the
 * mutex, and error and body once `done` is set. Finished threads are joined by a later Send or by
 * EndAll.
 */
#include "engine/web/WebRequest.h"

#include "engine/base/Text.h"
#include "engine/platform/GameLock.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace WendraGame {

namespace {

using Clock = std::chrono::steady_clock;

// Turns a C library's free function into a deleter type without state, so an owning pointer stays
// as small as a plain one.
template <auto FREE>
struct Freer {
    void operator()(auto* handle) const { FREE(handle); }
};

template <class T, auto FREE>
using Owned = std::unique_ptr<T, Freer<FREE>>;

/// What all requests have in common. Never destroyed: the process's exit ends and joins the transfers instead.
struct Client {
    static Client& Instance() {
        static Client& client = *new Client;
        return client;
    }

    Client() {
        // Has to precede all other use of the library. The static in Instance makes it run once,
        // even if several threads ask first.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // Registered after the TLS library's own clean-up, so it runs before it: no transfer thread is still in
        // that library when it is taken down.
        std::atexit([] { Instance().EndAll(); });
    }

    /// Aborts every running request and joins every thread. Takes the lock.
    void EndAll() {
        std::unique_lock lock(mutex);
        shuttingDown = true;
        // Waiting gives up the mutex, which the transfers need in order to finish. Requests queued
        // for a connection are counted in `running` too.
        transferEnded.wait(lock, [&] { return running == 0; });
        // Joining with the mutex held cannot deadlock: each thread counted itself out while
        // holding it and does not take it again.
        for (auto& [id, thread] : threads)
            thread.join();
        threads.clear();
        ended.clear();
        // Cleared so that requests sent later are not aborted at once.
        shuttingDown = false;
    }

    /// Joins the threads whose transfers have ended; the caller holds the lock.
    void JoinEnded() {
        for (const std::thread::id id : ended) {
            const auto found = threads.find(id);
            found->second.join();
            threads.erase(found);
        }
        ended.clear();
    }

    /// Also guards every transfer's reply.
    std::mutex mutex;
    // Serves three kinds of waiter: threads queued for a host, callers waiting for one request,
    // and EndAll. That is why it is signalled with notify_all.
    std::condition_variable transferEnded;
    std::string extraTrustRoot;
    int running = 0;
    std::map<std::string, int> connectionsByHost;
    std::atomic<bool> shuttingDown = false;
    /// A thread is joined once it has said that its transfer ended, so that all it did is ordered before what
    /// follows.
    std::map<std::thread::id, std::thread> threads;
    std::vector<std::thread::id> ended;
};

constexpr int MAX_CONNECTIONS_PER_HOST = 4;

// Gives the key for the connection counts. A URL without a scheme still parses, and URLs in which
// no host is found all share one entry.
std::string HostOf(const std::string& url) {
    const Owned<CURLU, curl_url_cleanup> parsed(curl_url());
    char* host = nullptr;
    curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_GUESS_SCHEME);
    curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0);
    const Owned<char, curl_free> owner(host);
    return host ? host : "";
}

Owned<curl_mime, curl_mime_free> MakeMultipart(CURL* curl, const WebForm& form) {
    Owned<curl_mime, curl_mime_free> multipart(curl_mime_init(curl));
    for (const WebForm::Part& part : form.parts) {
        curl_mimepart* added = curl_mime_addpart(multipart.get());
        curl_mime_name(added, part.name.c_str());
        // The size is passed explicitly, so data with zero bytes in it is sent whole. An empty
        // part may have a null pointer, which the library would take as a part without contents.
        curl_mime_data(added, part.data.empty() ? "" : AsText(part.data).data(), part.data.size());
        curl_mime_type(added, part.contentType.c_str());
        if (!part.fileName.empty()) curl_mime_filename(added, part.fileName.c_str());
    }
    return multipart;
}

Owned<curl_slist, curl_slist_free_all> MakeHeaderList(const WebRequestOptions& options) {
    // A header name without a value removes the one libcurl would add itself, so larger uploads do
    // not pause for the server's go-ahead.
    curl_slist* list = curl_slist_append(nullptr, "Expect:");
    for (const auto& [name, value] : options.headers)
        list = curl_slist_append(list, (name + ": " + value).c_str());
    return Owned<curl_slist, curl_slist_free_all>(list);
}

// Called by libcurl for each new TLS context. The file's certificates join the roots already in
// the store, and a file that cannot be loaded fails the request.
CURLcode AddTrustRoot(CURL*, void* context, void* pemFile) {
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(context));
    return X509_STORE_load_file(store, static_cast<const char*>(pemFile)) ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

}

/// One request and as much of its reply as has come.
class WebRequest::Transfer {
public:
    Transfer(WebRequestOptions options, std::string trustRoot)
        : options(std::move(options)), trustRoot(std::move(trustRoot)) {}

    /// Returns the error, or nothing.
    std::string Perform() {
        const Owned<CURL, curl_easy_cleanup> handle(curl_easy_init());
        curl = handle.get();
        lastActivity = Clock::now();
        // The form and the header list must outlive Drive, because the handle keeps only pointers
        // to them.
        const auto multipart = MakeMultipart(curl, options.form);
        const auto headerList = MakeHeaderList(options);
        Configure(multipart.get(), headerList.get());
        const CURLcode result = Drive();
        // The reason recorded here comes first, since the library would only report a general code
        // for a stopped transfer.
        if (!failure.empty()) return failure;
        if (result != CURLE_OK) return curl_easy_strerror(result);
        // To libcurl a reply such as 404 is a completed transfer, so it is turned into the error
        // "HTTP 404" here.
        return status >= 400 ? fmt::format("HTTP {}", status.load()) : "";
    }

    const WebRequestOptions options;
    std::atomic<bool> done = false;
    std::atomic<bool> aborted = false;
    std::atomic<int> status = 0;
    std::atomic<float> progress = 0;
    /// By lower-case name.
    std::map<std::string, std::string> headers;
    /// These two may be read once `done` is set.
    std::string error;
    Bytes body;

private:
    void Configure(curl_mime* multipart, curl_slist* headerList) {
        curl_easy_setopt(curl, CURLOPT_URL, options.url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
        // A request that starts on https may be redirected only to https. Local files can be named
        // by the first URL but not by a redirect.
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, options.url.starts_with("https:") ? "https" : "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, long(options.followRedirects));
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
        // Keeps the library from using signals, which affect the whole process and do not mix with
        // several transfer threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);
        curl_easy_setopt(curl, CURLOPT_NOBODY, long(options.method == WebRequestOptions::Method::Head));
        if (options.method == WebRequestOptions::Method::Post) curl_easy_setopt(curl, CURLOPT_MIMEPOST, multipart);
        // A start of 500 becomes "500-", from byte 500 to the end. The library copies the text, so
        // a temporary will do.
        if (options.rangeStart > 0)
            curl_easy_setopt(curl, CURLOPT_RANGE, fmt::format("{}-", options.rangeStart).c_str());
        if (!trustRoot.empty()) {
            curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, AddTrustRoot);
            // This pointer is not copied by the library, so it must point to a member that lives
            // as long as the transfer.
            curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, trustRoot.c_str());
        }
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, Forward<&Transfer::OnHeaderLine>);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Forward<&Transfer::OnBody>);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    }

    /// Runs the transfer in short slices, so that an abort or a time-out is noticed promptly.
    CURLcode Drive() {
        constexpr int SLICE_MILLISECONDS = 20;
        const Owned<CURLM, curl_multi_cleanup> multi(curl_multi_init());
        curl_multi_add_handle(multi.get(), curl);
        int active = 0;
        // The order of the tests matters: a transfer that has just completed leaves the loop
        // before it can be called timed out.
        while (curl_multi_perform(multi.get(), &active) == CURLM_OK && active > 0 && MayGoOn())
            curl_multi_poll(multi.get(), nullptr, 0, SLICE_MILLISECONDS, nullptr);
        const CURLMsg* outcome = curl_multi_info_read(multi.get(), &active);
        // No message means that the loop was left before the transfer completed.
        const CURLcode result = outcome ? outcome->data.result : CURLE_ABORTED_BY_CALLBACK;
        curl_multi_remove_handle(multi.get(), curl);
        return result;
    }

    bool MayGoOn() {
        // Sending has no callback here, so a change in the uploaded byte count stands for
        // activity. The time-out therefore measures silence rather than total time: a long
        // transfer goes on as long as bytes keep moving.
        if (const curl_off_t sent = Measure(CURLINFO_SIZE_UPLOAD_T); sent != std::exchange(bytesSent, sent))
            lastActivity = Clock::now();
        if (aborted || Client::Instance().shuttingDown)
            failure = "Request aborted";
        else if (Clock::now() - lastActivity > std::chrono::milliseconds(options.timeoutMilliseconds))
            failure = "Request timed out";
        return failure.empty();
    }

    curl_off_t Measure(CURLINFO what) const {
        curl_off_t value = 0;
        curl_easy_getinfo(curl, what, &value);
        return value;
    }

    /// An exception must not unwind through the library, so it becomes the request's error.
    template <bool (Transfer::*RECEIVE)(std::string_view)>
    static size_t Forward(char* data, size_t, size_t size, void* self) {
        Transfer& transfer = *static_cast<Transfer*>(self);
        try {
            const bool accepted = (transfer.*RECEIVE)({data, size});
            transfer.lastActivity = Clock::now();
            if (accepted) return size;
            transfer.failure = "Request aborted";
        } catch (const std::exception& exception) {
            transfer.failure = exception.what();
        }
        // Tells the library to stop the transfer; Perform then returns the text stored in
        // `failure`.
        return CURL_WRITEFUNC_ERROR;
    }

    bool OnHeaderLine(std::string_view line) {
        const std::lock_guard lock(Client::Instance().mutex);
        // A status line opens a new reply, for instance after a redirect, so only the last reply's
        // headers remain.
        if (line.starts_with("HTTP/")) {
            headers.clear();
        } else if (const size_t colon = line.find(':'); colon != line.npos) {
            // A header that is repeated within one reply keeps its last value.
            headers[Text::ToLower(line.substr(0, colon))] = Text::Trim(line.substr(colon + 1));
        } else {
            // The blank line after the headers ends up here. The status is thus known before the
            // first piece of body arrives.
            long code = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
            status = int(code);
        }
        return true;
    }

    bool OnBody(std::string_view piece) {
        bytesReceived += curl_off_t(piece.size());
        const curl_off_t expected = Measure(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T);
        // The length is negative when the server gave none, and progress then stays as it was. 250
        // bytes of 1000 give 0.25.
        if (expected > 0) progress = float(bytesReceived) / float(expected);
        // The body of an error reply is not streamed but collected, so the receiver of data does
        // not mistake it for the content asked for.
        if (options.onData && status < 400) return options.onData(AsBytes(piece));
        body.insert(body.end(), piece.begin(), piece.end());
        return true;
    }

    const std::string trustRoot;
    CURL* curl = nullptr;
    // Written and read only on the thread that performs the transfer, so it needs no lock.
    std::string failure;
    Clock::time_point lastActivity;
    curl_off_t bytesSent = 0;
    curl_off_t bytesReceived = 0;
};

void WebForm::AddField(std::string name, std::string_view text) {
    parts.push_back({std::move(name), ToBytes(text), {}, "text/plain; charset=utf-8"});
}

void WebForm::AddFile(std::string name, Bytes data, std::string fileName, std::string contentType) {
    // Built before `name` is moved from in the next statement.
    if (fileName.empty()) fileName = name + ".dat";
    parts.push_back({std::move(name), std::move(data), std::move(fileName), std::move(contentType)});
}

WebRequest WebRequest::Send(WebRequestOptions options) {
    Client& client = Client::Instance();
    const std::lock_guard lock(client.mutex);
    const auto transfer = std::make_shared<Transfer>(std::move(options), client.extraTrustRoot);
    const std::string host = HostOf(transfer->options.url);
    // Such a name can never resolve, so the request fails at once, without a thread or a network
    // lookup.
    if (IsReservedHost(host)) {
        transfer->error = curl_easy_strerror(CURLE_COULDNT_RESOLVE_HOST);
        transfer->done = true;
        return WebRequest(transfer);
    }
    client.JoinEnded();
    // The new thread stops at the mutex until Send returns, so its entry in `threads` and its
    // count in `running` exist before it can finish. It shares ownership of the transfer, so the
    // request goes on even if the caller drops its handle.
    std::thread thread([transfer, host, &client] {
        std::unique_lock lock(client.mutex);
        // Map entries stay in place when others are added, so the reference holds for the whole
        // transfer.
        int& connections = client.connectionsByHost[host];
        client.transferEnded.wait(lock, [&] { return connections < MAX_CONNECTIONS_PER_HOST; });
        ++connections;
        lock.unlock();
        transfer->error = transfer->Perform();
        lock.lock();
        --connections;
        // Set after the error and the body are complete, and under the mutex, so that a waiter
        // cannot miss the wake-up between its test and its sleep.
        transfer->done = true;
        --client.running;
        client.ended.push_back(std::this_thread::get_id());
        client.transferEnded.notify_all();
    });
    client.threads.emplace(thread.get_id(), std::move(thread));
    ++client.running;
    return WebRequest(transfer);
}

WebRequest WebRequest::Get(std::string url) {
    return Send({.url = std::move(url)});
}
WebRequest WebRequest::Head(std::string url) {
    return Send({.url = std::move(url), .method = WebRequestOptions::Method::Head});
}

WebRequest WebRequest::Post(std::string url, WebForm form) {
    return Send({.url = std::move(url), .method = WebRequestOptions::Method::Post, .form = std::move(form)});
}

void WebRequest::SetExtraTrustRoot(std::filesystem::path pemFile) {
    const std::lock_guard lock(Client::Instance().mutex);
    Client::Instance().extraTrustRoot = pemFile.string();
}

bool WebRequest::IsReservedHost(std::string_view host) {
    // The added dot makes the match cover whole labels: "invalid" and "a.invalid." are reserved,
    // "notinvalid" is not.
    return Text::EndsWithIgnoreCase("." + Text::TrimEnd(host, "."), ".invalid");
}

void WebRequest::Shutdown() {
    const GameLock::Release release;
    Client::Instance().EndAll();
}

bool WebRequest::IsDone() const {
    return transfer->done;
}

void WebRequest::Wait() const {
    // Declared before the mutex lock and so undone after it: the mutex is free again by the time
    // the game lock is taken back.
    const GameLock::Release release;
    std::unique_lock lock(Client::Instance().mutex);
    Client::Instance().transferEnded.wait(lock, [this] { return IsDone(); });
}

bool WebRequest::Wait(int milliseconds) const {
    const GameLock::Release release;
    std::unique_lock lock(Client::Instance().mutex);
    return Client::Instance().transferEnded.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                                     [this] { return IsDone(); });
}

void WebRequest::Abort() const {
    // Only raises a flag. The transfer thread notices it between slices, so the request is not yet
    // done when this returns; one still queued notices after it gets a connection.
    transfer->aborted = true;
}
bool WebRequest::Succeeded() const {
    return IsDone() && transfer->error.empty();
}
std::string WebRequest::Error() const {
    return IsDone() ? transfer->error : "";
}
int WebRequest::Status() const {
    return transfer->status;
}

std::optional<std::string> WebRequest::Header(std::string_view name) const {
    // Headers can be asked for while the reply is still arriving, hence the lock and the returned
    // copy.
    const std::lock_guard lock(Client::Instance().mutex);
    const auto found = transfer->headers.find(Text::ToLower(name));
    return found == transfer->headers.end() ? std::nullopt : std::optional(found->second);
}

const Bytes& WebRequest::Body() const {
    // Gives callers something to refer to while the transfer thread may still be growing the real
    // body.
    static const Bytes NOTHING_YET;
    return IsDone() ? transfer->body : NOTHING_YET;
}

std::string WebRequest::BodyText() const {
    return Text::Decode(AsText(Body()));
}
float WebRequest::Progress() const {
    // Success counts as complete even if the length was never known; a failed request keeps the
    // last fraction it reached.
    return Succeeded() ? 1 : transfer->progress.load();
}
const std::string& WebRequest::Url() const {
    return transfer->options.url;
}

}

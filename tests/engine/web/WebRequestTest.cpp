/*
 * Runs web requests against a small HTTP or HTTPS server on the local machine and checks bodies,
 * errors and the way transfers end. A test starts the server if it needs one, sends requests to
 * the address it was given, and waits for each before reading the result. One route holds its
 * reply until the test is over, which gives time-outs and aborts something to act on.
 */
#include "engine/web/WebRequest.h"

#include "support/TemporaryHome.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <latch>
#include <thread>

namespace WendraGame {

namespace {

// Copies of a request stand for the same transfer, so waiting on the copy is enough, and the
// result can be read in the same expression.
WebRequest Finished(WebRequest request) {
    request.Wait();
    return request;
}

class WebRequests : public testing::Test {
protected:
    void Serve(std::unique_ptr<httplib::Server> newServer, const char* scheme) {
        server = std::move(newServer);
        // One worker: the library is built without the thread sanitizer, which then reports its workers' sharing.
        server->new_task_queue = [] { return new httplib::ThreadPool(1); };
        server->Get("/text", [](auto&, auto& reply) { reply.set_content("0123456789", "text/plain"); });
        server->Get("/moved", [](auto&, auto& reply) { reply.set_redirect("/text"); });
        server->Get("/silent", [this](auto&, auto&) { testOver.wait(); });
        server->Post("/form", [](const httplib::Request& request, auto& reply) {
            const auto log = request.get_file_value("log");
            reply.set_content(request.get_file_value("who").content + " " + log.filename + " " + log.content,
                              "text/plain");
        });
        // Binding comes before the listener thread starts, because the system picks the port and
        // the address needs it.
        address = fmt::format("{}://127.0.0.1:{}", scheme, server->bind_to_any_port("127.0.0.1"));
        listener = std::jthread([this] { server->listen_after_bind(); });
        // Holds the test until the listener is in its loop, so that requests and the later stop
        // meet a running server.
        while (!server->is_running())
            std::this_thread::yield();
    }

    void ServePlain() { Serve(std::make_unique<httplib::Server>(), "http"); }

    void TearDown() override {
        // The latch opens first: a worker still held in "/silent" could not finish otherwise, and
        // the listener could not be joined.
        testOver.count_down();
        WebRequest::Shutdown();
        if (server) server->stop();
    }

    // Members are destroyed in reverse order, so the listener is joined while the server and the
    // latch it uses still exist.
    std::latch testOver{1};
    std::unique_ptr<httplib::Server> server;
    std::jthread listener;
    std::string address;
};

}

TEST_F(WebRequests, FetchBodiesHeadsAndRanges) {
    ServePlain();
    EXPECT_EQ(Finished(WebRequest::Get(address + "/moved")).BodyText(), "0123456789");
    EXPECT_EQ(Finished(WebRequest::Send({.url = address + "/moved", .followRedirects = false})).Status(), 302);
    // Header names match whatever their case, and a HEAD reply still gives the length of the
    // ten-byte body.
    EXPECT_EQ(Finished(WebRequest::Head(address + "/text")).Header("content-LENGTH"), "10");
    EXPECT_EQ(Finished(WebRequest::Get(address + "/absent")).Error(), "HTTP 404");

    std::string streamed;
    const auto gather = [&](ByteSpan piece) {
        streamed += AsText(piece);
        return true;
    };
    // An open range from byte 7 of "0123456789" leaves "789", and status 206 marks a partial
    // reply. The pieces go into a local string, so it is read only after the wait.
    EXPECT_EQ(Finished(WebRequest::Send({.url = address + "/text", .rangeStart = 7, .onData = gather})).Status(), 206);
    EXPECT_EQ(streamed, "789");
}

TEST_F(WebRequests, PostMultipartForms) {
    ServePlain();
    WebForm form;
    form.AddField("who", "Väinö");
    form.AddFile("log", ToBytes("[]"));
    // The form gave the file no name of its own, so "log.dat" comes from the field name.
    EXPECT_EQ(Finished(WebRequest::Post(address + "/form", form)).BodyText(), "Väinö log.dat []");
}

TEST_F(WebRequests, EndOnTimeOutAndAbort) {
    ServePlain();
    EXPECT_EQ(Finished(WebRequest::Send({.url = address + "/silent", .timeoutMilliseconds = 30})).Error(),
              "Request timed out");
    // The server's only worker is still held by the request before, so no reply can arrive ahead
    // of the abort.
    const WebRequest request = WebRequest::Get(address + "/silent");
    request.Abort();
    EXPECT_EQ(Finished(request).Error(), "Request aborted");
}

/// Stands for the clean-up that a library does as a thread ends, after the transfer has said it is done.
struct SlowThreadEnd {
    ~SlowThreadEnd() {
        for (int i = 0; i < 1000; ++i)
            std::this_thread::yield();
        // Set last, after the yields, so a shutdown that did not wait for the thread would most
        // likely still read false.
        ended = true;
    }
    static inline std::atomic<bool> ended = false;
};

TEST_F(WebRequests, ShutdownReturnsOnlyOnceEveryTransferThreadHasEnded) {
    ServePlain();
    const auto touch = [](ByteSpan) {
        // Created on the thread that delivers the data, so its destructor runs as that thread
        // ends, which may be after Wait has returned.
        thread_local SlowThreadEnd slow;
        return true;
    };
    const WebRequest request = WebRequest::Send({.url = address + "/text", .onData = touch});
    request.Wait();
    WebRequest::Shutdown();
    EXPECT_TRUE(SlowThreadEnd::ended);
}

TEST_F(WebRequests, ReservedHostsFailAtOnce) {
    const WebRequest request = WebRequest::Get("https://logs.INVALID:443/error");
    // Asked without waiting: the reserved name must be recognised, despite its capitals and port,
    // before the call returns. No server is started here, which is why TearDown checks for one.
    EXPECT_TRUE(request.IsDone());
    EXPECT_FALSE(request.Succeeded());
}

TEST_F(WebRequests, TrustAPrivateCertificateOnlyOnceItIsTheExtraRoot) {
    const std::string key = TemporaryHome::Path() / "key.pem";
    const std::string certificate = TemporaryHome::Path() / "certificate.pem";
    ASSERT_EQ(std::system(fmt::format("openssl req -x509 -newkey ed25519 -nodes -subj /CN=test -addext "
                                      "subjectAltName=IP:127.0.0.1 -keyout {} -out {} 2>/dev/null",
                                      key, certificate)
                              .c_str()),
              0);
    Serve(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str()), "https");
    // Has to come before the root is set, as it shows that the self-signed certificate is refused
    // by default.
    EXPECT_FALSE(Finished(WebRequest::Get(address + "/text")).Succeeded());
    WebRequest::SetExtraTrustRoot(certificate);
    EXPECT_EQ(Finished(WebRequest::Get(address + "/text")).Error(), "");
}

}

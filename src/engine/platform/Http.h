#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct HttpResponse {
    bool ok = false;  // a reply arrived (any status)
    long status = 0;
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string error;                           // why there is no reply
};

// One request. The body is capped: a reply longer than maxBodyBytes is dropped as an error, so a
// misbehaving server cannot make the game hold megabytes. httpsOnly refuses plain http (also on a
// redirect); certificates are always checked.
struct HttpRequest {
    static constexpr size_t kDefaultMaxBodyBytes = 64 * 1024;
    std::string url;
    bool head = false;
    bool httpsOnly = false;
    size_t maxBodyBytes = kDefaultMaxBodyBytes;
};

// Asynchronous HTTP: requests run on a worker thread; completions are delivered on the main thread at
// the start of a frame. Desktop: libcurl; tests: scripted replies.
class HttpClient {
public:
    using Done = std::function<void(const HttpResponse&)>;
    virtual ~HttpClient() = default;
    virtual void Send(const HttpRequest& request, Done done) = 0;
    void Get(const std::string& url, Done done) { Send(HttpRequest{url, false}, std::move(done)); }
    void Head(const std::string& url, Done done) { Send(HttpRequest{url, true}, std::move(done)); }
};

// libcurl on worker threads; only http and https addresses are requested.
std::unique_ptr<HttpClient> MakeCurlHttpClient();

// The reply of a request as the checks of HttpRequest leave it: an oversized body or a refused address
// becomes an error. Shared by every client so the rules are the same in tests and on the desktop.
HttpResponse CheckedReply(const HttpRequest& request, HttpResponse reply);
// Why a request is refused before it is sent (not http(s), or http with httpsOnly); empty when it is not.
std::string RefusalOf(const HttpRequest& request);

// Replies set up by a test. A request to an address with a standing reply (SetReply) gets it at the next
// frame; with holding on (Hold), every request waits in Pending() until the test releases or fails it,
// in any order. Releases may come from any thread; the completion always runs on the main thread.
class ScriptedHttpClient final : public HttpClient {
public:
    struct PendingRequest {
        int32_t id = 0;
        HttpRequest request;
    };

    void Send(const HttpRequest& request, Done done) override;
    // The reply every later request to this address gets; requests without one get "no reply".
    void SetReply(const std::string& url, HttpResponse reply);
    // Holding on: requests wait for Release or Fail. Turning it off leaves the waiting ones waiting.
    void Hold(bool hold);
    std::vector<PendingRequest> Pending() const;
    // Answers a waiting request; false when no request of that id waits.
    bool Release(int32_t id, HttpResponse reply);
    bool Fail(int32_t id, const std::string& error);
    int RequestCount() const;

private:
    struct Waiting {
        PendingRequest pending;
        Done done;
    };
    static void Deliver(const HttpRequest& request, Done done, HttpResponse reply);

    mutable std::mutex mutex_;
    std::map<std::string, HttpResponse> replies_;
    std::vector<Waiting> waiting_;
    bool hold_ = false;
    int requests_ = 0;
    int32_t nextId_ = 1;
};

class Http {
public:
    static void Use(std::unique_ptr<HttpClient> client);
    // Defaults to a scripted client without replies, so tests never reach the network.
    static HttpClient& Client();
};

}  // namespace engine

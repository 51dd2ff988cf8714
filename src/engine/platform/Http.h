#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

struct HttpResponse {
    bool ok = false;  // a reply arrived (any status)
    long status = 0;
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string error;                           // why there is no reply
};

// Asynchronous HTTP: requests run on a worker thread; completions are delivered on the main thread at
// the start of a frame. Desktop: libcurl; tests: scripted replies.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual void Get(const std::string& url, std::function<void(const HttpResponse&)> done) = 0;
    virtual void Head(const std::string& url, std::function<void(const HttpResponse&)> done) = 0;
};

// libcurl on worker threads; only http and https addresses are requested.
std::unique_ptr<HttpClient> MakeCurlHttpClient();

// Replies set up by a test, delivered (through the main-thread queue) in the order they are released.
class ScriptedHttpClient final : public HttpClient {
public:
    void Get(const std::string& url, std::function<void(const HttpResponse&)> done) override;
    void Head(const std::string& url, std::function<void(const HttpResponse&)> done) override;
    // The reply the next request to this address gets; requests without one get "no reply".
    void SetReply(const std::string& url, HttpResponse reply) { replies_[url] = std::move(reply); }
    int RequestCount() const { return requests_; }

private:
    std::map<std::string, HttpResponse> replies_;
    int requests_ = 0;
};

class Http {
public:
    static void Use(std::unique_ptr<HttpClient> client);
    // Defaults to a scripted client without replies, so tests never reach the network.
    static HttpClient& Client();
};

}  // namespace engine

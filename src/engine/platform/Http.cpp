/*
 * Carries HTTP requests and hands each reply to its callback through MainThread::Post. The curl
 * client gives every accepted request a detached thread, where Perform blocks until the transfer
 * ends; the scripted client answers from a table of replies, or parks requests until Release or
 * Fail settles them. Both apply RefusalOf and the body limit, so a request meets the same refusals
 * with either. Http hands out the installed client, a scripted one until Use replaces it.
 */
#include "engine/platform/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine {

namespace {

bool IsWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// Collects the reply while it arrives. The overflow flag tells Perform that the transfer was
// stopped for its size and not by a network failure.
struct Body {
    std::string text;
    size_t cap = 0;
    bool overflow = false;
};

size_t CollectBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const size_t bytes = size * count;
    // With a cap of 100 and 90 bytes held, a block of 10 still fits and one of 20 stops the
    // transfer.
    if (body->text.size() + bytes > body->cap) {
        body->overflow = true;
        return 0;  // aborts the transfer
    }
    body->text.append(data, bytes);
    return bytes;
}

// Gets one header line at a time. "Content-Type: text/html\r\n" is stored as "content-type" with
// "text/html", so lookups must use lower-case names. Lines without a colon, such as the status
// line, are skipped. A repeated name keeps its last value, and headers of redirect replies land in
// the same map.
size_t CollectHeader(char* data, size_t size, size_t count, void* user) {
    const std::string line(data, size * count);
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        std::string value = line.substr(colon + 1);
        const size_t first = value.find_first_not_of(" \t");
        const size_t last = value.find_last_not_of(" \t\r\n");
        value = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
        (*static_cast<std::map<std::string, std::string>*>(user))[name] = value;
    }
    // A count other than the bytes received would make curl abort.
    return size * count;
}

// Blocks for the whole transfer, so it belongs on a worker thread. ok means that a reply arrived,
// not that the server agreed: a 404 gives ok with status 404.
HttpResponse Perform(const HttpRequest& request) {
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        response.error = "cannot start a request";
        return response;
    }
    const char* protocols = request.httpsOnly ? "https" : "http,https";
    Body body;
    body.cap = request.maxBodyBytes;
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, request.head ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    // Redirects get the same list, so an https-only request cannot be led on to plain http.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    // Certificates and host names are always checked; curl's defaults, spelled out so no edit loses them.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Stops a reply whose declared length is too large before its body is read; CollectBody
    // catches those that declare none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    // Ten seconds for the entire transfer, redirects included.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    // Keeps curl from using signals for its timeouts, which does not go together with requests on
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.headers);
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        response.ok = true;
        // curl writes a long through this pointer, so status must be one.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        response.body = std::move(body.text);
    } else if (body.overflow || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "the reply is larger than " + std::to_string(request.maxBodyBytes) + " bytes";
    } else {
        response.error = curl_easy_strerror(code);
    }
    curl_easy_cleanup(curl);
    return response;
}

class CurlHttpClient final : public HttpClient {
public:
    // Set up here, before Send starts a thread, because curl's lazy global setup may not be
    // thread-safe.
    CurlHttpClient() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    void Send(const HttpRequest& request, Done done) override {
        if (const std::string refusal = RefusalOf(request); !refusal.empty()) {
            Log::Warning("http: refused a request: " + refusal);
            HttpResponse refused;
            refused.error = refusal;
            // A refusal takes the same road as a real reply, so callers need only one way of
            // handling failure.
            MainThread::Post([done = std::move(done), refused] {
                if (done) done(refused);
            });
            return;
        }
        // The request is copied because the caller's may be gone before the thread reads it. The
        // thread does not use the client, so replacing that leaves a running transfer undisturbed.
        std::thread([request, done = std::move(done)]() mutable {
            HttpResponse response = Perform(request);
            MainThread::Post([done = std::move(done), response = std::move(response)] {
                if (done) done(response);
            });
        }).detach();
    }
};

std::unique_ptr<HttpClient>& Slot() {
    static std::unique_ptr<HttpClient> client = std::make_unique<ScriptedHttpClient>();
    return client;
}

}  // namespace

std::unique_ptr<HttpClient> MakeCurlHttpClient() {
    return std::make_unique<CurlHttpClient>();
}

std::string RefusalOf(const HttpRequest& request) {
    if (!IsWebAddress(request.url)) return "not an http or https address (non-web address)";
    if (request.httpsOnly && request.url.rfind("https://", 0) != 0) return "only https is accepted here";
    return {};
}

HttpResponse CheckedReply(const HttpRequest& request, HttpResponse reply) {
    if (const std::string refusal = RefusalOf(request); !refusal.empty()) {
        HttpResponse refused;
        refused.error = refusal;
        return refused;
    }
    // A body of exactly maxBodyBytes passes, as it does in CollectBody.
    if (reply.ok && reply.body.size() > request.maxBodyBytes) {
        HttpResponse oversized;
        oversized.error = "the reply is larger than " + std::to_string(request.maxBodyBytes) + " bytes";
        return oversized;
    }
    return reply;
}

void ScriptedHttpClient::Deliver(const HttpRequest& request, Done done, HttpResponse reply) {
    // The reply is checked while the capture is built, on the calling thread, so the posted job
    // does not need the request.
    MainThread::Post([done = std::move(done), reply = CheckedReply(request, std::move(reply))] {
        if (done) done(reply);
    });
}

void ScriptedHttpClient::Send(const HttpRequest& request, Done done) {
    HttpResponse reply;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted before anything is decided, so held and refused requests are included.
        ++requests_;
        if (hold_) {
            // A held request is not checked yet; a refusal shows up only when Release delivers it.
            waiting_.push_back(Waiting{PendingRequest{nextId_++, request}, std::move(done)});
            return;
        }
        if (auto it = replies_.find(request.url); it != replies_.end()) {
            reply = it->second;
        } else {
            reply.error = "no reply";
        }
    }
    Deliver(request, std::move(done), std::move(reply));
}

void ScriptedHttpClient::SetReply(const std::string& url, HttpResponse reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[url] = std::move(reply);
}

// Turning this off does not send parked requests on: they still wait for Release or Fail.
void ScriptedHttpClient::Hold(bool hold) {
    std::lock_guard<std::mutex> lock(mutex_);
    hold_ = hold;
}

std::vector<ScriptedHttpClient::PendingRequest> ScriptedHttpClient::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<PendingRequest> pending;
    for (const Waiting& waiting : waiting_)
        pending.push_back(waiting.pending);
    return pending;
}

bool ScriptedHttpClient::Release(int32_t id, HttpResponse reply) {
    Waiting found;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = std::find_if(waiting_.begin(), waiting_.end(),
                               [id](const Waiting& waiting) { return waiting.pending.id == id; });
        if (it == waiting_.end()) return false;
        found = std::move(*it);
        // Found and removed under one lock, so an id can be released only once; a second attempt
        // returns false and its reply is dropped.
        waiting_.erase(it);
    }
    Deliver(found.pending.request, std::move(found.done), std::move(reply));
    return true;
}

bool ScriptedHttpClient::Fail(int32_t id, const std::string& error) {
    HttpResponse failed;
    failed.error = error;
    return Release(id, std::move(failed));
}

int ScriptedHttpClient::RequestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void Http::Use(std::unique_ptr<HttpClient> client) {
    // Destroys the previous client, so references taken from Client() before this are no longer
    // valid.
    Slot() = client ? std::move(client) : std::make_unique<ScriptedHttpClient>();
}

HttpClient& Http::Client() {
    return *Slot();
}

}  // namespace engine

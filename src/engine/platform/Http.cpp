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

size_t CollectBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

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
    return size * count;
}

HttpResponse Perform(const std::string& url, bool head) {
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        response.error = "cannot start a request";
        return response;
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, head ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.headers);
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        response.ok = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        response.error = curl_easy_strerror(code);
    }
    curl_easy_cleanup(curl);
    return response;
}

class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    void Get(const std::string& url, std::function<void(const HttpResponse&)> done) override {
        Start(url, false, std::move(done));
    }
    void Head(const std::string& url, std::function<void(const HttpResponse&)> done) override {
        Start(url, true, std::move(done));
    }

private:
    static void Start(const std::string& url, bool head, std::function<void(const HttpResponse&)> done) {
        if (!IsWebAddress(url)) {
            Log::Warning("http: refused a request to a non-web address");
            HttpResponse refused;
            refused.error = "not an http or https address";
            MainThread::Post([done = std::move(done), refused] {
                if (done) done(refused);
            });
            return;
        }
        std::thread([url, head, done = std::move(done)]() mutable {
            HttpResponse response = Perform(url, head);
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

void ScriptedHttpClient::Get(const std::string& url, std::function<void(const HttpResponse&)> done) {
    ++requests_;
    HttpResponse reply;
    if (auto it = replies_.find(url); it != replies_.end()) {
        reply = it->second;
    } else {
        reply.error = "no reply";
    }
    MainThread::Post([done = std::move(done), reply] {
        if (done) done(reply);
    });
}

void ScriptedHttpClient::Head(const std::string& url, std::function<void(const HttpResponse&)> done) {
    Get(url, std::move(done));
}

void Http::Use(std::unique_ptr<HttpClient> client) {
    Slot() = client ? std::move(client) : std::make_unique<ScriptedHttpClient>();
}

HttpClient& Http::Client() {
    return *Slot();
}

}  // namespace engine

#include "engine/host/curl/CurlHttpTransport.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <type_traits>

#include "engine/core/Log.h"

namespace engine {
namespace {

// libcurl, opened on the first request rather than linked: with the TLS, Kerberos and LDAP
// libraries it brings it is some forty shared libraries, loaded and initialised at every start
// (about 8 ms of CPU time before the title) of a game that may make no request at all.
struct CurlApi {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
};

// The library's entry points, or nullptr (logged once) where it cannot be opened.
const CurlApi* Curl() {
    static const CurlApi* api = []() -> const CurlApi* {
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr) {
            LogLine() << "http: libcurl cannot be opened: " << dlerror();
            return nullptr;
        }
        static CurlApi loaded;
        bool complete = true;
        auto bind = [&](auto& entry, const char* name) {
            entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(lib, name));
            complete = complete && entry != nullptr;
        };
        bind(loaded.global_init, "curl_global_init");
        bind(loaded.multi_init, "curl_multi_init");
        bind(loaded.multi_perform, "curl_multi_perform");
        bind(loaded.multi_info_read, "curl_multi_info_read");
        bind(loaded.multi_add_handle, "curl_multi_add_handle");
        bind(loaded.multi_remove_handle, "curl_multi_remove_handle");
        bind(loaded.multi_poll, "curl_multi_poll");
        bind(loaded.easy_init, "curl_easy_init");
        bind(loaded.easy_cleanup, "curl_easy_cleanup");
        bind(loaded.easy_setopt, "curl_easy_setopt");
        bind(loaded.easy_getinfo, "curl_easy_getinfo");
        bind(loaded.easy_strerror, "curl_easy_strerror");
        if (!complete) {
            LogLine() << "http: this libcurl lacks an entry point the game uses";
            return nullptr;
        }
        return &loaded;
    }();
    return api;
}

// The one multi handle of the process; nullptr without libcurl.
CURLM* Multi() {
    static CURLM* multi = []() -> CURLM* {
        const CurlApi* curl = Curl();
        if (curl == nullptr) return nullptr;
        curl->global_init(CURL_GLOBAL_DEFAULT);
        return curl->multi_init();
    }();
    return multi;
}

int& RunningTransfers() {
    static int running = 0;
    return running;
}

class CurlTransfer : public HttpTransfer {
public:
    explicit CurlTransfer(const HttpRequestOptions& options) : options_(options) {}
    ~CurlTransfer() override { Release(); }

    // Sets up the easy handle and adds it to the multi handle; false (with `error`) on failure.
    bool Begin(const std::string& url, std::string& error);

    bool Poll(HttpResult& result) override;

    void Finish(CURLcode code);

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* user);
    static size_t OnHeader(char* data, size_t size, size_t count, void* user);
    void Release();

    HttpRequestOptions options_;
    CURL* easy_ = nullptr;
    bool done_ = false;
    bool bodyTooLarge_ = false;
    std::string reason_;
    HttpResult result_;
    char curlError_[CURL_ERROR_SIZE] = {};
};

// Runs every transfer as far as it can go without waiting and hands the finished ones their
// results.
void Pump() {
    // A transfer runs only once the library is open.
    if (RunningTransfers() == 0) return;
    const CurlApi& curl = *Curl();
    int running = 0;
    curl.multi_perform(Multi(), &running);
    int queued = 0;
    while (CURLMsg* message = curl.multi_info_read(Multi(), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        char* owner = nullptr;
        curl.easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        const CURLcode result = message->data.result;
        // Finish() removes the handle, which invalidates `message`: read it first.
        if (owner != nullptr) reinterpret_cast<CurlTransfer*>(owner)->Finish(result);
    }
}

size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<CurlTransfer*>(user);
    const size_t n = size * count;
    if (self->result_.body.size() + n > self->options_.maxBodyBytes) {
        self->bodyTooLarge_ = true;
        return 0;  // ends the transfer with a write error
    }
    self->result_.body.append(data, n);
    return n;
}

size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<CurlTransfer*>(user);
    const std::string_view line(data, size * count);
    if (auto reason = HttpStatusLineReason(line)) {
        // A new response begins (after a redirect or an interim answer): only the final
        // response's headers count.
        self->result_.headers.clear();
        self->reason_ = std::move(*reason);
    } else if (auto h = ParseHttpHeaderLine(line)) {
        self->result_.headers.push_back(std::move(*h));
    }
    return size * count;
}

bool CurlTransfer::Begin(const std::string& url, std::string& error) {
    CURLM* multi = Multi();
    const CurlApi* curl = Curl();
    CURL* easy = multi != nullptr ? curl->easy_init() : nullptr;
    if (multi == nullptr || easy == nullptr) {
        if (easy != nullptr) curl->easy_cleanup(easy);
        error = "the network layer could not be started";
        return false;
    }
    const bool https = StartsWithIgnoringCase(url, "https://");
    curl->easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(options_.timeoutMilliseconds, 1L));
    curl->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError_);
    curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    curl->easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl->easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    curl->easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl->easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<char*>(this));
    if (curl->multi_add_handle(multi, easy) != CURLM_OK) {
        curl->easy_cleanup(easy);
        error = "the request could not be started";
        return false;
    }
    easy_ = easy;
    ++RunningTransfers();
    return true;
}

bool CurlTransfer::Poll(HttpResult& result) {
    if (!done_) Pump();
    if (!done_) return false;
    result = std::move(result_);
    return true;
}

void CurlTransfer::Finish(CURLcode code) {
    const CurlApi& curl = *Curl();
    curl.easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &result_.code);
    if (bodyTooLarge_) {
        result_.error = HttpBodyTooLargeError(options_.maxBodyBytes);
    } else if (code != CURLE_OK) {
        result_.error =
            curlError_[0] != '\0' ? std::string(curlError_) : std::string(curl.easy_strerror(code));
    } else if (!HttpStatusIsSuccess(result_.code)) {
        result_.error = HttpStatusError(result_.code, reason_);
    }
    done_ = true;
    Release();
}

void CurlTransfer::Release() {
    if (easy_ == nullptr) return;
    // Removing the handle also drops any completion message still queued for it.
    const CurlApi& curl = *Curl();
    curl.multi_remove_handle(Multi(), easy_);
    curl.easy_cleanup(easy_);
    easy_ = nullptr;
    --RunningTransfers();
}

}  // namespace

std::unique_ptr<HttpTransfer> CurlHttpTransport::Start(const std::string& url,
                                                       const HttpRequestOptions& options,
                                                       std::string& error) {
    auto transfer = std::make_unique<CurlTransfer>(options);
    if (!transfer->Begin(url, error)) return nullptr;
    Pump();
    return transfer;
}

void CurlHttpTransport::WaitForActivity(int timeoutMilliseconds) {
    if (RunningTransfers() == 0) return;
    int ready = 0;
    Curl()->multi_poll(Multi(), nullptr, 0, std::max(timeoutMilliseconds, 0), &ready);
}

}  // namespace engine

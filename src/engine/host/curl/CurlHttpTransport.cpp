#include "engine/host/curl/CurlHttpTransport.h"

#include <curl/curl.h>

#include <algorithm>

namespace engine {
namespace {

// The one multi handle of the process.
CURLM* Multi() {
    static CURLM* multi = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return curl_multi_init();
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
    if (RunningTransfers() == 0) return;
    int running = 0;
    curl_multi_perform(Multi(), &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        char* owner = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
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
    CURL* easy = curl_easy_init();
    if (multi == nullptr || easy == nullptr) {
        if (easy != nullptr) curl_easy_cleanup(easy);
        error = "the network layer could not be started";
        return false;
    }
    const bool https = StartsWithIgnoringCase(url, "https://");
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(options_.timeoutMilliseconds, 1L));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError_);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<char*>(this));
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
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
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &result_.code);
    if (bodyTooLarge_) {
        result_.error = HttpBodyTooLargeError(options_.maxBodyBytes);
    } else if (code != CURLE_OK) {
        result_.error =
            curlError_[0] != '\0' ? std::string(curlError_) : std::string(curl_easy_strerror(code));
    } else if (result_.code >= 400) {
        result_.error = HttpStatusError(result_.code, reason_);
    }
    done_ = true;
    Release();
}

void CurlTransfer::Release() {
    if (easy_ == nullptr) return;
    // Removing the handle also drops any completion message still queued for it.
    curl_multi_remove_handle(Multi(), easy_);
    curl_easy_cleanup(easy_);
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
    curl_multi_poll(Multi(), nullptr, 0, std::max(timeoutMilliseconds, 0), &ready);
}

}  // namespace engine

#include "engine/net/HttpRequest.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>
#else
#include <curl/curl.h>
#endif

namespace engine {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// One header line ("Name: value"); status lines and blank lines are no headers.
std::optional<HttpRequest::Header> ParseHeaderLine(std::string_view line) {
    line = Trim(line);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    return HttpRequest::Header{std::string(Trim(line.substr(0, colon))),
                               std::string(Trim(line.substr(colon + 1)))};
}

std::string StatusError(long code, std::string_view reason) {
    std::string error("HTTP ");
    error.append(std::to_string(code));
    if (!reason.empty()) error.append(" ").append(reason);
    return error;
}

}  // namespace

#ifdef __EMSCRIPTEN__

// The browser's fetch runs the transfer; its callbacks fill this record between frames. The web
// build links with -sFETCH.
struct HttpRequest::State {
    HttpRequestOptions options;
    emscripten_fetch_t* fetch = nullptr;
    bool done = false;
    std::string error;
    long code = 0;
    std::string body;
    std::vector<Header> headers;

    void Finish(emscripten_fetch_t* f) {
        code = f->status;
        if (f->numBytes > options.maxBodyBytes) {
            error = "the body is larger than " + std::to_string(options.maxBodyBytes) + " bytes";
        } else if (f->data != nullptr) {
            body.assign(f->data, static_cast<size_t>(f->numBytes));
        }
        const size_t length = emscripten_fetch_get_response_headers_length(f);
        std::string raw(length + 1, '\0');
        emscripten_fetch_get_response_headers(f, raw.data(), raw.size());
        raw.resize(length);
        size_t start = 0;
        while (start < raw.size()) {
            size_t end = raw.find('\n', start);
            if (end == std::string::npos) end = raw.size();
            if (auto h = ParseHeaderLine(std::string_view(raw).substr(start, end - start)))
                headers.push_back(std::move(*h));
            start = end + 1;
        }
        if (error.empty() && (code == 0 || code >= 400)) {
            error = code == 0 ? std::string("the network request failed")
                              : StatusError(code, f->statusText);
        }
        done = true;
        fetch = nullptr;
        emscripten_fetch_close(f);
    }

    static void OnFinished(emscripten_fetch_t* f) {
        if (auto* self = static_cast<State*>(f->userData)) self->Finish(f);
    }

    void Close() {
        if (fetch == nullptr) return;
        // The closed fetch must not call back into a record that is going away.
        fetch->userData = nullptr;
        emscripten_fetch_close(fetch);
        fetch = nullptr;
    }
};

std::unique_ptr<HttpRequest> HttpRequest::Get(std::string_view url, HttpRequestOptions options) {
    auto state = std::make_unique<State>();
    state->options = options;
    if (!StartsWithIgnoringCase(url, "http://") && !StartsWithIgnoringCase(url, "https://")) {
        state->error = "unsupported address: only http and https can be requested";
        state->done = true;
        return std::unique_ptr<HttpRequest>(new HttpRequest(std::move(state)));
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(options.timeoutMilliseconds, 0L));
    attr.userData = state.get();
    attr.onsuccess = &State::OnFinished;
    attr.onerror = &State::OnFinished;
    const std::string address(url);
    state->fetch = emscripten_fetch(&attr, address.c_str());
    return std::unique_ptr<HttpRequest>(new HttpRequest(std::move(state)));
}

HttpRequest::~HttpRequest() {
    if (state_) state_->Close();
}

bool HttpRequest::IsDone() {
    return state_->done;
}

void HttpRequest::Abort(std::string_view reason) {
    if (state_->done) return;
    state_->Close();
    state_->error = std::string(reason);
    state_->done = true;
}

void HttpRequest::WaitForActivity(int) {}

#else

namespace {

// The one multi handle of the process: every transfer runs in it, so that a single poll moves
// them all along and WaitForActivity can wait on all their sockets at once.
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

}  // namespace

struct HttpRequest::State {
    HttpRequestOptions options;
    CURL* easy = nullptr;
    bool done = false;
    bool bodyTooLarge = false;
    std::string error;
    long code = 0;
    std::string reason;
    std::string body;
    std::vector<Header> headers;
    char curlError[CURL_ERROR_SIZE] = {};

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<State*>(user);
        const size_t n = size * count;
        if (self->body.size() + n > self->options.maxBodyBytes) {
            self->bodyTooLarge = true;
            return 0;  // ends the transfer with a write error
        }
        self->body.append(data, n);
        return n;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<State*>(user);
        const std::string_view line(data, size * count);
        if (StartsWithIgnoringCase(line, "HTTP/")) {
            // A new response begins (after a redirect or an interim answer): only the final
            // response's headers count.
            self->headers.clear();
            const std::string_view status = Trim(line);
            const size_t first = status.find(' ');
            const size_t second =
                first == std::string_view::npos ? first : status.find(' ', first + 1);
            self->reason = second == std::string_view::npos
                               ? std::string()
                               : std::string(Trim(status.substr(second + 1)));
        } else if (auto h = ParseHeaderLine(line)) {
            self->headers.push_back(std::move(*h));
        }
        return size * count;
    }

    void Finish(CURLcode result) {
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        if (bodyTooLarge) {
            error = "the body is larger than " + std::to_string(options.maxBodyBytes) + " bytes";
        } else if (result != CURLE_OK) {
            error = curlError[0] != '\0' ? std::string(curlError)
                                         : std::string(curl_easy_strerror(result));
        } else if (code >= 400) {
            error = StatusError(code, reason);
        }
        done = true;
        Release();
    }

    void Release() {
        if (easy == nullptr) return;
        // Removing the handle also drops any completion message still queued for it.
        curl_multi_remove_handle(Multi(), easy);
        curl_easy_cleanup(easy);
        easy = nullptr;
        --RunningTransfers();
    }
};

namespace {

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
        if (owner != nullptr) reinterpret_cast<HttpRequest::State*>(owner)->Finish(result);
    }
}

}  // namespace

std::unique_ptr<HttpRequest> HttpRequest::Get(std::string_view url, HttpRequestOptions options) {
    auto state = std::make_unique<State>();
    state->options = options;
    const bool https = StartsWithIgnoringCase(url, "https://");
    if (!https && !StartsWithIgnoringCase(url, "http://")) {
        state->error = "unsupported address: only http and https can be requested";
        state->done = true;
        return std::unique_ptr<HttpRequest>(new HttpRequest(std::move(state)));
    }
    CURLM* multi = Multi();
    CURL* easy = curl_easy_init();
    if (multi == nullptr || easy == nullptr) {
        if (easy != nullptr) curl_easy_cleanup(easy);
        state->error = "the network layer could not be started";
        state->done = true;
        return std::unique_ptr<HttpRequest>(new HttpRequest(std::move(state)));
    }
    const std::string address(url);
    State* s = state.get();
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(options.timeoutMilliseconds, 1L));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, s->curlError);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &State::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, s);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &State::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, s);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<char*>(s));
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        state->error = "the request could not be started";
        state->done = true;
        return std::unique_ptr<HttpRequest>(new HttpRequest(std::move(state)));
    }
    s->easy = easy;
    ++RunningTransfers();
    Pump();
    return std::unique_ptr<HttpRequest>(new HttpRequest(std::move(state)));
}

HttpRequest::~HttpRequest() {
    if (state_) state_->Release();
}

bool HttpRequest::IsDone() {
    if (!state_->done) Pump();
    return state_->done;
}

void HttpRequest::Abort(std::string_view reason) {
    if (state_->done) return;
    state_->Release();
    state_->error = std::string(reason);
    state_->done = true;
}

void HttpRequest::WaitForActivity(int timeoutMilliseconds) {
    if (RunningTransfers() == 0) return;
    int ready = 0;
    curl_multi_poll(Multi(), nullptr, 0, std::max(timeoutMilliseconds, 0), &ready);
}

#endif

HttpRequest::HttpRequest(std::unique_ptr<State> state) : state_(std::move(state)) {}

const std::string& HttpRequest::Error() const {
    return state_->error;
}

long HttpRequest::ResponseCode() const {
    return state_->code;
}

const std::string& HttpRequest::Text() const {
    return state_->body;
}

const std::vector<HttpRequest::Header>& HttpRequest::ResponseHeaders() const {
    return state_->headers;
}

std::optional<std::string> HttpRequest::ResponseHeader(std::string_view name) const {
    for (auto it = state_->headers.rbegin(); it != state_->headers.rend(); ++it)
        if (EqualsIgnoringCase(it->first, name)) return it->second;
    return std::nullopt;
}

}  // namespace engine

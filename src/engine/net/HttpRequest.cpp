#include "engine/net/HttpRequest.h"

#include <algorithm>
#include <cctype>

#include "engine/device/HostDesc.h"
#include "engine/net/HttpTransport.h"

namespace engine {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::optional<HttpRequest::Header> ParseHttpHeaderLine(std::string_view line) {
    line = Trim(line);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    return HttpRequest::Header{std::string(Trim(line.substr(0, colon))),
                               std::string(Trim(line.substr(colon + 1)))};
}

std::optional<std::string> HttpStatusLineReason(std::string_view line) {
    if (!StartsWithIgnoringCase(line, "HTTP/")) return std::nullopt;
    const std::string_view status = Trim(line);
    const size_t first = status.find(' ');
    const size_t second = first == std::string_view::npos ? first : status.find(' ', first + 1);
    return second == std::string_view::npos ? std::string()
                                            : std::string(Trim(status.substr(second + 1)));
}

std::string HttpStatusError(long code, std::string_view reason) {
    std::string error("HTTP ");
    error.append(std::to_string(code));
    if (!reason.empty()) error.append(" ").append(reason);
    return error;
}

std::string HttpBodyTooLargeError(std::size_t maxBodyBytes) {
    return "the body is larger than " + std::to_string(maxBodyBytes) + " bytes";
}

struct HttpRequest::State {
    std::unique_ptr<HttpTransfer> transfer;
    bool done = false;
    HttpResult result;

    void Fail(std::string error) {
        transfer.reset();
        result.error = std::move(error);
        done = true;
    }
};

std::unique_ptr<HttpRequest> HttpRequest::Get(std::string_view url, HttpRequestOptions options) {
    auto state = std::make_unique<State>();
    HttpTransport* transport = InstalledHost().http.get();
    if (!StartsWithIgnoringCase(url, "http://") && !StartsWithIgnoringCase(url, "https://")) {
        state->Fail("unsupported address: only http and https can be requested");
    } else if (transport == nullptr) {
        state->Fail("no network: the host installed no HTTP transport");
    } else {
        std::string error;
        state->transfer = transport->Start(std::string(url), options, error);
        if (!state->transfer) state->Fail(std::move(error));
    }
    return std::unique_ptr<HttpRequest>(new HttpRequest(std::move(state)));
}

HttpRequest::HttpRequest(std::unique_ptr<State> state) : state_(std::move(state)) {}

HttpRequest::~HttpRequest() = default;

bool HttpRequest::IsDone() {
    if (!state_->done && state_->transfer->Poll(state_->result)) {
        state_->transfer.reset();
        state_->done = true;
        // Whatever the transport made of it, only a 2xx answer is a success.
        if (state_->result.error.empty() && !HttpStatusIsSuccess(state_->result.code))
            state_->result.error = HttpStatusError(state_->result.code, "");
    }
    return state_->done;
}

void HttpRequest::Abort(std::string_view reason) {
    if (state_->done) return;
    state_->Fail(std::string(reason));
}

void HttpRequest::WaitForActivity(int timeoutMilliseconds) {
    if (HttpTransport* transport = InstalledHost().http.get())
        transport->WaitForActivity(timeoutMilliseconds);
}

const std::string& HttpRequest::Error() const {
    return state_->result.error;
}

long HttpRequest::ResponseCode() const {
    return state_->result.code;
}

const std::string& HttpRequest::Text() const {
    return state_->result.body;
}

const std::vector<HttpRequest::Header>& HttpRequest::ResponseHeaders() const {
    return state_->result.headers;
}

std::optional<std::string> HttpRequest::ResponseHeader(std::string_view name) const {
    for (auto it = state_->result.headers.rbegin(); it != state_->result.headers.rend(); ++it)
        if (EqualsIgnoringCase(it->first, name)) return it->second;
    return std::nullopt;
}

}  // namespace engine

#pragma once
// The platform's side of HttpRequest: a transport starts transfers and moves them along. A host
// installs one through its description (HostDesc::http): libcurl on the desktop and headless
// hosts, the browser's fetch on the web. HttpRequest checks the address and keeps the result;
// a transport only moves bytes.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace engine {

// What an ended transfer produced.
struct HttpResult {
    // Empty after a success; otherwise why the transfer failed (see HttpRequest::Error).
    std::string error;
    long code = 0;
    std::string body;
    std::vector<HttpRequest::Header> headers;
};

// One running GET. Destroying it ends the transfer, and the transport never calls back into it
// afterwards.
class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;
    // Moves the transfer along without blocking; true once it has ended, with `result` filled.
    virtual bool Poll(HttpResult& result) = 0;
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Starts a GET of `url`, an http or https address. Null, with `error` set, when the transfer
    // could not be started.
    virtual std::unique_ptr<HttpTransfer> Start(const std::string& url,
                                                const HttpRequestOptions& options,
                                                std::string& error) = 0;
    // Waits up to `timeoutMilliseconds` of real time for network activity of a running
    // transfer; at once when none is running or the platform cannot wait.
    virtual void WaitForActivity(int timeoutMilliseconds) = 0;
};

// ---- helpers shared by the transports ----

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);
// One header line ("Name: value"); status lines and blank lines are no headers.
std::optional<HttpRequest::Header> ParseHttpHeaderLine(std::string_view line);
// The reason phrase of a status line ("HTTP/1.1 404 Not Found" gives "Not Found"; none gives
// ""), or nothing when the line is no status line.
std::optional<std::string> HttpStatusLineReason(std::string_view line);
// Whether a final status code is a success: 2xx only. A redirect that was not followed (a 301
// or 302 without a Location, a 304) carries no document.
inline bool HttpStatusIsSuccess(long code) {
    return code >= 200 && code <= 299;
}
// "HTTP 404 Not Found": the error of a response whose status is no success.
std::string HttpStatusError(long code, std::string_view reason);
// The error of a body larger than the request allows.
std::string HttpBodyTooLargeError(std::size_t maxBodyBytes);

}  // namespace engine

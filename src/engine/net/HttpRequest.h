#pragma once
// HTTP GET requests that the frame loop polls: start one, ask IsDone() once a frame, then read
// its error, status code, body and response headers. Nothing blocks and no thread is started:
// the transport the host installed (HostDesc::http, see HttpTransport.h) moves the transfer
// along inside each poll. Without a transport every request fails at once.
//
// Only http and https addresses are requested; https verifies the server's certificate and host
// name, and a redirect never leaves https for http.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequestOptions {
    // A body larger than this ends the transfer with an error, so that a broken or hostile
    // server cannot make the game hold an unbounded amount of memory.
    std::size_t maxBodyBytes = 32u * 1024u * 1024u;
    // The longest the transfer may take in real time, as a last resort; callers keep their own
    // time-outs in game time.
    long timeoutMilliseconds = 60'000;
};

class HttpRequest {
public:
    using Header = std::pair<std::string, std::string>;

    // Starts a GET of `url` at once. An address that cannot be requested (not http or https)
    // gives a request that is already done, with an error.
    static std::unique_ptr<HttpRequest> Get(std::string_view url, HttpRequestOptions options = {});

    // Ends a transfer that is still running.
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Moves the transfer along and tells whether it has ended, in success or failure.
    bool IsDone();

    // Empty while running and after a success; otherwise why the request failed: a transport
    // error, "HTTP 404 Not Found" for an error status, "aborted".
    const std::string& Error() const;
    // The final response's status code; 0 before a response arrived.
    long ResponseCode() const;
    // The response body as it came (bytes, no decoding).
    const std::string& Text() const;
    // The final response's headers in order, names as sent.
    const std::vector<Header>& ResponseHeaders() const;
    // The value of the last header with this name, compared without case.
    std::optional<std::string> ResponseHeader(std::string_view name) const;

    // Ends the transfer now; the request then reads as done with `reason` as its error. Nothing
    // happens to a request that has already ended.
    void Abort(std::string_view reason = "aborted");

    // Waits up to `timeoutMilliseconds` of real time until a running transfer has network
    // activity; returns at once when none is running. For a host with time to spare in a frame,
    // and for tests that pace frames against a real server.
    static void WaitForActivity(int timeoutMilliseconds);

    struct State;

private:
    explicit HttpRequest(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace engine

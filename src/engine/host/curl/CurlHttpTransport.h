#pragma once
// HTTP through libcurl's multi interface, for the desktop and headless hosts: every transfer runs
// in one multi handle of the process, so that a poll moves them all along and WaitForActivity
// waits on all their sockets at once. https verifies the server's certificate and host name, and
// a redirect never leaves https for http.

#include <memory>

#include "engine/net/HttpTransport.h"

namespace engine {

class CurlHttpTransport : public HttpTransport {
public:
    std::unique_ptr<HttpTransfer> Start(const std::string& url, const HttpRequestOptions& options,
                                        std::string& error) override;
    void WaitForActivity(int timeoutMilliseconds) override;
};

}  // namespace engine

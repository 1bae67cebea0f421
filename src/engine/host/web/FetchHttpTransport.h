#pragma once
// HTTP through the browser's fetch, for the web host: the browser runs the transfer and its
// callbacks fill the transfer between frames, so a poll only reads its state. The web build
// links with -sFETCH.

#include <memory>

#include "engine/net/HttpTransport.h"

namespace engine {

class FetchHttpTransport : public HttpTransport {
public:
    std::unique_ptr<HttpTransfer> Start(const std::string& url, const HttpRequestOptions& options,
                                        std::string& error) override;
    // The page cannot wait inside a frame: the browser delivers results between frames.
    void WaitForActivity(int) override {}
};

}  // namespace engine

#include "engine/host/web/FetchHttpTransport.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

class FetchTransfer : public HttpTransfer {
public:
    explicit FetchTransfer(const HttpRequestOptions& options) : options_(options) {}
    ~FetchTransfer() override { Close(); }

    void Begin(const std::string& url) {
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(std::max(options_.timeoutMilliseconds, 0L));
        attr.userData = this;
        attr.onsuccess = &FetchTransfer::OnFinished;
        attr.onerror = &FetchTransfer::OnFinished;
        fetch_ = emscripten_fetch(&attr, url.c_str());
    }

    bool Poll(HttpResult& result) override {
        if (!done_) return false;
        result = std::move(result_);
        return true;
    }

private:
    static void OnFinished(emscripten_fetch_t* f) {
        if (auto* self = static_cast<FetchTransfer*>(f->userData)) self->Finish(f);
    }

    void Finish(emscripten_fetch_t* f) {
        result_.code = f->status;
        if (f->numBytes > options_.maxBodyBytes) {
            result_.error = HttpBodyTooLargeError(options_.maxBodyBytes);
        } else if (f->data != nullptr) {
            result_.body.assign(f->data, static_cast<size_t>(f->numBytes));
        }
        const size_t length = emscripten_fetch_get_response_headers_length(f);
        std::string raw(length + 1, '\0');
        emscripten_fetch_get_response_headers(f, raw.data(), raw.size());
        raw.resize(length);
        size_t start = 0;
        while (start < raw.size()) {
            size_t end = raw.find('\n', start);
            if (end == std::string::npos) end = raw.size();
            if (auto h = ParseHttpHeaderLine(std::string_view(raw).substr(start, end - start)))
                result_.headers.push_back(std::move(*h));
            start = end + 1;
        }
        if (result_.error.empty() && !HttpStatusIsSuccess(result_.code)) {
            result_.error = result_.code == 0 ? std::string("the network request failed")
                                              : HttpStatusError(result_.code, f->statusText);
        }
        done_ = true;
        fetch_ = nullptr;
        emscripten_fetch_close(f);
    }

    void Close() {
        if (fetch_ == nullptr) return;
        // The closed fetch must not call back into a transfer that is going away.
        fetch_->userData = nullptr;
        emscripten_fetch_close(fetch_);
        fetch_ = nullptr;
    }

    HttpRequestOptions options_;
    emscripten_fetch_t* fetch_ = nullptr;
    bool done_ = false;
    HttpResult result_;
};

}  // namespace

std::unique_ptr<HttpTransfer> FetchHttpTransport::Start(const std::string& url,
                                                        const HttpRequestOptions& options,
                                                        std::string&) {
    auto transfer = std::make_unique<FetchTransfer>(options);
    transfer->Begin(url);
    return transfer;
}

}  // namespace engine

/*
 * Fetches key-to-text settings over HTTP and answers lookups from them, with the caller's defaults
 * behind. A downloaded body is parsed into a waiting set, which lookups ignore until Activate
 * moves it into the active set and writes it to the store file. The constructor reads that file
 * back, so a new object starts from the last values stored. A failed fetch changes only the status
 * and reason, leaving the active and waiting values alone.
 */
#include "sdk/RemoteConfigSdk.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpPoller.h"
#include "engine/net/HttpRequest.h"
#include "engine/storage/FileSystem.h"
#include "sdk/StartupDesc.h"

namespace sdk {
namespace {

using nlohmann::json;
using Values = std::map<std::string, std::string, std::less<>>;

// A flat JSON object whose members are all texts; nothing for anything else.
std::optional<Values> ParseValues(std::string_view text) {
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // leaves by the same exit as an array or a number.
    const json parsed = json::parse(text.begin(), text.end(), nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    Values values;
    for (const auto& [key, value] : parsed.items()) {
        // One member of another type rejects the whole object: {"a":"1","b":2} gives nothing, not
        // just "a".
        if (!value.is_string()) return std::nullopt;
        values[key] = value.get<std::string>();
    }
    return values;
}

}  // namespace

HttpRemoteConfig::HttpRemoteConfig(std::string address, std::filesystem::path storeFile)
    : address_(std::move(address)), storeFile_(std::move(storeFile)) {
    if (const auto text = engine::FileSystem::ReadAllText(storeFile_)) {
        if (auto values = ParseValues(*text)) {
            active_ = std::move(*values);
        } else {
            engine::LogLine() << "remote config: " << storeFile_.string()
                              << " is not an object of texts; starting from the defaults";
        }
    }
}

void HttpRemoteConfig::SetDefaults(std::map<std::string, std::string> defaults) {
    // Copied entry by entry because the member map has a different comparator, which lets GetValue
    // search by string_view without building a string.
    defaults_ = Values(defaults.begin(), defaults.end());
}

void HttpRemoteConfig::Fail(std::string reason) {
    status_ = RemoteConfigFetchStatus::Failure;
    failureReason_ = std::move(reason);
}

void HttpRemoteConfig::Deliver(std::string_view body) {
    auto values = ParseValues(body);
    if (!values) {
        Fail("the answer is not a JSON object of texts");
        return;
    }
    fetched_ = std::move(*values);
    status_ = RemoteConfigFetchStatus::Success;
    failureReason_.clear();
    lastSuccess_ = std::chrono::steady_clock::now();
}

void HttpRemoteConfig::Fetch(int cacheExpirySeconds, std::function<void()> done) {
    // With an expiry of 3600, a success 600 seconds ago ends the call here, and `done` runs before
    // Fetch returns. Zero or a negative expiry skips the cache.
    if (lastSuccess_ && cacheExpirySeconds > 0 &&
        std::chrono::steady_clock::now() - *lastSuccess_ <
            std::chrono::seconds(cacheExpirySeconds)) {
        status_ = RemoteConfigFetchStatus::Success;
        if (done) done();
        return;
    }
    if (address_.empty()) {
        Fail("no remote-configuration address is set");
        if (done) done();
        return;
    }
    status_ = RemoteConfigFetchStatus::Pending;
    // Held weakly so that a running request does not keep the service alive. This needs an owning
    // shared_ptr; without one the lock fails and `done` is not called.
    std::weak_ptr<HttpRemoteConfig> self = weak_from_this();
    auto finish = [self, done = std::move(done)](engine::HttpRequest& request) {
        // A service replaced while its fetch was running has nobody left to tell.
        const std::shared_ptr<HttpRemoteConfig> service = self.lock();
        if (!service) return;
        if (!request.Error().empty()) {
            service->Fail(request.Error());
        } else {
            service->Deliver(request.Text());
        }
        // Said in every build: the reason only, never a value of the answer.
        if (service->status_ == RemoteConfigFetchStatus::Failure) {
            engine::Log::Warn("remote settings: the download failed (" + service->failureReason_ +
                              "); the active values stay");
        }
        if (done) done();
    };
    engine::Engine::Current().GetService<engine::HttpPoller>().Start(
        engine::HttpRequest::Get(address_), kFetchTimeoutSeconds, std::move(finish));
}

bool HttpRemoteConfig::Activate() {
    if (!fetched_) return false;
    active_ = std::move(*fetched_);
    // A moved-from optional still counts as set; the reset makes a second Activate return false.
    fetched_.reset();
    json stored = json::object();
    for (const auto& [key, value] : active_) stored[key] = value;
    // A failed write is only logged: the new values still apply to this run.
    if (!engine::WriteFileAtomically(storeFile_, stored.dump())) {
        engine::LogLine() << "remote config: the activated values could not be kept";
    }
    return true;
}

std::string HttpRemoteConfig::GetValue(std::string_view key) const {
    if (const auto it = active_.find(key); it != active_.end()) return it->second;
    if (const auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return {};
}

RemoteConfigService& RemoteConfig() {
    return *InstalledServices().remoteConfig;
}

}  // namespace sdk

#pragma once
// The remote-configuration service as the game sees it: defaults, a fetch delivered on the main
// thread, the last fetch's status, activation of fetched values and text values by key. A real
// binding implements this interface.
//
// The stand-in here, HttpRemoteConfig, fetches a JSON object of key → text from an address of
// our own through the engine's HTTP layer and keeps the last activated values in a file in the
// data folder, so that they are the active values of the next launch too. Without an address a
// fetch fails at once.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

enum class RemoteConfigFetchStatus { Success, Failure, Pending };

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;
    virtual void SetDefaults(std::map<std::string, std::string> defaults) = 0;
    virtual void SetDeveloperMode(bool on) = 0;
    // Asks for fresh values unless a successful fetch is younger than `cacheExpirySeconds`;
    // `done` runs once on the main thread when the fetch has ended, in success or failure.
    virtual void Fetch(int cacheExpirySeconds, std::function<void()> done) = 0;
    virtual RemoteConfigFetchStatus LastFetchStatus() const = 0;
    virtual std::string LastFailureReason() const = 0;
    // Makes the fetched values the active ones; false when there was nothing new to activate.
    virtual bool Activate() = 0;
    // The active value, else the default, else the empty text.
    virtual std::string GetValue(std::string_view key) const = 0;
};

class HttpRemoteConfig : public RemoteConfigService,
                         public std::enable_shared_from_this<HttpRemoteConfig> {
public:
    // How long a fetch may wait for the server, in unscaled game time.
    static constexpr double kFetchTimeoutSeconds = 10.0;

    // `address` may be empty (no fetch ever succeeds); `storeFile` keeps the activated values
    // and is read now.
    HttpRemoteConfig(std::string address, std::filesystem::path storeFile);

    void SetDefaults(std::map<std::string, std::string> defaults) override;
    void SetDeveloperMode(bool on) override { developerMode_ = on; }
    void Fetch(int cacheExpirySeconds, std::function<void()> done) override;
    RemoteConfigFetchStatus LastFetchStatus() const override { return status_; }
    std::string LastFailureReason() const override { return failureReason_; }
    bool Activate() override;
    std::string GetValue(std::string_view key) const override;

    bool DeveloperMode() const { return developerMode_; }

private:
    void Fail(std::string reason);
    void Deliver(std::string_view body);

    std::string address_;
    std::filesystem::path storeFile_;
    bool developerMode_ = false;
    RemoteConfigFetchStatus status_ = RemoteConfigFetchStatus::Pending;
    std::string failureReason_;
    std::map<std::string, std::string, std::less<>> defaults_;
    std::map<std::string, std::string, std::less<>> active_;
    std::optional<std::map<std::string, std::string, std::less<>>> fetched_;
    std::optional<std::chrono::steady_clock::time_point> lastSuccess_;
};

// The process's service: until the start-up description installs one (see StartupDesc.h), an
// HttpRemoteConfig without an address that keeps nothing.
RemoteConfigService& RemoteConfig();

}  // namespace sdk

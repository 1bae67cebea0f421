#pragma once
// The remote settings of a launch: one fetch from the remote-configuration service, then the
// values it activated. Its only settings in use name the A/B test the player is in (name and
// type); before a fetched value is active they read as the defaults "none" and "a".
//
//   None --Setup()--> Loading --fetch ended, success or not--> DidLoad
//
// When the fetch ends, fetched values are activated only if it succeeded, and the one-shot
// handlers of delegateDidLoad run once and are cleared. There is no retry in a launch.

#include <map>
#include <string>

#include "base/Singleton.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "sdk/RemoteConfigSdk.h"

namespace PaxLib {

class Key {
public:
    Key() = delete;
    static constexpr const char* TestName = "test_name";
    static constexpr const char* TestType = "test_type";
};

class DefaultValue {
public:
    DefaultValue() = delete;
    static constexpr const char* TestName = "none";
    static constexpr const char* TestType = "a";
};

template <class T>
class AbstractRemoteSettingsManager : public Singleton<T> {
public:
    enum class kStatus { None = 0, Loading = 1, DidLoad = 2 };
    using Delegate = engine::Event<>;
    using Settings = std::map<std::string, std::string>;

    // Handlers run once, when the fetch ends.
    Delegate delegateDidLoad;

    // Starts the fetch; later calls do nothing.
    void Setup() {
        if (_mStatus != kStatus::None) return;
        _mStatus = kStatus::Loading;
        sdk::RemoteConfigService& service = sdk::RemoteConfig();
        service.SetDefaults(GetDefaults());
        if (engine::Application::IsDevelopmentBuild()) service.SetDeveloperMode(true);
        engine::Handle<AbstractRemoteSettingsManager> self(this);
        // Zero expiry: always ask the server.
        service.Fetch(0, [self] {
            if (auto* manager = self.Get()) manager->Completed();
        });
    }

    bool Loading() const { return _mStatus == kStatus::Loading; }
    bool Loaded() const { return _mStatus == kStatus::DidLoad; }
    bool DidLoaded() const { return _mDidLoaded; }
    kStatus Status() const { return _mStatus; }

    Settings GetAllSettings() { return GetSettings(); }
    std::string GetTestName() const { return sdk::RemoteConfig().GetValue(Key::TestName); }
    std::string GetTestType() const { return sdk::RemoteConfig().GetValue(Key::TestType); }

protected:
    // The game's own settings, name to value.
    virtual Settings GetSettings() = 0;
    // The defaults registered with the service.
    virtual Settings GetDefaults() = 0;

    static void MergeCommonDefaults(Settings& defaults) {
        defaults.insert_or_assign(Key::TestName, std::string(DefaultValue::TestName));
        defaults.insert_or_assign(Key::TestType, std::string(DefaultValue::TestType));
    }

private:
    void Completed() {
        sdk::RemoteConfigService& service = sdk::RemoteConfig();
        if (service.LastFetchStatus() == sdk::RemoteConfigFetchStatus::Success) {
            service.Activate();
        } else {
            engine::LogLine() << "remote settings: fetch failed (" << service.LastFailureReason()
                              << "); the active values stay";
        }
        _mStatus = kStatus::DidLoad;
        _mDidLoaded = true;
        delegateDidLoad.Invoke();
        delegateDidLoad.Clear();
    }

    kStatus _mStatus = kStatus::None;
    bool _mDidLoaded = false;
};

}  // namespace PaxLib

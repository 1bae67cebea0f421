#pragma once
// The install-attribution SDK as the game sees it. The stand-in records every call.

#include <memory>
#include <string>
#include <vector>

namespace sdk {

class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    // Reports a launch or a resume.
    virtual void Connect(const std::string& apiKey) = 0;
    virtual void SendEvent(const std::string& name) = 0;
    virtual void SendEvent(const std::string& name, const std::string& value) = 0;
};

class RecordingAttributionSdk : public AttributionSdk {
public:
    struct Call {
        std::string operation;
        std::string name;
        std::string value;
    };
    // The key is a secret of the account: it is not recorded, only that a key was given.
    void Connect(const std::string& apiKey) override {
        calls.push_back({"connect", apiKey.empty() ? "" : "<key>", ""});
    }
    void SendEvent(const std::string& name) override { calls.push_back({"send_event", name, ""}); }
    void SendEvent(const std::string& name, const std::string& value) override {
        calls.push_back({"send_event", name, value});
    }
    std::vector<Call> calls;
};

// The process's attribution SDK: the stand-in unless the start-up description installs another (see
// StartupDesc.h).
AttributionSdk& Attribution();

}  // namespace sdk

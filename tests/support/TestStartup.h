#pragma once
// The test program's start-up description and a way to change it for a moment. The test
// program is a headless host: HTTP through libcurl, English, a release build unless the build
// option says otherwise, the working directory as data folder and the SDK stand-ins.
// TestStartup.cpp installs it before the first test.

#include <functional>
#include <memory>
#include <utility>

#include "engine/host/curl/CurlHttpTransport.h"
#include "sdk/StartupDesc.h"

inline sdk::StartupDesc TestStartupDesc() {
    sdk::StartupDesc desc;
    desc.host.platform = engine::RuntimePlatform::Headless;
    desc.host.systemLanguage = "en";
    desc.host.http = std::make_shared<engine::CurlHttpTransport>();
    return desc;
}

// Installs the installed description again with `change` applied: for a test that swaps one
// service or one fact of the host (the language, the platform, a development build).
inline void ChangeStartup(const std::function<void(sdk::StartupDesc&)>& change) {
    sdk::StartupDesc desc = sdk::Installed();
    change(desc);
    sdk::Install(std::move(desc));
}

#pragma once
// What a host hands the engine at start-up, in one record (in the manner of sokol's sapp_desc):
// the platform services behind the engine's interfaces (HTTP, opening an address, syncing the
// data folder to lasting storage) and the facts of the machine and the installation. Each host
// fills one and installs it before its first frame; the engine's services read it from then on
// (Application, FileSystem, Prefs::Global, Resources, HttpRequest). A member left empty keeps
// the engine's fallback, so a test installs only what it needs.
//
// The screen's size, density and orientation are not in here: they change while the game runs
// (a window is resized, a phone turns), so the host keeps Screen current every frame.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/device/Application.h"

namespace engine {

class HttpTransport;
class Prefs;

struct HostDesc {
    // ---- the machine and the installation ----
    RuntimePlatform platform = RuntimePlatform::Headless;
    // The system language as a lower-case language tag: an ISO 639-1 code, with the region or
    // script when known ("en", "ja-jp", "zh-tw").
    std::string systemLanguage = "en";
    // True or false forces a development or a release build; empty leaves it to the build
    // option.
    std::optional<bool> developmentBuild;
    // The application's version as the game reports it.
    std::string version = TD_VERSION;

    // ---- storage ----
    // The persistent data folder; empty: the working directory. A trailing slash is dropped.
    std::string dataFolder;
    // The stored settings, owned by the host and outliving the installation; null: a store
    // that lives only in memory.
    Prefs* prefs = nullptr;
    // Called after every successful atomic write with the written path; the web host persists
    // the data folder into the browser's storage from here.
    std::function<void(const std::filesystem::path& path)> onStorageWritten;
    // Whether an atomic write syncs the folder so that its rename survives a power cut. The
    // browser's in-memory file system has no folder handles to sync; it lasts through
    // onStorageWritten instead.
    bool syncFolders = true;
    // The folder of the app's read-only resources; empty: the source tree's resources folder.
    std::filesystem::path resources;

    // ---- platform services ----
    // The HTTP transport behind HttpRequest; null: every request fails at once.
    std::shared_ptr<HttpTransport> http;
    // Opens an address in the system's browser; empty: addresses are only recorded
    // (Application::LastOpenedUrl).
    std::function<void(const std::string& url)> openUrl;
};

// Installs `desc` for the whole process, replacing the description installed before.
void InstallHost(HostDesc desc);
// The installed description; before any InstallHost, a default HostDesc.
const HostDesc& InstalledHost();

}  // namespace engine

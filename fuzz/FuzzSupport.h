#pragma once
// What the fuzz targets share: a private data folder for the files a reader takes from disk, the
// game's resources, a quiet log, and a check that aborts (a finding) when an invariant breaks.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/device/HostDesc.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Prefs.h"

namespace fuzz {

// The folder, made once per process and removed at exit.
inline const std::filesystem::path& DataDir() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path made =
            std::filesystem::temp_directory_path() / ("td-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(made);
        std::filesystem::create_directories(made);
        // The source tree's resources and this folder as the data folder; the store lives in
        // memory unless a target makes its own.
        engine::HostDesc host;
        host.dataFolder = made.string();
        engine::InstallHost(std::move(host));
        // Warnings are the point of some inputs; they would only flood the fuzzer's output.
        engine::Log::SetEnabled(false);
        engine::Log::SetWarningSink([](std::string_view) {});
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(DataDir(), error);
        });
        return made;
    }();
    return dir;
}

// Sets the system language the readers see ("ja", "en").
inline void UseLanguage(const std::string& language) {
    engine::HostDesc host = engine::InstalledHost();
    host.systemLanguage = language;
    engine::InstallHost(std::move(host));
}

// Makes `prefs` the process's store (nothing: a store in memory).
inline void UseStore(engine::Prefs* prefs) {
    engine::HostDesc host = engine::InstalledHost();
    host.prefs = prefs;
    engine::InstallHost(std::move(host));
}

inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz

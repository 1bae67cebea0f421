#pragma once
// Helpers shared by the storage tests: a private temporary folder, log capture, and running a
// check in a child process that file permissions apply to.

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace storage_test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("td-storage-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                 "-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
        // Traversable by the unprivileged child of RunWithFilePermissions whatever the umask.
        std::filesystem::permissions(path_, std::filesystem::perms(0755));
    }
    ~TempDir() {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, error)) {
            if (entry.is_directory(error)) {
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, error);
            }
        }
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(path_, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Switches the log on and collects its lines, and the warnings meant for stderr; restores the
// previous state afterwards.
class LogCapture {
public:
    LogCapture() : wasEnabled_(engine::Log::Enabled()) {
        engine::Log::SetEnabled(true);
        engine::Log::SetSink([this](std::string_view line) { lines_.emplace_back(line); });
        engine::Log::SetWarningSink(
            [this](std::string_view line) { warnings_.emplace_back(line); });
    }
    ~LogCapture() {
        engine::Log::SetSink({});
        engine::Log::SetWarningSink({});
        engine::Log::SetEnabled(wasEnabled_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // What stderr would have shown.
    const std::vector<std::string>& warnings() const { return warnings_; }
    // Whether one line contains every one of `parts`.
    bool HasLineWith(std::initializer_list<std::string_view> parts) const {
        for (const std::string& line : lines_) {
            bool all = true;
            for (std::string_view part : parts) all = all && line.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    }

private:
    bool wasEnabled_;
    std::vector<std::string> lines_;
    std::vector<std::string> warnings_;
};

inline std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// The user that RunWithFilePermissions switches to when the tests run as root.
constexpr uid_t kUnprivilegedId = 65534;

// Lets the process of RunWithFilePermissions change the permissions of `path`.
inline bool HandToUnprivilegedUser(const std::filesystem::path& path) {
    return ::geteuid() != 0 || ::chown(path.c_str(), kUnprivilegedId, kUnprivilegedId) == 0;
}

// Runs `check` in a child process as an unprivileged user when the tests run as root, so that a
// folder without write permission really refuses writes. The child may not use test assertions;
// `check` reports through its result.
inline bool RunWithFilePermissions(const std::function<bool()>& check) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        if (::geteuid() == 0) {
            if (::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0) ::_exit(2);
            // Changing identity makes the process undumpable, which hides /proc/self from the
            // sanitizer runtime.
            ::prctl(PR_SET_DUMPABLE, 1);
        }
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace storage_test

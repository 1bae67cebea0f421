/*
 * Turns a resource path into a file under the resources root and reads it. Both loaders go through
 * Find, which refuses a bad path, then probes the root for the path with each extension and at
 * last for the bare path. The file found is handed to FileSystem. Find gives nothing for a refused
 * path and for a missing file alike, but logs only the refusal.
 */
#include "engine/storage/Resources.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/device/HostDesc.h"
#include "engine/storage/FileSystem.h"

#ifndef TD_SOURCE_RESOURCES
#define TD_SOURCE_RESOURCES "resources"
#endif

namespace engine {
namespace {

// Why `path` may not be used as a resource path, or nullptr when it may.
const char* Refusal(std::string_view path) {
    if (path.empty()) return "it is empty";
    if (path.find('\0') != std::string_view::npos) return "it contains a NUL character";
    const std::filesystem::path parsed(path);
    // Joining an absolute path to the root with operator/ would drop the root, so it has to be
    // caught before Find joins them.
    if (parsed.is_absolute() || parsed.has_root_path()) return "it is absolute";
    for (const std::filesystem::path& part : parsed) {
        if (part == "..") return "it has a \"..\" component";
    }
    return nullptr;
}

}  // namespace

std::filesystem::path Resources::Root() {
    const std::filesystem::path& installed = InstalledHost().resources;
    return installed.empty() ? std::filesystem::path(TD_SOURCE_RESOURCES) : installed;
}

std::optional<std::filesystem::path> Resources::Find(
    std::string_view path, std::initializer_list<std::string_view> extensions) {
    if (const char* refusal = Refusal(path)) {
        LogLine() << "resources: refused \"" << path << "\": " << refusal;
        return std::nullopt;
    }
    const std::filesystem::path base = Root() / std::filesystem::path(path);
    // With an error_code a failed probe counts as no match instead of throwing.
    std::error_code error;
    for (const std::string_view extension : extensions) {
        std::filesystem::path candidate = base;
        // Appends without replacing an extension: "a.b" with ".json" becomes "a.b.json".
        candidate += extension;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    if (std::filesystem::is_regular_file(base, error)) return base;
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const std::optional<std::filesystem::path> file = Find(path, {".json", ".txt"});
    if (!file) return std::nullopt;
    return FileSystem::ReadAllText(*file);
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(
    std::string_view path, std::initializer_list<std::string_view> extensions) {
    const std::optional<std::filesystem::path> file = Find(path, extensions);
    if (!file) return std::nullopt;
    return FileSystem::ReadAllBytes(*file);
}

}  // namespace engine

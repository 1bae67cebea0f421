#pragma once
// The app's read-only resources: data files under one resources root folder, found by resource
// paths such as "skin_data" or "Text/en" that name a file without its extension.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    // The folder that resource paths are relative to: where the host's description says it
    // packs them (HostDesc::resources), else the source tree's resources folder.
    static std::filesystem::path Root();

    // The file for `path`: the path with each extension in turn, then the path as it is; nothing
    // when no regular file matches. Resource paths come from data files, so a path that is
    // absolute, empty or has a ".." component is refused (and logged) rather than allowed to
    // reach outside the root.
    static std::optional<std::filesystem::path> Find(
        std::string_view path, std::initializer_list<std::string_view> extensions);

    // A text resource, tried as .json, then .txt, then as it is.
    static std::optional<std::string> LoadText(std::string_view path);
    // A binary resource, tried with the given extensions ({".png", ".wav"}), then as it is.
    static std::optional<std::vector<std::uint8_t>> LoadBytes(
        std::string_view path, std::initializer_list<std::string_view> extensions = {});
};

}  // namespace engine

#pragma once
// Whole-file access for the engine and the game, and the persistent data folder: the one folder
// per installation whose contents survive restarts (settings, caches, captures).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Replaces the file at `path` with `bytes` so that, even if the process or the machine dies at
// any moment, the path holds either the complete old content or the complete new one. The bytes
// go to "<path>.tmp" in the same folder, are synced, renamed over `path`, and the folder is
// synced so the rename itself is durable. Returns false and logs on failure; the old file is then
// untouched and no temporary file is left behind; `error`, when given, says why. The folder must
// exist. When something that cannot be removed (a folder) sits at "<path>.tmp", a unique
// "<path>.tmp.XXXXXX" is used instead. After a success the host's storage listener hears of the
// path (HostDesc::onStorageWritten).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);

// The temporary name WriteFileAtomically() writes before its rename; a file under this name is
// the leftover of an interrupted write and never holds wanted data.
std::filesystem::path AtomicWriteTempPath(const std::filesystem::path& path);
// Removes the files that interrupted atomic writes of `path` may have left ("<path>.tmp" and
// "<path>.tmp.XXXXXX"); anything else under those names (a folder) is left and only logged.
void RemoveAtomicWriteLeftovers(const std::filesystem::path& path);

class FileSystem {
public:
    // The persistent data folder, without a trailing slash, so that callers can build paths as
    // PersistentDataPath() + "/name". The host's description names it; without one it is the
    // working directory.
    static std::string PersistentDataPath();

    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& path);
    // Nothing when the path is no readable regular file; `error`, when given, says why.
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path,
                                                  std::string* error = nullptr);

    // Atomic whole-file writes (see WriteFileAtomically); the folder must exist.
    static bool WriteAllBytes(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes);
    static bool WriteAllText(const std::filesystem::path& path, std::string_view text);

    static bool Exists(const std::filesystem::path& path);
    // Creates the folder and any missing parents. True when the folder exists afterwards.
    static bool CreateDirectory(const std::filesystem::path& path);
    // Whether files can be created, written and renamed in the folder, tried with a small file
    // that is removed again; `error`, when given, says why not.
    static bool IsWritableDirectory(const std::filesystem::path& path,
                                    std::string* error = nullptr);
    // Removes a file or an empty folder. True when nothing is left at the path afterwards, so
    // deleting something absent succeeds.
    static bool Delete(const std::filesystem::path& path);
};

}  // namespace engine

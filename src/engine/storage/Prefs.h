#pragma once
// The stored settings: a persistent key-value store of 32-bit integers and strings, kept as one
// JSON file "prefs.json" in the persistent data folder:
//   {"int": {"key": 1}, "string": {"key": "text"}}
// A key holds either an integer or a string; setting it with the other type replaces it.
// Every Save() writes a temporary file, syncs it and renames it over the old one, so a crash at
// any moment leaves either the old or the new store, never a broken one.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    // A store that lives only in memory (Save() writes nothing).
    Prefs();
    // A store kept in <dataDir>/prefs.json, loaded now. A file that cannot be read is moved aside
    // to prefs.json.corrupt-<timestamp>, logged, and the store starts empty. So is a file with a
    // single entry out of shape (an int that is no 32-bit integer, a string that is no string, an
    // unknown member): loading only the good part would erase the rest at the next Save().
    // A prefs.json.tmp left by an interrupted Save() is removed.
    explicit Prefs(std::filesystem::path dataDir);

    bool HasKey(std::string_view key) const;
    // The stored integer, or `fallback` when the key is absent or holds a string.
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    // The stored string, or `fallback` when the key is absent or holds an integer.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    bool IsString(std::string_view key) const;

    void SetInt(std::string_view key, int32_t value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store to disk atomically. Returns false (and logs) when the write failed; the
    // file on disk is then the previous store.
    bool Save();

    const std::filesystem::path& FilePath() const { return file_; }

    // The process's store, used by the game's static accessors: the one the host's description
    // names (HostDesc::prefs), else an in-memory store.
    static Prefs& Global();

private:
    void Load();
    // Renames the file on disk to prefs.json.corrupt-<UTC time>; false when that failed.
    bool MoveAside(std::string_view reason);

    std::filesystem::path file_;
    // Set while unreadable data could not be moved out of the way: saving would destroy it.
    bool unreadableFileInPlace_ = false;
    std::map<std::string, int32_t, std::less<>> ints_;
    std::map<std::string, std::string, std::less<>> strings_;
};

}  // namespace engine

#pragma once
// The stored settings: a persistent key-value store of 32-bit integers and strings, kept as one
// JSON file "prefs.json" in the persistent data folder:
//   {"int": {"key": 1}, "string": {"key": "text"}}
// A key holds either an integer or a string; setting it with the other type replaces it.
// Every write puts a temporary file down, syncs it and renames it over the old one, so a crash at
// any moment leaves either the old or the new store, never a broken one.
//
// Writes are coalesced by frame: the engine holds a batch open on the installed store while it
// runs a frame (Engine::Tick), and a Save() inside a batch only marks the store as changed; the
// end of the outermost batch writes it once. A value stored during a frame is therefore on disk
// when that frame ends, however many values the frame stored, and a Save() outside any frame
// (start-up, tests) writes at once.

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
    // What loading the file found.
    enum class LoadOutcome {
        NoFile,  // nothing stored yet
        Loaded,  // every entry read
        // Some entries could not be read (an int that is no 32-bit integer, a string that is no
        // string, a key of both types, an unknown member): they read as absent, every other
        // entry is kept, a copy of the original is set aside and the repaired store is saved.
        Repaired,
        // The file is no JSON object at all: moved aside, the store starts empty.
        Reset,
        // The file is there but cannot be read (permissions, a folder, an I/O error): it is left
        // untouched, the store starts empty and Save() never writes over it.
        Unreadable,
    };

    // A store kept in <dataDir>/prefs.json, loaded now. Set-aside copies are named
    // prefs.json.corrupt-<UTC time>. Every loss is told through Log::Warn. Temporary files left
    // by an interrupted Save() are removed.
    explicit Prefs(std::filesystem::path dataDir);
    // Writes what a batch left unwritten.
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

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

    // Writes the store to disk atomically. Returns false when the write failed; the file on disk
    // is then the previous store. The first failure after a success is told through Log::Warn,
    // later ones are not repeated. Inside a batch it only marks the store for the batch's end
    // and returns true.
    bool Save();

    // Opens a batch; batches nest. While one is open Save() writes nothing.
    void BeginBatch();
    // Closes a batch. Closing the outermost one writes the store when a Save() was asked for
    // since it opened; returns that write's result (true when nothing was to be written).
    bool EndBatch();
    // Whether a Save() is waiting for the end of the open batch.
    bool SavePending() const { return savePending_; }
    // How many atomic writes of the file this store has made.
    uint64_t WriteCount() const { return writeCount_; }

    // Holds a batch open on a store for the lifetime of the scope.
    class Batch {
    public:
        explicit Batch(Prefs& prefs) : prefs_(prefs) { prefs_.BeginBatch(); }
        ~Batch() { prefs_.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Prefs& prefs_;
    };
    // Whether the latest Save() failed, so that what the player did since is not on disk.
    bool LastSaveFailed() const { return lastSaveFailed_; }

    LoadOutcome Outcome() const { return outcome_; }
    // Where the original file was copied or moved to (Repaired, Reset), else empty.
    const std::filesystem::path& SetAsidePath() const { return setAside_; }
    const std::filesystem::path& FilePath() const { return file_; }

    // The process's store, used by the game's static accessors: the one the host's description
    // names (HostDesc::prefs), else an in-memory store.
    static Prefs& Global();

private:
    void Load();
    void MarkUnreadable(std::string_view reason);
    // Renames the file on disk to prefs.json.corrupt-<UTC time>; false when that failed.
    bool MoveAside(std::string_view reason);
    // Save() without the reporting; sets lastSaveError_ on failure.
    bool Write();
    // The write and its reporting.
    bool SaveNow();

    std::filesystem::path file_;
    LoadOutcome outcome_ = LoadOutcome::NoFile;
    std::filesystem::path setAside_;
    // Set while unusable data could not be moved out of the way: saving would destroy it.
    bool unreadableFileInPlace_ = false;
    bool lastSaveFailed_ = false;
    bool saveFailureReported_ = false;
    int batchDepth_ = 0;
    bool savePending_ = false;
    uint64_t writeCount_ = 0;
    std::string lastSaveError_;
    std::map<std::string, int32_t, std::less<>> ints_;
    std::map<std::string, std::string, std::less<>> strings_;
};

}  // namespace engine

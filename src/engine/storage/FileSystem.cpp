/*
 * Reads whole files and replaces them atomically through a temporary file beside the target. Both
 * public write calls end in WriteFileAtomically, which opens the temporary, writes, syncs, closes
 * and renames it, then syncs the folder; that order is what protects the old content. Both read
 * calls share one template that accepts only regular files. Failures come back as false or an
 * empty optional, with the reason logged or handed to the caller in many cases. The installed host
 * decides the data folder, whether folders are synced and who hears of finished writes.
 */
#include "engine/storage/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/HostDesc.h"

namespace engine {
namespace {

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// On failure errno still holds the cause, which the caller must save before its next system call.
bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // One call may take only part of the bytes, so the loop advances by what was accepted; an
        // interrupted call is simply tried again.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

int FsyncRetrying(int fd) {
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result;
}

// A rename is only durable once the folder entry that records it reaches the disk.
// Returns 0 or the errno of the failure.
int SyncFolder(const std::filesystem::path& folder) {
    // A host that turns folder syncing off gets 0, the same answer as success.
    if (!InstalledHost().syncFolders) return 0;
    // A bare file name has an empty parent path, which means the working directory.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // The error is saved before close(), which may overwrite errno.
    const int error = FsyncRetrying(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// Container is std::string or a byte vector; `why` may be null when the caller does not want the
// reason.
template <class Container>
std::optional<Container> ReadWhole(const std::filesystem::path& path, std::string* why) {
    const auto fail = [why](std::string reason) -> std::optional<Container> {
        if (why != nullptr) *why = std::move(reason);
        return std::nullopt;
    };
    std::error_code error;
    // Follows symbolic links, so a link to a regular file is readable. The check comes before
    // opening because opening something like a FIFO could block.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error) return fail(error.message());
    if (status.type() != std::filesystem::file_type::regular) return fail("not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(ErrnoText(errno));
    Container content;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // The size is only a hint to avoid regrowth; the copy below runs to the end of the stream
    // whatever was measured.
    if (size > 0) content.reserve(static_cast<std::size_t>(size));
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("read error");
    return content;
}

// Opens a new temporary file for an atomic write of `path`: "<path>.tmp", or a unique name
// beside it when that name is taken by something that cannot be removed.
int OpenTemporary(const std::filesystem::path& path, std::filesystem::path& temp) {
    temp = AtomicWriteTempPath(path);
    // A leftover of an interrupted write, even a link planted under the temporary name, must not
    // be written through.
    ::unlink(temp.c_str());
    // O_EXCL makes the open fail if anything has the name again since the unlink, so an existing
    // file is never reused.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Only a taken name leads to the fallback. Other errors, such as a missing folder, would hit
    // the second name as well and are returned at once with errno set.
    if (fd >= 0 || (errno != EEXIST && errno != EISDIR && errno != ELOOP)) return fd;
    std::string pattern = temp.string() + ".XXXXXX";
    const int unique = ::mkstemp(pattern.data());
    if (unique >= 0) {
        ::fchmod(unique, 0644);
        // mkstemp() replaced the X characters in `pattern` with the name it chose; the caller
        // renames or unlinks by this path.
        temp = pattern;
    }
    return unique;
}

}  // namespace

std::filesystem::path AtomicWriteTempPath(const std::filesystem::path& path) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    return temp;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* why) {
    std::filesystem::path temp;
    // Always returns false, so each step can return its result directly. The error is passed by
    // value because the unlink here may change errno.
    const auto fail = [&](const char* step, int error, bool removeTemp) {
        if (removeTemp) ::unlink(temp.c_str());
        const std::string reason = std::string(step) + ": " + ErrnoText(error);
        if (why != nullptr) *why = reason;
        LogLine() << "files: writing " << path.string() << " failed at " << reason;
        return false;
    };

    const int fd = OpenTemporary(path, temp);
    // Nothing of ours to remove when the temporary file was never opened.
    if (fd < 0) return fail("open", errno, false);
    if (!WriteAll(fd, bytes)) {
        const int error = errno;
        ::close(fd);
        return fail("write", error, true);
    }
    // The data must be on disk before the rename; otherwise a power cut could leave the new name
    // pointing at incomplete content.
    if (FsyncRetrying(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail("sync", error, true);
    }
    // Some file systems report deferred write errors only on close.
    if (::close(fd) != 0) return fail("close", errno, true);
    // The temporary lies in the same folder, so the rename replaces the old file in one step.
    if (std::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", errno, true);
    if (const int error = SyncFolder(path.parent_path()); error != 0) {
        // The new content is in place and complete; only its survival of a power cut is in doubt.
        LogLine() << "files: syncing the folder of " << path.string()
                  << " failed: " << ErrnoText(error);
    }
    // Reached even when the folder sync failed, since readers already see the new content.
    if (const auto& listener = InstalledHost().onStorageWritten) listener(path);
    return true;
}

void RemoveAtomicWriteLeftovers(const std::filesystem::path& path) {
    const std::filesystem::path temp = AtomicWriteTempPath(path);
    const std::string uniquePrefix = temp.filename().string() + ".";
    std::error_code error;
    // Candidates are collected first and removed afterwards, so the folder does not change while
    // it is being listed.
    std::vector<std::filesystem::path> candidates{temp};
    const std::filesystem::path folder =
        path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Matches the six characters mkstemp() fills in. For "a.json" the prefix "a.json.tmp." has
        // 11 characters, so only names of 17 qualify.
        if (name.size() == uniquePrefix.size() + 6 && name.starts_with(uniquePrefix))
            candidates.push_back(it->path());
    }
    for (const std::filesystem::path& candidate : candidates) {
        // Looks at a link itself rather than its target, so a dangling link is still found and
        // removed.
        const auto type = std::filesystem::symlink_status(candidate, error).type();
        if (type == std::filesystem::file_type::not_found) continue;
        if (type == std::filesystem::file_type::directory) {
            LogLine() << "files: a folder is in the way at " << candidate.string() << "; writes of "
                      << path.filename().string() << " use another name";
            continue;
        }
        // False without an error means the file had already gone, which needs no message.
        if (std::filesystem::remove(candidate, error)) {
            LogLine() << "files: removed " << candidate.string() << " left by an interrupted write";
        } else if (error) {
            LogLine() << "files: cannot remove " << candidate.string() << ": " << error.message();
        }
    }
}

std::string FileSystem::PersistentDataPath() {
    if (!InstalledHost().dataFolder.empty()) return InstalledHost().dataFolder;
    std::error_code error;
    // If the working directory cannot be determined, the result is an empty string.
    return std::filesystem::current_path(error).string();
}

std::optional<std::vector<std::uint8_t>> FileSystem::ReadAllBytes(
    const std::filesystem::path& path) {
    return ReadWhole<std::vector<std::uint8_t>>(path, nullptr);
}

std::optional<std::string> FileSystem::ReadAllText(const std::filesystem::path& path,
                                                   std::string* error) {
    return ReadWhole<std::string>(path, error);
}

bool FileSystem::WriteAllBytes(const std::filesystem::path& path,
                               std::span<const std::uint8_t> bytes) {
    return WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool FileSystem::WriteAllText(const std::filesystem::path& path, std::string_view text) {
    return WriteFileAtomically(path, text);
}

bool FileSystem::Exists(const std::filesystem::path& path) {
    std::error_code error;
    // A path whose status cannot be read counts as absent.
    return std::filesystem::exists(path, error);
}

bool FileSystem::CreateDirectory(const std::filesystem::path& path) {
    std::error_code createError;
    std::filesystem::create_directories(path, createError);
    std::error_code statusError;
    // The folder's state decides, not the creation result, so one that already existed is a
    // success.
    if (std::filesystem::is_directory(path, statusError)) return true;
    LogLine() << "files: cannot create folder " << path.string() << ": "
              << (createError ? createError : statusError).message();
    return false;
}

bool FileSystem::IsWritableDirectory(const std::filesystem::path& path, std::string* why) {
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        if (why != nullptr) *why = error ? error.message() : "not a folder";
        return false;
    }
    const std::filesystem::path probe = path / ".write-check";
    std::string reason;
    // Uses the real write path, so opening, syncing and renaming are all tried in this folder.
    if (!WriteFileAtomically(probe, "ok", &reason)) {
        if (why != nullptr) *why = reason;
        return false;
    }
    if (::unlink(probe.c_str()) != 0) {
        if (why != nullptr) *why = "cannot remove a file: " + ErrnoText(errno);
        return false;
    }
    return true;
}

bool FileSystem::Delete(const std::filesystem::path& path) {
    std::error_code error;
    // An absent path gives no error, while a folder with contents does.
    std::filesystem::remove(path, error);
    if (error) {
        LogLine() << "files: cannot delete " << path.string() << ": " << error.message();
        return false;
    }
    return true;
}

}  // namespace engine

#include "engine/storage/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/device/HostDesc.h"

namespace engine {
namespace {

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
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
    if (!InstalledHost().syncFolders) return 0;
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = FsyncRetrying(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

template <class Container>
std::optional<Container> ReadWhole(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Container content;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) content.reserve(static_cast<std::size_t>(size));
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return content;
}

}  // namespace

std::filesystem::path AtomicWriteTempPath(const std::filesystem::path& path) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    return temp;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path temp = AtomicWriteTempPath(path);
    const auto fail = [&](const char* step, int error) {
        ::unlink(temp.c_str());
        LogLine() << "files: writing " << path.string() << " failed at " << step << ": "
                  << ErrnoText(error);
        return false;
    };

    // A leftover of an interrupted write, even a link planted under the temporary name, must not
    // be written through.
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Nothing of ours to remove: the temporary file was never opened.
        const int error = errno;
        LogLine() << "files: writing " << path.string() << " failed at open: " << ErrnoText(error);
        return false;
    }
    if (!WriteAll(fd, bytes)) {
        const int error = errno;
        ::close(fd);
        return fail("write", error);
    }
    if (FsyncRetrying(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail("sync", error);
    }
    // Some file systems report deferred write errors only on close.
    if (::close(fd) != 0) return fail("close", errno);
    if (std::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", errno);
    if (const int error = SyncFolder(path.parent_path()); error != 0) {
        // The new content is in place and complete; only its survival of a power cut is in doubt.
        LogLine() << "files: syncing the folder of " << path.string()
                  << " failed: " << ErrnoText(error);
    }
    if (const auto& listener = InstalledHost().onStorageWritten) listener(path);
    return true;
}

std::string FileSystem::PersistentDataPath() {
    if (!InstalledHost().dataFolder.empty()) return InstalledHost().dataFolder;
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

std::optional<std::vector<std::uint8_t>> FileSystem::ReadAllBytes(
    const std::filesystem::path& path) {
    return ReadWhole<std::vector<std::uint8_t>>(path);
}

std::optional<std::string> FileSystem::ReadAllText(const std::filesystem::path& path) {
    return ReadWhole<std::string>(path);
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
    return std::filesystem::exists(path, error);
}

bool FileSystem::CreateDirectory(const std::filesystem::path& path) {
    std::error_code createError;
    std::filesystem::create_directories(path, createError);
    std::error_code statusError;
    if (std::filesystem::is_directory(path, statusError)) return true;
    LogLine() << "files: cannot create folder " << path.string() << ": "
              << (createError ? createError : statusError).message();
    return false;
}

bool FileSystem::Delete(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) {
        LogLine() << "files: cannot delete " << path.string() << ": " << error.message();
        return false;
    }
    return true;
}

}  // namespace engine

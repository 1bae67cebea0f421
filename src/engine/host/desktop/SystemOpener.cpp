#include "engine/host/desktop/SystemOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

bool OpenUrlWithSystemOpener(const std::string& url, const std::string& opener) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        LogLine() << "OpenUrl: refused a non-web address";
        return false;
    }
    std::string program = opener;
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        LogLine() << "OpenUrl: could not start " << program;
        return false;
    }
    // The opener hands the address to the browser and ends; a thread of its own waits for that,
    // so that no finished opener stays behind as a zombie and the game never waits for it.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace engine

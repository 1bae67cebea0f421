#include "engine/host/desktop/SystemOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

bool OpenUrlWithSystemOpener(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        LogLine() << "OpenUrl: refused a non-web address";
        return false;
    }
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        LogLine() << "OpenUrl: could not start " << program;
        return false;
    }
    // Reaped asynchronously by the opener's exit; we do not wait for the browser.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}

}  // namespace engine

#pragma once
// Facts about the application and the device it runs on, as the host described them at start-up
// (see HostDesc), and the frame rate the game asks for.

#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform { Desktop, Web, Headless, Android, IPhone };

class Application {
public:
    // Development builds turn on the log, the debug buttons, every skin, the fixed stage and no
    // ads. Set by the build option, or forced by the host's description (`--development`,
    // tests).
    static bool IsDevelopmentBuild();

    static const std::string& Version();

    // The system language as a lower-case language tag from the host: an ISO 639-1 code, with
    // the region or script when known ("en", "ja-jp", "zh-tw").
    static const std::string& SystemLanguage();

    static RuntimePlatform Platform();
    // True where the pointer is a mouse (the desktop development host); touches elsewhere.
    static bool UsesMouseInput() { return Platform() == RuntimePlatform::Desktop; }

    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Opens an address in the system's browser, through the opener the host installed; the
    // address is recorded either way. Only web addresses are opened (IsOpenableUrl): any other
    // scheme (javascript:, data:, file:, an app's own) is refused, logged and not recorded.
    static void OpenUrl(std::string_view url);
    // Whether `url` is an http or https address (the scheme in any case).
    static bool IsOpenableUrl(std::string_view url);
    static const std::string& LastOpenedUrl();
};

}  // namespace engine

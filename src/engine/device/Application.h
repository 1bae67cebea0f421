#pragma once
// Facts about the application and the device it runs on, set by the host at start-up.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform { Desktop, Web, Headless, Android, IPhone };

class Application {
public:
    // Development builds turn on the log, the debug buttons, every skin, the fixed stage and no
    // ads. Set by the build option or `--development`; tests override it.
    static bool IsDevelopmentBuild();
    static void SetDevelopmentBuildOverride(std::optional<bool> value);

    static const std::string& Version();
    static void SetVersion(std::string version);

    // The system language as a lower-case language tag from the host: an ISO 639-1 code, with
    // the region or script when known ("en", "ja-jp", "zh-tw").
    static const std::string& SystemLanguage();
    static void SetSystemLanguage(std::string code);

    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);
    // True where the pointer is a mouse (the desktop development host); touches elsewhere.
    static bool UsesMouseInput() { return Platform() == RuntimePlatform::Desktop; }

    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Opens an address in the system's browser. The desktop host passes it to the system's
    // opener as one argument, never through a shell; other hosts install their own opener.
    static void OpenUrl(std::string_view url);
    using UrlOpener = std::function<void(const std::string& url)>;
    static void SetUrlOpener(UrlOpener opener);
    static const std::string& LastOpenedUrl();
};

// Starts the desktop's opener ("xdg-open") with the address as its single argument.
bool OpenUrlWithSystemOpener(const std::string& url);

}  // namespace engine

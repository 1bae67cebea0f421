#include "app/AppDelegate.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "analytics/AnalyticsManager.h"
#include "base/AppConfigReader.h"
#include "base/LanguageFonts.h"
#include "base/LocalizeManager.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/render/ImageCodec.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Resources.h"
#include "play/PlayingDataManager.h"
#include "progress/paxlib/UserDataHelper.h"
#include "remote/RemoteSettingsManager.h"
#include "util/DateTimeExtentions.h"

namespace PaxLib {

AppDelegate& AppDelegate::Instance() {
    return engine::Engine::Current().GetService<AppDelegate>();
}

void AppDelegate::Setup() {
    if (_mAlreadySetup) return;
    _mAlreadySetup = true;

    engine::Log::SetEnabled(engine::Application::IsDevelopmentBuild());
    _mCurrentSceneName = "";
    engine::Application::SetTargetFrameRate(60);
    engine::Screen::SetResolution(static_cast<int>(engine::Screen::Width() * 0.8),
                                  static_cast<int>(engine::Screen::Height() * 0.8), true);

    AnalyticsManager::Instance().Setup();
    if (UserDataHelper::IsFirstLaunch()) PlayingDataManager::Instance().IsFirstLaunch(true);

    RemoteSettingsManager& remote = RemoteSettingsManager::Instance();
    engine::Handle<RemoteSettingsManager> remoteHandle(remote);
    remote.delegateDidLoad.Add([remoteHandle] {
        RemoteSettingsManager* settings = remoteHandle.Get();
        if (settings == nullptr) return;
        const std::string name = settings->GetTestName();
        const std::string type = settings->GetTestType();
        AnalyticsManager& analytics = AnalyticsManager::Instance();
        analytics.AddCustomDimension(name + "_" + type,
                                     AnalyticsManager::kCustomDimensionType::ABTestName);
        analytics.SetUserProperty(name, type);
    });
    remote.Setup();

    _mAlreadyShowPushDialog = UserDataHelper::AlreadyShowPushDialog();

    if (LocalizeManager* localize = LocalizeManager::Instance()) {
        localize->Setup(LocalizeManager::GetLaungageCode(false));
        InstallLanguageFonts(localize->Lang());
    }

    // The last-launch date is kept for a date-change check that nothing acts on yet; the stored
    // value is then reset to the zero date.
    if (const auto last = UserDataHelper::LastLaunchDateTime())
        (void)DateTimeExtentions::IsChangeDate(*last, engine::DateTime::Now());
    UserDataHelper::SetLastLaunchDateTime(engine::DateTime());

    CopyShareImages();
}

void AppDelegate::CopyShareImages() {
    for (const std::string& path : AppConfigReader::Instance().Config().SharePaths)
        CopyShareImage(path);
}

bool AppDelegate::CopyShareImage(std::string_view sharePath) {
    const std::filesystem::path path(sharePath);
    const std::string fileName = path.filename().string();
    if (fileName.empty() || fileName == "." || fileName == "..") {
        engine::LogLine() << "share image \"" << sharePath << "\": no file name";
        return false;
    }
    std::string ext = path.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string resourcePath(sharePath);
    resourcePath.resize(resourcePath.size() - path.extension().string().size());

    const auto bytes = engine::Resources::LoadBytes(resourcePath, {".png", ".jpg", ".jpeg"});
    if (!bytes) {
        engine::LogLine() << "share image \"" << sharePath << "\": no image resource at \""
                          << resourcePath << "\"";
        return false;
    }
    const std::optional<engine::Texture> image = engine::DecodeImage(*bytes);
    if (!image) {
        engine::LogLine() << "share image \"" << sharePath << "\": the resource is not an image";
        return false;
    }
    // A resource already in the file's format is written as it is: encoding it again would cost
    // most of a start (and lose quality in a JPEG) for the same picture.
    auto startsWith = [&](std::string_view signature) {
        return bytes->size() >= signature.size() &&
               std::equal(signature.begin(), signature.end(), bytes->begin(),
                          [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
    };
    const bool isPng = startsWith("\x89PNG\r\n\x1a\n");
    const bool isJpeg = startsWith("\xFF\xD8\xFF");
    std::vector<uint8_t> encoded;
    if (ext == "png") {
        encoded = isPng ? *bytes : engine::EncodeToPNG(*image);
    } else if (ext == "jpg" || ext == "jpeg") {
        encoded = isJpeg ? *bytes : engine::EncodeToJPG(*image);
    } else {
        encoded = engine::EncodeToEXR(*image);
    }
    if (encoded.empty()) {
        engine::LogLine() << "share image \"" << sharePath << "\": encoding failed";
        return false;
    }
    const std::string target = AppConfigReader::GetShareImagePath(sharePath);
    if (!engine::FileSystem::WriteAllBytes(target, encoded)) {
        engine::LogLine() << "share image \"" << sharePath << "\": cannot write " << target;
        return false;
    }
    return true;
}

}  // namespace PaxLib

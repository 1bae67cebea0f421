#include "ui/UtilCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "content/kit/SceneKit.h"
#include "engine/device/Screen.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/CameraCapture.h"
#include "engine/render/ImageCodec.h"
#include "engine/storage/FileSystem.h"

namespace {

TEST(UtilCapture, WritesTheCutOfTheCamerasAndFailsWithoutAGpu) {
    engine::Screen::SetSize(100, 200);
    engine::HeadlessHost host({.screenWidth = 100, .screenHeight = 200});
    engine::Camera& cam = content::AddMainCamera(host.GetEngine());
    const auto dir = std::filesystem::temp_directory_path() / "td_capture_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "capture.png").string();

    EXPECT_FALSE(PaxLib::UtilCapture::Take(cam, nullptr, path, -1, 100, 0, false,
                                           PaxLib::UtilCapture::Format::PNG));

    engine::Rect asked;
    size_t cameraCount = 0;
    engine::CameraCapture::SetCapturer(
        [&](const std::vector<engine::Camera*>& cams, engine::Rect r, bool) {
            asked = r;
            cameraCount = cams.size();
            return std::optional<engine::Texture>(*engine::Texture::Solid(
                static_cast<int>(r.width), static_cast<int>(r.height), engine::Color::Red()));
        });
    EXPECT_TRUE(PaxLib::UtilCapture::Take(cam, &cam, path, -1, 100, 0, false,
                                          PaxLib::UtilCapture::Format::PNG));
    engine::CameraCapture::SetCapturer(nullptr);
    // The full width, and a 100-pixel cut centred in the 200-pixel height.
    EXPECT_EQ(asked, (engine::Rect{0, 50, 100, 100}));
    EXPECT_EQ(cameraCount, 2u);
    const auto bytes = engine::FileSystem::ReadAllBytes(path);
    ASSERT_TRUE(bytes);
    const auto decoded = engine::DecodeImage(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 100);
    std::filesystem::remove_all(dir);
    engine::Screen::SetSize(1080, 1920);
}

}  // namespace

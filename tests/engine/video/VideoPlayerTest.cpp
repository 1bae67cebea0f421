#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/ImageCodec.h"
#include "engine/storage/StorageTestSupport.h"

namespace {

// A sheet of 3 x 2 frames of 4 x 2 pixels; frame i is filled with grey level i * 40.
std::shared_ptr<engine::Texture> Sheet() {
    auto sheet = std::make_shared<engine::Texture>(engine::Texture::Blank(12, 4));
    for (int f = 0; f < 6; ++f)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                const float v = static_cast<float>(f * 40) / 255.0f;
                sheet->SetPixel((f % 3) * 4 + x, (f / 3) * 2 + y, {v, v, v, 1});
            }
    return sheet;
}

TEST(VideoClip, FramesRunLeftToRightThenDownTheSheet) {
    auto clip = engine::VideoClip::FromSheet("c", Sheet(), 4, 2, 5, 10);
    ASSERT_NE(clip, nullptr);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
    // UVs count from the bottom left; the first row of frames is the sheet's top half.
    EXPECT_EQ(clip->FrameUv(0), (engine::Rect{0, 0.5f, 1.0f / 3, 0.5f}));
    EXPECT_EQ(clip->FrameUv(4), (engine::Rect{1.0f / 3, 0, 1.0f / 3, 0.5f}));
    EXPECT_EQ(clip->FrameUv(5), clip->FrameUv(0)) << "wraps";
    std::string error;
    EXPECT_EQ(engine::VideoClip::FromSheet("c", Sheet(), 4, 2, 7, 10, &error), nullptr);
    EXPECT_NE(error.find("6 frames"), std::string::npos);
    EXPECT_EQ(engine::VideoClip::FromSheet("c", Sheet(), 5, 5, 1, 10), nullptr);
    EXPECT_EQ(engine::VideoClip::FromSheet("c", Sheet(), 4, 2, 6, 0), nullptr);
}

// A painted clip's sheet is a painted texture of the declared size: asking for the sheet paints
// nothing (a player shows it without painting it), reading its pixels paints it once.
TEST(VideoClip, APaintedSheetIsPaintedOnceWhenItsPixelsAreFirstNeededAndKeptToItsSize) {
    int paints = 0;
    auto clip = engine::VideoClip::Painted("p", 12, 4, 4, 2, 6, 10, [&] {
        ++paints;
        return *Sheet();
    });
    ASSERT_NE(clip, nullptr);
    // The frame rectangles come from the declared size, before any painting.
    EXPECT_EQ(clip->FrameUv(4), (engine::Rect{1.0f / 3, 0, 1.0f / 3, 0.5f}));
    const auto sheet = clip->Sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(clip->Sheet(), sheet);
    EXPECT_EQ(sheet->width, 12);
    EXPECT_EQ(sheet->height, 4);
    EXPECT_TRUE(sheet->rgba.empty());
    EXPECT_TRUE(sheet->gpuOnly);
    EXPECT_EQ(paints, 0);
    EXPECT_NEAR(sheet->PixelAt(8, 3).r, 200.0f / 255, 0.01f);  // frame 5
    EXPECT_NEAR(sheet->PixelAt(0, 0).r, 0, 0.01f);
    EXPECT_EQ(paints, 1);

    // A painter that gets the size wrong leaves a blank sheet of the declared size.
    auto wrong = engine::VideoClip::Painted("w", 12, 4, 4, 2, 6, 10,
                                            [] { return engine::Texture::Blank(3, 3); });
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(wrong->Sheet()->width, 12);
    EXPECT_EQ(wrong->Sheet()->height, 4);

    std::string error;
    EXPECT_EQ(engine::VideoClip::Painted(
                  "p", 12, 4, 4, 2, 7, 10, [] { return *Sheet(); }, &error),
              nullptr);
    EXPECT_NE(error.find("6 frames"), std::string::npos);
    EXPECT_EQ(engine::VideoClip::Painted("p", 12, 4, 4, 2, 6, 10, nullptr), nullptr);
}

TEST(VideoClip, LoadsItsDescriptionAndTheSheetBesideIt) {
    storage_test::TempDir dir;
    {
        const std::vector<uint8_t> png = engine::EncodeToPNG(*Sheet());
        std::ofstream(dir / "sheet.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
    }
    auto write = [&](const std::string& text) { std::ofstream(dir / "promo.json") << text; };
    write(R"({"sheet": "sheet.png", "frameWidth": 4, "frameHeight": 2, "frameCount": 6,
              "frameRate": 12})");
    std::string error;
    auto clip = engine::VideoClip::Load(dir / "promo.json", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name, "promo");
    EXPECT_EQ(clip->frameCount, 6);
    EXPECT_NEAR(clip->Sheet()->PixelAt(8, 3).r, 200.0f / 255, 0.01f);  // frame 5

    for (const char* bad :
         {R"({"sheet": "../sheet.png", "frameWidth": 4, "frameHeight": 2, "frameCount": 6,
              "frameRate": 12})",
          R"({"sheet": "sheet.png", "frameWidth": "4", "frameHeight": 2, "frameCount": 6,
              "frameRate": 12})",
          R"({"sheet": "missing.png", "frameWidth": 4, "frameHeight": 2, "frameCount": 6,
              "frameRate": 12})",
          "[1, 2]", "{"}) {
        write(bad);
        error.clear();
        EXPECT_EQ(engine::VideoClip::Load(dir / "promo.json", &error), nullptr) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneObject& o = e.CreateObject("Video");
        o.SetActive(false);
        surface = &o.AddComponent<engine::RawImage>();
        player = &o.AddComponent<engine::VideoPlayer>();
        player->clip = engine::VideoClip::FromSheet("c", Sheet(), 4, 2, 6, 10);
        player->prepareCompleted.Add([this](engine::VideoPlayer&) { ++prepared; });
    }
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    engine::RawImage* surface = nullptr;
    engine::VideoPlayer* player = nullptr;
    int prepared = 0;
};

TEST_F(VideoPlayerTest, PreparingTakesAFrameAndReportsOnceThenPlayShowsTheFrames) {
    player->playOnStart = false;
    player->Owner().SetActive(true);
    player->Prepare();
    EXPECT_FALSE(player->IsPrepared());
    host.RunFrame();
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(surface->uvRect, player->clip->FrameUv(0));
    host.RunSeconds(1);
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(player->Frame(), 0);

    player->Play();
    host.RunSeconds(0.35);  // 10 frames a second
    EXPECT_EQ(player->Frame(), 3);
    EXPECT_EQ(surface->uvRect, player->clip->FrameUv(3));
    EXPECT_EQ(surface->texture, player->clip->Sheet());
    host.RunSeconds(0.4);  // past the end of 0.6 s: a looping clip starts over
    EXPECT_EQ(player->Frame(), 1);
    EXPECT_TRUE(player->IsPlaying());

    player->Stop();
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_EQ(player->Frame(), 0);
    host.RunSeconds(0.5);
    EXPECT_EQ(player->Frame(), 0);
}

TEST_F(VideoPlayerTest, PlayOnStartPlaysWhenEnabledAndAClipWithoutLoopStopsAtItsEnd) {
    player->isLooping = false;
    player->Owner().SetActive(true);
    host.RunFrame();
    EXPECT_EQ(prepared, 1);
    EXPECT_TRUE(player->IsPlaying());
    host.RunSeconds(1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Frame(), 5);
}

// A player shows a painted clip's frames on a host that draws nothing without painting its sheet.
TEST_F(VideoPlayerTest, APlayerShowsAPaintedClipWithoutPaintingItsSheet) {
    int paints = 0;
    player->clip = engine::VideoClip::Painted("p", 12, 4, 4, 2, 6, 10, [&] {
        ++paints;
        return *Sheet();
    });
    player->Owner().SetActive(true);
    host.RunSeconds(0.35);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(surface->texture, player->clip->Sheet());
    EXPECT_EQ(surface->uvRect, player->clip->FrameUv(player->Frame()));
    EXPECT_GT(player->Frame(), 0);
    EXPECT_EQ(paints, 0);
    EXPECT_TRUE(surface->texture->rgba.empty());
}

}  // namespace

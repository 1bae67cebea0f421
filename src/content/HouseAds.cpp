/*
 * Paints three short looping video clips in code and hands them, with titles and links, to a
 * house-ad controller. Each clip has its own painter, a pure function of pixel position and loop
 * phase, which starts from a background and mixes shapes over it, so later shapes cover earlier
 * ones. MakeClip runs a painter over every pixel of every frame into one sprite sheet and wraps
 * that as a clip. The clips are built together on first request and shared afterwards.
 */
#include "content/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "play/PublisherSettings.h"

namespace content {
namespace {

constexpr int kFrameWidth = 160;
constexpr int kFrameHeight = 90;
constexpr int kColumns = 4;
constexpr int kFrames = 16;
constexpr float kFrameRate = 8;
constexpr float kPi = std::numbers::pi_v<float>;

struct Rgb {
    float r, g, b;
};

// t is not clamped here, so callers keep it within 0 to 1; the painters pass a shape's coverage as
// t.
Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// One frame's painter: the colour of pixel (x, y) (y up, in frame pixels) at phase t in [0, 1).
using Painter = Rgb (*)(float x, float y, float t);

// Coverage of a disc with a one-pixel soft edge.
float Disc(float x, float y, float cx, float cy, float radius) {
    // Coverage is one half exactly on the radius: for radius 10, distance 9.5 gives 1, 10 gives
    // 0.5 and 10.5 gives 0.
    return std::clamp(radius - std::hypot(x - cx, y - cy) + 0.5f, 0.0f, 1.0f);
}

Rgb Gear(float x, float y, float t) {
    Rgb c = Mix({0.10f, 0.16f, 0.32f}, {0.20f, 0.30f, 0.52f}, y / kFrameHeight);
    const float cx = 80, cy = 45;
    // One loop turns the gear by one tooth, an eighth of a circle, so the jump from the last frame
    // to the first does not show. The 8 here must match the tooth count in the next line.
    const float angle = std::atan2(y - cy, x - cx) - t * 2 * kPi / 8;
    const float rim = 26 + 5 * (std::cos(angle * 8) > 0.2f ? 1.0f : 0.0f);
    const float r = std::hypot(x - cx, y - cy);
    // The second factor cuts the axle hole of radius 9 out of the disc.
    const float body =
        std::clamp(rim - r + 0.5f, 0.0f, 1.0f) * (1 - std::clamp(9 - r + 0.5f, 0.0f, 1.0f));
    c = Mix(c, {0.91f, 0.69f, 0.23f}, body);
    return c;
}

Rgb Garden(float x, float y, float t) {
    Rgb c =
        Mix({0.36f, 0.72f, 0.36f}, {0.62f, 0.86f, 0.95f}, std::clamp((y - 20) / 50, 0.0f, 1.0f));
    if (y < 20) c = {0.30f, 0.55f, 0.25f};
    // The absolute sine peaks twice per loop, at t = 0.25 and 0.75, giving two bounces.
    const float bounce = std::fabs(std::sin(t * 2 * kPi));
    c = Mix(c, {0.98f, 0.80f, 0.30f}, Disc(x, y, 40 + 80 * t, 28 + 40 * bounce, 10));
    c = Mix(c, {0.93f, 0.36f, 0.30f}, Disc(x, y, 130, 22, 6) * (t < 0.5f ? 1.0f : 0.6f));
    return c;
}

Rgb Vault(float x, float y, float t) {
    Rgb c = Mix({0.06f, 0.04f, 0.14f}, {0.20f, 0.12f, 0.34f}, y / kFrameHeight);
    // Stars that twinkle in turn.
    for (int i = 0; i < 6; ++i) {
        const float sx = 12.0f + static_cast<float>(i * 27 % 150),
                    sy = 70.0f - static_cast<float>(i * 13 % 30);
        const float on = 0.5f + 0.5f * std::sin(2 * kPi * (t + static_cast<float>(i) / 6));
        c = Mix(c, {1, 1, 0.85f}, Disc(x, y, sx, sy, 1.6f) * on);
    }
    const float cx = 80, cy = 40;
    c = Mix(c, {0.55f, 0.58f, 0.64f}, Disc(x, y, cx, cy, 28));
    c = Mix(c, {0.36f, 0.38f, 0.44f}, Disc(x, y, cx, cy, 22));
    // The handle turns a full circle per loop.
    const float a = t * 2 * kPi;
    for (int k = 0; k < 3; ++k) {
        const float ak = a + static_cast<float>(k) * 2 * kPi / 3;
        // Discs 1.5 apart with radius 2.2 overlap into a solid spoke.
        for (float s = 0; s <= 18; s += 1.5f)
            c = Mix(c, {0.91f, 0.69f, 0.23f},
                    Disc(x, y, cx + s * std::cos(ak), cy + s * std::sin(ak), 2.2f));
    }
    return c;
}

std::shared_ptr<const engine::VideoClip> MakeClip(const char* name, Painter paint) {
    // Rounds up, so a partly filled last row still gets space.
    const int rows = (kFrames + kColumns - 1) / kColumns;
    auto sheet = std::make_shared<engine::Texture>(
        engine::Texture::Blank(kFrameWidth * kColumns, kFrameHeight * rows));
    sheet->name = name;
    for (int f = 0; f < kFrames; ++f) {
        // t stops at 15/16, since phase 1 would repeat frame 0. Frame 6 has t = 0.375 and starts
        // at x = 320, y = 90.
        const float t = static_cast<float>(f) / kFrames;
        const int ox = (f % kColumns) * kFrameWidth;
        const int oy = (f / kColumns) * kFrameHeight;  // rows from the top of the sheet
        for (int py = 0; py < kFrameHeight; ++py)
            for (int px = 0; px < kFrameWidth; ++px) {
                // Samples pixel centres and flips y, as sheet rows run downwards while painters
                // count upwards: py = 0 is painted at y = 89.5.
                const Rgb c = paint(static_cast<float>(px) + 0.5f,
                                    static_cast<float>(kFrameHeight - 1 - py) + 0.5f, t);
                uint8_t* p =
                    &sheet->rgba[(static_cast<size_t>(oy + py) * sheet->width + ox + px) * 4];
                p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
                p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
                p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
                p[3] = 255;
            }
    }
    return engine::VideoClip::FromSheet(name, std::move(sheet), kFrameWidth, kFrameHeight, kFrames,
                                        kFrameRate);
}

}  // namespace

const std::vector<std::shared_ptr<const engine::VideoClip>>& HouseAdClips() {
    static const std::vector<std::shared_ptr<const engine::VideoClip>> clips = {
        MakeClip("BrassAndBolts", Gear),
        MakeClip("KeyGarden", Garden),
        MakeClip("NightVault", Vault),
    };
    return clips;
}

void FillHouseAds(RookHouseAdController& controller) {
    controller.VideoClips = HouseAdClips();
    // Titles follow the order of the clips in HouseAdClips, so change both together.
    controller.Titles = {"Brass & Bolts", "Key Garden", "Night Vault"};
    controller.Links.assign(std::begin(kHouseAdLinks), std::end(kHouseAdLinks));
}

}  // namespace content

#include "content/ui/HouseAds.h"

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

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Lays b over a by t where t covers anything (a mix by nothing is a itself).
void Over(Rgb& a, Rgb b, float t) {
    if (t > 0) a = Mix(a, b, t);
}

// Coverage of a disc with a one-pixel soft edge. Pixels more than a pixel beyond the edge on
// either axis are nothing without the square root (most of a frame, for small discs).
float Disc(float x, float y, float cx, float cy, float radius) {
    const float dx = x - cx, dy = y - cy;
    if (std::fabs(dx) > radius + 1 || std::fabs(dy) > radius + 1) return 0;
    return std::clamp(radius - std::hypot(dx, dy) + 0.5f, 0.0f, 1.0f);
}

// Each clip is a frame type: made for phase t in [0, 1) (what depends on the phase alone is
// worked out there, once per frame), it gives the colour of pixel (x, y), y up, in frame pixels.

struct Gear {
    float turn;
    explicit Gear(float t) : turn(t * 2 * kPi / 8) {}
    Rgb operator()(float x, float y) const {
        Rgb c = Mix({0.10f, 0.16f, 0.32f}, {0.20f, 0.30f, 0.52f}, y / kFrameHeight);
        const float cx = 80, cy = 45;
        const float r = std::hypot(x - cx, y - cy);
        // Outside the tips (at most 31 out) and inside the hole (9 in) the gear covers nothing.
        if (r >= 32 || r <= 8) return c;
        const float angle = std::atan2(y - cy, x - cx) - turn;
        const float rim = 26 + 5 * (std::cos(angle * 8) > 0.2f ? 1.0f : 0.0f);
        const float body =
            std::clamp(rim - r + 0.5f, 0.0f, 1.0f) * (1 - std::clamp(9 - r + 0.5f, 0.0f, 1.0f));
        return Mix(c, {0.91f, 0.69f, 0.23f}, body);
    }
};

struct Garden {
    float t, ballX, ballY, berry;
    explicit Garden(float phase)
        : t(phase),
          ballX(40 + 80 * phase),
          ballY(28 + 40 * std::fabs(std::sin(phase * 2 * kPi))),
          berry(phase < 0.5f ? 1.0f : 0.6f) {}
    Rgb operator()(float x, float y) const {
        Rgb c = Mix({0.36f, 0.72f, 0.36f}, {0.62f, 0.86f, 0.95f},
                    std::clamp((y - 20) / 50, 0.0f, 1.0f));
        if (y < 20) c = {0.30f, 0.55f, 0.25f};
        Over(c, {0.98f, 0.80f, 0.30f}, Disc(x, y, ballX, ballY, 10));
        Over(c, {0.93f, 0.36f, 0.30f}, Disc(x, y, 130, 22, 6) * berry);
        return c;
    }
};

struct Vault {
    static constexpr int kStars = 6;
    static constexpr int kSpokes = 3;
    static constexpr int kStuds = 13;  // along a spoke, every 1.5 px from the hub to 18 out
    static constexpr float cx = 80, cy = 40;
    float starX[kStars], starY[kStars], starOn[kStars];
    float studX[kSpokes * kStuds], studY[kSpokes * kStuds];

    explicit Vault(float t) {
        // Stars that twinkle in turn.
        for (int i = 0; i < kStars; ++i) {
            starX[i] = 12.0f + static_cast<float>(i * 27 % 150);
            starY[i] = 70.0f - static_cast<float>(i * 13 % 30);
            starOn[i] = 0.5f + 0.5f * std::sin(2 * kPi * (t + static_cast<float>(i) / 6));
        }
        // The handle turns a full circle per loop.
        const float a = t * 2 * kPi;
        int n = 0;
        for (int k = 0; k < kSpokes; ++k) {
            const float ak = a + static_cast<float>(k) * 2 * kPi / 3;
            for (float s = 0; s <= 18; s += 1.5f, ++n) {
                studX[n] = cx + s * std::cos(ak);
                studY[n] = cy + s * std::sin(ak);
            }
        }
    }
    Rgb operator()(float x, float y) const {
        Rgb c = Mix({0.06f, 0.04f, 0.14f}, {0.20f, 0.12f, 0.34f}, y / kFrameHeight);
        for (int i = 0; i < kStars; ++i)
            Over(c, {1, 1, 0.85f}, Disc(x, y, starX[i], starY[i], 1.6f) * starOn[i]);
        Over(c, {0.55f, 0.58f, 0.64f}, Disc(x, y, cx, cy, 28));
        Over(c, {0.36f, 0.38f, 0.44f}, Disc(x, y, cx, cy, 22));
        // The handle (studs of 2.2 px, at most 18 out) leaves the rest of the frame as it is.
        if (std::fabs(x - cx) > 21.2f || std::fabs(y - cy) > 21.2f) return c;
        for (int n = 0; n < kSpokes * kStuds; ++n)
            Over(c, {0.91f, 0.69f, 0.23f}, Disc(x, y, studX[n], studY[n], 2.2f));
        return c;
    }
};

// The clip's sheet, painted when a player first prepares the clip.
template <class Frame>
engine::Texture PaintSheet(const char* name) {
    const int rows = (kFrames + kColumns - 1) / kColumns;
    engine::Texture sheet = engine::Texture::Blank(kFrameWidth * kColumns, kFrameHeight * rows);
    sheet.name = name;
    for (int f = 0; f < kFrames; ++f) {
        const Frame paint(static_cast<float>(f) / kFrames);
        const int ox = (f % kColumns) * kFrameWidth;
        const int oy = (f / kColumns) * kFrameHeight;  // rows from the top of the sheet
        for (int py = 0; py < kFrameHeight; ++py) {
            uint8_t* p = &sheet.rgba[(static_cast<size_t>(oy + py) * sheet.width + ox) * 4];
            const float y = static_cast<float>(kFrameHeight - 1 - py) + 0.5f;
            for (int px = 0; px < kFrameWidth; ++px, p += 4) {
                const Rgb c = paint(static_cast<float>(px) + 0.5f, y);
                p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
                p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
                p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
                p[3] = 255;
            }
        }
    }
    return sheet;
}

template <class Frame>
std::shared_ptr<const engine::VideoClip> MakeClip(const char* name) {
    const int rows = (kFrames + kColumns - 1) / kColumns;
    return engine::VideoClip::Painted(name, kFrameWidth * kColumns, kFrameHeight * rows,
                                      kFrameWidth, kFrameHeight, kFrames, kFrameRate,
                                      [name] { return PaintSheet<Frame>(name); });
}

}  // namespace

const std::vector<std::shared_ptr<const engine::VideoClip>>& HouseAdClips() {
    static const std::vector<std::shared_ptr<const engine::VideoClip>> clips = {
        MakeClip<Gear>("BrassAndBolts"),
        MakeClip<Garden>("KeyGarden"),
        MakeClip<Vault>("NightVault"),
    };
    return clips;
}

void FillHouseAds(RookHouseAdController& controller) {
    controller.VideoClips = HouseAdClips();
    controller.Titles = {"Brass & Bolts", "Key Garden", "Night Vault"};
    controller.Links.assign(std::begin(kHouseAdLinks), std::end(kHouseAdLinks));
}

}  // namespace content

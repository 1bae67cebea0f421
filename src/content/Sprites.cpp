#include "content/Sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/ShopPalette.h"

namespace content::shop_art {

using engine::Color;
using engine::Vec2;

namespace {

// Paints shapes given by signed distance functions (negative inside) into a texture, with one
// pixel of soft edge. Coordinates are pixels from the top left, y down.
class Painter {
public:
    explicit Painter(engine::Texture& texture) : t_(texture) {}

    void Fill(const std::function<float(Vec2)>& distance, Color color, Vec2 lo, Vec2 hi) {
        const int x0 = std::max(0, static_cast<int>(lo.x) - 2);
        const int y0 = std::max(0, static_cast<int>(lo.y) - 2);
        const int x1 = std::min(t_.width - 1, static_cast<int>(hi.x) + 2);
        const int y1 = std::min(t_.height - 1, static_cast<int>(hi.y) + 2);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float d =
                    distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (coverage > 0) Blend(x, y, color, coverage);
            }
    }

    void Circle(Vec2 c, float r, Color color) {
        Fill([c, r](Vec2 p) { return (p - c).Length() - r; }, color, c - Vec2{r, r},
             c + Vec2{r, r});
    }
    void Ellipse(Vec2 c, Vec2 radii, Color color) {
        Fill(
            [c, radii](Vec2 p) {
                const Vec2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
                return (q.Length() - 1) * std::min(radii.x, radii.y);
            },
            color, c - radii, c + radii);
    }
    // A thick arc of a circle, angles in degrees, 0 to the right, growing clockwise (y down).
    void Arc(Vec2 c, float r, float from, float to, float thickness, Color color) {
        Fill(
            [=](Vec2 p) {
                const Vec2 d = p - c;
                float a = std::atan2(d.y, d.x) * engine::kRad2Deg;
                auto inside = [&](float angle) {
                    float x = angle;
                    while (x < from) x += 360;
                    return x <= to;
                };
                if (inside(a)) return std::fabs(d.Length() - r) - thickness / 2;
                const Vec2 e0 =
                    c +
                    Vec2{std::cos(from * engine::kDeg2Rad), std::sin(from * engine::kDeg2Rad)} * r;
                const Vec2 e1 =
                    c + Vec2{std::cos(to * engine::kDeg2Rad), std::sin(to * engine::kDeg2Rad)} * r;
                return std::min((p - e0).Length(), (p - e1).Length()) - thickness / 2;
            },
            color, c - Vec2{r + thickness, r + thickness}, c + Vec2{r + thickness, r + thickness});
    }
    // The lower half of a disc (an open laughing mouth), flat edge at c.y.
    void HalfDisc(Vec2 c, float r, Color color) {
        Fill([c, r](Vec2 p) { return std::max((p - c).Length() - r, c.y - p.y); }, color,
             c - Vec2{r, 0}, c + Vec2{r, r});
    }
    void Line(Vec2 a, Vec2 b, float thickness, Color color) {
        Fill(
            [=](Vec2 p) {
                const Vec2 ab = b - a;
                const float t = std::clamp(Vec2::Dot(p - a, ab) / Vec2::Dot(ab, ab), 0.0f, 1.0f);
                return (p - (a + ab * t)).Length() - thickness / 2;
            },
            color, Vec2{std::min(a.x, b.x), std::min(a.y, b.y)} - Vec2{thickness, thickness},
            Vec2{std::max(a.x, b.x), std::max(a.y, b.y)} + Vec2{thickness, thickness});
    }
    void RoundRect(Vec2 lo, Vec2 hi, float radius, Color color) {
        Fill(
            [=](Vec2 p) {
                const Vec2 c = (lo + hi) * 0.5f;
                const Vec2 h = (hi - lo) * 0.5f - Vec2{radius, radius};
                const Vec2 q{std::fabs(p.x - c.x) - h.x, std::fabs(p.y - c.y) - h.y};
                const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
                return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
            },
            color, lo, hi);
    }
    void Heart(Vec2 c, float size, Color color) {
        Circle(c + Vec2{-size * 0.5f, -size * 0.2f}, size * 0.55f, color);
        Circle(c + Vec2{size * 0.5f, -size * 0.2f}, size * 0.55f, color);
        Fill(
            [=](Vec2 p) {
                // A triangle pointing down below the two lobes.
                const Vec2 q{std::fabs(p.x - c.x), p.y - (c.y + size * 1.05f)};
                return std::max(q.x * 0.8f + q.y * 0.6f, -(p.y - c.y + size * 0.1f));
            },
            color, c - Vec2{size * 1.1f, size}, c + Vec2{size * 1.1f, size * 1.1f});
    }
    void Star(Vec2 c, float r, Color color) {
        Fill(
            [=](Vec2 p) {
                const Vec2 d = p - c;
                const float a = std::atan2(d.y, d.x) + engine::kPi / 2;
                // Radius of a five-pointed star along this direction.
                const float k = std::fmod(std::fabs(a) * 5 / (2 * engine::kPi) + 0.5f, 1.0f);
                const float edge = r * (0.45f + 0.55f * std::fabs(k - 0.5f) * 2);
                return d.Length() - edge;
            },
            color, c - Vec2{r, r}, c + Vec2{r, r});
    }
    // A tear drop pointing up.
    void Drop(Vec2 c, float r, Color color) {
        Circle(c, r, color);
        Fill(
            [=](Vec2 p) {
                const Vec2 q{std::fabs(p.x - c.x), c.y - p.y};
                return std::max(q.x - r * (1 - q.y / (r * 2.2f)), -q.y);
            },
            color, c - Vec2{r, r * 2.4f}, c + Vec2{r, 0});
    }

private:
    void Blend(int x, int y, Color c, float coverage) {
        const Color under = t_.PixelAt(x, y);
        const float a = c.a * coverage;
        const float outA = a + under.a * (1 - a);
        auto mix = [&](float top, float bottom) {
            return outA > 0 ? (top * a + bottom * under.a * (1 - a)) / outA : 0.0f;
        };
        t_.SetPixel(x, y, Color{mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b), outA});
    }
    engine::Texture& t_;
};

constexpr Color kFace = Color::Rgb8(0xFF, 0xCC, 0x4D);
constexpr Color kFaceRim = Color::Rgb8(0xE8, 0x9C, 0x2E);
constexpr Color kAngry = Color::Rgb8(0xF2, 0x7A, 0x4A);
constexpr Color kFeature = Color::Rgb8(0x66, 0x45, 0x00);
constexpr Color kTear = Color::Rgb8(0x5D, 0xAD, 0xEC);
constexpr Color kHeart = Color::Rgb8(0xE8, 0x3F, 0x52);
constexpr Color kStarEye = Color::Rgb8(0xF2, 0x8C, 0x1E);
constexpr Color kTeeth = Color::Rgb8(0xFF, 0xFF, 0xFF);
constexpr Color kBlush = Color::Rgb8(0xF4, 0x8C, 0x86);

void DrawFace(Painter& p, int index, Vec2 o) {
    const float s = kEmojiCellPixels;
    const Vec2 c = o + Vec2{s / 2, s / 2};
    const float r = s * 0.42f;
    p.Circle(c, r + 3, kFaceRim);
    p.Circle(c, r, index == 10 ? kAngry : kFace);

    const Vec2 eyeL = c + Vec2{-r * 0.36f, -r * 0.18f};
    const Vec2 eyeR = c + Vec2{r * 0.36f, -r * 0.18f};
    const Vec2 eyeSize{r * 0.1f, r * 0.16f};
    auto dotEyes = [&] {
        p.Ellipse(eyeL, eyeSize, kFeature);
        p.Ellipse(eyeR, eyeSize, kFeature);
    };
    auto happyEyes = [&] {  // closed, curved upwards
        p.Arc(eyeL, r * 0.14f, 200, 340, r * 0.07f, kFeature);
        p.Arc(eyeR, r * 0.14f, 200, 340, r * 0.07f, kFeature);
    };
    auto smile = [&](float width) {
        p.Arc(c + Vec2{0, r * 0.05f}, r * width, 25, 155, r * 0.08f, kFeature);
    };
    auto grin = [&] {
        p.HalfDisc(c + Vec2{0, r * 0.18f}, r * 0.5f, kFeature);
        p.RoundRect(c + Vec2{-r * 0.42f, r * 0.2f}, c + Vec2{r * 0.42f, r * 0.32f}, r * 0.05f,
                    kTeeth);
    };
    auto frown = [&] { p.Arc(c + Vec2{0, r * 0.72f}, r * 0.38f, 215, 325, r * 0.08f, kFeature); };

    switch (index) {
        case 0:  // smile
            dotEyes();
            smile(0.5f);
            break;
        case 1:  // grin
            dotEyes();
            grin();
            break;
        case 2:  // heart eyes
            p.Heart(eyeL, r * 0.17f, kHeart);
            p.Heart(eyeR, r * 0.17f, kHeart);
            grin();
            break;
        case 3:  // star eyes
            p.Star(eyeL, r * 0.24f, kStarEye);
            p.Star(eyeR, r * 0.24f, kStarEye);
            grin();
            break;
        case 4:  // wink
            p.Ellipse(eyeL, eyeSize, kFeature);
            p.Arc(eyeR, r * 0.14f, 200, 340, r * 0.07f, kFeature);
            smile(0.5f);
            break;
        case 5:  // laughing, with tears of joy
            happyEyes();
            grin();
            p.Drop(c + Vec2{-r * 0.78f, r * 0.05f}, r * 0.14f, kTear);
            p.Drop(c + Vec2{r * 0.78f, r * 0.05f}, r * 0.14f, kTear);
            break;
        case 6:  // blushing
            happyEyes();
            smile(0.45f);
            p.Ellipse(c + Vec2{-r * 0.58f, r * 0.22f}, {r * 0.16f, r * 0.1f}, kBlush);
            p.Ellipse(c + Vec2{r * 0.58f, r * 0.22f}, {r * 0.16f, r * 0.1f}, kBlush);
            break;
        case 7:  // neutral
            dotEyes();
            p.Line(c + Vec2{-r * 0.3f, r * 0.42f}, c + Vec2{r * 0.3f, r * 0.42f}, r * 0.08f,
                   kFeature);
            break;
        case 8:  // sunglasses
            p.RoundRect(c + Vec2{-r * 0.72f, -r * 0.38f}, c + Vec2{-r * 0.06f, r * 0.02f},
                        r * 0.12f, kFeature);
            p.RoundRect(c + Vec2{r * 0.06f, -r * 0.38f}, c + Vec2{r * 0.72f, r * 0.02f}, r * 0.12f,
                        kFeature);
            p.Line(c + Vec2{-r * 0.8f, -r * 0.3f}, c + Vec2{r * 0.8f, -r * 0.3f}, r * 0.06f,
                   kFeature);
            smile(0.45f);
            break;
        case 9:  // sad
            dotEyes();
            frown();
            break;
        case 10:  // angry
            p.Line(eyeL + Vec2{-r * 0.2f, -r * 0.28f}, eyeL + Vec2{r * 0.16f, -r * 0.12f},
                   r * 0.08f, kFeature);
            p.Line(eyeR + Vec2{r * 0.2f, -r * 0.28f}, eyeR + Vec2{-r * 0.16f, -r * 0.12f},
                   r * 0.08f, kFeature);
            dotEyes();
            frown();
            break;
        case 11:  // kiss
            happyEyes();
            p.Arc(c + Vec2{r * 0.02f, r * 0.35f}, r * 0.1f, 270, 450, r * 0.07f, kFeature);
            p.Arc(c + Vec2{r * 0.02f, r * 0.55f}, r * 0.1f, 270, 450, r * 0.07f, kFeature);
            p.Heart(c + Vec2{r * 0.62f, r * 0.45f}, r * 0.16f, kHeart);
            break;
        case 12:  // yum: a happy face with its tongue out
            happyEyes();
            smile(0.45f);
            p.HalfDisc(c + Vec2{r * 0.12f, r * 0.5f}, r * 0.17f, kHeart);
            break;
        case 13:  // sweat smile
            happyEyes();
            smile(0.45f);
            p.Drop(c + Vec2{r * 0.62f, -r * 0.42f}, r * 0.15f, kTear);
            break;
        case 14:  // surprised
            dotEyes();
            p.Ellipse(c + Vec2{0, r * 0.45f}, {r * 0.16f, r * 0.22f}, kFeature);
            break;
        case 15:  // crying
            p.Arc(eyeL, r * 0.14f, 20, 160, r * 0.07f, kFeature);
            p.Arc(eyeR, r * 0.14f, 20, 160, r * 0.07f, kFeature);
            frown();
            p.RoundRect(eyeL + Vec2{-r * 0.07f, r * 0.1f}, eyeL + Vec2{r * 0.07f, r * 0.8f},
                        r * 0.07f, kTear);
            p.RoundRect(eyeR + Vec2{-r * 0.07f, r * 0.1f}, eyeR + Vec2{r * 0.07f, r * 0.8f},
                        r * 0.07f, kTear);
            break;
        default:
            break;
    }
}

}  // namespace

std::shared_ptr<const engine::SpriteSheet> EmojiSheet() {
    static const std::shared_ptr<const engine::SpriteSheet> sheet = [] {
        constexpr int kColumns = 4;
        auto texture = std::make_shared<engine::Texture>(engine::Texture::Blank(
            kColumns * kEmojiCellPixels, (kEmojiCount / kColumns) * kEmojiCellPixels));
        texture->name = "emoji";
        Painter painter(*texture);
        for (int i = 0; i < kEmojiCount; ++i)
            DrawFace(painter, i,
                     Vec2{static_cast<float>((i % kColumns) * kEmojiCellPixels),
                          static_cast<float>((i / kColumns) * kEmojiCellPixels)});
        auto grid = engine::SpriteSheet::Grid(texture, kColumns, kEmojiCount / kColumns, "emoji");
        grid->scale = 1.1f;
        grid->baseline = -0.2f;
        return std::shared_ptr<const engine::SpriteSheet>(grid);
    }();
    return sheet;
}

std::shared_ptr<const engine::Sprite> BubbleSprite() {
    static const std::shared_ptr<const engine::Sprite> sprite = [] {
        constexpr int kWidth = 256, kHeight = 224;
        auto texture = std::make_shared<engine::Texture>(engine::Texture::Blank(kWidth, kHeight));
        texture->name = "bubble";
        Painter p(*texture);
        const Color outline = shop_palette::kWoodDark;
        const Color fill = shop_palette::kPaper;
        const Vec2 lo{8, 8}, hi{kWidth - 8.0f, kHeight - 56.0f};
        auto tail = [&](float grow, Color color) {
            p.Fill(
                [=](Vec2 q) {
                    // A triangle from the bubble's bottom edge down to a point.
                    const float cx = kWidth / 2.0f, top = hi.y - 10, tip = kHeight - 10.0f;
                    const float t = (q.y - top) / (tip - top);
                    const float half = (1 - t) * 34 + grow;
                    return std::max({std::fabs(q.x - cx) - half, top - q.y, q.y - tip - grow});
                },
                color, {kWidth / 2.0f - 50, hi.y - 12}, {kWidth / 2.0f + 50, kHeight - 2.0f});
        };
        p.RoundRect(lo - Vec2{5, 5}, hi + Vec2{5, 5}, 48, outline);
        tail(5, outline);
        p.RoundRect(lo, hi, 44, fill);
        tail(0, fill);
        auto s = engine::Sprite::FromTexture(texture, 100);
        return std::shared_ptr<const engine::Sprite>(s);
    }();
    return sprite;
}

}  // namespace content::shop_art

#include "content/ui/UiArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "content/kit/ShopPalette.h"
#include "engine/math/Vec.h"

namespace content::art {
namespace {

using engine::Color;
using engine::Vec2;

// Paints anti-aliased shapes given by signed distances (pixels, negative inside) into an RGBA
// picture, each shape laid over what is there. Coordinates are pixels from the top left.
class Painter {
public:
    Painter(int width, int height)
        : width_(width),
          height_(height),
          // Clear to begin with: a default colour is opaque black, which every picture would
          // carry as its background.
          pixels_(static_cast<size_t>(width * height), Color::Clear()) {}

    using Distance = std::function<float(Vec2)>;

    // Lays `color` over the picture where the shape is, inside the box x0..x1, y0..y1.
    void Fill(const Distance& sdf, Color color, float x0, float y0, float x1, float y1) {
        const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
        const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
        const int ix1 = std::min(width_, static_cast<int>(std::ceil(x1)) + 1);
        const int iy1 = std::min(height_, static_cast<int>(std::ceil(y1)) + 1);
        for (int y = iy0; y < iy1; ++y)
            for (int x = ix0; x < ix1; ++x) {
                const float d = sdf({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (coverage > 0) Over(x, y, color.WithAlpha(color.a * coverage));
            }
    }
    void Fill(const Distance& sdf, Color color) {
        Fill(sdf, color, 0, 0, static_cast<float>(width_), static_cast<float>(height_));
    }

    void Disc(Vec2 c, float r, Color color) {
        Fill([=](Vec2 p) { return (p - c).Length() - r; }, color, c.x - r, c.y - r, c.x + r,
             c.y + r);
    }
    void Ellipse(Vec2 c, Vec2 radii, Color color) {
        Fill(
            [=](Vec2 p) {
                const Vec2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
                return (q.Length() - 1) * std::min(radii.x, radii.y);
            },
            color, c.x - radii.x, c.y - radii.y, c.x + radii.x, c.y + radii.y);
    }
    void Ring(Vec2 c, float r, float width, Color color) {
        Fill([=](Vec2 p) { return std::fabs((p - c).Length() - r) - width / 2; }, color,
             c.x - r - width, c.y - r - width, c.x + r + width, c.y + r + width);
    }
    // A line with round ends.
    void Line(Vec2 a, Vec2 b, float width, Color color) {
        Fill([=](Vec2 p) { return SegmentDistance(p, a, b) - width / 2; }, color,
             std::min(a.x, b.x) - width, std::min(a.y, b.y) - width, std::max(a.x, b.x) + width,
             std::max(a.y, b.y) + width);
    }
    // A round-ended stroke along a circle from angle `from` to `to` (degrees, 0 = right,
    // clockwise on the picture since y points down).
    void Arc(Vec2 c, float r, float from, float to, float width, Color color) {
        std::vector<Vec2> points;
        const int n = std::max(8, static_cast<int>(std::fabs(to - from) / 6));
        for (int i = 0; i <= n; ++i) {
            const float a = (from + (to - from) * static_cast<float>(i) / static_cast<float>(n)) *
                            std::numbers::pi_v<float> / 180.0f;
            points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
        Polyline(points, width, color);
    }
    void Polyline(const std::vector<Vec2>& points, float width, Color color) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (Vec2 p : points) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        Fill(
            [=](Vec2 p) {
                float d = 1e9f;
                for (size_t i = 1; i < points.size(); ++i)
                    d = std::min(d, SegmentDistance(p, points[i - 1], points[i]));
                return d - width / 2;
            },
            color, x0 - width, y0 - width, x1 + width, y1 + width);
    }
    void RoundBox(Vec2 c, Vec2 half, float radius, Color color) {
        Fill([=](Vec2 p) { return RoundBoxDistance(p, c, half, radius); }, color, c.x - half.x,
             c.y - half.y, c.x + half.x, c.y + half.y);
    }
    void RoundBoxOutline(Vec2 c, Vec2 half, float radius, float width, Color color) {
        Fill([=](Vec2 p) { return std::fabs(RoundBoxDistance(p, c, half, radius)) - width / 2; },
             color, c.x - half.x - width, c.y - half.y - width, c.x + half.x + width,
             c.y + half.y + width);
    }
    // A filled polygon (either winding).
    void Polygon(const std::vector<Vec2>& points, Color color) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (Vec2 p : points) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        Fill([=](Vec2 p) { return PolygonDistance(p, points); }, color, x0, y0, x1, y1);
    }
    void Heart(Vec2 c, float size, Color color) {
        // Two lobes and a point, as one shape so the seams do not show.
        const float r = size * 0.3f;
        const Vec2 left{c.x - size * 0.24f, c.y - size * 0.12f};
        const Vec2 right{c.x + size * 0.24f, c.y - size * 0.12f};
        const std::vector<Vec2> point{{c.x - size * 0.52f, c.y - size * 0.02f},
                                      {c.x + size * 0.52f, c.y - size * 0.02f},
                                      {c.x, c.y + size * 0.5f}};
        Fill(
            [=](Vec2 p) {
                return std::min(
                    {(p - left).Length() - r, (p - right).Length() - r, PolygonDistance(p, point)});
            },
            color, c.x - size, c.y - size, c.x + size, c.y + size);
    }
    void Star(Vec2 c, float outer, float inner, Color color) {
        std::vector<Vec2> points;
        for (int i = 0; i < 10; ++i) {
            const float a =
                (-90.0f + 36.0f * static_cast<float>(i)) * std::numbers::pi_v<float> / 180.0f;
            const float r = i % 2 == 0 ? outer : inner;
            points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
        Polygon(points, color);
    }

    engine::Texture ToImage() const {
        engine::Texture t = engine::Texture::Blank(width_, height_);
        t.rgba = ToPixels();
        t.key.Touch();
        return t;
    }
    // The picture as RGBA8 bytes, rows from the top.
    std::vector<uint8_t> ToPixels() const {
        std::vector<uint8_t> rgba(pixels_.size() * 4);
        // Bytes as Texture::SetPixel rounds them, written straight into the texture: a start
        // paints a few large pictures.
        // std::lround of a value in [0, 255] is floor(v + 0.5), exact in double, and inline.
        auto byte = [](float v) {
            const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f;
            return static_cast<uint8_t>(static_cast<int>(static_cast<double>(scaled) + 0.5));
        };
        uint8_t* out = rgba.data();
        for (const Color& c : pixels_) {
            // Stored straight (not premultiplied), as sprites are. Most of a picture is either
            // untouched (clear, stored as clear white) or fully covered (nothing to divide).
            const float a = c.a;
            if (a <= 0) {
                out[0] = out[1] = out[2] = 255;
                out[3] = 0;
                out += 4;
                continue;
            }
            if (a == 1) {
                out[0] = byte(c.r);
                out[1] = byte(c.g);
                out[2] = byte(c.b);
                out[3] = 255;
                out += 4;
                continue;
            }
            out[0] = byte(c.r / a);
            out[1] = byte(c.g / a);
            out[2] = byte(c.b / a);
            out[3] = byte(a);
            out += 4;
        }
        return rgba;
    }

private:
    static float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
        const Vec2 pa = p - a, ba = b - a;
        const float len2 = ba.x * ba.x + ba.y * ba.y;
        const float h = len2 > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / len2, 0.0f, 1.0f) : 0;
        return (pa - ba * h).Length();
    }
    static float RoundBoxDistance(Vec2 p, Vec2 c, Vec2 half, float radius) {
        const Vec2 q{std::fabs(p.x - c.x) - half.x + radius,
                     std::fabs(p.y - c.y) - half.y + radius};
        const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
    }
    static float PolygonDistance(Vec2 p, const std::vector<Vec2>& v) {
        float d = (p - v[0]).Length();
        bool inside = false;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            d = std::min(d, SegmentDistance(p, v[j], v[i]));
            if ((v[i].y > p.y) != (v[j].y > p.y) &&
                p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                inside = !inside;
        }
        return inside ? -d : d;
    }
    // Porter-Duff "over" on premultiplied colour.
    void Over(int x, int y, Color c) {
        Color& dst = pixels_[static_cast<size_t>(y * width_ + x)];
        const float a = c.a;
        dst = {c.r * a + dst.r * (1 - a), c.g * a + dst.g * (1 - a), c.b * a + dst.b * (1 - a),
               a + dst.a * (1 - a)};
    }

    int width_, height_;
    std::vector<Color> pixels_;  // premultiplied, rows from the top
};

// A picture painted when a host first draws it (never, where nothing is drawn): `paint` lays its
// shapes on a clear Painter of the given size. Nothing on the CPU reads the pixels, and a painter
// makes them again whenever they are asked for, so they leave the CPU once the GPU has them.
std::shared_ptr<engine::Texture> PaintedTexture(std::string name, int width, int height,
                                                std::function<void(Painter&)> paint) {
    auto texture = engine::Texture::Painted(width, height, std::move(name),
                                            [width, height, paint = std::move(paint)] {
                                                Painter p(width, height);
                                                paint(p);
                                                return p.ToPixels();
                                            });
    texture->gpuOnly = true;
    return texture;
}

std::shared_ptr<const engine::Sprite> PaintedSprite(std::string name, int width, int height,
                                                    std::function<void(Painter&)> paint,
                                                    engine::Vec4 border = {}) {
    auto sprite = engine::Sprite::FromTexture(
        PaintedTexture(std::move(name), width, height, std::move(paint)), 100);
    sprite->border = border;
    return sprite;
}

// --- Emoji ------------------------------------------------------------------------------------

constexpr int kCell = 128;
constexpr Color kFace = Color::Rgb8(0xFF, 0xD1, 0x4A);
constexpr Color kFaceRim = Color::Rgb8(0xE3, 0x9B, 0x1F);
constexpr Color kAngryFace = Color::Rgb8(0xFF, 0x8A, 0x4C);
constexpr Color kFeature = Color::Rgb8(0x5A, 0x34, 0x18);
constexpr Color kMouth = Color::Rgb8(0x7A, 0x2E, 0x1E);
constexpr Color kTongue = Color::Rgb8(0xF0, 0x6C, 0x7A);
constexpr Color kCheek = Color(1.0f, 0.45f, 0.45f, 0.45f);
constexpr Color kHeart = Color::Rgb8(0xE8, 0x34, 0x4A);
constexpr Color kWater = Color::Rgb8(0x5B, 0xB4, 0xF0);

// One face in the cell whose top left is `o`.
void PaintFace(Painter& p, Vec2 o, int index) {
    const Vec2 c = o + Vec2{64, 64};
    const Color face = index == 10 ? kAngryFace : kFace;
    p.Disc(c, 56, kFaceRim);
    p.Disc(c, 52, face);
    // A soft highlight keeps the flat disc from looking like a sticker.
    p.Ellipse(c + Vec2{-16, -30}, {20, 10}, Color(1, 1, 1, 0.35f));

    const Vec2 le = c + Vec2{-19, -10}, re = c + Vec2{19, -10};
    auto ovalEyes = [&] {
        p.Ellipse(le, {6, 9}, kFeature);
        p.Ellipse(re, {6, 9}, kFeature);
    };
    auto happyEyes = [&] {  // closed, curved up: ^ ^
        p.Arc(le + Vec2{0, 5}, 9, 200, 340, 5, kFeature);
        p.Arc(re + Vec2{0, 5}, 9, 200, 340, 5, kFeature);
    };
    auto smile = [&](float width) { p.Arc(c + Vec2{0, 4}, width, 25, 155, 6, kFeature); };
    auto openMouth = [&](float w, float h) {
        // A "D" on its back: flat top, round bottom.
        const Vec2 m = c + Vec2{0, 12};
        p.Fill(
            [=](Vec2 q) {
                const Vec2 d{(q.x - m.x) / w, (q.y - m.y) / h};
                const float round = (d.Length() - 1) * std::min(w, h);
                return std::max(round, m.y - q.y);
            },
            kMouth, m.x - w, m.y, m.x + w, m.y + h);
        p.Fill(
            [=](Vec2 q) {
                const Vec2 d{(q.x - m.x) / (w * 0.6f), (q.y - (m.y + h)) / (h * 0.45f)};
                const float tongue = (d.Length() - 1) * h * 0.45f;
                const Vec2 e{(q.x - m.x) / w, (q.y - m.y) / h};
                return std::max(tongue, (e.Length() - 1) * std::min(w, h));
            },
            kTongue, m.x - w, m.y, m.x + w, m.y + h);
        p.RoundBox(m + Vec2{0, 3}, {w * 0.8f, 3}, 2, Color::White());
    };
    auto frown = [&] { p.Arc(c + Vec2{0, 40}, 20, 215, 325, 6, kFeature); };
    auto cheeks = [&] {
        p.Ellipse(c + Vec2{-32, 10}, {10, 6}, kCheek);
        p.Ellipse(c + Vec2{32, 10}, {10, 6}, kCheek);
    };

    switch (index) {
        case 0:  // smile
            ovalEyes();
            smile(24);
            break;
        case 1:  // grin
            happyEyes();
            openMouth(26, 22);
            break;
        case 2:  // heart eyes
            p.Heart(le, 22, kHeart);
            p.Heart(re, 22, kHeart);
            openMouth(20, 16);
            break;
        case 3:  // star eyes
            p.Star(le, 14, 6, Color::Rgb8(0xFF, 0x9F, 0x1C));
            p.Star(re, 14, 6, Color::Rgb8(0xFF, 0x9F, 0x1C));
            openMouth(24, 20);
            break;
        case 4:  // wink
            p.Ellipse(le, {6, 9}, kFeature);
            p.Arc(re + Vec2{0, 5}, 9, 200, 340, 5, kFeature);
            smile(22);
            break;
        case 5:  // laughing
            p.Polyline({le + Vec2{-8, -6}, le + Vec2{6, 0}, le + Vec2{-8, 6}}, 5, kFeature);
            p.Polyline({re + Vec2{8, -6}, re + Vec2{-6, 0}, re + Vec2{8, 6}}, 5, kFeature);
            openMouth(30, 26);
            cheeks();
            break;
        case 6:  // blushing
            ovalEyes();
            p.Arc(c + Vec2{0, 10}, 14, 30, 150, 5, kFeature);
            cheeks();
            break;
        case 7:  // neutral
            ovalEyes();
            p.Line(c + Vec2{-16, 22}, c + Vec2{16, 22}, 6, kFeature);
            break;
        case 8:  // sunglasses
            p.RoundBox(le + Vec2{-2, 0}, {16, 11}, 6, Color::Rgb8(0x2A, 0x22, 0x30));
            p.RoundBox(re + Vec2{2, 0}, {16, 11}, 6, Color::Rgb8(0x2A, 0x22, 0x30));
            p.Line(le + Vec2{10, -6}, re + Vec2{-10, -6}, 4, Color::Rgb8(0x2A, 0x22, 0x30));
            p.Line(le + Vec2{-16, -8}, le + Vec2{-30, -12}, 4, Color::Rgb8(0x2A, 0x22, 0x30));
            p.Line(re + Vec2{16, -8}, re + Vec2{30, -12}, 4, Color::Rgb8(0x2A, 0x22, 0x30));
            p.Ellipse(le + Vec2{-8, -4}, {4, 3}, Color(1, 1, 1, 0.6f));
            p.Ellipse(re + Vec2{-4, -4}, {4, 3}, Color(1, 1, 1, 0.6f));
            p.Arc(c + Vec2{4, 6}, 20, 30, 120, 6, kFeature);
            break;
        case 9:  // sad
            ovalEyes();
            p.Line(le + Vec2{-10, -14}, le + Vec2{6, -20}, 4, kFeature);
            p.Line(re + Vec2{10, -14}, re + Vec2{-6, -20}, 4, kFeature);
            frown();
            break;
        case 10:  // angry
            p.Ellipse(le + Vec2{0, 3}, {6, 7}, kFeature);
            p.Ellipse(re + Vec2{0, 3}, {6, 7}, kFeature);
            p.Line(le + Vec2{-12, -16}, le + Vec2{8, -8}, 6, kFeature);
            p.Line(re + Vec2{12, -16}, re + Vec2{-8, -8}, 6, kFeature);
            p.Arc(c + Vec2{0, 44}, 18, 220, 320, 6, kFeature);
            break;
        case 11:  // kiss
            happyEyes();
            p.Arc(c + Vec2{-2, 18}, 6, 270, 450, 5, kFeature);
            p.Arc(c + Vec2{-2, 30}, 6, 270, 450, 5, kFeature);
            p.Heart(c + Vec2{34, 26}, 26, kHeart);
            break;
        case 12:  // yum
            happyEyes();
            p.Arc(c + Vec2{0, 4}, 24, 25, 155, 6, kFeature);
            p.Ellipse(c + Vec2{10, 32}, {9, 11}, kTongue);
            p.Line(c + Vec2{10, 26}, c + Vec2{10, 36}, 2, Color(0.75f, 0.3f, 0.35f, 1));
            break;
        case 13:  // sweat smile
            happyEyes();
            openMouth(22, 16);
            // A drop of sweat on the brow.
            p.Disc(c + Vec2{38, -16}, 9, kWater);
            p.Polygon({c + Vec2{30, -19}, c + Vec2{46, -19}, c + Vec2{38, -36}}, kWater);
            break;
        case 14:  // surprised
            p.Ellipse(le, {7, 10}, kFeature);
            p.Ellipse(re, {7, 10}, kFeature);
            p.Ellipse(c + Vec2{0, 26}, {11, 14}, kMouth);
            break;
        case 15:  // crying
            p.Arc(le + Vec2{0, -4}, 9, 20, 160, 5, kFeature);
            p.Arc(re + Vec2{0, -4}, 9, 20, 160, 5, kFeature);
            p.RoundBox(le + Vec2{0, 26}, {5, 22}, 5, kWater);
            p.RoundBox(re + Vec2{0, 26}, {5, 22}, 5, kWater);
            p.Arc(c + Vec2{0, 44}, 18, 215, 325, 6, kFeature);
            break;
        default:
            break;
    }
}

// --- Icons ------------------------------------------------------------------------------------

void PaintIcon(Painter& p, Icon icon) {
    const Color w = Color::White();
    const Vec2 c{64, 64};
    auto speaker = [&] {
        p.RoundBox({30, 64}, {12, 16}, 3, w);
        p.Polygon({{36, 50}, {62, 26}, {62, 102}, {36, 78}}, w);
    };
    auto phone = [&] {
        p.RoundBoxOutline(c, {22, 38}, 8, 8, w);
        p.Disc({64, 90}, 4, w);
    };
    switch (icon) {
        case Icon::SoundOn:
            speaker();
            p.Arc({62, 64}, 18, -50, 50, 8, w);
            p.Arc({62, 64}, 36, -50, 50, 8, w);
            break;
        case Icon::SoundOff:
            speaker();
            p.Line({80, 48}, {110, 80}, 9, w);
            p.Line({110, 48}, {80, 80}, 9, w);
            break;
        case Icon::VibeOn:
            phone();
            p.Polyline({{24, 40}, {16, 52}, {24, 64}, {16, 76}, {24, 88}}, 6, w);
            p.Polyline({{104, 40}, {112, 52}, {104, 64}, {112, 76}, {104, 88}}, 6, w);
            break;
        case Icon::VibeOff:
            phone();
            p.Line({22, 22}, {106, 106}, 9, w);
            break;
        case Icon::Check:
            p.Polyline({{30, 66}, {54, 90}, {100, 40}}, 16, w);
            break;
        case Icon::Hand: {
            // A pointing finger over a rounded palm.
            p.RoundBox({62, 48}, {10, 30}, 10, w);
            p.RoundBox({66, 88}, {28, 26}, 16, w);
            p.RoundBox({84, 68}, {8, 14}, 8, w);
            p.RoundBox({44, 80}, {8, 12}, 8, w);
            break;
        }
        case Icon::ArrowLeftRight:
            p.Line({24, 64}, {104, 64}, 10, w);
            p.Polygon({{8, 64}, {34, 44}, {34, 84}}, w);
            p.Polygon({{120, 64}, {94, 44}, {94, 84}}, w);
            break;
        case Icon::Close:
            p.Line({34, 34}, {94, 94}, 16, w);
            p.Line({94, 34}, {34, 94}, 16, w);
            break;
        case Icon::Shirt:
            p.Polygon({{40, 20},
                       {52, 20},
                       {64, 32},
                       {76, 20},
                       {88, 20},
                       {118, 44},
                       {104, 64},
                       {94, 56},
                       {94, 110},
                       {34, 110},
                       {34, 56},
                       {24, 64},
                       {10, 44}},
                      w);
            break;
        case Icon::Video:
            p.RoundBoxOutline(c, {50, 38}, 12, 9, w);
            p.Polygon({{52, 44}, {84, 64}, {52, 84}}, w);
            break;
        case Icon::Key:
            p.Ring({36, 64}, 20, 12, w);
            p.RoundBox({78, 64}, {34, 6}, 3, w);
            p.RoundBox({96, 76}, {4, 10}, 2, w);
            p.RoundBox({108, 74}, {4, 8}, 2, w);
            break;
        case Icon::Hammer:
            p.RoundBox({64, 34}, {36, 14}, 5, w);
            p.RoundBox({64, 78}, {7, 40}, 6, w);
            break;
    }
}

}  // namespace

std::shared_ptr<const engine::Sprite> RoundedPanel() {
    constexpr int kSize = 128;
    static const std::shared_ptr<const engine::Sprite> sprite = PaintedSprite(
        "RoundedPanel", kSize, kSize,
        [](Painter& p) {
            const float half = kSize / 2.0f;
            p.RoundBox({half, half}, {half - 1, half - 1}, kPanelRadius, Color::White());
        },
        {kPanelRadius + 2, kPanelRadius + 2, kPanelRadius + 2, kPanelRadius + 2});
    return sprite;
}

std::shared_ptr<const engine::Sprite> RoundedFrame() {
    constexpr int kSize = 128;
    static const std::shared_ptr<const engine::Sprite> sprite =
        PaintedSprite("RoundedFrame", kSize, kSize,
                      [](Painter& p) {
                          const float half = kSize / 2.0f;
                          p.RoundBoxOutline({half, half}, {half - 6, half - 6}, kPanelRadius - 5,
                                            10, Color::White());
                      },
                      {kPanelRadius + 2, kPanelRadius + 2, kPanelRadius + 2, kPanelRadius + 2});
    return sprite;
}

std::shared_ptr<const engine::Sprite> InsetFrame() {
    static const std::shared_ptr<const engine::Sprite> sprite = [] {
        constexpr int kSize = 256;
        constexpr float kBorder = 104;
        return PaintedSprite(
            "InsetFrame", kSize, kSize,
            [](Painter& p) {
                constexpr float kShadow = 20;  // the shadow's reach beyond the frame
                constexpr float kFrame = 26;   // the frame's width, out to in
                constexpr float kOuterRadius = 44;
                const float half = kSize / 2.0f;
                const Vec2 c{half, half};
                const auto box = [c, half](float inset, float radius) {
                    return [c, inset, radius, half](Vec2 q) {
                        const Vec2 d{std::fabs(q.x - c.x) - (half - inset) + radius,
                                     std::fabs(q.y - c.y) - (half - inset) + radius};
                        const Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
                        return outside.Length() + std::min(std::max(d.x, d.y), 0.0f) - radius;
                    };
                };
                // The shadow: a soft ramp from the frame's edge outwards, a little lower than the
                // frame. Never inside the opening, where the picture shows.
                const auto outer = box(kShadow, kOuterRadius);
                const float inner = kShadow + kFrame;
                const auto opening = box(inner, kOuterRadius - kFrame);
                p.Fill(
                    [outer, opening](Vec2 q) {
                        return std::max(outer(q - Vec2{0, 6}) / kShadow - 0.5f, -opening(q));
                    },
                    Color(0.16f, 0.08f, 0.02f, 0.45f));
                // The frame: walnut, a lighter band along its top and darker one along its foot for
                // a bevel, and the brass lip round the opening.
                p.Fill([outer, opening](Vec2 q) { return std::max(outer(q), -opening(q)); },
                       Color::Rgb8(0x6B, 0x40, 0x22));
                p.Fill(
                    [outer, opening, half](Vec2 q) {
                        return std::max({outer(q), -outer(q) - 5.0f, -opening(q), q.y - half});
                    },
                    Color::Rgb8(0x9A, 0x64, 0x38));
                p.Fill(
                    [outer, opening, half](Vec2 q) {
                        return std::max({outer(q), -outer(q) - 5.0f, -opening(q), half - q.y});
                    },
                    Color::Rgb8(0x4A, 0x2A, 0x14));
                p.Fill([opening](Vec2 q) { return std::fabs(opening(q) - 1.5f) - 2.5f; },
                       Color::Rgb8(0xE8, 0xB0, 0x3A));
                // Inside, a shade that fades out over the first pixels of the picture.
                p.Fill(
                    [opening](Vec2 q) { return std::max(opening(q), -opening(q) / 22.0f - 0.5f); },
                    Color(0.1f, 0.05f, 0.0f, 0.35f));
            },
            {kBorder, kBorder, kBorder, kBorder});
    }();
    return sprite;
}

std::shared_ptr<const engine::Sprite> Circle() {
    static const std::shared_ptr<const engine::Sprite> sprite =
        PaintedSprite("Circle", 128, 128, [](Painter& p) {
            p.Disc({64, 64}, 63, Color::White());
        });
    return sprite;
}

std::shared_ptr<const engine::Sprite> Shade() {
    static const std::shared_ptr<const engine::Sprite> sprite =
        PaintedSprite("Shade", 8, 128, [](Painter& p) {
            for (int y = 0; y < 128; ++y) {
                const float a = 1.0f - static_cast<float>(y) / 127.0f;
                p.Fill([](Vec2) { return -1.0f; }, Color(1, 1, 1, a * a), 0, static_cast<float>(y),
                       8, static_cast<float>(y));
            }
        });
    return sprite;
}

namespace {
void PaintCoin(Painter& p, Vec2 c, float r) {
    p.Disc(c + Vec2{0, r * 0.08f}, r, palette::BrassDark);
    p.Disc(c, r, Color::Rgb8(0xF6, 0xC4, 0x3D));
    p.Ring(c, r * 0.78f, r * 0.08f, Color::Rgb8(0xD9, 0x96, 0x1E));
    // The stamped keyhole: a round head over a tapering foot.
    const Color hole = Color::Rgb8(0xB8, 0x76, 0x14);
    p.Disc(c + Vec2{0, -r * 0.16f}, r * 0.2f, hole);
    p.Polygon({c + Vec2{-r * 0.1f, -r * 0.1f}, c + Vec2{r * 0.1f, -r * 0.1f},
               c + Vec2{r * 0.18f, r * 0.42f}, c + Vec2{-r * 0.18f, r * 0.42f}},
              hole);
    p.Ellipse(c + Vec2{-r * 0.38f, -r * 0.42f}, {r * 0.22f, r * 0.12f}, Color(1, 1, 1, 0.55f));
}
}  // namespace

std::shared_ptr<const engine::Sprite> Coin() {
    static const std::shared_ptr<const engine::Sprite> sprite =
        PaintedSprite("Coin", 128, 128, [](Painter& p) {
            PaintCoin(p, {64, 60}, 56);
        });
    return sprite;
}

namespace {

// The emoji sheet: four rows of faces and a fifth row whose first cell is the coin. Its texture
// is painted when first drawn; faces painted ahead of that by PaintEmojiSheetStep wait in
// `painter` and are not painted again.
struct EmojiPainting {
    std::unique_ptr<Painter> painter;
    int next = 0;          // the next face to paint; kEmojiCount: the coin and the sheet
    bool painted = false;  // the sheet's texture has had its pixels
    std::shared_ptr<const engine::SpriteSheet> sheet;
};

EmojiPainting& Emoji() {
    static EmojiPainting state;
    return state;
}

// Paints the next face; false when all are painted.
bool PaintNextFace(EmojiPainting& e) {
    if (e.next >= kEmojiCount) return false;
    if (!e.painter) e.painter = std::make_unique<Painter>(4 * kCell, 5 * kCell);
    const int i = e.next++;
    PaintFace(*e.painter, {static_cast<float>(i % 4 * kCell), static_cast<float>(i / 4 * kCell)},
              i);
    return true;
}

// The sheet's pixels: the faces not painted yet, the coin, and the picture. A second call (the
// pixels were given up after their upload and are asked for again) paints everything anew.
std::vector<uint8_t> PaintEmojiSheet() {
    EmojiPainting& e = Emoji();
    if (e.painted) e.next = 0;
    while (PaintNextFace(e)) {
    }
    PaintCoin(*e.painter, {64, 4 * kCell + 60}, 56);
    std::vector<uint8_t> pixels = e.painter->ToPixels();
    e.painter.reset();
    e.painted = true;
    return pixels;
}

}  // namespace

bool PaintEmojiSheetStep() {
    EmojiPainting& e = Emoji();
    const auto sheet = EmojiSheet();
    if (e.painted) return true;
    if (PaintNextFace(e)) return false;
    sheet->texture->Paint();
    return true;
}

std::shared_ptr<const engine::SpriteSheet> EmojiSheet() {
    EmojiPainting& e = Emoji();
    if (!e.sheet) {
        auto texture = engine::Texture::Painted(4 * kCell, 5 * kCell, "Emoji", PaintEmojiSheet);
        texture->gpuOnly = true;
        std::shared_ptr<engine::SpriteSheet> grid =
            engine::SpriteSheet::Grid(std::move(texture), 4, 5, "Emoji");
        grid->glyphs.resize(kEmojiCount + 1);  // the empty cells of the last row are no glyphs
        grid->glyphs[kCoinGlyph].name = "coin";
        grid->scale = 1.15f;
        grid->baseline = -0.2f;
        e.sheet = std::move(grid);
    }
    return e.sheet;
}

std::shared_ptr<const engine::Sprite> IconSprite(Icon icon) {
    static std::array<std::shared_ptr<const engine::Sprite>, 12> sprites;
    auto& slot = sprites[static_cast<size_t>(icon)];
    if (!slot)
        slot = PaintedSprite("Icon" + std::to_string(static_cast<int>(icon)), 128, 128,
                             [icon](Painter& p) { PaintIcon(p, icon); });
    return slot;
}

// --- The spending screens
// -------------------------------------------------------------------------

std::shared_ptr<const engine::Sprite> LockTile() {
    static const std::shared_ptr<const engine::Sprite> sprite =
        PaintedSprite("SkinIconsLock", 256, 256, [](Painter& p) {
            const Vec2 c{128, 128};
            p.RoundBox(c, {124, 124}, 40, Color::Rgb8(0x7D, 0x8A, 0x9C));
            p.RoundBox(c + Vec2{0, -6}, {116, 112}, 34, Color::Rgb8(0x9A, 0xA7, 0xB8));
            // The padlock: a shackle over a body with a keyhole.
            const Color steel = Color::Rgb8(0xF4, 0xF1, 0xEA);
            p.Arc(c + Vec2{0, -14}, 34, 180, 360, 16, steel);
            p.Line(c + Vec2{-34, -14}, c + Vec2{-34, 6}, 16, steel);
            p.Line(c + Vec2{34, -14}, c + Vec2{34, 6}, 16, steel);
            p.RoundBox(c + Vec2{0, 34}, {58, 46}, 12, steel);
            const Color hole = Color::Rgb8(0x5E, 0x6A, 0x7A);
            p.Disc(c + Vec2{0, 24}, 11, hole);
            p.Polygon({c + Vec2{-7, 28}, c + Vec2{7, 28}, c + Vec2{10, 54}, c + Vec2{-10, 54}},
                      hole);
        });
    return sprite;
}

std::shared_ptr<const engine::Sprite> MoviePlay() {
    static const std::shared_ptr<const engine::Sprite> sprite =
        PaintedSprite("SkinIconsMoviePlay", 256, 256, [](Painter& p) {
            const Color w = Color::White();
            // A clapper board: the striped clapper above a board with a play mark cut out of it.
            p.Polygon({{40, 70}, {200, 38}, {208, 74}, {48, 106}}, w);
            p.RoundBox({128, 160}, {88, 62}, 14, w);
            const Color cut = Color::Rgb8(0x3C, 0x8A, 0x40);
            for (int i = 0; i < 4; ++i) {
                const float x = 66 + 36 * static_cast<float>(i);
                p.Polygon({{x, 64 - 7.2f * static_cast<float>(i)},
                           {x + 18, 60 - 7.2f * static_cast<float>(i)},
                           {x + 6, 96 - 7.2f * static_cast<float>(i)},
                           {x - 12, 100 - 7.2f * static_cast<float>(i)}},
                          cut);
            }
            p.Polygon({{108, 126}, {164, 160}, {108, 194}}, cut);
        });
    return sprite;
}

std::shared_ptr<const engine::Sprite> GiftBox() {
    static const std::shared_ptr<const engine::Sprite> sprite =
        PaintedSprite("GiftBox", 256, 256, [](Painter& p) {
            const Color box = Color::Rgb8(0xE8, 0x5D, 0x4A),
                        boxDark = Color::Rgb8(0xC2, 0x43, 0x34);
            const Color ribbon = Color::Rgb8(0xFF, 0xD1, 0x4A),
                        ribbonDark = Color::Rgb8(0xE3, 0x9B, 0x1F);
            // The bow first, so that the lid covers its knot.
            p.Ellipse({96, 62}, {36, 24}, ribbonDark);
            p.Ellipse({160, 62}, {36, 24}, ribbonDark);
            p.Ellipse({98, 64}, {26, 15}, ribbon);
            p.Ellipse({158, 64}, {26, 15}, ribbon);
            p.RoundBox({128, 158}, {92, 76}, 14, boxDark);
            p.RoundBox({128, 154}, {88, 72}, 12, box);
            p.RoundBox({128, 100}, {104, 24}, 12, boxDark);
            p.RoundBox({128, 96}, {100, 20}, 10, box);
            p.RoundBox({128, 160}, {18, 74}, 4, ribbon);
            p.RoundBox({128, 98}, {20, 24}, 4, ribbonDark);
            p.Disc({128, 80}, 16, ribbon);
            p.Ellipse({84, 140}, {10, 26}, Color(1, 1, 1, 0.25f));
        });
    return sprite;
}

std::shared_ptr<const engine::Sprite> Sparkle() {
    static const std::shared_ptr<const engine::Sprite> sprite =
        PaintedSprite("Sparkle", 64, 64, [](Painter& p) {
            const Vec2 c{32, 32};
            p.Polygon(
                {{32, 2}, {38, 26}, {62, 32}, {38, 38}, {32, 62}, {26, 38}, {2, 32}, {26, 26}},
                Color::White());
            p.Disc(c, 7, Color::White());
        });
    return sprite;
}

engine::Texture AppIcon(int size, bool maskable) {
    Painter p(size, size);
    const float s = static_cast<float>(size);
    const Vec2 c{s / 2, s / 2};
    namespace shop = content::shop_palette;
    if (maskable) {
        p.Fill([](Vec2) { return -1.0f; }, shop::kWoodDark);
    } else {
        // The plaque: a walnut rim, the dark wood and a paler bevel inside.
        p.RoundBox(c, {s * 0.47f, s * 0.47f}, s * 0.2f, shop::kWoodWalnut);
        p.RoundBox(c, {s * 0.43f, s * 0.43f}, s * 0.17f, shop::kWoodDark);
        p.RoundBoxOutline(c, {s * 0.385f, s * 0.385f}, s * 0.13f, s * 0.018f,
                          shop::kWoodMid.WithAlpha(0.8f));
    }
    // The key rises to the right as on the sign; a maskable icon keeps it inside the safe circle.
    const float length = s * (maskable ? 0.62f : 0.7f);
    const float angle = 30.0f * std::numbers::pi_v<float> / 180.0f;
    const Vec2 along{std::cos(angle), -std::sin(angle)}, down{std::sin(angle), std::cos(angle)};
    // The key's middle sits a little above the picture's, so its teeth balance the bow.
    const Vec2 middle = c - down * (length * 0.06f);
    auto at = [&](float u, float v) { return middle + along * u + down * v; };
    const float stroke = length * 0.085f, bow = length * 0.15f;
    const float bowU = -length / 2 + bow + stroke / 2, tipU = length / 2 - stroke / 2;
    auto key = [&](float grow, Vec2 offset, Color color) {
        const float w = stroke + grow;
        p.Ring(at(bowU, 0) + offset, bow, w, color);
        p.Line(at(bowU + bow, 0) + offset, at(tipU, 0) + offset, w, color);
        // Two teeth hang from the blade near its tip.
        for (float u : {tipU - length * 0.04f, tipU - length * 0.2f}) {
            const float half = length * 0.045f + grow / 2;
            const float v0 = 0, v1 = length * 0.2f + grow / 2;
            p.Polygon({at(u - half, v0) + offset, at(u + half, v0) + offset,
                       at(u + half, v1) + offset, at(u - half, v1) + offset},
                      color);
        }
    };
    key(stroke * 0.4f, {0, length * 0.035f}, Color(0.1f, 0.05f, 0.02f, 0.35f));  // shadow
    key(stroke * 0.45f, {}, palette::BrassDark);                                 // rim
    key(0, {}, shop::kGold);
    // A glint along the top of the blade.
    p.Line(at(bowU + bow + stroke, -stroke * 0.18f), at(tipU - stroke, -stroke * 0.18f),
           stroke * 0.22f, Color(1, 0.96f, 0.8f, 0.6f));
    return p.ToImage();
}

std::shared_ptr<const engine::Sprite> PresentKey(bool available) {
    static std::array<std::shared_ptr<const engine::Sprite>, 2> sprites;
    auto& slot = sprites[available ? 1 : 0];
    if (!slot) {
        slot = PaintedSprite(available ? "PresentKeyOn" : "PresentKeyOff", 128, 128,
                             [available](Painter& p) {
                                 if (available) {
                                     const Color gold = Color::Rgb8(0xFF, 0xC8, 0x3A),
                                                 rim = Color::Rgb8(0xB9, 0x7E, 0x1C);
                                     p.Ring({38, 64}, 22, 18, rim);
                                     p.RoundBox({82, 64}, {38, 9}, 4, rim);
                                     p.RoundBox({100, 80}, {6, 13}, 2, rim);
                                     p.RoundBox({114, 78}, {6, 11}, 2, rim);
                                     p.Ring({38, 64}, 22, 11, gold);
                                     p.RoundBox({82, 64}, {35, 5}, 3, gold);
                                     p.RoundBox({100, 79}, {3, 10}, 1, gold);
                                     p.RoundBox({114, 77}, {3, 8}, 1, gold);
                                 } else {
                                     const Color grey = Color(0.35f, 0.25f, 0.18f, 0.35f);
                                     p.Ring({38, 64}, 22, 14, grey);
                                     p.RoundBox({82, 64}, {38, 7}, 4, grey);
                                     p.RoundBox({100, 80}, {5, 12}, 2, grey);
                                     p.RoundBox({114, 78}, {5, 10}, 2, grey);
                                 }
                             });
    }
    return slot;
}

}  // namespace content::art

#include "content/EmojiSheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Texture.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kColumns = 4;
constexpr float kCell = static_cast<float>(kEmojiCellPixels);

// --- Distances (pixels; negative inside) --------------------------------------------------------

float Circle(Vec2 p, Vec2 c, float r) {
    return (p - c).Length() - r;
}

float Ellipse(Vec2 p, Vec2 c, Vec2 radii) {
    const Vec2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
    return (q.Length() - 1) * std::min(radii.x, radii.y);
}

float Segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a, ap = p - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    const float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).Length();
}

float RoundBox(Vec2 p, Vec2 c, Vec2 half, float radius) {
    const Vec2 d{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
    const Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return outside.Length() + std::min(std::max(d.x, d.y), 0.0f) - radius;
}

// A closed polygon, either winding: the distance to its edges, negative inside (even-odd rule).
float Polygon(Vec2 p, const std::vector<Vec2>& points) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2 a = points[i], b = points[j];
        d = std::min(d, Segment(p, a, b));
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside ? -d : d;
}

// A heart of height about `size` centred on c (y down, point at the bottom).
float Heart(Vec2 p, Vec2 c, float size) {
    // The classic two-arc heart, in a unit space with its point at the origin and y up.
    Vec2 q{std::fabs(p.x - c.x) / size, (c.y + size * 0.45f - p.y) / size};
    auto dot2 = [](Vec2 v) { return v.x * v.x + v.y * v.y; };
    float d;
    if (q.y + q.x > 1.0f) {
        d = std::sqrt(dot2(q - Vec2{0.25f, 0.75f})) - std::sqrt(2.0f) / 4.0f;
    } else {
        const float m = 0.5f * std::max(q.x + q.y, 0.0f);
        d = std::sqrt(std::min(dot2(q - Vec2{0.0f, 1.0f}), dot2(q - Vec2{m, m}))) *
            (q.x - q.y < 0 ? -1.0f : 1.0f);
    }
    return d * size;
}

std::vector<Vec2> Star(Vec2 c, float outer, float inner) {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return points;
}

// --- Painting -----------------------------------------------------------------------------------

// Lays anti-aliased shapes over an RGBA picture; coordinates are pixels of one cell from its top
// left, y down.
class Painter {
public:
    Painter(int width, int height)
        : width_(width),
          height_(height),
          pixels_(static_cast<size_t>(width * height), Color::Clear()) {}

    void SetCell(int index) {
        origin_ = {static_cast<float>(index % kColumns) * kCell,
                   static_cast<float>(index / kColumns) * kCell};
    }

    // Covers the shape given by `distance` with `color` (a function of the point, or one colour).
    template <class Distance, class Paint>
    void Fill(Distance distance, Paint paint) {
        for (int y = 0; y < kEmojiCellPixels; ++y)
            for (int x = 0; x < kEmojiCellPixels; ++x) {
                const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
                if (coverage <= 0) continue;
                const Color c = paint(p);
                Over(static_cast<int>(origin_.x) + x, static_cast<int>(origin_.y) + y,
                     c.WithAlpha(c.a * coverage));
            }
    }
    template <class Distance>
    void Fill(Distance distance, Color color) {
        Fill(distance, [color](Vec2) { return color; });
    }

    std::shared_ptr<engine::Texture> ToTexture() const {
        auto t = std::make_shared<engine::Texture>(engine::Texture::Blank(width_, height_));
        t->name = "Emoji";
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) t->SetPixel(x, y, pixels_[Index(x, y)]);
        return t;
    }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y * width_ + x); }
    void Over(int x, int y, Color src) {
        Color& dst = pixels_[Index(x, y)];
        const float a = src.a + dst.a * (1 - src.a);
        if (a <= 0) return;
        auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
        dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
    }

    int width_, height_;
    std::vector<Color> pixels_;
    Vec2 origin_;
};

// --- The face's parts ---------------------------------------------------------------------------

constexpr Vec2 kCentre{64, 64};
constexpr float kRadius = 57;
constexpr Color kInk = Color::Rgb8(0x4A, 0x2C, 0x1A);
constexpr Color kMouth = Color::Rgb8(0x7A, 0x2A, 0x1E);
constexpr Color kTongue = Color::Rgb8(0xF0, 0x6A, 0x78);
constexpr Color kTeeth = Color::Rgb8(0xFF, 0xFF, 0xFF);
constexpr Color kRed = Color::Rgb8(0xE8, 0x30, 0x48);
constexpr Color kTear = Color::Rgb8(0x5C, 0xB4, 0xF0);
constexpr Vec2 kLeftEye{44, 54};
constexpr Vec2 kRightEye{84, 54};

Color Lerp(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The round face: a warm gradient, lighter at the top, with a darker rim.
void Face(Painter& p, Color top, Color bottom, Color rim) {
    p.Fill([](Vec2 q) { return Circle(q, kCentre, kRadius + 2); }, rim);
    p.Fill([](Vec2 q) { return Circle(q, kCentre, kRadius - 1); },
           [=](Vec2 q) { return Lerp(top, bottom, (q.y - 10) / 110); });
    // A soft highlight on the upper left.
    p.Fill([](Vec2 q) { return Ellipse(q, {46, 30}, {22, 12}); }, Color(1, 1, 1, 0.28f));
}

void YellowFace(Painter& p) {
    Face(p, Color::Rgb8(0xFF, 0xE0, 0x5A), Color::Rgb8(0xF6, 0xAE, 0x1E),
         Color::Rgb8(0xC8, 0x80, 0x10));
}

void Eyes(Painter& p, float height = 9) {
    for (Vec2 e : {kLeftEye, kRightEye})
        p.Fill([=](Vec2 q) { return Ellipse(q, e, {6, height}); }, kInk);
}

// A stroke along a circle from `from` to `to` (degrees, 0 = right, growing clockwise on the
// picture since y points down).
void Arc(Painter& p, Vec2 c, float r, float from, float to, float width, Color color) {
    std::vector<Vec2> points;
    const int n = 24;
    for (int i = 0; i <= n; ++i) {
        const float a = (from + (to - from) * static_cast<float>(i) / n) * kPi / 180;
        points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    p.Fill(
        [&](Vec2 q) {
            float d = 1e9f;
            for (size_t i = 1; i < points.size(); ++i)
                d = std::min(d, Segment(q, points[i - 1], points[i]));
            return d - width / 2;
        },
        color);
}

void Line(Painter& p, Vec2 a, Vec2 b, float width, Color color) {
    p.Fill([=](Vec2 q) { return Segment(q, a, b) - width / 2; }, color);
}

void Smile(Painter& p) {
    Arc(p, {64, 66}, 26, 25, 155, 6, kInk);
}

// Closed, smiling eyes: two upward arcs.
void HappyEyes(Painter& p) {
    for (Vec2 e : {kLeftEye, kRightEye}) Arc(p, {e.x, e.y + 5}, 9, 200, 340, 5, kInk);
}

// An open mouth: the lower half of a disc, with teeth along the top and a tongue below.
void OpenMouth(Painter& p, float top, float radius, bool teeth, bool tongue) {
    const Vec2 c{64, top};
    auto mouth = [=](Vec2 q) { return std::max(Circle(q, c, radius), top - q.y); };
    p.Fill(mouth, kMouth);
    if (tongue)
        p.Fill(
            [=](Vec2 q) {
                return std::max(mouth(q), Circle(q, {64, top + radius}, radius * 0.6f));
            },
            kTongue);
    if (teeth)
        p.Fill([=](Vec2 q) { return std::max(mouth(q), q.y - (top + radius * 0.3f)); }, kTeeth);
}

void Cheeks(Painter& p) {
    for (float x : {30.0f, 98.0f})
        p.Fill(
            [=](Vec2 q) {
                return Ellipse(q, {x, 76}, {11, 7});
            },
            Color(1.0f, 0.4f, 0.45f, 0.55f));
}

void Tear(Painter& p, Vec2 top, float size, Color color) {
    // A drop: a disc with a point above it.
    const std::vector<Vec2> tip{{top.x, top.y},
                                {top.x - size * 0.62f, top.y + size * 1.1f},
                                {top.x + size * 0.62f, top.y + size * 1.1f}};
    const Vec2 c{top.x, top.y + size * 1.3f};
    p.Fill([=](Vec2 q) { return std::min(Polygon(q, tip), Circle(q, c, size * 0.72f)); }, color);
}

void Paint(Painter& p, Emoji e) {
    switch (e) {
        case Emoji::Smile:
            YellowFace(p);
            Eyes(p);
            Smile(p);
            break;
        case Emoji::Grin:
            YellowFace(p);
            Eyes(p);
            OpenMouth(p, 70, 30, true, false);
            break;
        case Emoji::HeartEyes:
            YellowFace(p);
            for (Vec2 c : {kLeftEye, kRightEye})
                p.Fill([=](Vec2 q) { return Heart(q, c, 26); }, kRed);
            OpenMouth(p, 76, 24, true, false);
            break;
        case Emoji::StarEyes: {
            YellowFace(p);
            for (Vec2 c : {kLeftEye, kRightEye}) {
                const std::vector<Vec2> star = Star(c, 15, 6.5f);
                p.Fill([&](Vec2 q) { return Polygon(q, star); }, Color::Rgb8(0xFF, 0x9A, 0x10));
            }
            OpenMouth(p, 76, 24, true, false);
            break;
        }
        case Emoji::Wink:
            YellowFace(p);
            p.Fill([](Vec2 q) { return Ellipse(q, kLeftEye, {6, 9}); }, kInk);
            Arc(p, {kRightEye.x, kRightEye.y + 5}, 9, 200, 340, 5, kInk);
            Smile(p);
            break;
        case Emoji::Laughing:
            YellowFace(p);
            HappyEyes(p);
            OpenMouth(p, 68, 32, true, true);
            break;
        case Emoji::Blushing:
            YellowFace(p);
            HappyEyes(p);
            Cheeks(p);
            Smile(p);
            break;
        case Emoji::Neutral:
            YellowFace(p);
            Eyes(p);
            Line(p, {44, 88}, {84, 88}, 6, kInk);
            break;
        case Emoji::Sunglasses:
            YellowFace(p);
            for (Vec2 c : {Vec2{43, 52}, Vec2{85, 52}})
                p.Fill(
                    [=](Vec2 q) {
                        return RoundBox(q, c, {19, 12}, 8);
                    },
                    Color::Rgb8(0x24, 0x24, 0x2C));
            Line(p, {20, 48}, {108, 48}, 5, Color::Rgb8(0x24, 0x24, 0x2C));
            p.Fill([](Vec2 q) { return Ellipse(q, {36, 47}, {6, 3}); }, Color(1, 1, 1, 0.45f));
            p.Fill([](Vec2 q) { return Ellipse(q, {78, 47}, {6, 3}); }, Color(1, 1, 1, 0.45f));
            Arc(p, {64, 68}, 24, 30, 150, 6, kInk);
            break;
        case Emoji::Sad:
            YellowFace(p);
            Eyes(p);
            Line(p, {34, 38}, {50, 33}, 4, kInk);
            Line(p, {78, 33}, {94, 38}, 4, kInk);
            Arc(p, {64, 104}, 24, 220, 320, 6, kInk);
            break;
        case Emoji::Angry:
            Face(p, Color::Rgb8(0xFF, 0x9A, 0x5A), Color::Rgb8(0xE8, 0x44, 0x30),
                 Color::Rgb8(0xA8, 0x28, 0x18));
            Eyes(p, 7);
            Line(p, {30, 36}, {54, 46}, 6, kInk);
            Line(p, {74, 46}, {98, 36}, 6, kInk);
            Arc(p, {64, 106}, 24, 225, 315, 6, kInk);
            break;
        case Emoji::Kiss:
            YellowFace(p);
            p.Fill([](Vec2 q) { return Ellipse(q, kLeftEye, {6, 9}); }, kInk);
            Arc(p, {kRightEye.x, kRightEye.y + 5}, 9, 200, 340, 5, kInk);
            // Puckered lips, a small "3" turned on its side.
            Arc(p, {62, 82}, 7, 270, 450, 5, kInk);
            Arc(p, {62, 96}, 7, 270, 450, 5, kInk);
            p.Fill([](Vec2 q) { return Heart(q, {96, 92}, 20); }, kRed);
            break;
        case Emoji::Yum:
            YellowFace(p);
            HappyEyes(p);
            Smile(p);
            p.Fill(
                [](Vec2 q) {
                    return std::max(Ellipse(q, {78, 94}, {10, 13}), 88 - q.y);
                },
                kTongue);
            break;
        case Emoji::SweatSmile:
            YellowFace(p);
            HappyEyes(p);
            OpenMouth(p, 72, 28, true, false);
            Tear(p, {100, 18}, 11, kTear);
            break;
        case Emoji::Surprised:
            YellowFace(p);
            for (Vec2 c : {kLeftEye, kRightEye}) {
                p.Fill([=](Vec2 q) { return Circle(q, c, 12.5f); }, kInk);
                p.Fill([=](Vec2 q) { return Circle(q, c, 10.5f); }, kTeeth);
                p.Fill([=](Vec2 q) { return Circle(q, {c.x, c.y + 1}, 6); }, kInk);
            }
            Arc(p, {kLeftEye.x, 40}, 12, 210, 330, 4, kInk);
            Arc(p, {kRightEye.x, 40}, 12, 210, 330, 4, kInk);
            p.Fill([](Vec2 q) { return Ellipse(q, {64, 92}, {11, 15}); }, kMouth);
            break;
        case Emoji::Crying:
            YellowFace(p);
            HappyEyes(p);
            for (Vec2 e : {kLeftEye, kRightEye})
                p.Fill(
                    [=](Vec2 q) {
                        return RoundBox(q, {e.x, e.y + 34}, {6, 24}, 6);
                    },
                    kTear.WithAlpha(0.9f));
            Arc(p, {64, 108}, 22, 220, 320, 6, kInk);
            break;
    }
}

constexpr std::array<const char*, kEmojiCount> kNames = {
    "smile",      "grin", "heart eyes", "star eyes", "wink", "laughing",    "blushing",  "neutral",
    "sunglasses", "sad",  "angry",      "kiss",      "yum",  "sweat smile", "surprised", "crying"};

}  // namespace

std::shared_ptr<const engine::SpriteSheet> EmojiSheet() {
    static const std::shared_ptr<const engine::SpriteSheet> sheet = [] {
        constexpr int kRows = (kEmojiCount + kColumns - 1) / kColumns;
        Painter painter(kColumns * kEmojiCellPixels, kRows * kEmojiCellPixels);
        for (int i = 0; i < kEmojiCount; ++i) {
            painter.SetCell(i);
            Paint(painter, static_cast<Emoji>(i));
        }
        std::shared_ptr<engine::SpriteSheet> grid =
            engine::SpriteSheet::Grid(painter.ToTexture(), kColumns, kRows, "Emoji");
        for (int i = 0; i < kEmojiCount; ++i)
            grid->glyphs[static_cast<size_t>(i)].name = kNames[static_cast<size_t>(i)];
        // The faces sit a little lower than capitals and are as tall as a line's ascent.
        grid->scale = 1.15f;
        grid->baseline = -0.18f;
        return std::shared_ptr<const engine::SpriteSheet>(std::move(grid));
    }();
    return sheet;
}

void InstallEmojiSheet() {
    engine::SpriteSheet::SetDefault(EmojiSheet());
}

}  // namespace content

/*
 * Builds the meshes of UI images and sizes their rects to the picture they show.
 * Image::OnPopulateMesh works out the drawing rect and, by image type, passes it to the sliced
 * path, the filled path or a single plain quad. Positions are in the RectTransform's local space,
 * and uvs come from the sprite's place in its texture. RawImage uses no sprite and stretches its
 * own uv rectangle over the whole rect. Nothing is cached here: each build reads the public fields
 * as they stand.
 */
#include "engine/canvas/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"

namespace engine {
namespace {

// Maps a point of the drawn rect to the matching uv of the sprite.
struct UvMap {
    Rect rect;
    Rect uv;
    Vec2 operator()(Vec2 p) const {
        // A rect without width or height maps to the low uv edge instead of dividing by zero.
        const float u = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
        const float v = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
        return {uv.x + u * uv.width, uv.y + v * uv.height};
    }
};

// Empty or inverted rects add nothing, so callers can pass collapsed cells without testing them.
// Only positions are tested: uvs may run backwards, which mirrors the picture.
void AddRectQuad(UiMesh& mesh, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color c) {
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    mesh.AddQuad({lo, c, uvLo}, {{lo.x, hi.y}, c, {uvLo.x, uvHi.y}}, {hi, c, uvHi},
                 {{hi.x, lo.y}, c, {uvHi.x, uvLo.y}});
}

// The point where a ray from the centre of the square [-1, 1]² at `degrees` leaves it.
Vec2 SquareEdgePoint(float degrees) {
    const float a = degrees * kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    // Dividing by the larger component stretches the direction until it touches a side: 0 degrees
    // gives (1, 0), 45 degrees gives (1, 1).
    const float t = 1.0f / std::max(std::fabs(c), std::fabs(s));
    return {c * t, s * t};
}

}  // namespace

float Image::PixelsPerUnit() const {
    const float spritePpu = sprite ? sprite->pixelsPerUnit : 100.0f;
    Canvas* canvas = GetCanvas();
    // The scaler sits on the root canvas.
    const float reference =
        canvas != nullptr ? canvas->RootCanvas()->ReferencePixelsPerUnit() : 100.0f;
    // A sprite at 200 pixels per unit on a canvas with reference 100 gives 2, so 64 pixels span 32
    // units.
    return reference > 0 ? spritePpu / reference : 1.0f;
}

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!sprite || rt == nullptr) return;
    const float ppu = PixelsPerUnit();
    // The anchors must coincide for the size delta to be the whole size rather than an addition to
    // a stretched span.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta({sprite->rect.width / ppu, sprite->rect.height / ppu});
}

Rect Image::OuterUv() const {
    // Without a usable texture the uvs cover the full unit square, so a plain coloured image still
    // gets valid coordinates.
    if (!sprite || !sprite->texture || sprite->texture->width <= 0 || sprite->texture->height <= 0)
        return {0, 0, 1, 1};
    const float w = static_cast<float>(sprite->texture->width);
    const float h = static_cast<float>(sprite->texture->height);
    return {sprite->rect.x / w, sprite->rect.y / h, sprite->rect.width / w,
            sprite->rect.height / h};
}

Rect Image::DrawingRect() const {
    const RectTransform* rt = GetRectTransform();
    Rect r = rt != nullptr ? rt->LocalRect() : Rect{};
    // A rect without height returns unchanged, which also keeps a missing RectTransform from
    // reaching the Pivot() call.
    if (!preserveAspect || !sprite || sprite->rect.height <= 0 || r.height <= 0) return r;
    const float spriteRatio = sprite->rect.width / sprite->rect.height;
    const float rectRatio = r.width / r.height;
    const Vec2 pivot = rt->Pivot();
    // The sprite is wider than the rect, so the width stays and the height shrinks. A 200x100
    // sprite in a 100x100 rect becomes 100x50, and a pivot y of 0.5 moves it up by 25.
    if (spriteRatio > rectRatio) {
        const float old = r.height;
        r.height = r.width / spriteRatio;
        r.y += (old - r.height) * pivot.y;
    } else {
        const float old = r.width;
        r.width = r.height * spriteRatio;
        r.x += (old - r.width) * pivot.x;
    }
    return r;
}

void Image::OnPopulateMesh(UiMesh& mesh) {
    if (GetRectTransform() == nullptr) return;
    const Rect r = DrawingRect();
    // AddSliced dereferences the sprite, so it is checked here. A sprite without a border has
    // nothing to slice and takes the plain quad below.
    if (type == Type::Sliced && sprite && sprite->border != Vec4{}) {
        AddSliced(mesh, r);
    } else if (type == Type::Filled) {
        AddFilled(mesh, r);
    } else {
        const Rect uv = OuterUv();
        AddRectQuad(mesh, {r.x, r.y}, {r.XMax(), r.YMax()}, {uv.x, uv.y}, {uv.XMax(), uv.YMax()},
                    color);
    }
}

void Image::AddSliced(UiMesh& mesh, const Rect& r) const {
    const Rect uv = OuterUv();
    const SlicedGrid g = MakeSlicedGrid(*sprite, {r.x, r.y}, {r.XMax(), r.YMax()}, uv,
                                        PixelsPerUnit() * pixelsPerUnitMultiplier);
    // Each array holds four cut positions, which bound three columns or rows; hence the ix + 1 and
    // iy + 1 below.
    const auto& [xs, ys, us, vs] = g;
    for (int ix = 0; ix < 3; ++ix)
        for (int iy = 0; iy < 3; ++iy) {
            if (ix == 1 && iy == 1 && !fillCenter) continue;
            AddRectQuad(mesh, {xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]}, {us[ix], vs[iy]},
                        {us[ix + 1], vs[iy + 1]}, color);
        }
}

void Image::AddFilled(UiMesh& mesh, const Rect& r) const {
    const float f = mathf::Clamp01(fillAmount);
    if (f <= 0 || r.width <= 0 || r.height <= 0) return;
    const Rect uvRect = OuterUv();
    const UvMap uv{r, uvRect};
    const Vec2 lo{r.x, r.y}, hi{r.XMax(), r.YMax()};

    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        // One edge of the rect moves towards the origin side: width 200 filled to 0.25 from the
        // right starts 50 before hi.x.
        Vec2 a = lo, b = hi;
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == OriginRight)
                a.x = hi.x - r.width * f;
            else
                b.x = lo.x + r.width * f;
        } else {
            if (fillOrigin == OriginTop)
                a.y = hi.y - r.height * f;
            else
                b.y = lo.y + r.height * f;
        }
        // Taking the uvs at the cut corners crops the picture instead of squeezing it.
        AddRectQuad(mesh, a, b, uv(a), uv(b), color);
        return;
    }

    // A full ring is just the rect, so one quad replaces the fan.
    if (f >= 1) {
        AddRectQuad(mesh, lo, hi, uv(lo), uv(hi), color);
        return;
    }
    // Radial: a fan from the centre, swept in the rect's normalized square so that each quarter
    // of the fill covers one quarter of the rect whatever its aspect.
    static constexpr float kOriginDegrees[4] = {270, 0, 90, 180};  // bottom, right, top, left
    const float start = kOriginDegrees[std::clamp(fillOrigin, 0, 3)];
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float sweep = f * 360.0f;
    std::vector<float> angles{start};
    std::vector<std::pair<float, float>> corners;  // (progress, angle)
    // The rim needs a vertex at each square corner it passes, or a triangle would cut straight
    // across it. Starting at the bottom (270), clockwise, with half filled, the sweep is 180:
    // corner 225 has progress 45 and corner 135 has 135, so the rim runs 270, 225, 135, 90.
    for (float c : {45.0f, 135.0f, 225.0f, 315.0f}) {
        const float progress = mathf::Repeat360(dir * (c - start));
        if (progress > 0 && progress < sweep) corners.emplace_back(progress, c);
    }
    std::sort(corners.begin(), corners.end());
    for (const auto& [progress, angle] : corners) angles.push_back(angle);
    angles.push_back(start + dir * sweep);

    const Vec2 centre = r.Center();
    const Vec2 half{r.width * 0.5f, r.height * 0.5f};
    auto toRect = [&](Vec2 n) { return Vec2{centre.x + n.x * half.x, centre.y + n.y * half.y}; };
    const uint32_t c0 = mesh.AddVertex({centre, color, uv(centre)});
    uint32_t prev = 0;
    for (size_t i = 0; i < angles.size(); ++i) {
        const Vec2 p = toRect(SquareEdgePoint(angles[i]));
        const uint32_t idx = mesh.AddVertex({p, color, uv(p)});
        // The first rim point only sets prev; each later one closes a triangle with the centre.
        if (i > 0) {
            // Counter-clockwise winding for every triangle.
            if (fillClockwise)
                mesh.AddTriangle(c0, idx, prev);
            else
                mesh.AddTriangle(c0, prev, idx);
        }
        prev = idx;
    }
}

// --- RawImage -----------------------------------------------------------------------------------

void RawImage::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!texture || rt == nullptr) return;
    rt->SetAnchorMax(rt->AnchorMin());
    // The size follows the part of the texture shown: a 64-pixel width with a uvRect width of 2
    // gives 128. Canvas reference pixels play no part here.
    rt->SetSizeDelta({static_cast<float>(texture->width) * uvRect.width,
                      static_cast<float>(texture->height) * uvRect.height});
}

void RawImage::OnPopulateMesh(UiMesh& mesh) {
    const RectTransform* rt = GetRectTransform();
    if (rt == nullptr) return;
    const Rect r = rt->LocalRect();
    AddRectQuad(mesh, {r.x, r.y}, {r.XMax(), r.YMax()}, {uvRect.x, uvRect.y},
                {uvRect.XMax(), uvRect.YMax()}, color);
}

}  // namespace engine

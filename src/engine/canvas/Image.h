#pragma once
// UI images: Image draws a sprite (or plain colour) over its rect, whole, nine-sliced by the
// sprite's border, or partly filled (a gauge along an axis, or a radial countdown ring); RawImage
// draws any texture through a uv rectangle.

#include <memory>

#include "engine/canvas/Graphic.h"
#include "engine/math/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Values of fillOrigin, by fill method.
    enum OriginHorizontal { OriginLeft = 0, OriginRight = 1 };
    enum OriginVertical { OriginBottom = 0, OriginTop = 1 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    std::shared_ptr<const Sprite> sprite;
    Type type = Type::Simple;
    // Fits the sprite inside the rect with its own aspect, placed by the rect's pivot.
    bool preserveAspect = false;
    bool fillCenter = true;  // sliced: draw the middle part
    FillMethod fillMethod = FillMethod::Radial360;
    // 0 draws nothing, 1 the whole image; values outside are taken as the nearer end.
    float fillAmount = 1;
    bool fillClockwise = true;  // radial
    int fillOrigin = 0;         // one of the origin values of fillMethod
    float pixelsPerUnitMultiplier = 1;

    // Sizes the rect to the sprite's pixel size (at the canvas's reference pixels per unit).
    void SetNativeSize();
    // Sprite pixels per canvas unit.
    float PixelsPerUnit() const;

    std::shared_ptr<const Texture> MainTexture() const override {
        return sprite ? sprite->texture : nullptr;
    }

protected:
    void OnPopulateMesh(UiMesh& mesh) override;

private:
    Rect DrawingRect() const;
    Rect OuterUv() const;
    void AddSliced(UiMesh& mesh, const Rect& r) const;
    void AddFilled(UiMesh& mesh, const Rect& r) const;
};

class RawImage : public Graphic {
public:
    std::shared_ptr<const Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    // Sizes the rect to the texture's pixel size.
    void SetNativeSize();
    std::shared_ptr<const Texture> MainTexture() const override { return texture; }

protected:
    void OnPopulateMesh(UiMesh& mesh) override;
};

}  // namespace engine

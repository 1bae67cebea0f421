/*
 * Builds a UI element's geometry as one vertex list and one index list, cut into consecutive
 * batches that each use one texture or one font atlas. BuildMesh sets the fallback texture,
 * empties the mesh and hands it to OnPopulateMesh. Triangles go to the last batch, so a texture
 * has to be chosen before the geometry that uses it.
 */
#include "engine/canvas/Graphic.h"

#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/SceneObject.h"

namespace engine {

// --- UiMesh -------------------------------------------------------------------------------------

void UiMesh::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

uint32_t UiMesh::AddVertex(const UiVertex& v) {
    vertices_.push_back(v);
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void UiMesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    // With no batch chosen yet, the first triangle opens one with the default texture.
    if (batches_.empty()) batches_.push_back({defaultTexture_, nullptr, indices_.size(), 0});
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
    batches_.back().indexCount += 3;
}

void UiMesh::AddQuad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr,
                     const UiVertex& br) {
    const uint32_t i = AddVertex(bl);
    AddVertex(tl);
    AddVertex(tr);
    AddVertex(br);
    // The triangles share the diagonal from bottom left to top right: with i = 4 the indices are
    // 4, 5, 6 and 6, 7, 4.
    AddTriangle(i, i + 1, i + 2);
    AddTriangle(i + 2, i + 3, i);
}

void UiMesh::UseTexture(std::shared_ptr<const Texture> texture) {
    if (!batches_.empty() && batches_.back().font == nullptr && batches_.back().texture == texture)
        return;
    // A batch that got no triangles is dropped, so of two switches in a row only the later one
    // remains.
    if (!batches_.empty() && batches_.back().indexCount == 0) batches_.pop_back();
    batches_.push_back({std::move(texture), nullptr, indices_.size(), 0});
}

void UiMesh::UseFontAtlas(std::shared_ptr<const Font> font) {
    if (!batches_.empty() && batches_.back().font == font && font != nullptr) return;
    if (!batches_.empty() && batches_.back().indexCount == 0) batches_.pop_back();
    batches_.push_back({nullptr, std::move(font), indices_.size(), 0});
}

float UiMesh::Area() const {
    float area = 0;
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const Vec2 a = vertices_[indices_[i]].position;
        const Vec2 b = vertices_[indices_[i + 1]].position;
        const Vec2 c = vertices_[indices_[i + 2]].position;
        // Half the cross product of two edges; fabs makes the winding irrelevant. Corners (0,0),
        // (4,0), (0,3) add 6.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// --- Graphic ------------------------------------------------------------------------------------

void Graphic::OnCreate() {
    EnsureRectTransform(Owner());
}

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

// Climbs from this object to the root; a disabled canvas is passed over and the search goes on.
Canvas* Graphic::GetCanvas() const {
    for (const SceneObject* o = &Owner(); o != nullptr; o = o->Parent())
        for (const auto& component : o->Components())
            if (auto* c = ComponentCast<Canvas>(component.get()); c != nullptr && c->Enabled())
                return c;
    return nullptr;
}

void Graphic::BuildMesh(UiMesh& mesh) {
    mesh.SetDefaultTexture(MainTexture());
    mesh.Clear();
    OnPopulateMesh(mesh);
}

void Graphic::OnPopulateMesh(UiMesh& mesh) {
    const RectTransform* rt = GetRectTransform();
    if (rt == nullptr) return;
    const Rect r = rt->LocalRect();
    mesh.AddQuad({{r.x, r.y}, color, {0, 0}}, {{r.x, r.YMax()}, color, {0, 1}},
                 {{r.XMax(), r.YMax()}, color, {1, 1}}, {{r.XMax(), r.y}, color, {1, 0}});
}

}  // namespace engine

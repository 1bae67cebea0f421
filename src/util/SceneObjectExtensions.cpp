#include "util/SceneObjectExtensions.h"

void SceneObjectExtensions::RemoveAllChildren(Obj& self) {
    const std::vector<engine::Node*> children = self.GetNode().Children();
    for (engine::Node* c : children) self.GetEngine().Destroy(c->Owner());
}

void SceneObjectExtensions::SetLayerRecursively(Obj& self, int layer) {
    self.SetLayer(layer);
    for (engine::Node* c : self.GetNode().Children()) SetLayerRecursively(c->Owner(), layer);
}

SceneObjectExtensions::Vec3 SceneObjectExtensions::GetBoundsSize(const Obj& self) {
    const auto* r = self.GetComponent<engine::Renderer>();
    return r != nullptr ? r->Bounds().Size() : Vec3{};
}

SceneObjectExtensions::Vec3 SceneObjectExtensions::GetBoundsCenter(const Obj& self) {
    const auto* r = self.GetComponent<engine::Renderer>();
    return r != nullptr ? r->Bounds().center : Vec3{};
}

engine::Vec2 SceneObjectExtensions::GetSpriteBoundsSize(const Obj& self) {
    const auto* r = self.GetComponent<engine::SpriteRenderer>();
    return r != nullptr ? r->Bounds().Size().XY() : engine::Vec2{};
}

engine::Vec2 SceneObjectExtensions::GetSpriteOriginSize(const Obj& self) {
    const auto* r = self.GetComponent<engine::SpriteRenderer>();
    return r != nullptr ? r->Size() : engine::Vec2{};
}

void SceneObjectExtensions::SetSpriteSizeX(Obj& self, float width) {
    if (auto* r = self.GetComponent<engine::SpriteRenderer>())
        r->SetSize({width, r->Bounds().Size().y});
}

void SceneObjectExtensions::SetSpriteSizeY(Obj& self, float height) {
    if (auto* r = self.GetComponent<engine::SpriteRenderer>())
        r->SetSize({r->Bounds().Size().x, height});
}

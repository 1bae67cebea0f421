#include "util/SceneObjectExtensions.h"

void SceneObjectExtensions::RemoveAllChildren(Obj& self) {
    const std::vector<engine::Node*> children = self.GetNode().Children();
    for (engine::Node* c : children) self.GetEngine().Destroy(c->Owner());
}

void SceneObjectExtensions::SetLayerRecursively(Obj& self, int layer) {
    self.SetLayer(layer);
    for (engine::Node* c : self.GetNode().Children()) SetLayerRecursively(c->Owner(), layer);
}

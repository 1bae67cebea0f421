#include "shop/RandomSkinController.h"

#include "util/ListExtensions.h"

void RandomSkinController::OnCreate() {
    if (Materials.empty()) return;
    const std::shared_ptr<engine::Material>& material = ListExtensions::RandomOne(Materials);
    for (auto& renderer : _mRenderers)
        if (renderer) renderer->SetSharedMaterial(material);
}

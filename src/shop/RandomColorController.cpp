#include "shop/RandomColorController.h"

#include "util/ListExtensions.h"

void RandomColorController::OnCreate() {
    if (_mColors.empty()) return;
    const engine::Color color = ListExtensions::RandomOne(_mColors);
    for (auto& renderer : _mRenderers)
        if (renderer) renderer->GetMaterial()->color = color;
}

#pragma once
// Gives a group of renderers one material drawn at random from a list, when it is created.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

class RandomSkinController : public engine::Component {
public:
    std::vector<engine::Handle<engine::Renderer>> _mRenderers;
    std::vector<std::shared_ptr<engine::Material>> Materials;

    void VisitHandles(engine::HandleVisitor& v) override { v(_mRenderers); }

protected:
    void OnCreate() override;
};

#pragma once
// Gives a group of renderers one colour drawn at random from a list, when it is created: the
// same prop in many colours (boxes on a shelf, a customer's hat).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

class RandomColorController : public engine::Component {
public:
    std::vector<engine::Handle<engine::Renderer>> _mRenderers;
    std::vector<engine::Color> _mColors;

    void VisitHandles(engine::HandleVisitor& v) override { v(_mRenderers); }

protected:
    void OnCreate() override;
};

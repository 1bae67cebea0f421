#pragma once
// One row of the skin screen: up to three tiles made from TemplateIcon, side by side from the
// left at a third of the row's width each. The tiles' OnClick comes out unchanged as the row's.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "progress/SkinData.h"
#include "progress/UISkinArgs.h"
#include "ui/skin/UISkinIconController.h"

class UISkinRowController : public engine::Component {
public:
    static constexpr int kColumns = 3;

    const engine::SceneObject* TemplateIcon = nullptr;
    engine::Event<engine::Component&, const UISkinArgs&> OnClick;

    void Setup(const std::vector<SkinData>& listSkinData);
    const std::vector<engine::Handle<UISkinIconController>>& Icons() const { return _mIcons; }

    void VisitHandles(engine::HandleVisitor& v) override { v(_mIcons); }

private:
    std::vector<engine::Handle<UISkinIconController>> _mIcons;
};

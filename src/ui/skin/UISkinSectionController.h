#pragma once
// One category of the skin screen: its title in capitals and its skins in rows of three made
// from TemplateRow, one under the other below the title. The section sizes its own height to
// the title and the rows, so that the screen can stack the sections. The rows' OnClick comes out
// unchanged as the section's.

#include <vector>

#include "engine/canvas/Label.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "progress/SkinData.h"
#include "progress/UISkinArgs.h"
#include "ui/skin/UISkinRowController.h"

class UISkinSectionController : public engine::Component {
public:
    const engine::SceneObject* TemplateRow = nullptr;
    engine::Handle<engine::Label> _mTitleText;
    engine::Event<engine::Component&, const UISkinArgs&> OnClick;

    kSkinType SkinType() const { return _mSkinType; }

    // The category's name in capitals with spaces for underscores: "HAIR COLOR".
    static std::string Title(kSkinType type);

    void Setup(kSkinType type, const std::vector<SkinData>& listSkinData);
    // Every tile from the store.
    void ReloadAll();
    // The tile of one skin from the store.
    void Reload(int id);

    const std::vector<engine::Handle<UISkinRowController>>& Rows() const { return _mRows; }
    UISkinIconController* FindIcon(int id) const;
    // Title and rows, in canvas units.
    float Height() const { return _mHeight; }

    void VisitHandles(engine::HandleVisitor& v) override {
        v(_mTitleText);
        v(_mRows);
    }

private:
    kSkinType _mSkinType = kSkinType::Caps;
    std::vector<engine::Handle<UISkinRowController>> _mRows;
    float _mHeight = 0;
};

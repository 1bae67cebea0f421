#include "content/ui/SideViewFrame.h"

#include "content/ui/UiArt.h"
#include "content/ui/UiKit.h"
#include "engine/canvas/Image.h"
#include "shop/SideViewInset.h"

namespace content {

engine::SceneObject& AddSideViewFrame(engine::SceneObject& root, engine::Camera& sideCamera) {
    engine::SceneObject& frame = ui::Rect(root, "SideViewFrame", {}, {});
    frame.GetNode().SetAsFirstSibling();
    auto& image = frame.AddComponent<engine::Image>();
    image.sprite = art::InsetFrame();
    image.type = engine::Image::Type::Sliced;
    image.raycastTarget = false;
    auto& inset = frame.AddComponent<SideViewInset>();
    inset.camera = &sideCamera;
    inset.outset = art::kInsetFrameOutset;
    return frame;
}

}  // namespace content

#include "base/BaseController.h"

#include "base/AdjustViewArea.h"
#include "base/ScreenLayout.h"
#include "base/ScreenManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Quillon {

BaseController::BaseController() = default;
BaseController::~BaseController() = default;

void BaseController::OnCreate() {
    _base_nodeCache = &GetNode();
    auto find = [&](const char* path) -> engine::SceneObject* {
        engine::Node* n = _base_nodeCache->Find(path);
        if (n == nullptr) {
            engine::LogLine() << "NullReference: '" << Name() << "' has no child at '" << path
                              << "'";
            return nullptr;
        }
        return &n->Owner();
    };
    engine::SceneObject* canvas = find(OrchestraDef::CanvasPath);
    if (canvas == nullptr) return;
    base_canvasRoot = canvas->GetComponent<engine::Canvas>();
    engine::SceneObject* view = find(OrchestraDef::ViewAreaPath);
    if (view == nullptr) return;
    base_viewArea = &engine::EnsureRectTransform(*view);
    engine::SceneObject* height = find(OrchestraDef::ViewAreaAdjustedHeightPath);
    if (height == nullptr) return;
    base_viewAreaAdjustedHeight = &engine::EnsureRectTransform(*height);
    engine::SceneObject* width = find(OrchestraDef::ViewAreaAdjustedWidthPath);
    if (width == nullptr) return;
    base_viewAreaAdjustedWidth = &engine::EnsureRectTransform(*width);
    _base_adjustViewArea = std::make_shared<AdjustViewArea>(this);
    baseCreated_ = true;
}

void BaseController::OnStart() {
    if (!_base_adjustViewArea) return;
    ScreenManager* manager = ScreenManager::I();
    if (manager == nullptr) {
        engine::LogLine() << "'" << Name() << "': no screen manager to follow";
        return;
    }
    std::weak_ptr<AdjustViewArea> adjust = _base_adjustViewArea;
    _base_adjustScreenEventUnsubscriber = manager->SubscribeAdjustScreenEvent(
        [adjust](const void* sender, const AdjustScreenEventArgs& args) {
            if (auto a = adjust.lock()) a->Adjust(sender, args);
        },
        0);
}

void BaseController::OnDestroy() {
    if (_base_adjustScreenEventUnsubscriber) _base_adjustScreenEventUnsubscriber->Dispose();
}

void BaseController::SetActiveCanvasRoot(bool isActive) {
    if (auto* c = base_canvasRoot.Get()) c->SetEnabled(isActive);
}

}  // namespace Quillon

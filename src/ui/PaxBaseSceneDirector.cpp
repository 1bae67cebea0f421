#include "ui/PaxBaseSceneDirector.h"

#include <cmath>

#include "ads/AdManager.h"
#include "base/Tags.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"

namespace PaxLib {

void PaxBaseSceneDirector::OnCreate() {
    BaseController::OnCreate();
    if (!BaseCreated()) return;
    engine::Engine& e = GetEngine();
    _mCamera = engine::Camera::Main();
    engine::SceneObject* rootCanvas = e.FindWithTag(Tag::RootCanvas);
    engine::Canvas* canvas =
        rootCanvas != nullptr ? rootCanvas->GetComponent<engine::Canvas>() : nullptr;
    if (canvas == nullptr) {
        engine::LogLine() << "NullReference: no canvas tagged '" << Tag::RootCanvas << "'";
        return;
    }
    _mCanvas = canvas;
    _mContainerGameFieldObj = e.FindWithTag(Tag::GameField);
    if (engine::SceneObject* fx = e.FindWithTag(Tag::EffectCamera))
        _mEffectCamera = fx->GetComponent<engine::Camera>();
    _mContainerEffectFieldObj = e.FindWithTag(Tag::EffectField);
    _mContainerModalFieldObj = e.FindWithTag(Tag::ModalFiled);
    if (AdManager* ads = AdManager::Instance()) ads->ShowBanner();
    directorCreated_ = true;
}

void PaxBaseSceneDirector::TouchPoll() {
    enum class Kind { None, Press, Release, Hold } kind = Kind::Hold;
    bool onUGUI = false;
    engine::Input& input = GetEngine().GetInput();

    if (engine::Application::UsesMouseInput()) {
        onUGUI = input.IsPointerOverUi(-1);
        const engine::Vec2 m = input.MousePosition();
        _mPosTouchCurrent = {m.x, m.y, 0};
        if (input.GetMouseButtonDown())
            kind = Kind::Press;
        else if (input.GetMouseButtonUp())
            kind = Kind::Release;
    } else {
        if (input.TouchCount() == 0) {
            _mTouchStatus = kTouchStatus::None;
            return;
        }
        const engine::Touch& t = input.GetTouch(0);
        onUGUI = input.IsPointerOverUi(t.fingerId);
        _mPosTouchCurrent = {t.position.x, t.position.y, 0};
        if (t.phase == engine::TouchPhase::Began)
            kind = Kind::Press;
        else if (t.phase == engine::TouchPhase::Ended)
            kind = Kind::Release;
    }

    const bool tracking =
        _mTouchStatus == kTouchStatus::Began || _mTouchStatus == kTouchStatus::Moved;
    if (kind == Kind::Press && _mTouchStatus != kTouchStatus::Began) {
        _mPosTouchBegan = _mPosTouchCurrent;
        TouchStart(_mPosTouchCurrent, onUGUI);
        _mTouchStatus = kTouchStatus::Began;
        return;
    }
    if (kind == Kind::Release && tracking) {
        TouchEnd(_mPosTouchCurrent, onUGUI);
        const float dx = _mPosTouchCurrent.x - _mPosTouchBegan.x;
        const float dy = _mPosTouchCurrent.y - _mPosTouchBegan.y;
        if (std::fabs(dx) > 1.0f || std::fabs(dy) > 1.0f) {
            FlickStatus direction;
            if (std::fabs(dx) > std::fabs(dy))
                direction = dx < 0 ? FlickStatus::Left : FlickStatus::Right;
            else
                direction = dy < 0 ? FlickStatus::Down : FlickStatus::Up;
            Flick(direction, {dx, dy}, onUGUI);
        }
        _mTouchStatus = kTouchStatus::None;
        return;
    }
    // Hold (also a press while Began, or a release while not tracking).
    if (tracking) {
        TouchMove(_mPosTouchCurrent, onUGUI);
        _mTouchStatus = kTouchStatus::Moved;
    }
}

void PaxBaseSceneDirector::AdjustGameCameraSize(engine::Camera& camera) {
    if (!camera.orthographic) return;
    const engine::Canvas* canvas = _mCanvas.Get();
    const engine::CanvasScaler* scaler =
        canvas != nullptr ? canvas->GetComponent<engine::CanvasScaler>() : nullptr;
    if (scaler == nullptr) return;
    const float screenAspect =
        static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    const float referenceAspect = scaler->referenceResolution.x / scaler->referenceResolution.y;
    camera.orthographicSize *= screenAspect / referenceAspect;
}

}  // namespace PaxLib

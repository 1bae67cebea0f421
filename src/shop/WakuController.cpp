#include "shop/WakuController.h"

#include "engine/core/Node.h"
#include "engine/tween/TweenSystem.h"

void WakuController::Hide(float duration) {
    const engine::Vec3 s = GetNode().LocalScale();
    const engine::Vec3 to{s.x * (FixScaleX ? 1 : kHideScale), s.y * (FixScaleY ? 1 : kHideScale),
                          s.z * (FixScaleZ ? 1 : kHideScale)};
    engine::TweenSystem::Of(*this).Scale(GetNode(), to, duration);
}

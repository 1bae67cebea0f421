#include "play/TrapTimer.h"

#include "engine/core/Random.h"
#include "engine/tween/TweenSystem.h"

void TrapTimer::Start(engine::Component& owner, TrapModal& trap, float delaySeconds) {
    if (!PaxLib::AdManager::NeedRectangle()) return;
    Stop();
    using Location = PaxLib::AdManager::kRectangleLocation;
    const auto location = static_cast<Location>(engine::Random::Range(
        static_cast<int>(Location::TrapStart), static_cast<int>(Location::TrapEnd) + 1));
    engine::Handle<TrapModal> panel(&trap);
    sequence_ = engine::TweenSystem::Of(owner).NewSequence();
    sequence_.SetTarget(owner).AppendInterval(delaySeconds).AppendCallback([panel, location] {
        if (panel) panel->Show(location);
    });
}

void TrapTimer::Stop() {
    sequence_.Kill();
    sequence_.Reset();
}

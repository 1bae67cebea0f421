#include "util/BehaviourExtensions.h"

engine::Routine BehaviourExtensions::DelayMethod(float waitTime, std::function<void()> action) {
    co_await engine::WaitSeconds{waitTime};
    action();
}

void BehaviourExtensions::CallAfter(engine::Component& self, float delay,
                                    std::function<void()> action) {
    self.StartRoutine(DelayMethod(delay, std::move(action)));
}

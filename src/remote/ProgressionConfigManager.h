#pragma once
// Listens to the progression-analytics SDK's own remote configuration. The game reads none of
// its values; it only notes their arrival in the log.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace PaxLib {

class ProgressionConfigManager : public engine::Component {
public:
    static ProgressionConfigManager* Instance() { return _mInstance.Get(); }
    // The SDK's value for `key` as text, or `def` when it has none.
    std::string GetValue(const std::string& key, const std::string& def) const;

protected:
    // The first one becomes the instance and survives scene loads; a later one is left alone.
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    static inline engine::Handle<ProgressionConfigManager> _mInstance;
    engine::ListenerId subscription_ = 0;
};

}  // namespace PaxLib

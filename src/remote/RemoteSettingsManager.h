#pragma once
// The game's remote-settings manager: the A/B test's name and type and no settings of its own.

#include "remote/AbstractRemoteSettingsManager.h"

class RemoteSettingsManager : public PaxLib::AbstractRemoteSettingsManager<RemoteSettingsManager> {
public:
    // Reserved for settings of the game; there are none.
    class Key {};
    class DefaultValue {};

protected:
    Settings GetSettings() override { return {}; }
    Settings GetDefaults() override {
        Settings defaults;
        MergeCommonDefaults(defaults);
        return defaults;
    }
};

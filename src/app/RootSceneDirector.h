#pragma once
// The game's root director: the application set-up, then the launch scene.

#include "app/PaxRootSceneDirector.h"

class RootSceneDirector : public PaxLib::PaxRootSceneDirector {
protected:
    void WillAppDelegateSetup() override {}
    void DidAppDelegateSetup() override {}
    void ReadyLaunch() override { ShowLaunchSceneName(); }
};

#pragma once
// The base of the root scene's director: at its first frame it runs the one-time application
// set-up between two hooks and then a third that starts the game:
//
//   WillAppDelegateSetup(); AppDelegate::Instance().Setup(); DidAppDelegateSetup(); ReadyLaunch();
//
// It has no canvas and no touch handling.

#include "engine/core/Component.h"

namespace PaxLib {

class PaxRootSceneDirector : public engine::Component {
protected:
    void OnStart() override;

    virtual void WillAppDelegateSetup() = 0;
    virtual void DidAppDelegateSetup() = 0;
    virtual void ReadyLaunch() = 0;

    // Loads the configuration's launch scene in place of this one.
    void ShowLaunchSceneName();
};

}  // namespace PaxLib

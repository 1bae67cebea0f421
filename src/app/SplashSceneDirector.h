#pragma once
// The splash scene's director. At its first frame it reports a first launch, resumes at the
// first stage not yet cleared, makes sure every skin type's default skin is unlocked, and asks
// for the status document. Whether that succeeds or fails, DidLoad() prepares the rectangle
// ads, hands the interstitial times to the ad manager, reports the remote settings and loads
// the play scene.

#include "ui/PaxBaseSceneDirector.h"

class SplashSceneDirector : public PaxLib::PaxBaseSceneDirector {
public:
    void DidLoad();

protected:
    void OnStart() override;

private:
    bool didLoad_ = false;
};

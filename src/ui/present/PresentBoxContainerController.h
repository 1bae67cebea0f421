#pragma once
// A 3D present box that opens with a coin count-up, of the same family as the present-box
// screens (no screen of the game shows it). Show() lights the background, bursts the particles
// and plays the box's "open" clip; 0.4 s later the particles burst again and the earned coins
// count from 0 while the balance counts up to the new one (0.5 s each); at 1 s the continue
// prompt appears, and a tap on it calls delegateOnContinue once.

#include "engine/anim/ParticleSystem.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Label.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Renderer.h"

class PresentBoxContainerController : public engine::Component {
public:
    static constexpr const char* kOpenClip = "open";
    static constexpr float kSecondBurst = 0.4f;
    static constexpr float kCountSeconds = 0.5f;
    static constexpr float kContinueDelay = 1.0f;

    engine::Handle<engine::Renderer> _mBgRenderer;
    engine::Handle<engine::SceneObject> _mPresentBoxContainerObject;
    engine::Handle<engine::SceneObject> _mPresentBoxObject;
    engine::Handle<engine::ParticleSystem> _mParticleSystem;
    engine::Handle<engine::Canvas> _mCanvas;
    engine::Handle<engine::SceneObject> _mEarnCoinObjectContainer;
    engine::Handle<engine::Label> _mTextEarnCoin;
    engine::Handle<engine::Label> _mTextHasCoin;
    engine::Handle<engine::Label> _mTextContinue;
    engine::Event<> delegateOnContinue;

    void Show(int earnCoin, int hasCoin);
    void OnClickContinue();

    void VisitHandles(engine::HandleVisitor& v) override {
        v(_mBgRenderer, _mPresentBoxContainerObject, _mPresentBoxObject, _mParticleSystem, _mCanvas,
          _mEarnCoinObjectContainer, _mTextEarnCoin, _mTextHasCoin, _mTextContinue);
    }

protected:
    void OnStart() override;

private:
    void SetShown(engine::Component* c, bool shown);
};

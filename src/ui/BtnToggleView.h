#pragma once
// On/off toggle buttons: the sound and vibration switches. The component adds its own button
// when it is created (its object carries none in the scene) and shows one of two sprites on the
// image of its object. BtnSoundView and BtnVibeView read their state from the stored flag once,
// at creation, and flip the stored flag at each click.

#include <memory>

#include "engine/canvas/UiEvent.h"
#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace PaxLib {

class BtnToggleView : public engine::Component {
public:
    std::shared_ptr<const engine::Sprite> _mSpriteOn;
    std::shared_ptr<const engine::Sprite> _mSpriteOff;
    // Raised after every toggle.
    engine::UiEvent<> OnClick;

    bool IsOn() const { return _mIsOn; }
    void SetIsOn(bool on) {
        _mIsOn = on;
        Redraw();
    }

    // Flips the state, redraws, plays the click sound and raises OnClick.
    virtual void Click();
    void Redraw();

    void VisitHandles(engine::HandleVisitor& v) override { OnClick.VisitHandles(v); }

protected:
    // Adds the button and registers Click() as its listener.
    void OnCreate() override;
    void OnStart() override { Redraw(); }

    bool _mIsOn = false;
};

// The music switch: the stored "sound" flag, the music stopped or started with it.
class BtnSoundView : public BtnToggleView {
public:
    void Click() override;

protected:
    void OnCreate() override;
};

// The haptics switch: the stored "vibe" flag.
class BtnVibeView : public BtnToggleView {
public:
    void Click() override;

protected:
    void OnCreate() override;
};

}  // namespace PaxLib

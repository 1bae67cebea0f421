#pragma once
// The pause screen: one close button. The play flow does not open it.

#include "engine/core/Event.h"
#include "ui/AbstractModalController.h"
#include "ui/SoundManager.h"

class PauseModal : public PaxLib::AbstractModalController {
public:
    engine::Event<> OnClose;

    void OnClickClose() {
        if (!_mUserInteractionEnabled) return;
        _mUserInteractionEnabled = false;
        SoundManager::PlaySeClick();
        OnClose.Invoke();
    }
};

#pragma once
// The game-over screen with retry and continue. The game has no failure end, so the play flow
// never opens it; it is kept for a game-over path that may be offered later.

#include "engine/core/Event.h"
#include "ui/AbstractModalController.h"
#include "ui/SoundManager.h"

class GameOverModal : public PaxLib::AbstractModalController {
public:
    engine::Event<> OnRetry;
    engine::Event<> OnContinue;

    void OnClickRetry() { Raise(OnRetry); }
    void OnClickContinue() { Raise(OnContinue); }
    void DisableContinue() {}

private:
    void Raise(engine::Event<>& event) {
        if (!_mUserInteractionEnabled) return;
        _mUserInteractionEnabled = false;
        SoundManager::PlaySeClick();
        event.Invoke();
    }
};

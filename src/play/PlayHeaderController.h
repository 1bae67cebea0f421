#pragma once
// The header of the play scene: the level number and the coin balance. The director sets both
// at preparation and counts the balance up whenever a customer pays.

#include <string>

#include "engine/canvas/Label.h"
#include "play/AbstractPlayHeaderController.h"

class PlayHeaderController : public PaxLib::AbstractPlayHeaderController {
public:
    engine::Handle<engine::Label> _mTextStageNo;
    engine::Handle<engine::Label> _mHasCoinText;

    // "LEVEL " and the number.
    void SetStageNo(int stageNo);
    // With animation the balance counts from the number shown to `coin` over 0.4 s.
    void SetHasCoin(int coin, bool withAnimation);
    void SetTreasureStageText();

    void VisitHandles(engine::HandleVisitor& v) override { v(_mTextStageNo, _mHasCoinText); }

    static constexpr float kCoinCountSeconds = 0.4f;
};

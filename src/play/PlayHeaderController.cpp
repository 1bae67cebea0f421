#include "play/PlayHeaderController.h"

#include "base/LocalizeManager.h"
#include "ui/TextExtentions.h"

void PlayHeaderController::SetStageNo(int stageNo) {
    if (_mTextStageNo)
        _mTextStageNo->SetText(
            PaxLib::FormatText(PaxLib::Localized("hud_level"), {std::to_string(stageNo)}));
}

void PlayHeaderController::SetHasCoin(int coin, bool withAnimation) {
    if (!_mHasCoinText) return;
    if (withAnimation)
        TextExtentions::NumberAnimation(*_mHasCoinText, kCoinCountSeconds, coin);
    else
        _mHasCoinText->SetText(std::to_string(coin));
}

void PlayHeaderController::SetTreasureStageText() {
    if (_mTextStageNo) _mTextStageNo->SetText(PaxLib::Localized("hud_treasure_box"));
}

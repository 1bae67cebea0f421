#include "play/PlayHeaderController.h"

#include "ui/TextExtentions.h"

void PlayHeaderController::SetStageNo(int stageNo) {
    if (_mTextStageNo) _mTextStageNo->SetText("LEVEL " + std::to_string(stageNo));
}

void PlayHeaderController::SetHasCoin(int coin, bool withAnimation) {
    if (!_mHasCoinText) return;
    if (withAnimation)
        TextExtentions::NumberAnimation(*_mHasCoinText, kCoinCountSeconds, coin);
    else
        _mHasCoinText->SetText(std::to_string(coin));
}

void PlayHeaderController::SetTreasureStageText() {
    if (_mTextStageNo) _mTextStageNo->SetText("TREASURE\nBOX");
}

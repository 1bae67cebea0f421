#pragma once
// What one box of the present box holds: coins, or a key skin.

#include "progress/SkinData.h"

class PresentData {
public:
    enum class kPresentType { Skin = 0, Coin = 1 };

    kPresentType Type = kPresentType::Coin;
    int Coin = 0;
    ::SkinData SkinData;

    static PresentData WithCoin(int coin) {
        PresentData p;
        p.Type = kPresentType::Coin;
        p.Coin = coin;
        return p;
    }
    static PresentData WithSkin(const ::SkinData& skin) {
        PresentData p;
        p.Type = kPresentType::Skin;
        p.SkinData = skin;
        return p;
    }
};

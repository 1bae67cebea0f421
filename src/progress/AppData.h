#pragma once
// Game-wide constants and the enumerations of modal screens and treasure items.

#include <array>
#include <cstdint>

class AppData {
public:
    AppData() = delete;

    // Which modal screen a template makes; indexes the modal templates.
    enum class kModalType : int32_t {
        Title = 0,
        Clear = 1,
        PresentBoxGauge = 2,
        PresentBox = 3,
        Skin = 4,
        PromotionSkin = 5,
    };

    // The items of the treasure stage; also the stored key-chain head, where None means unset.
    enum class kTreasure : int32_t {
        None = -1,
        Bag = 0,
        Hat = 1,
        Cup = 2,
        Apple = 3,
        Sofa = 4,
        Cake = 5,
        Bed = 6,
        Cat = 7,
        Lemon = 8,
        Pear = 9,
        Fan = 10,
        Peach = 11,
        Dart = 12,
        Lime = 13,
        Banana = 14,
        Note = 15,
    };

    // How far, in world units, a pin may sit from its correct line and still count as correct.
    static constexpr float CorrectRange = 0.01f;
    // Present-box gauge gain per cleared stage, in percent; the lower figure when the
    // force-open was used in the stage.
    static constexpr int EarnPercentage = 15;
    static constexpr int EarnPercentageBreak = 7;
    // Coins a customer pays; the lower figure when the force-open was used for that customer.
    static constexpr int EarnCoin = 15;
    static constexpr int EarnCoinBreak = 4;
    // Coins for the rewarded video of the skin screen.
    static constexpr int RewardCoin = 100;
    // Emoji sprite indices of a customer's thanks bubble; the bad ones follow a force-open.
    static constexpr std::array<int, 9> GoodEmoji = {0, 1, 2, 3, 5, 8, 11, 12, 13};
    static constexpr std::array<int, 4> BadEmoji = {9, 10, 13, 15};
};

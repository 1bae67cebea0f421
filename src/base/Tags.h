#pragma once
// The scene's tag and layer names. Layer members are looked up on each read from the engine's
// layer names, which the scenes define.

#include <cstdint>

namespace PaxLib {
struct Tag {
    static constexpr const char* RootCanvas = "RootCanvas";
    static constexpr const char* GameField = "GameField";
    static constexpr const char* EffectCamera = "EffectCamera";
    static constexpr const char* EffectField = "EffectField";
    static constexpr const char* ModalFiled = "ModalFiled";
};
}  // namespace PaxLib

struct Tag {
    static constexpr const char* MainCamera = "MainCamera";
    static constexpr const char* DummyCamera = "DummyCamera";
    static constexpr const char* Goal = "Goal";
};

struct Layer {
    static int VisualizeKey();
    // The ray-test mask of the key's side: 1 << (index of "SideKey" & 31).
    static uint32_t BitSideKey();
    static int Effect();
};

struct SortingLayer {};

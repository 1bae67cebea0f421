#pragma once
// The argument of every skin event: the skin that was unlocked, changed or won.

#include <utility>

#include "progress/SkinData.h"

class UISkinArgs {
public:
    explicit UISkinArgs(SkinData data) : Data(std::move(data)) {}

    SkinData Data;
};

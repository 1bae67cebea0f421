#pragma once
// The publisher's consent library as the game consults it: whether the player has opted out of
// personalised advertising. The choice is one stored flag; the dialog that asks for it belongs
// to the publisher and is not part of this build, so on its own the game never finds the flag
// set and never reports an opt-out.

#include <string_view>

class RookOptOut {
public:
    RookOptOut() = delete;

    // The stored flag: 1 means opted out.
    static constexpr std::string_view OptOutKey = "rook_opt_out";

    // True only when the stored flag holds 1.
    static bool NeedOptOut();
};

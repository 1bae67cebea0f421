#pragma once
// The library's stored counters: which counters exist and the key each is kept under.

#include <cstdint>
#include <string>

namespace PaxLib {

class UserDataConst {
public:
    UserDataConst() = delete;

    enum class CountType : int32_t {
        GamePlay = 0,
        VideoView = 1,
        Share = 2,
        RankingCheck = 3,
    };
};

class UserDataConstExt {
public:
    UserDataConstExt() = delete;

    // "udc" and the counter's short name: "udcgp", "udcvv", "udcs", "udcrc". A value outside the
    // four is a caller error; it gets "udc" and its decimal number, a key of its own.
    static std::string PrefKeyString(UserDataConst::CountType countType);
};

}  // namespace PaxLib

#pragma once
// The bits of one trivially copyable value read as another type of the same size (std::bit_cast,
// which the web build's standard library lacks).

#include <cstring>
#include <type_traits>

namespace engine {

template <class To, class From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

}  // namespace engine

#pragma once
// Utilities over enumerations with 32-bit values. C++ cannot list an enumeration's values, so
// each enumeration used here declares them once:
//
//   template <> struct PaxLib::EnumValues<kRectangleLocation> {
//       static constexpr std::array values{kRectangleLocation::Result, ...};
//   };

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/core/Random.h"

namespace PaxLib {

template <class T>
struct EnumValues;  // specialise with `static constexpr std::array values{...}`

class UtilEnum {
public:
    template <class T>
    static T Random(int start = 0, int end = 0) {
        std::vector<T> list = SortedValues<T>();
        const int count = static_cast<int>(list.size());
        if (end > 0 && end + 1 < count) list.resize(static_cast<size_t>(end) + 1);
        if (start > 0) {
            if (start >= static_cast<int>(list.size()))
                throw std::invalid_argument("UtilEnum::Random: start beyond the values");
            list.erase(list.begin(), list.begin() + start);
        }
        // One draw of the global random source picks the value, so a seeded run picks the same
        // values. (Putting the list in a random order first would not change the odds, and an
        // order drawn from the clock made seeded runs differ.)
        if (list.empty()) throw std::out_of_range("UtilEnum::Random: no values left");
        const int index = engine::Random::Range(0, static_cast<int>(list.size()));
        return list[static_cast<size_t>(index)];
    }

    template <class T>
    static int GetLength() {
        return static_cast<int>(EnumValues<T>::values.size());
    }

    template <class T>
    static T Cast(int i) {
        return static_cast<T>(i);
    }

    template <class T>
    static bool Exist(int i) {
        for (T v : EnumValues<T>::values)
            if (static_cast<int>(v) == i) return true;
        return false;
    }

    // The values startIndex, startIndex + 1, ... while each is declared.
    template <class T>
    static std::vector<T> GetList(int startIndex) {
        std::vector<T> out;
        for (int i = startIndex; Exist<T>(i); ++i) out.push_back(static_cast<T>(i));
        return out;
    }

private:
    template <class T>
    static std::vector<T> SortedValues() {
        std::vector<T> list(EnumValues<T>::values.begin(), EnumValues<T>::values.end());
        // Compared as unsigned 32-bit numbers, so a negative value sorts last.
        std::stable_sort(list.begin(), list.end(), [](T a, T b) {
            return static_cast<uint32_t>(static_cast<int32_t>(a)) <
                   static_cast<uint32_t>(static_cast<int32_t>(b));
        });
        return list;
    }
};

class UtilRandom {
public:
    // A fair coin from the global random source.
    static bool Flg() { return engine::Random::Range(0, 2) == 0; }
};

}  // namespace PaxLib

#pragma once
// Shortcuts on lists. Front, Last, Shift, Pop and RandomOne need a non-empty list and throw
// std::out_of_range on an empty one. Random picks come from the engine's global random source.

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

struct ListExtensions {
    template <class T>
    static T& Front(std::vector<T>& self) {
        return self.at(0);
    }
    template <class T>
    static const T& Front(const std::vector<T>& self) {
        return self.at(0);
    }
    template <class T>
    static T& Last(std::vector<T>& self) {
        if (self.empty()) throw std::out_of_range("Last of an empty list");
        return self.back();
    }
    template <class T>
    static const T& Last(const std::vector<T>& self) {
        if (self.empty()) throw std::out_of_range("Last of an empty list");
        return self.back();
    }
    template <class T>
    static T Shift(std::vector<T>& self) {
        if (self.empty()) throw std::out_of_range("Shift of an empty list");
        T first = std::move(self.front());
        self.erase(self.begin());
        return first;
    }
    template <class T>
    static T Pop(std::vector<T>& self) {
        if (self.empty()) throw std::out_of_range("Pop of an empty list");
        T last = std::move(self.back());
        self.pop_back();
        return last;
    }
    template <class T>
    static void Unshift(std::vector<T>& self, T item) {
        self.insert(self.begin(), std::move(item));
    }
    // Any indexable list: vectors and fixed arrays alike.
    template <class List>
    static const auto& RandomOne(const List& self) {
        if (self.size() == 0) throw std::out_of_range("RandomOne of an empty list");
        return self[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(self.size())))];
    }
    // Each position in turn swaps with a position drawn from the whole list.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& list) {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i < n; ++i) {
            const int j = engine::Random::Range(0, n);
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
        return list;
    }
};

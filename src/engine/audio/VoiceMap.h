#pragma once
// The playing voices of a mixer, by id: a flat table in id order that keeps its capacity, so
// that starting and ending sounds allocate nothing once it has grown to the number of voices a
// mixer allows. Ids only grow, so a new voice is appended; lookups scan the few dozen entries.
// Reads as a std::map of the same voices does: the same order, the same operations.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

template <class V>
class VoiceMap {
public:
    using value_type = std::pair<VoiceId, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    explicit VoiceMap(size_t capacity = 32) { items_.reserve(capacity); }

    V& operator[](VoiceId id) {
        const auto it = LowerBound(id);
        if (it != items_.end() && it->first == id) return it->second;
        return items_.insert(it, value_type{id, V{}})->second;
    }
    iterator find(VoiceId id) {
        const auto it = LowerBound(id);
        return it != items_.end() && it->first == id ? it : items_.end();
    }
    const_iterator find(VoiceId id) const {
        const auto it = std::lower_bound(items_.begin(), items_.end(), id, Less);
        return it != items_.end() && it->first == id ? it : items_.end();
    }
    size_t count(VoiceId id) const { return find(id) != items_.end() ? 1 : 0; }
    iterator erase(iterator it) { return items_.erase(it); }
    size_t erase(VoiceId id) {
        const auto it = find(id);
        if (it == items_.end()) return 0;
        items_.erase(it);
        return 1;
    }
    template <class Pred>
    size_t EraseIf(Pred pred) {
        return std::erase_if(items_, pred);
    }
    void clear() { items_.clear(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    static bool Less(const value_type& v, VoiceId id) { return v.first < id; }
    iterator LowerBound(VoiceId id) {
        // A new voice's id is the largest: the usual insertion goes at the end at once.
        if (items_.empty() || items_.back().first < id) return items_.end();
        return std::lower_bound(items_.begin(), items_.end(), id, Less);
    }

    std::vector<value_type> items_;
};

}  // namespace engine

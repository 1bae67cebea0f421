#pragma once
// Multicast callback lists: handlers are added, removed by their id and invoked in the order
// they were added. A copy of an Event is empty, so that copying a component never copies the
// subscriptions that other objects made on the original.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) {
        Clear();
        return *this;
    }

    ListenerId Add(Handler handler) {
        const ListenerId id = ++lastId_;
        (depth_ == 0 ? entries_ : added_).push_back({id, std::move(handler), false});
        return id;
    }
    ListenerId operator+=(Handler handler) { return Add(std::move(handler)); }

    void Remove(ListenerId id) {
        for (auto* list : {&entries_, &added_})
            for (auto& e : *list)
                if (e.id == id) e.removed = true;
        if (depth_ == 0) Compact();
    }
    void Clear() {
        for (auto* list : {&entries_, &added_})
            for (auto& e : *list) e.removed = true;
        if (depth_ == 0) Compact();
    }

    bool Empty() const { return Count() == 0; }
    size_t Count() const {
        size_t n = 0;
        for (const auto* list : {&entries_, &added_})
            for (const auto& e : *list)
                if (!e.removed) ++n;
        return n;
    }

    // Handlers added during the call are not called this time; removed ones are skipped. A call
    // allocates nothing.
    void Invoke(Args... args) {
        ++depth_;
        for (size_t i = 0, n = entries_.size(); i < n; ++i)
            if (!entries_[i].removed) entries_[i].handler(args...);
        if (--depth_ == 0) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        ListenerId id;
        Handler handler;
        bool removed;
    };
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
        for (auto& e : added_)
            if (!e.removed) entries_.push_back(std::move(e));
        added_.clear();
    }

    std::vector<Entry> added_;
    std::vector<Entry> entries_;
    ListenerId lastId_ = 0;
    int depth_ = 0;
};

}  // namespace engine

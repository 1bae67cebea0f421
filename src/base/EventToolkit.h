#pragma once
// The screen-layout library's small event toolkit: disposables, an unsubscriber that runs an
// action when disposed, a multicast event with a sender, and a priority event that calls the
// per-priority events from the highest priority to the lowest.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Quillon {

// Something that releases what it holds once; a second Dispose does nothing.
class Disposable {
public:
    virtual ~Disposable() = default;
    virtual void Dispose() { Dispose(true); }
    bool IsDisposed() const { return disposedValue; }

protected:
    virtual void DisposeManaged() = 0;
    virtual void DisposeUnmanaged() = 0;
    void Dispose(bool disposing) {
        if (disposedValue) return;
        if (disposing) DisposeManaged();
        DisposeUnmanaged();
        disposedValue = true;
    }

private:
    bool disposedValue = false;
};

using DisposablePtr = std::shared_ptr<Disposable>;

class Unsubscriber : public Disposable {
public:
    explicit Unsubscriber(std::function<void()> unsubscribeMethod)
        : unsubscribeMethod_(std::move(unsubscribeMethod)) {}
    static DisposablePtr Create(std::function<void()> unsubscribeMethod) {
        return std::make_shared<Unsubscriber>(std::move(unsubscribeMethod));
    }

protected:
    void DisposeManaged() override {
        if (unsubscribeMethod_) unsubscribeMethod_();
    }
    void DisposeUnmanaged() override {}

private:
    std::function<void()> unsubscribeMethod_;
};

// Orders integers from the highest to the lowest.
template <class T>
struct DescComparer {
    static int Compare(const T& a, const T& b) { return b < a ? -1 : (a < b ? 1 : 0); }
    bool operator()(const T& a, const T& b) const { return Compare(a, b) < 0; }
};

// A multicast event whose handlers receive a sender and an argument. Subscribing and
// unsubscribing may happen from any thread; Invoke calls the handlers present when it began.
template <class T>
class Event {
public:
    using Handler = std::function<void(const void* sender, const T& args)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    DisposablePtr Subscribe(Handler handler) {
        std::weak_ptr<State> weak = state_;
        uint64_t id;
        {
            std::lock_guard lock(state_->mutex);
            id = ++state_->lastId;
            state_->handlers.push_back({id, std::move(handler)});
        }
        return Unsubscriber::Create([weak, id] {
            if (auto s = weak.lock()) {
                std::lock_guard lock(s->mutex);
                std::erase_if(s->handlers, [id](const Entry& e) { return e.id == id; });
            }
        });
    }

    void Invoke(const void* sender, const T& args) {
        std::vector<Entry> snapshot;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->handlers.empty()) return;
            snapshot = state_->handlers;
        }
        for (auto& e : snapshot) e.handler(sender, args);
    }

    size_t Count() const {
        std::lock_guard lock(state_->mutex);
        return state_->handlers.size();
    }

private:
    struct Entry {
        uint64_t id;
        Handler handler;
    };
    struct State {
        std::mutex mutex;
        std::vector<Entry> handlers;
        uint64_t lastId = 0;
    };
    // Shared so that a token disposed after the event is gone does nothing.
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

template <class T>
class PriorityEvent {
public:
    DisposablePtr Subscribe(typename Event<T>::Handler handler, int priority) {
        auto& slot = quillonEventSortedList[priority];
        if (!slot) slot = std::make_unique<Event<T>>();
        return slot->Subscribe(std::move(handler));
    }

    void Invoke(const void* sender, const T& args) {
        for (auto& [priority, event] : quillonEventSortedList) event->Invoke(sender, args);
    }

private:
    std::map<int, std::unique_ptr<Event<T>>, DescComparer<int>> quillonEventSortedList;
};

}  // namespace Quillon

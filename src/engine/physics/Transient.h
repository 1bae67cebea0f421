#pragma once
// A member that a copy of its owner does not inherit: run-time state (registrations, caches,
// velocities) that a copied component must build afresh rather than share with the original.

namespace engine {

template <class T>
class Transient {
public:
    Transient() = default;
    Transient(const Transient&) {}
    Transient& operator=(const Transient&) { return *this; }

    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

private:
    T value_{};
};

}  // namespace engine

#pragma once
// The base of everything the engine can destroy, and the weak handles that refer to it.
//
// A handle reads empty once its object is destroyed: "destroyed means null". Destruction is
// deferred to the end of the frame, so during the rest of the frame a destroyed-marked object is
// still present and its handles still read it. Holding a raw pointer across frames is never
// safe; holding a Handle always is.

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Object {
public:
    Object() : life_(std::make_shared<char>(0)), id_(NextId()) {}
    // A copy is a new object: it gets its own life and id.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    uint64_t InstanceId() const { return id_; }
    // False once the engine has destroyed the object (at the end of the frame).
    bool IsAlive() const { return life_ != nullptr; }
    // True from the moment destruction was requested.
    bool IsDestroyRequested() const { return destroyRequested_; }

protected:
    friend class Engine;
    friend class HandleBase;
    void EndLife() { life_.reset(); }

private:
    static uint64_t NextId() {
        static uint64_t next = 1;
        return next++;
    }

    std::shared_ptr<char> life_;
    uint64_t id_;
    bool destroyRequested_ = false;
};

// Type-erased part of a handle, so that copies can re-point handles without knowing T.
class HandleBase {
public:
    HandleBase() = default;
    explicit HandleBase(Object* o) : object_(o) {
        if (o != nullptr) life_ = o->life_;
    }

    Object* RawObject() const { return life_.expired() ? nullptr : object_; }
    void ResetTo(Object* o) { *this = HandleBase(o); }

private:
    Object* object_ = nullptr;
    std::weak_ptr<char> life_;
};

template <class T>
class Handle : public HandleBase {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : HandleBase(p) {}
    Handle(T& p) : HandleBase(&p) {}
    template <class U>
    Handle(const Handle<U>& other) : HandleBase(static_cast<T*>(other.Get())) {}

    T* Get() const { return static_cast<T*>(RawObject()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Handle(); }

    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
};

// Visits every handle a component holds, so that a copied hierarchy can re-point the handles
// that point inside the original to their counterparts in the copy.
class HandleVisitor {
public:
    virtual ~HandleVisitor() = default;
    virtual void Visit(HandleBase& handle) = 0;

    void operator()(HandleBase& h) { Visit(h); }
    template <class T>
    void operator()(std::vector<Handle<T>>& list) {
        for (auto& h : list) Visit(h);
    }
    template <class First, class Second, class... Rest>
    void operator()(First& first, Second& second, Rest&... rest) {
        (*this)(first);
        (*this)(second, rest...);
    }
};

}  // namespace engine

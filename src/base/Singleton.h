#pragma once
// The two single-instance bases of the game's services.
//
// PaxLib::Singleton<T> is created on first use: Instance() finds a live T among the active
// components of the loaded scene or makes a new object named after T with a T on it, and keeps
// that object alive across scene loads.
//
// Quillon::SingletonBehaviour<T> is placed in a scene and refuses a second instance: the second
// one is logged and destroyed without running its creation hook, and the first stays.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace PaxLib {

namespace detail {
// The readable name of a type, without namespaces ("PlayingDataManager").
template <class T>
std::string TypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
}  // namespace detail

template <class T>
class Singleton : public engine::Component {
public:
    static T& Instance() {
        if (T* live = _instance.Get()) return *live;
        engine::Engine& e = engine::Engine::Current();
        T* found = e.FindObjectOfType<T>();
        if (found == nullptr) {
            engine::SceneObject& o = e.CreateObject(detail::TypeName<T>());
            found = &o.AddComponent<T>();
        }
        _instance = found;
        engine::SceneObject* root = &found->Owner();
        while (root->Parent() != nullptr) root = root->Parent();
        root->DontDestroyOnLoad();
        return *found;
    }
    static bool Exists() { return static_cast<bool>(_instance); }

    // Set when a singleton is destroyed; nothing in the game reads it.
    static inline bool applicationIsQuitting = false;

protected:
    void OnDestroy() override { applicationIsQuitting = true; }

private:
    static inline engine::Handle<T> _instance;
};

}  // namespace PaxLib

namespace Quillon {

template <class T>
class SingletonBehaviour : public engine::Component {
public:
    static T* I() { return instance_.Get(); }

protected:
    virtual void CreateInternal() = 0;
    virtual void FirstFrameInternal() = 0;
    virtual void TeardownInternal() = 0;

    void OnCreate() override {
        if (T* live = instance_.Get(); live != nullptr && live != this) {
            engine::LogLine() << "InvalidOperation: a second " << PaxLib::detail::TypeName<T>()
                              << " was refused";
            refused_ = true;
            SetEnabled(false);
            GetEngine().Destroy(*this);
            return;
        }
        instance_ = static_cast<T*>(this);
        CreateInternal();
    }
    void OnStart() override {
        if (!refused_) FirstFrameInternal();
    }
    void OnDestroy() override {
        if (refused_) return;
        TeardownInternal();
        if (instance_.Get() == this) instance_.Reset();
    }
    bool Refused() const { return refused_; }

private:
    static inline engine::Handle<T> instance_;
    bool refused_ = false;
};

}  // namespace Quillon

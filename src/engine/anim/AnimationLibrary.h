#pragma once
// Animation assets by resource path: animator controllers ("PaxAnimator/Btn/BtnAnimator") and
// clips, each registered with a builder that runs on first use; the built asset is shared by
// every later load, as object templates are.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"

namespace engine {

class AnimationLibrary final : public Service {
public:
    using ControllerBuilder = std::function<std::shared_ptr<AnimatorController>()>;
    using ClipBuilder = std::function<std::shared_ptr<AnimationClip>()>;

    explicit AnimationLibrary(Engine&) {}

    // Registering a path again replaces its builder and forgets what it had built.
    void RegisterController(std::string path, ControllerBuilder builder);
    void RegisterClip(std::string path, ClipBuilder builder);
    // nullptr (and a log line) for a path nobody registered.
    std::shared_ptr<const AnimatorController> LoadController(std::string_view path);
    std::shared_ptr<const AnimationClip> LoadClip(std::string_view path);

private:
    template <class T>
    struct Entry {
        std::function<std::shared_ptr<T>()> builder;
        std::shared_ptr<const T> built;
    };
    template <class T>
    static std::shared_ptr<const T> Load(std::map<std::string, Entry<T>, std::less<>>& entries,
                                         std::string_view path, const char* kind);

    std::map<std::string, Entry<AnimatorController>, std::less<>> controllers_;
    std::map<std::string, Entry<AnimationClip>, std::less<>> clips_;
};

}  // namespace engine

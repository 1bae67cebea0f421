/*
 * Maps resource paths to builders and keeps what they build. Controllers and clips go through the
 * same Load template, which differs for them only in the map and the word it logs.
 */
#include "engine/anim/AnimationLibrary.h"

#include "engine/core/Log.h"

namespace engine {

void AnimationLibrary::RegisterController(std::string path, ControllerBuilder builder) {
    // The fresh entry drops the built asset, but whoever loaded it earlier still holds it through
    // their own shared_ptr.
    controllers_[std::move(path)] = {std::move(builder), nullptr};
}

void AnimationLibrary::RegisterClip(std::string path, ClipBuilder builder) {
    clips_[std::move(path)] = {std::move(builder), nullptr};
}

template <class T>
std::shared_ptr<const T> AnimationLibrary::Load(
    std::map<std::string, Entry<T>, std::less<>>& entries, std::string_view path,
    const char* kind) {
    auto it = entries.find(path);
    if (it == entries.end() || !it->second.builder) {
        LogLine() << "AnimationLibrary: no " << kind << " at '" << path << "'";
        return nullptr;
    }
    // A builder that returns null leaves nothing stored, so it runs again on the next load.
    if (!it->second.built) it->second.built = it->second.builder();
    return it->second.built;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::LoadController(std::string_view path) {
    return Load(controllers_, path, "animator controller");
}

std::shared_ptr<const AnimationClip> AnimationLibrary::LoadClip(std::string_view path) {
    return Load(clips_, path, "animation clip");
}

}  // namespace engine

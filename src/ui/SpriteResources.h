#pragma once
// Sprites by resource path ("SkinIcons/caps3", "SkinIcons/lock_2"), as the screens load them.
// A path is registered with a builder that runs on first use; the built sprite is shared by
// every later load. Paths registered under a folder can also be served by one folder builder
// (the skin icon atlas serves all of "SkinIcons/"), which is asked for paths that have no builder
// of their own.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"

namespace PaxLib {

class SpriteResources final : public engine::Service {
public:
    using Builder = std::function<std::shared_ptr<const engine::Sprite>()>;
    using FolderBuilder =
        std::function<std::shared_ptr<const engine::Sprite>(std::string_view path)>;

    explicit SpriteResources(engine::Engine&) {}

    static SpriteResources& Of(engine::Engine& e) { return e.GetService<SpriteResources>(); }

    // Registering a path again replaces its builder and forgets what it had built.
    void Register(std::string path, Builder builder);
    // Serves every path that starts with `folder` and has no builder of its own.
    void RegisterFolder(std::string folder, FolderBuilder builder);
    // nullptr (and a log line, once per path) for a path nobody serves.
    std::shared_ptr<const engine::Sprite> Load(std::string_view path);

private:
    struct Entry {
        Builder builder;
        std::shared_ptr<const engine::Sprite> built;
        bool missing = false;
    };
    std::map<std::string, Entry, std::less<>> entries_;
    std::map<std::string, FolderBuilder, std::less<>> folders_;
};

}  // namespace PaxLib

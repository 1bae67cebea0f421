/*
 * Registration only stores builders. The first Load of a path runs one and keeps the result in
 * entries_, so later loads are a lookup. A failed build is remembered in the same way and is not
 * tried again until Register replaces the entry.
 */
#include "ui/SpriteResources.h"

#include "engine/core/Log.h"

namespace PaxLib {

void SpriteResources::Register(std::string path, Builder builder) {
    entries_[std::move(path)] = Entry{std::move(builder), nullptr, false};
}

void SpriteResources::RegisterFolder(std::string folder, FolderBuilder builder) {
    folders_[std::move(folder)] = std::move(builder);
}

std::shared_ptr<const engine::Sprite> SpriteResources::Load(std::string_view path) {
    auto it = entries_.find(path);
    if (it == entries_.end()) {
        Entry entry;
        // The folders are visited in name order and the first match wins, so "A/" is taken before
        // "A/B/" for "A/B/x".
        for (const auto& folder : folders_)
            if (path.starts_with(folder.first)) {
                // The key is an owned copy because the entry keeps this builder, while path is
                // only a view.
                entry.builder = [builder = folder.second, key = std::string(path)] {
                    return builder(key);
                };
                break;
            }
        it = entries_.emplace(std::string(path), std::move(entry)).first;
    }
    Entry& e = it->second;
    if (!e.built && !e.missing) {
        if (e.builder) e.built = e.builder();
        // One line per path: a screen that asks every frame does not flood the log.
        if (!e.built) {
            e.missing = true;
            engine::LogLine() << "SpriteResources: no sprite at '" << path << "'";
        }
    }
    return e.built;
}

}  // namespace PaxLib

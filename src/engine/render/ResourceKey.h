#pragma once
// The identity of a CPU resource that a drawing host mirrors on the GPU (meshes, textures, glyph
// atlases): an id unique in the process, never 0, and a revision that grows whenever the
// resource's contents change, so a host uploads once and again only after a change.
//
// A copy is another resource and takes a new id; assigning over a resource keeps its id and
// counts as a change.

#include <cstdint>

namespace engine {

class ResourceKey {
public:
    ResourceKey() : id_(NextId()) {}
    ResourceKey(const ResourceKey&) : id_(NextId()) {}
    ResourceKey& operator=(const ResourceKey&) {
        ++revision_;
        return *this;
    }

    uint64_t Id() const { return id_; }
    uint64_t Revision() const { return revision_; }
    void Touch() { ++revision_; }

    // A fresh id from the same sequence, for GPU objects without a CPU resource of their own.
    static uint64_t NextId();

private:
    uint64_t id_;
    uint64_t revision_ = 0;
};

}  // namespace engine

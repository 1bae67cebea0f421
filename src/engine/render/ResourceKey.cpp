#include "engine/render/ResourceKey.h"

#include <atomic>

namespace engine {

uint64_t ResourceKey::NextId() {
    // Atomic, so ids stay unique whichever thread builds a resource.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine

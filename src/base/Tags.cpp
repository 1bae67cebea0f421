/*
 * Looks layer names up in the current engine at each call, so an index is not carried between
 * engines.
 */
#include "base/Tags.h"

#include "engine/core/Engine.h"

int Layer::VisualizeKey() {
    return engine::Engine::Current().NameToLayer("VisualizeKey");
}

uint32_t Layer::BitSideKey() {
    const int index = engine::Engine::Current().NameToLayer("SideKey");
    return 1u << (static_cast<unsigned>(index) & 31u);
}

int Layer::Effect() {
    return engine::Engine::Current().NameToLayer("Effect");
}

/*
 * Registers names for scene layers 8, 9 and 10 on the given engine.
 */
#include "content/kit/Layers.h"

namespace content {

void DefineLayers(engine::Engine& engine) {
    engine.SetLayerName(kSideKeyLayer, "SideKey");
    engine.SetLayerName(kVisualizeKeyLayer, "VisualizeKey");
    engine.SetLayerName(kEffectLayer, "Effect");
}

}  // namespace content

#pragma once
// An invisible UI graphic: it adds no geometry when the UI builds it, yet like every graphic it
// takes UI hits. Placed where a transparent area must catch touches.

#include "engine/canvas/Graphic.h"

namespace PaxLib {

class ClickDetector : public engine::Graphic {
protected:
    void OnPopulateMesh(engine::UiMesh& mesh) override { mesh.Clear(); }
};

}  // namespace PaxLib

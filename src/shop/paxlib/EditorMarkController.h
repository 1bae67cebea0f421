#pragma once
// A marker seen only while a scene is being authored (a spot, a path, a gizmo): it switches the
// renderer on its object off as soon as it is created.

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace PaxLib {

class EditorMarkController : public engine::Component {
protected:
    void OnCreate() override {
        if (auto* renderer = GetComponent<engine::Renderer>()) renderer->SetEnabled(false);
    }
};

}  // namespace PaxLib

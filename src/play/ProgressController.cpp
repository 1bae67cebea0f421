#include "play/ProgressController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "util/SceneObjectExtensions.h"

void ProgressController::Setup(int count) {
    SceneObjectExtensions::RemoveAllChildren(Owner());
    // Removed children stay until the end of the frame; the new marks follow them, so they are
    // detached now to keep the layout to the new ones.
    while (GetNode().ChildCount() > 0) GetNode().Child(0).Owner().SetParent(nullptr, false);
    _mProgressCheckMarkControllers.clear();
    const engine::SceneObject* source = GetEngine().LoadTemplate(TemplateCheckMarkObject);
    if (source == nullptr) {
        engine::LogLine() << "ProgressController: no mark template '" << TemplateCheckMarkObject
                          << "'";
        return;
    }
    for (int i = 0; i < count; ++i) {
        engine::InstantiateOptions options;
        options.parent = &Owner();
        engine::SceneObject& mark = GetEngine().Instantiate(*source, options);
        mark.SetActive(true);
        _mProgressCheckMarkControllers.emplace_back(
            mark.GetComponent<ProgressCheckMarkController>());
    }
}

void ProgressController::On(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _mProgressCheckMarkControllers.size()) return;
    if (auto* mark = _mProgressCheckMarkControllers[static_cast<size_t>(index)].Get()) mark->On();
}

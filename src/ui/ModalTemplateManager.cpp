#include "ui/ModalTemplateManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace PaxLib {

engine::SceneObject* ModalTemplateManager::Create(int index, engine::SceneObject* parent) {
    if (index < 0 || static_cast<size_t>(index) >= Templates.size() ||
        Templates[static_cast<size_t>(index)].empty()) {
        engine::LogLine() << "ModalTemplateManager: no template for modal kind " << index;
        return nullptr;
    }
    const std::string& path = Templates[static_cast<size_t>(index)];
    const engine::SceneObject* source = GetEngine().LoadTemplate(path);
    if (source == nullptr) {
        engine::LogLine() << "ModalTemplateManager: template '" << path << "' is not registered";
        return nullptr;
    }
    engine::InstantiateOptions options;
    options.parent = parent;
    engine::SceneObject& modal = GetEngine().Instantiate(*source, options);
    modal.SetActive(true);
    return &modal;
}

}  // namespace PaxLib

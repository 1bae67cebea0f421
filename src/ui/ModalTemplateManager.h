#pragma once
// Creates the modals of the play scene by kind. Templates holds one object-template path per
// AppData::kModalType value, in the enumeration's order (Title 0, Clear 1, PresentBoxGauge 2,
// PresentBox 3, Skin 4, PromotionSkin 5); an empty path is a kind whose screen is not built
// yet. Each template's root carries the concrete modal component and its animator.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "progress/AppData.h"

namespace PaxLib {

class ModalTemplateManager : public engine::Component {
public:
    std::vector<std::string> Templates;

    // A new copy of the kind's template under `parent`, in the parent's space, active. The
    // caller looks up the modal component on it, subscribes to its events and calls Show().
    // A kind without a template (or with an unknown path) is a caller error: it is logged and
    // nullptr is returned.
    engine::SceneObject* Create(int index, engine::SceneObject* parent);
    engine::SceneObject* Create(AppData::kModalType type, engine::SceneObject* parent) {
        return Create(static_cast<int>(type), parent);
    }

    // Creates the kind and returns its modal component of type T (nullptr when either fails).
    template <class T>
    T* CreateModal(AppData::kModalType type, engine::SceneObject* parent) {
        engine::SceneObject* o = Create(type, parent);
        return o != nullptr ? o->GetComponent<T>() : nullptr;
    }
};

}  // namespace PaxLib

#pragma once
// Makes each customer's lock: a copy of one of the lock templates, drawn at random. The caller
// parents it and takes its LockController.

#include <vector>

#include "engine/core/Component.h"

class LockCreator : public engine::Component {
public:
    std::vector<const engine::SceneObject*> Templates;

    engine::SceneObject& Create();
};

#pragma once
// Makes each customer's key: a copy of one of the key templates, drawn at random. The caller
// parents it and takes its KeyController.

#include <vector>

#include "engine/core/Component.h"

class KeyCreator : public engine::Component {
public:
    std::vector<const engine::SceneObject*> Templates;

    engine::SceneObject& Create();
};

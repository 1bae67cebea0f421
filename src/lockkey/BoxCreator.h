#pragma once
// Makes each customer's box from the built-in object templates "Boxes/box1" and "Boxes/box2",
// one drawn at random. The template's root carries the DoorController.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "util/UtilEnum.h"

class BoxCreator : public engine::Component {
public:
    enum class kType : int32_t {
        Box1 = 0,
        Box2 = 1,
    };

    static constexpr const char* kTemplateFolder = "Boxes/";

    // "Boxes/" and the type's name in lower case.
    static std::string TemplatePath(kType type);

    engine::SceneObject& Create();
};

template <>
struct PaxLib::EnumValues<BoxCreator::kType> {
    static constexpr std::array values{BoxCreator::kType::Box1, BoxCreator::kType::Box2};
};

/*
 * Picks a box type at random, turns it into a template path and instantiates that template in the
 * engine.
 */
#include "lockkey/BoxCreator.h"

#include "engine/core/Engine.h"

std::string BoxCreator::TemplatePath(kType type) {
    switch (type) {
        case kType::Box1:
            return std::string(kTemplateFolder) + "box1";
        case kType::Box2:
            return std::string(kTemplateFolder) + "box2";
    }
    // A value outside the enum gives its number instead, such as "Boxes/7".
    return std::string(kTemplateFolder) + std::to_string(static_cast<int32_t>(type));
}

engine::SceneObject& BoxCreator::Create() {
    const engine::SceneObject* source =
        GetEngine().LoadTemplate(TemplatePath(PaxLib::UtilEnum::Random<kType>()));
    return GetEngine().Instantiate(*source);
}

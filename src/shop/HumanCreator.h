#pragma once
// Makes customers: a copy of a customer template chosen at random. The sex is drawn first
// (UtilEnum::Random over kSex), then one of the templates "Customers/" + the sex's name in lower
// case + a number ("Customers/man1", "Customers/woman2", ...) with ListExtensions::RandomOne.
// With only man1 and woman1 registered this is a copy of the one template of the drawn sex.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "util/UtilEnum.h"

class HumanCreator : public engine::Component {
public:
    enum class kSex { Man = 0, Woman = 1 };

    static constexpr const char* kFolder = "Customers/";

    // A new customer in the scene, or nullptr when no template of the drawn sex exists.
    engine::SceneObject* Create();

    // "man" or "woman".
    static std::string SexName(kSex sex);
    // The registered templates of one sex, in path order.
    std::vector<std::string> TemplatePaths(kSex sex) const;
};

template <>
struct PaxLib::EnumValues<HumanCreator::kSex> {
    static constexpr std::array values{HumanCreator::kSex::Man, HumanCreator::kSex::Woman};
};

/*
 * Creates a customer by drawing a sex, then one of that sex's templates, and instantiating it. The
 * sex is drawn before the templates are looked at, so Create can return null for one sex while the
 * other has templates; callers must allow for that.
 */
#include "shop/HumanCreator.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "util/ListExtensions.h"

std::string HumanCreator::SexName(kSex sex) {
    return sex == kSex::Man ? "man" : "woman";
}

std::vector<std::string> HumanCreator::TemplatePaths(kSex sex) const {
    const std::string prefix = std::string(kFolder) + SexName(sex);
    std::vector<std::string> out;
    for (const std::string& path : GetEngine().TemplatePaths(kFolder)) {
        // The size test drops a bare "man", whose empty tail would pass the digit check below.
        // After the folder, "man12" is kept and "man1b" is not.
        if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) continue;
        // "woman1" must not count as a "man" template: only digits may follow the name.
        bool digits = true;
        for (size_t i = prefix.size(); i < path.size(); ++i)
            digits = digits && std::isdigit(static_cast<unsigned char>(path[i])) != 0;
        if (digits) out.push_back(path);
    }
    return out;
}

engine::SceneObject* HumanCreator::Create() {
    const kSex sex = PaxLib::UtilEnum::Random<kSex>();
    const std::vector<std::string> paths = TemplatePaths(sex);
    if (paths.empty()) {
        engine::LogLine() << "HumanCreator: no customer template for " << SexName(sex);
        return nullptr;
    }
    const engine::SceneObject* source = GetEngine().LoadTemplate(ListExtensions::RandomOne(paths));
    if (source == nullptr) return nullptr;
    return &GetEngine().Instantiate(*source);
}

#include "shop/PutAroundCircleService.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/math/Vec.h"

bool PutAroundCircleService::NameLess(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (lower(a[i]) != lower(b[i])) return lower(a[i]) < lower(b[i]);
    if (a.size() != b.size()) return a.size() < b.size();
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return std::islower(static_cast<unsigned char>(a[i])) != 0;
    return false;
}

void PutAroundCircleService::PutAround() {
    std::vector<engine::SceneObject*> children;
    for (engine::Node* child : GetNode().Children()) children.push_back(&child->Owner());
    std::stable_sort(children.begin(), children.end(),
                     [](const engine::SceneObject* a, const engine::SceneObject* b) {
                         return NameLess(a->Name(), b->Name());
                     });
    const engine::Vec3 c = GetNode().Position();
    const float n = static_cast<float>(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        const float step = 360.0f / n * static_cast<float>(i);
        const float a = (90.0f - step) * engine::kDeg2Rad;
        engine::Node& node = children[i]->GetNode();
        node.SetPosition({c.x + _radius * std::cos(a), c.y + _radius * std::sin(a), c.z});
        engine::Vec3 e = node.LocalEulerAngles();
        e.z = step;
        node.SetLocalEulerAngles(e);
    }
}

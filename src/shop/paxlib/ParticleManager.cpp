#include "shop/paxlib/ParticleManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "util/BehaviourExtensions.h"

namespace PaxLib {

engine::ParticleSystem* ParticleManager::Show(std::string_view path, engine::Vec3 pos,
                                              engine::SceneObject* parentObj,
                                              bool worldPositionStay, bool needDestory) {
    engine::Engine& e = engine::Engine::Current();
    const engine::SceneObject* source = e.LoadTemplate(path);
    if (source == nullptr) {
        engine::LogLine() << "ParticleManager: no effect at '" << path << "'";
        return nullptr;
    }
    return Show(*source, pos, parentObj, worldPositionStay, needDestory);
}

engine::ParticleSystem* ParticleManager::Show(const engine::SceneObject& templateParticle,
                                              engine::Vec3 pos, engine::SceneObject* parentObj,
                                              bool worldPositionStay, bool needDestory) {
    engine::Engine& e = templateParticle.GetEngine();
    engine::SceneObject& copy = e.Instantiate(templateParticle);
    copy.GetNode().SetPosition(pos);
    copy.SetParent(parentObj, worldPositionStay);
    if (!worldPositionStay) {
        copy.GetNode().SetLocalPosition({});
        copy.GetNode().SetLocalRotation({});
        copy.GetNode().SetLocalScale(engine::Vec3::One());
    }
    auto* system = copy.GetComponentInChildren<engine::ParticleSystem>(true);
    if (system != nullptr && needDestory) {
        engine::Handle<engine::SceneObject> doomed = &copy;
        BehaviourExtensions::CallAfter(*system, system->main.duration, [doomed] {
            if (doomed) doomed->GetEngine().Destroy(*doomed.Get());
        });
    }
    return system;
}

}  // namespace PaxLib

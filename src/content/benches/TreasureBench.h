#pragma once
// The treasure workbench: the reveal of a treasure over the darkened shop, as a treasure stage
// would show it. The treasure drops in, makes six turns as it shrinks, bursts into sparkles,
// bounces back to its size and then spins slowly. With one treasure named, the bench shows that
// one and keeps it; without, it reveals each of the sixteen in turn, a few seconds apart.
//
//   tumblerden --scene TreasureBench [--treasure Cat]

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "progress/AppData.h"
#include "shop/TreasureContainerController.h"

namespace content {

struct TreasureBenchOptions {
    // The one treasure to show; every treasure in turn when empty.
    std::optional<AppData::kTreasure> treasure;
    // How long each treasure stays when they take turns, from the start of its reveal.
    float holdSeconds = 3.5f;
};

constexpr const char* kTreasureBenchScene = "TreasureBench";

void RegisterTreasureBenchScene(engine::Engine& engine, TreasureBenchOptions options = {});

class TreasureBenchDirector : public engine::Component {
public:
    TreasureBenchOptions options;
    engine::Handle<TreasureContainerController> _mContainer;
    engine::Handle<engine::Camera> _mEffectCamera;

    // Throws the shown treasure away and reveals the next one.
    void RevealNext();

    AppData::kTreasure Current() const { return _mCurrent; }
    // How many reveals have reached their burst.
    int ShownCount() const { return _mShownCount; }

    void VisitHandles(engine::HandleVisitor& v) override { v(_mContainer, _mEffectCamera); }

protected:
    void OnStart() override;

private:
    AppData::kTreasure _mCurrent = AppData::kTreasure::None;
    int _mNext = 0;
    int _mShownCount = 0;
};

}  // namespace content

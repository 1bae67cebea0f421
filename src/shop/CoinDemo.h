#pragma once
// The coin demonstration beside a treasure box: treasureBoxOpen() plays the box's "open" clip
// and, 0.4 s later, the coin burst. The box and the burst are the scene objects named
// "treasureBox" and "coinParticle", found once before the first frame.

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CoinDemo : public engine::Component {
public:
    static constexpr const char* kCoinParticleName = "coinParticle";
    static constexpr const char* kTreasureBoxName = "treasureBox";
    static constexpr const char* kOpenClip = "open";
    static constexpr float kCoinDelaySeconds = 0.4f;

    void treasureBoxOpen();
    void coinDemo();

    void VisitHandles(engine::HandleVisitor& v) override { v(_coinParticle, _treasureBox); }

protected:
    void OnStart() override;

private:
    engine::Handle<engine::ParticleSystem> _coinParticle;
    engine::Handle<engine::Animation> _treasureBox;
};

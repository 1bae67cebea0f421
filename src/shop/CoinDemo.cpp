/*
 * Looks both objects up by name at the start and keeps handles, checked at each play, so a missing
 * one only skips its own half.
 */
#include "shop/CoinDemo.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "util/BehaviourExtensions.h"

void CoinDemo::OnStart() {
    engine::Engine& e = GetEngine();
    if (engine::SceneObject* o = e.Find(kCoinParticleName))
        _coinParticle = o->GetComponent<engine::ParticleSystem>();
    if (engine::SceneObject* o = e.Find(kTreasureBoxName))
        _treasureBox = o->GetComponent<engine::Animation>();
}

void CoinDemo::treasureBoxOpen() {
    if (engine::Animation* box = _treasureBox.Get()) box->Play(kOpenClip);
    // Scheduled whether or not the box was found.
    BehaviourExtensions::CallAfter(*this, kCoinDelaySeconds, [this] { coinDemo(); });
}

void CoinDemo::coinDemo() {
    if (engine::ParticleSystem* coins = _coinParticle.Get()) coins->Play();
}

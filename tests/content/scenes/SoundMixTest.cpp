// The game's sound set-up mixed offline: five pins setting in one frame over the music stay
// under -1 dBFS.

#include <gtest/gtest.h>

#include <cmath>

#include "content/scenes/Sound.h"
#include "engine/audio/Audio.h"
#include "engine/audio/MixingAudioBackend.h"
#include "engine/host/headless/HeadlessHost.h"
#include "support/GameEnvironment.h"
#include "ui/SoundManager.h"

namespace {

TEST(SoundMix, FivePinsInOneFrameOverTheMusicStayUnderMinusOneDbfs) {
    GameEnvironment env;
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    auto backend = std::make_unique<engine::MixingAudioBackend>();
    engine::MixingAudioBackend& mixer = *backend;
    e.GetService<engine::AudioSystem>().SetBackend(std::move(backend));
    content::AddSound(e);
    host.RunSeconds(0.5);  // the music plays
    ASSERT_GT(mixer.Peak(), 0.05);
    for (int pin = 0; pin < 5; ++pin) SoundManager::PlauSeHit();
    host.RunSeconds(0.5);
    const double ceiling = std::pow(10.0, -1.0 / 20);
    EXPECT_LT(mixer.Peak(), ceiling);
    EXPECT_EQ(mixer.ClippedSamples(), 0);
}

}  // namespace

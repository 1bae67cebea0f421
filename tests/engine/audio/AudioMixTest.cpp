// The audio service's two rules, through a software mix: starts of one clip close together
// merge at falling gain, and the voices are lowered together so that the mix never clips.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixingAudioBackend.h"
#include "engine/host/headless/HeadlessHost.h"

namespace {

using engine::AudioSystem;

// A clip of `seconds` whose every sample is `level` of full scale.
std::shared_ptr<const engine::AudioClip> Level(float level, double seconds = 0.2) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->frequency = 22050;
    clip->samples.assign(static_cast<size_t>(seconds * clip->frequency),
                         static_cast<int16_t>(level * 32767));
    return clip;
}

class AudioMixTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<engine::MixingAudioBackend>();
        mixer = backend.get();
        audio.SetBackend(std::move(backend));
        source = &e.CreateObject("speaker").AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        host.RunFrame();
    }
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    AudioSystem& audio = e.GetService<AudioSystem>();
    engine::MixingAudioBackend* mixer = nullptr;
    engine::AudioSource* source = nullptr;
};

TEST_F(AudioMixTest, StartsOfOneClipInOneWindowMergeAtFallingGain) {
    const auto click = Level(0.1f);
    for (int i = 0; i < 5; ++i) source->PlayOneShot(click);
    // The first at full gain, the second and third at a half and a quarter, the rest dropped.
    EXPECT_EQ(source->PlayingOneShotCount(), 3);
    host.RunFrame();
    EXPECT_NEAR(mixer->Peak(), 0.1 * (1 + 0.5 + 0.25), 1e-3);
    EXPECT_FLOAT_EQ(audio.MixGain(), 1);
    // Another clip is a sound of its own; after the window the same clip starts afresh.
    source->PlayOneShot(Level(0.1f));
    EXPECT_EQ(source->PlayingOneShotCount(), 4);
    host.RunSeconds(AudioSystem::kSameClipWindow);
    source->PlayOneShot(click);
    source->PlayOneShot(click);
    EXPECT_EQ(source->PlayingOneShotCount(), 6);
}

TEST_F(AudioMixTest, TheVoicesAreLoweredTogetherUnderTheCeilingAndComeBack) {
    source->volume = 0.8f;
    const auto loud = Level(0.5f, 0.1);
    const auto other = Level(0.5f, 0.1);
    const auto third = Level(0.5f, 0.1);
    const auto music = Level(0.25f, 2.0);
    auto& bed = e.CreateObject("music").AddComponent<engine::AudioSource>();
    bed.clip = music;
    bed.loop = true;
    bed.Play();
    host.RunFrame();
    EXPECT_FLOAT_EQ(audio.MixGain(), 1);  // 0.25 alone fits
    source->PlayOneShot(loud);
    source->PlayOneShot(other);
    source->PlayOneShot(third);
    // Peaks: 0.25 + 3 x 0.4 = 1.45; every voice, the music too, goes down by 0.891 / 1.45.
    EXPECT_NEAR(audio.MixGain(), AudioSystem::kCeiling / 1.45f, 1e-4);
    host.RunSeconds(0.05);
    EXPECT_NEAR(mixer->Peak(), AudioSystem::kCeiling, 1e-3);
    EXPECT_EQ(mixer->ClippedSamples(), 0);
    // When the one-shots have ended the music plays at its own gain again.
    host.RunSeconds(0.2);
    EXPECT_FLOAT_EQ(audio.MixGain(), 1);
    const std::vector<int16_t>& out = mixer->Output();
    EXPECT_NEAR(out.back() / 32768.0, 0.25, 2e-3);
    // A held voice (pitch 0) adds nothing to the sum.
    bed.pitch = 0;
    for (int i = 0; i < 3; ++i) source->PlayOneShot(Level(0.5f, 0.1));
    host.RunFrame();
    EXPECT_NEAR(audio.MixGain(), AudioSystem::kCeiling / 1.2f, 1e-4);
}

TEST_F(AudioMixTest, AClipsPeakIsItsLoudestSample) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->frequency = 8000;
    clip->samples = {100, -32768, 2000, 32767};
    EXPECT_FLOAT_EQ(audio.Peak(clip), 1.0f);
    clip->samples = {0, -16384, 100};
    EXPECT_NEAR(audio.Peak(std::make_shared<engine::AudioClip>(*clip)), 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(audio.Peak(nullptr), 0);
}

}  // namespace

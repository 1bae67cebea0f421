#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/host/headless/HeadlessHost.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;

// A mono clip of exactly `seconds` at 1000 frames per second.
std::shared_ptr<const AudioClip> Clip(double seconds) {
    auto c = std::make_shared<AudioClip>();
    c->frequency = 1000;
    c->samples.assign(static_cast<size_t>(seconds * 1000), 0);
    return c;
}

class AudioSourceTest : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    engine::Engine& engine = host.GetEngine();

    AudioSource& MakeSource(std::shared_ptr<const AudioClip> clip, bool playOnAwake = false) {
        auto& obj = engine.CreateObject("speaker");
        auto& s = obj.AddComponent<AudioSource>();
        s.playOnAwake = playOnAwake;
        s.clip = std::move(clip);
        return s;
    }
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthDividedByPitch) {
    struct Case {
        float pitch;
        int framesPlaying;  // at 60 frames per second
    };
    // A 0.5 s clip lasts 30 frames at pitch 1, 15 at pitch 2 and 60 at pitch 0.5.
    for (const Case c : {Case{1.0f, 30}, Case{2.0f, 15}, Case{0.5f, 60}}) {
        AudioSource& s = MakeSource(Clip(0.5));
        s.pitch = c.pitch;
        s.Play();
        EXPECT_TRUE(s.IsPlaying());
        host.RunFrames(c.framesPlaying - 1);
        EXPECT_TRUE(s.IsPlaying()) << "pitch " << c.pitch;
        host.RunFrame();
        EXPECT_FALSE(s.IsPlaying()) << "pitch " << c.pitch;
        engine.Destroy(s.Owner());
    }
}

TEST_F(AudioSourceTest, PitchChangedWhilePlayingTakesEffectNextFrame) {
    AudioSource& s = MakeSource(Clip(1.0));
    s.Play();
    host.RunFrames(30);  // 0.5 s played
    EXPECT_NEAR(s.Time(), 0.5, 1e-4);
    s.pitch = 2;  // the rest (0.5 s of clip) now takes 0.25 s = 15 frames
    host.RunFrames(14);
    EXPECT_TRUE(s.IsPlaying());
    host.RunFrame();
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, LoopingKeepsPlayingAndWrapsItsPosition) {
    AudioSource& s = MakeSource(Clip(0.5));
    s.loop = true;
    s.Play();
    host.RunFrames(45);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0.25, 1e-4);
    s.loop = false;  // the current pass is the last one
    host.RunFrames(15);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStopAndRestart) {
    AudioSource& s = MakeSource(Clip(1.0), true);
    s.Owner().SetActive(false);
    s.Owner().SetActive(true);  // enabled: play on awake
    EXPECT_TRUE(s.IsPlaying());
    host.RunFrames(30);
    s.Play();  // restarts from the beginning
    EXPECT_FLOAT_EQ(s.Time(), 0);
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    s.clip = nullptr;
    s.Play();
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndDoNotCountAsPlaying) {
    AudioSource& s = MakeSource(nullptr);
    s.PlayOneShot(Clip(0.5));
    s.PlayOneShot(Clip(1.0));
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(s.PlayingOneShotCount(), 2);
    host.RunFrames(30);
    EXPECT_EQ(s.PlayingOneShotCount(), 1);
    s.Stop();
    EXPECT_EQ(s.PlayingOneShotCount(), 0);
    EXPECT_EQ(engine.GetService<AudioSystem>().Backend().PlayingVoiceCount(), 0);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsItsSounds) {
    AudioSource& a = MakeSource(Clip(1.0));
    a.Play();
    a.PlayOneShot(Clip(1.0));
    a.SetEnabled(false);
    EXPECT_FALSE(a.IsPlaying());
    a.Play();  // a disabled source plays nothing
    EXPECT_FALSE(a.IsPlaying());

    AudioSource& b = MakeSource(Clip(1.0));
    b.Play();
    engine.Destroy(b.Owner());
    host.RunFrame();
    EXPECT_EQ(engine.GetService<AudioSystem>().Backend().PlayingVoiceCount(), 0);
}

TEST_F(AudioSourceTest, ApplicationPauseHoldsAndTimeScaleDoesNot) {
    AudioSource& s = MakeSource(Clip(0.5));
    s.Play();
    auto& audio = engine.GetService<AudioSystem>();
    audio.SetPaused(true);
    host.RunFrames(120);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_FLOAT_EQ(s.Time(), 0);
    audio.SetPaused(false);
    engine.SetTimeScale(0);  // game time stops; sound goes on in real time
    host.RunFrames(30);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, VoiceLimitDropsExtraSounds) {
    AudioSource& s = MakeSource(nullptr);
    for (int i = 0; i < engine::SilentAudioBackend::kMaxVoices + 5; ++i) s.PlayOneShot(Clip(1.0));
    EXPECT_EQ(s.PlayingOneShotCount(), engine::SilentAudioBackend::kMaxVoices);
}

TEST_F(AudioSourceTest, CopyTakesSettingsNotSounds) {
    AudioSource& s = MakeSource(Clip(1.0));
    s.volume = 0.25f;
    s.pitch = 1.5f;
    s.loop = true;
    s.Play();
    auto& copy = engine.Instantiate(s.Owner());
    auto* c = copy.GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->IsPlaying());
    EXPECT_FLOAT_EQ(c->volume, 0.25f);
    EXPECT_FLOAT_EQ(c->pitch, 1.5f);
    EXPECT_TRUE(c->loop);
    EXPECT_TRUE(s.IsPlaying());
}

// A backend installed late (the web page opens its sound device at the first touch) takes over
// the music: a looping main clip starts again on it; one-shots, clips that play once and
// sources that were stopped do not.
TEST_F(AudioSourceTest, ALateBackendCarriesOnlyTheLoopingClips) {
    AudioSource& music = MakeSource(Clip(2.0));
    music.loop = true;
    music.Play();
    AudioSource& jingle = MakeSource(Clip(2.0));
    jingle.Play();
    jingle.PlayOneShot(Clip(2.0));
    AudioSource& stopped = MakeSource(Clip(2.0));
    stopped.loop = true;
    stopped.Play();
    stopped.Stop();
    host.RunFrames(30);
    ASSERT_EQ(engine.GetService<AudioSystem>().Backend().PlayingVoiceCount(), 3);

    auto fresh = std::make_unique<engine::SilentAudioBackend>();
    const engine::AudioBackend* installed = fresh.get();
    engine.GetService<AudioSystem>().SetBackend(std::move(fresh));
    ASSERT_EQ(&engine.GetService<AudioSystem>().Backend(), installed);
    EXPECT_EQ(installed->PlayingVoiceCount(), 1);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_NEAR(music.Time(), 0.0, 1e-6);  // from its beginning
    EXPECT_FALSE(jingle.IsPlaying());
    EXPECT_EQ(jingle.PlayingOneShotCount(), 0);
    EXPECT_FALSE(stopped.IsPlaying());
    host.RunFrames(150);  // 2.5 s: the music wraps and goes on
    EXPECT_TRUE(music.IsPlaying());
}

}  // namespace

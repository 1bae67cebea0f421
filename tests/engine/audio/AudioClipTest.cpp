#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::AudioClip;

void PutU32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

struct WavSpec {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    std::vector<int16_t> samples;
    bool extraChunkFirst = false;  // an odd-sized "LIST" chunk before "fmt "
};

std::vector<uint8_t> MakeWav(const WavSpec& s) {
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    PutU32(b, 0);  // patched below
    PutTag(b, "WAVE");
    if (s.extraChunkFirst) {
        PutTag(b, "LIST");
        PutU32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // 3 bytes and the pad byte
    }
    PutTag(b, "fmt ");
    PutU32(b, 16);
    PutU16(b, s.format);
    PutU16(b, s.channels);
    PutU32(b, s.rate);
    PutU32(b, s.rate * s.channels * (s.bits / 8));
    PutU16(b, static_cast<uint16_t>(s.channels * (s.bits / 8)));
    PutU16(b, s.bits);
    PutTag(b, "data");
    PutU32(b, static_cast<uint32_t>(s.samples.size() * 2));
    for (int16_t v : s.samples) PutU16(b, static_cast<uint16_t>(v));
    const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    return b;
}

TEST(AudioClip, DecodesMonoAndStereoAtTheirOwnRate) {
    struct Case {
        uint16_t channels;
        uint32_t rate;
        std::vector<int16_t> samples;
        int frames;
        double seconds;
    };
    const Case cases[] = {
        {1, 22050, std::vector<int16_t>(22050, 7), 22050, 1.0},
        {2, 44100, std::vector<int16_t>(44100, -3), 22050, 0.5},
        {1, 8000, {1, -1, 32767, -32768}, 4, 4.0 / 8000},
    };
    for (const Case& c : cases) {
        WavSpec spec;
        spec.channels = c.channels;
        spec.rate = c.rate;
        spec.samples = c.samples;
        std::string error;
        auto clip = AudioClip::FromWav(MakeWav(spec), "tone", &error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->frequency, static_cast<int>(c.rate));
        EXPECT_EQ(clip->SampleFrames(), c.frames);
        EXPECT_DOUBLE_EQ(clip->Length(), c.seconds);
        EXPECT_EQ(clip->samples, c.samples);
        EXPECT_EQ(clip->name, "tone");
    }
}

TEST(AudioClip, SkipsUnknownChunksWithTheirPadByte) {
    WavSpec spec;
    spec.samples = {100, -200, 300};
    spec.extraChunkFirst = true;
    auto clip = AudioClip::FromWav(MakeWav(spec), "x");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples, spec.samples);
}

TEST(AudioClip, RejectsWhatItCannotPlay) {
    struct Case {
        const char* what;
        WavSpec spec;
        const char* reason;
    };
    WavSpec floatFormat;
    floatFormat.format = 3;
    WavSpec eightBit;
    eightBit.bits = 8;
    WavSpec surround;
    surround.channels = 6;
    WavSpec noRate;
    noRate.rate = 0;
    const Case cases[] = {
        {"float", floatFormat, "not PCM"},
        {"8-bit", eightBit, "16-bit"},
        {"6 channels", surround, "mono or stereo"},
        {"rate 0", noRate, "sample rate"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AudioClip::FromWav(MakeWav(c.spec), "bad", &error), nullptr) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(AudioClip, SurvivesTruncatedAndLyingFiles) {
    WavSpec spec;
    spec.samples = std::vector<int16_t>(100, 5);
    const std::vector<uint8_t> good = MakeWav(spec);

    // Every prefix either decodes (with at most the samples present) or fails cleanly.
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
        auto clip = AudioClip::FromWav(cut, "cut");
        if (clip) {
            EXPECT_LE(clip->samples.size(), spec.samples.size());
        }
    }

    // A data chunk that claims more than the file holds keeps only what is there.
    std::vector<uint8_t> lying = good;
    const size_t dataSize = lying.size() - spec.samples.size() * 2 - 4;
    for (int i = 0; i < 4; ++i) lying[dataSize + i] = 0xFF;
    auto clip = AudioClip::FromWav(lying, "lying");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples.size(), spec.samples.size());

    const std::vector<uint8_t> notWav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '};
    EXPECT_EQ(AudioClip::FromWav(notWav, "avi"), nullptr);
}

TEST(AudioClip, LoadsTheShippedSounds) {
    const std::string dir = std::string(TD_SOURCE_RESOURCES) + "/Sounds/";
    for (const char* name :
         {"button_click", "pin_click", "lock_turn", "door_open", "coins", "success", "music"}) {
        std::string error;
        auto clip = AudioClip::LoadWav(dir + name + ".wav", &error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->channels, 1) << name;
        EXPECT_GT(clip->Length(), 0.02) << name;
    }
    std::string error;
    EXPECT_EQ(AudioClip::LoadWav(dir + "absent.wav", &error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace
